#!/usr/bin/env python3
"""Refuses QtTest's verdict macros in GoogleTest sources.

    check_test_verdicts.py <folder>...       report every QtTest verdict in a GoogleTest source
                                             under the folders; exit 1 if there is one
    check_test_verdicts.py --self-test <dir> run the checker on each case folder under <dir> and
                                             compare with the case's expected.txt

QVERIFY, QCOMPARE, QTRY_VERIFY, QTRY_COMPARE and their kin report to QtTest's log and return
from the function: inside a GoogleTest test no one reads that log, so a false condition passes
silently and skips every check after it. A GoogleTest source is a test (*_test.cpp), a
test-support header (*_test_support.h) or any file that includes <gtest/gtest.h>. What a
comment says is not looked at.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import self_test_cases  # noqa: E402

VERDICT = re.compile(
    r"\bQ(?:TRY_)?(?:VERIFY|COMPARE)\w*\s*\("
    r"|\bQ(?:FAIL|SKIP|EXPECT_FAIL|FETCH|TEST)\s*\("
)
GTEST_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]gtest/gtest\.h[>"]', re.M)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")


def without_comments(text):
    """The text with comments and the insides of string and character literals blanked, line
    breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + text[j:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def is_gtest_source(name, text):
    return name.endswith(("_test.cpp", "_test_support.h")) or bool(GTEST_INCLUDE.search(text))


def check_tree(folder):
    problems = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if d != "testdata")
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if not is_gtest_source(name, text):
                continue
            rel = os.path.relpath(path, folder).replace(os.sep, "/")
            for number, line in enumerate(without_comments(text).split("\n"), 1):
                m = VERDICT.search(line)
                if m:
                    macro = m.group(0).rstrip("( ")
                    problems.append(f"{rel}:{number}: {macro} in a GoogleTest source: a false condition "
                                    "passes silently; wait with app::test::waitUntil and assert on it")
    return problems


def self_test(cases_dir):
    """Each case folder holds a src/ tree and expected.txt: one "path:line" per problem."""
    return self_test_cases.run_cases(cases_dir, "src", check_tree)


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(argv[2])
    if len(argv) < 2 or argv[1].startswith("-"):
        print(__doc__)
        return 2
    problems = [f"{folder}/{p}" for folder in argv[1:] for p in check_tree(folder)]
    for p in problems:
        print(p)
    print(f"{len(problems)} QtTest verdict(s) in GoogleTest sources" if problems else "no QtTest verdicts")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
