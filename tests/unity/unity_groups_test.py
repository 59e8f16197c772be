"""Checks that cmake/unity_groups.py never puts two sources in one unit where a name they both
see would be ambiguous, and still lets sources that agree share a unit."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "cmake"))
import unity_groups  # noqa: E402


class SharedUnits(unittest.TestCase):
    def groups(self, files):
        """The groups (as sets of file names) of the given sources, written under app/."""
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = os.path.join(root, "app", name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            sources = [os.path.join("app", n) for n in files if n.endswith(".cpp")]
            groups = unity_groups.share_out(root, sources, 16, busiest_first=True)
            return [{os.path.basename(s) for s in group} for group in groups]

    def apart(self, groups, a, b):
        return not any(a in group and b in group for group in groups)

    def test_name_a_using_directive_brings_in_keeps_apart_a_file_declaring_it(self):
        groups = self.groups({
            "figs/colour_test_support.h": "namespace figtest {\ninline const int PANEL = 1, TEXT = 2;\n}\n",
            "figs/opens_test.cpp": '#include "figs/colour_test_support.h"\nusing namespace figtest;\nint a() { return TEXT; }\n',
            "figs/through_test_support.h": '#include "figs/colour_test_support.h"\n',
            "figs/opens_through_test.cpp": '#include "figs/through_test_support.h"\nusing namespace figtest;\n',
            "ref/own_test.cpp": "namespace {\nconst int TEXT = 3;\n}\nint b() { return TEXT; }\n",
        })
        self.assertTrue(self.apart(groups, "opens_test.cpp", "own_test.cpp"), groups)
        self.assertTrue(self.apart(groups, "opens_through_test.cpp", "own_test.cpp"), groups)
        # Both only open the namespace: the same names, no clash.
        self.assertFalse(self.apart(groups, "opens_test.cpp", "opens_through_test.cpp"), groups)

    def test_every_variable_of_a_declaration_counts(self):
        groups = self.groups({
            "a/first_test.cpp": 'namespace {\nconst char* RED = "r", *BLUE = "b";\nint LIMIT = 1, COUNT{2};\n}\n',
            "a/blue_test.cpp": "namespace {\nint BLUE = 0;\n}\n",
            "a/count_test.cpp": "namespace {\nint COUNT = 0;\n}\n",
            "a/call_test.cpp": "namespace {\nint f(int a, int b) { return a + b; }\nint x = f(1, 2);\n}\n",
            "a/other_test.cpp": "namespace {\nint a = 0, b = 0;\n}\n",
        })
        self.assertTrue(self.apart(groups, "first_test.cpp", "blue_test.cpp"), groups)
        self.assertTrue(self.apart(groups, "first_test.cpp", "count_test.cpp"), groups)
        # A function's parameters and a call's arguments declare nothing at namespace level.
        self.assertFalse(self.apart(groups, "call_test.cpp", "other_test.cpp"), groups)

    def test_namespaces_of_the_same_name_in_two_opened_namespaces_clash(self):
        groups = self.groups({
            "core/app_test_support.h": "namespace app::test {\nint valuesFor();\n}\n",
            "model/fl_test_support.h": "namespace fl::test {\nint node();\n}\n",
            "core/app_test.cpp": '#include "core/app_test_support.h"\nusing namespace app;\nint c() { return test::valuesFor(); }\n',
            "model/fl_test.cpp": '#include "model/fl_test_support.h"\nusing namespace fl;\nint d() { return test::node(); }\n',
            "model/fl_too_test.cpp": '#include "model/fl_test_support.h"\nusing namespace fl;\n',
        })
        self.assertTrue(self.apart(groups, "app_test.cpp", "fl_test.cpp"), groups)
        self.assertFalse(self.apart(groups, "fl_test.cpp", "fl_too_test.cpp"), groups)


if __name__ == "__main__":
    unittest.main()
