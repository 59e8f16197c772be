"""The self-test the tree checkers share: each case folder under cases_dir holds a tree and
expected.txt, one "path:line" (or "path") per problem the checker should report, "#" lines left
out."""

import os


def run_cases(cases_dir, tree_name, check_tree):
    """Runs check_tree on each case's tree_name folder; 1 when a case reports other problems than
    it expects, or there is no case."""
    failures = 0
    cases = sorted(d for d in os.listdir(cases_dir) if os.path.isdir(os.path.join(cases_dir, d)))
    if not cases:
        print(f"no cases in {cases_dir}")
        return 1
    for case in cases:
        case_dir = os.path.join(cases_dir, case)
        got = {p.split(": ", 1)[0] for p in check_tree(os.path.join(case_dir, tree_name))}
        with open(os.path.join(case_dir, "expected.txt"), encoding="utf-8") as f:
            want = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        if got == want:
            print(f"ok   {case}")
        else:
            failures += 1
            print(f"FAIL {case}: missing {sorted(want - got)}, unexpected {sorted(got - want)}")
    return 1 if failures else 0
