#!/usr/bin/env python3
"""The layering check finds an upward include, a file outside every layer and
admits a layer's declaration headers."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


class LayeringCheck(unittest.TestCase):
    def tree(self, files, layers, folders=("A", "B")):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = folder.name
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        listing = os.path.join(root, "layers.txt")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("\n".join(layers) + "\n")
        return check_layers.check(check_layers.read_layers(listing, root), root, list(folders))

    def test_sound_tree(self):
        faults = self.tree(
            {"A/low.h": "", "A/high.h": '#include "low.h"\n', "B/t.cpp": '#include "high.h"\n'},
            ["low|||A/low.h", "high|low||A/high.h", "tables||high.h|B/t.cpp"])
        self.assertEqual(faults, [])

    def test_upward_include_in_a_shared_folder(self):
        faults = self.tree({"A/low.h": '#include "high.h"\n', "A/high.h": ""},
                           ["low|||A/low.h", "high|low||A/high.h"], ["A", "C"])
        self.assertEqual(faults, ["C is not a folder", 'A/low.h (low) includes "high.h" of high'])

    def test_sibling_include_across_folders(self):
        faults = self.tree({"A/a.cpp": '#include "b.h"\n', "B/b.h": ""},
                           ["a|||A/a.cpp", "b|||B/b.h"])
        self.assertEqual(faults, ['A/a.cpp (a) includes "b.h" of b'])

    def test_file_outside_every_layer(self):
        faults = self.tree({"A/a.h": "", "B/stray.cpp": ""}, ["a|||A/a.h"])
        self.assertEqual(faults, ["B/stray.cpp belongs to no layer"])


if __name__ == "__main__":
    unittest.main()
