#!/usr/bin/env python3
"""Checks the #include "…" lines under app/ against the folder layers.

    check_layers.py <app folder>        report every wrong-way include; exit 1 if there is one
    check_layers.py --self-test <dir>   run the checker on each case folder under <dir> and
                                        compare with the case's expected.txt

A folder may include its own layer and the layers below it; folders of one layer may include
each other. A header included only by tests (*_test.cpp) and test-only headers is itself
test-only: it is named *_test_support.h, and only tests and test-only headers include a
*_test_support.h. A new folder under app/ must be given a layer here.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import self_test_cases  # noqa: E402

# Lowest first. Folders on one line form one layer.
LAYERS = [
    ["core", "resources"],
    ["engine"],
    ["formulas"],
    ["figures"],
    ["worked"],
    ["rules"],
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


def is_header(name):
    return name.endswith((".h", ".hpp"))


def check_file(app_dir, rel, problems, includers):
    src_folder = folder_of(rel)
    name = os.path.basename(rel)
    if src_folder is None:
        problems.append(f"{rel}:0: folder has no layer; add it to LAYERS in check_layers.py")
        return
    with open(os.path.join(app_dir, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            includers.setdefault(target if "/" in target else posix_join(os.path.dirname(rel), target), []).append(name)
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


def posix_join(folder, name):
    return f"{folder}/{name}" if folder else name


def check_tree(app_dir):
    problems = []
    includers = {}  # header path under app/ -> names of the files that include it
    headers = []
    for root, dirs, files in os.walk(app_dir):
        dirs[:] = sorted(d for d in dirs if d != "testdata")
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                rel = os.path.relpath(os.path.join(root, name), app_dir).replace(os.sep, "/")
                check_file(app_dir, rel, problems, includers)
                if is_header(name):
                    headers.append(rel)
    for rel in headers:
        users = includers.get(rel, [])
        if users and not is_test_support(rel) and all(is_test(u) or is_test_support(u) for u in users):
            problems.append(f"{rel}:0: only tests include it, so it is named *{TEST_SUPPORT_SUFFIX}")
    return problems


def self_test(cases_dir):
    """Each case folder holds a app/ tree and expected.txt: one "path:line" per problem."""
    return self_test_cases.run_cases(cases_dir, "app", check_tree)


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
