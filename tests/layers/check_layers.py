#!/usr/bin/env python3
"""Checks the #include "…" lines under app/ against the folder layers.

    check_layers.py <app folder>        report every wrong-way include; exit 1 if there is one
    check_layers.py --self-test <dir>   run the checker on each case folder under <dir> and
                                        compare with the case's expected.txt

A folder may include its own layer and the layers below it; folders of one layer may include
each other. Test-only headers are named *_test_support.h and are included only by tests
(*_test.cpp) and other test-only headers. A new folder under app/ must be given a layer here.
"""

import os
import re
import sys

# Lowest first. Folders on one line form one layer.
LAYERS = [
    ["core", "resources"],
    ["engine"],
    ["formulas"],
    ["figures"],
    ["worked"],
    ["circuit/model", "circuit/solver", "circuit/sheets", "tools/solvers", "practice/engine",
     "reference/content"],
    ["widgets"],
    ["window", "circuit/pages", "tools/pages", "practice/pages", "reference/pages", "school"],
    ["."],  # app/main.cpp
]

LAYER_OF = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
TEST_SUPPORT_SUFFIX = "_test_support.h"


def folder_of(path):
    """The registered folder a path under app/ belongs to: the longest matching prefix."""
    parts = path.split("/")
    if len(parts) == 1:
        return "."
    for n in range(len(parts) - 1, 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in LAYER_OF:
            return candidate
    return None


def is_test(name):
    return name.endswith("_test.cpp")


def is_test_support(name):
    return name.endswith(TEST_SUPPORT_SUFFIX)


def looks_like_test_helper(name):
    return name.endswith((".h", ".hpp")) and "test" in name and not is_test_support(name)


def check_file(app_dir, rel, problems):
    src_folder = folder_of(rel)
    name = os.path.basename(rel)
    if src_folder is None:
        problems.append(f"{rel}:0: folder has no layer; add it to LAYERS in check_layers.py")
        return
    if looks_like_test_helper(name):
        problems.append(f"{rel}:0: a test-only header is named *{TEST_SUPPORT_SUFFIX}")
    with open(os.path.join(app_dir, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if "/" not in target:
                # A bare name is a file of the same folder (generated files such as moc output too).
                target_folder = src_folder
            else:
                target_folder = folder_of(target)
                if target_folder is None:
                    problems.append(f"{rel}:{number}: \"{target}\" is in no layered folder")
                    continue
            if LAYER_OF[target_folder] > LAYER_OF[src_folder]:
                problems.append(f"{rel}:{number}: {src_folder} must not include {target_folder} (\"{target}\")")
            if is_test_support(os.path.basename(target)) and not (is_test(name) or is_test_support(name)):
                problems.append(f"{rel}:{number}: only tests include the test-only header \"{target}\"")


def check_tree(app_dir):
    problems = []
    for root, dirs, files in os.walk(app_dir):
        dirs[:] = sorted(d for d in dirs if d != "testdata")
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                rel = os.path.relpath(os.path.join(root, name), app_dir).replace(os.sep, "/")
                check_file(app_dir, rel, problems)
    return problems


def self_test(cases_dir):
    """Each case folder holds an app/ tree and expected.txt: one "path:line" per problem."""
    failures = 0
    cases = sorted(d for d in os.listdir(cases_dir) if os.path.isdir(os.path.join(cases_dir, d)))
    if not cases:
        print(f"no cases in {cases_dir}")
        return 1
    for case in cases:
        case_dir = os.path.join(cases_dir, case)
        got = {p.split(": ", 1)[0] for p in check_tree(os.path.join(case_dir, "app"))}
        with open(os.path.join(case_dir, "expected.txt"), encoding="utf-8") as f:
            want = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        if got == want:
            print(f"ok   {case}")
        else:
            failures += 1
            print(f"FAIL {case}: missing {sorted(want - got)}, unexpected {sorted(got - want)}")
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(argv[2])
    if len(argv) != 2:
        print(__doc__)
        return 2
    problems = check_tree(argv[1])
    for p in problems:
        print(p)
    print(f"{len(problems)} wrong-way include(s)" if problems else "layers ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
