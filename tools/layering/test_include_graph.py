#!/usr/bin/env python3
"""Checks of the layering check on small trees made here: it must refuse an include from a layer
above, a folder cycle inside a layer, two classes of one folder whose files include each other
and a folder of no layer, and pass a tree that keeps to its layers (quoted, angle-bracket and
same-folder includes alike)."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include_graph.py")
LAYERS = "low: common Src/Base\nhigh: Src/Scene Src/Layers plugin\n"
# A tree that keeps to its layers.
CLEAN = {
    "common/Conversions.h": "#pragma once\n",
    "Src/Base/Log.h": '#include "Conversions.h"\n',
    "Src/Base/Log.cpp": '#include "Base/Log.h"\n#include "Log.h"\n',
    "Src/Layers/Layer.h": "#include <Base/Log.h>\n#include <KoScene/QZLayer3D.h>\n"
                          '#include "LayerFwd.h"\n',
    "Src/Layers/LayerFwd.h": "#pragma once\n",
    "Src/Layers/Layer.cpp": '#include "Layer.h"\n#include "Selection.h"\n',
    "Src/Layers/Selection.h": "#pragma once\n",
    "Src/Layers/Selection.cpp": '#include "Selection.h"\n#include "Layers/LayerFwd.h"\n',
    "Src/Scene/Scene.cpp": '#include "Layers/Layer.h"\n',
    "plugin/Core.cpp": "#include <Scene/Scene.h>\n",
}


def run(files, layers=LAYERS):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(root, "layers.txt"), "w", encoding="utf-8") as f:
            f.write(layers)
        return subprocess.run(
            [sys.executable, SCRIPT, "--root", root, "--layers",
             os.path.join(root, "layers.txt"), "--quiet"],
            capture_output=True, text=True)


class LayeringCheck(unittest.TestCase):
    def test_clean_tree_passes(self):
        result = run(CLEAN)
        self.assertEqual(0, result.returncode, result.stdout)
        self.assertEqual("", result.stdout)

    def test_faults_fail_and_name_the_include(self):
        cases = [
            ("upward quoted", {"Src/Base/Up.cpp": '#include "Scene/Scene.h"\n'},
             "upward include: Src/Base (low) -> Src/Scene (high)", "Src/Base/Up.cpp: Scene/Scene.h"),
            ("upward angle", {"common/Up.cpp": "#include <Layers/Layer.h>\n"},
             "upward include: common (low) -> Src/Layers (high)", "common/Up.cpp: Layers/Layer.h"),
            ("cycle in a layer", {"Src/Layers/Back.cpp": '#include "Scene/Scene.h"\n'},
             "cycle: Src/Layers Src/Scene", "Src/Layers/Back.cpp: Scene/Scene.h"),
            ("classes of a folder including each other",
             {"Src/Layers/Selection.cpp": '#include "Selection.h"\n#include "Layers/Layer.h"\n'},
             "file cycle: Src/Layers/Layer Src/Layers/Selection",
             "Src/Layers/Selection.cpp: Layers/Layer.h"),
            ("folder of no layer", {"Src/Extra/Thing.cpp": '#include "Base/Log.h"\n'},
             "Src/Extra: in no layer", None),
        ]
        for name, extra, fault, site in cases:
            with self.subTest(name):
                files = dict(CLEAN)
                files["Src/Scene/Scene.h"] = "#pragma once\n"
                files.update(extra)
                result = run(files)
                self.assertEqual(1, result.returncode, result.stdout)
                self.assertIn(fault, result.stdout)
                if site:
                    self.assertIn(site, result.stdout)


if __name__ == "__main__":
    unittest.main()
