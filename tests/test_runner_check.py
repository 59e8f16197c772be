#!/usr/bin/env python3
"""Checks tivalo_test_runner with a stand-in test program: a test's entry reports its batch's
verdict only when the batch ran in the same ctest run, and runs the test alone otherwise."""
import os
import subprocess
import sys
import tempfile

runner = sys.argv[1]
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)


with tempfile.TemporaryDirectory() as tmp:
    # Fails A.Bad, passes the rest; says which filter it was given.
    program = os.path.join(tmp, "program")
    with open(program, "w") as f:
        f.write("#!/bin/sh\necho \"alone: $1\"\ncase \"$1\" in *A.Bad*) exit 1;; esac\nexit 0\n")
    os.chmod(program, 0o755)
    folder = os.path.join(tmp, "results")
    os.mkdir(folder)
    me = str(os.getpid())  # the runner's parent, as ctest is

    def leave(test, stamp, verdict, output):
        with open(os.path.join(folder, test + ".status"), "w") as f:
            f.write(f"{stamp} {verdict}\n")
        with open(os.path.join(folder, test + ".out"), "w") as f:
            f.write(output)

    def one(test):
        return subprocess.run([runner, "one", folder, program, test], capture_output=True, text=True)

    leave("A.Good", me, "passed", "from the batch\n")
    r = one("A.Good")
    check("a passed verdict of this run is reported", r.returncode == 0 and "from the batch" in r.stdout
          and "alone" not in r.stdout)
    check("a reported verdict is used once", not os.path.exists(os.path.join(folder, "A.Good.status")))
    r = one("A.Good")
    check("without a verdict the test runs alone", r.returncode == 0 and "alone: --gtest_filter=A.Good" in r.stdout)

    leave("A.Good", "1", "passed", "stale\n")
    r = one("A.Good")
    check("an earlier run's verdict does not count", "stale" not in r.stdout and "alone:" in r.stdout)

    # A batch's failed or unchecked (leaked, leak check missed) verdict sends the test to run alone.
    for verdict, goodOutput, badOutput, rerun, fails, failOutput in [
            ("failed", "order\n", "broken\n", "a test its batch failed runs again alone, and that run counts",
             "a test that fails alone too fails", "broken"),
            ("unchecked", "leak check\n", "leak check\n",
             "a test whose batch leaked or missed its leak check runs again alone, and that run counts",
             "an unchecked test that fails alone fails", "")]:
        leave("A.Good", me, verdict, goodOutput)
        r = one("A.Good")
        check(rerun, r.returncode == 0 and "alone: --gtest_filter=A.Good" in r.stdout)
        leave("A.Bad", me, verdict, badOutput)
        r = one("A.Bad")
        check(fails, r.returncode != 0 and failOutput in r.stdout)

    leave("A.Skip", me, "skipped", "")
    r = one("A.Skip")
    check("a skipped verdict says so", r.returncode == 0 and "[  SKIPPED ] A.Skip" in r.stdout)

    r = subprocess.run([runner, "batch", folder, program, "A.Bad:A.Good"], capture_output=True, text=True)
    check("a batch entry passes whatever its tests do", r.returncode == 0)

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
