#!/usr/bin/env python3
"""The layering check (tools/check_layers.py) against each way of reaching up a layer: every case
puts one include into a copy of the source folder and checks that copy with the build's flags.

    check_layers_test.py BUILD_DIR SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD, SOURCE = sys.argv[1:3] if len(sys.argv) >= 3 else (None, None)
CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")

# (what, file changed, line put in before its first include, the report expected)
CASES = [
    ("angle brackets", "core/events.h", "#include <ui/gui_manager.h>",
     "core/events.h: includes ui/gui_manager.h: core reaches up into ui"),
    ("indented", "core/timers.cpp", ' #include "ui/window_main.h"',
     "core/timers.cpp: includes ui/window_main.h: core reaches up into ui"),
    ("relative path", "core/weather.cpp", '#include "../flow/game_controller.h"',
     "core/weather.cpp: includes flow/game_controller.h: core reaches up into flow"),
    ("a circle between subsystems", "simulation/entity_manager.cpp", '#include "weapons/hands_script.h"',
     "simulation/entity_manager.cpp: includes weapons/hands_script.h: simulation reaches up into weapons "
     "(simulation may use core, platform, progression); weapons uses simulation, so this closes a circle"),
    ("progression into scenery", "progression/profile.cpp", '#include "scenery/hit_feedback.h"',
     "progression/profile.cpp: includes scenery/hit_feedback.h: progression reaches up into scenery"),
    ("through a macro, in a header", "progression/weapon_state.h",
     '#define RS_WINDOW "ui/window_base.h"\n#include RS_WINDOW',
     "progression/weapon_state.h: includes ui/window_base.h: progression reaches up into ui"),
]


def run_check(tree, *files):
    return subprocess.run(
        [sys.executable, CHECK, "--commands", os.path.join(BUILD, "compile_commands.json"),
         "--layers", os.path.join(BUILD, "layers.json"), "--source", SOURCE, "--tree", tree, *files],
        capture_output=True, text=True)


def put_before_first_include(path, line):
    with open(path) as file:
        lines = file.read().split("\n")
    first = next(i for i, text in enumerate(lines) if text.startswith("#include"))
    lines.insert(first, line)
    with open(path, "w") as file:
        file.write("\n".join(lines))


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="check_layers_", dir=BUILD)
        cls.tree = os.path.join(cls.scratch, "src")
        shutil.copytree(SOURCE, cls.tree)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def check_with(self, changes):
        """The check's run on the files named, each with its line put in; the copy is restored after."""
        try:
            for name, line in changes:
                put_before_first_include(os.path.join(self.tree, name), line)
            return run_check(self.tree, *[name for name, _ in changes])
        finally:
            for name, _ in changes:
                shutil.copy(os.path.join(SOURCE, name), os.path.join(self.tree, name))

    def test_each_way_up_is_reported_with_the_file_and_the_include(self):
        for what, name, line, expected in CASES:
            with self.subTest(what):
                self.assertEqual(run_check(self.tree, name).returncode, 0, f"{name} fails before the change")
                done = self.check_with([(name, line)])
                self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                self.assertIn(expected, done.stdout)
                self.assertIn("1 include(s) against the layering", done.stdout)

    def test_every_case_together_in_one_run(self):
        done = self.check_with([(name, line) for _, name, line, _ in CASES])
        self.assertEqual(done.returncode, 1)
        for _, _, _, expected in CASES:
            self.assertIn(expected, done.stdout)
        self.assertIn(f"{len(CASES)} include(s) against the layering", done.stdout)

    def test_a_layer_beside_another_is_no_circle(self):
        done = self.check_with([("services/analytics_controller.h", '#include "scenery/hit_feedback.h"')])
        self.assertEqual(done.returncode, 1)
        self.assertIn("services reaches up into scenery", done.stdout)
        self.assertNotIn("circle", done.stdout)

    def test_a_file_that_does_not_preprocess_fails_the_check(self):
        done = self.check_with([("core/weather.cpp", '#include "core/no_such_header.h"')])
        self.assertEqual(done.returncode, 1)
        self.assertIn("core/weather.cpp: could not be preprocessed", done.stdout)
        self.assertIn("no_such_header.h", done.stdout)

if __name__ == "__main__":
    if BUILD is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1], verbosity=2)
