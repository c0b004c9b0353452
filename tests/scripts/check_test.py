#!/usr/bin/env python3
"""scripts/check on small fixture trees: a clean tree passes, and each planted fault fails with a
line naming the file and the rule."""
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(REPO, "scripts", "check")

FIXTURE = {
    "cmake/Layers.txt": "# lowest first\nplatform/core\nplatform/serialize\ngame/data\ngame/flow\ngame\n",
    "platform/core/Object.h": "#pragma once\n\nnamespace ot {\n\nclass Object {};\n\n}  // namespace ot\n",
    "platform/serialize/Reader.cpp": '#include <nlohmann/json.hpp>\n\n#include "platform/core/Object.h"\n',
    "game/data/Table.h": '#pragma once\n\n#include "platform/core/Object.h"\n',
    "game/flow/Flow.h": '#pragma once\n\n#include "game/data/Table.h"\n',
    "game/flow/Flow.cpp": '#include "game/flow/Flow.h"\n\n#include <glm/glm.hpp>\n',
    "game/Types.cpp": '#include "game/flow/Flow.h"\n',
    "fuzz/FlowFuzz.cpp": '#include "game/flow/Flow.h"\n',
    "tools/generate_all": textwrap.dedent("""\
        import os, sys
        out = os.path.join(sys.argv[1], "assets", "Scenes")
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, "made.json"), "w") as f:
            f.write('{"name": "made"}\\n')
        """),
    "tools/README.md": "## Hand-written content\n\n- `assets/Trees/hand.json`\n",
    "assets/Scenes/made.json": '{"name": "made"}\n',
    "assets/Trees/hand.json": '{"root": {}}\n',
}


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="ot-check-fixture-")
        shutil.copy(os.path.join(REPO, ".clang-format"), self.root)
        for rel, text in FIXTURE.items():
            self.write(rel, text)

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def check(self):
        result = subprocess.run([sys.executable, CHECK, "--root", self.root], capture_output=True, text=True)
        return result.returncode, result.stdout

    def assertFails(self, where, rule):
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertIn("%s: %s: " % (where, rule), out)

    def test_a_clean_tree_passes(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_an_include_against_the_direction_fails_naming_file_line_and_rule(self):
        self.write("game/data/Table.cpp", '#include "game/data/Table.h"\n#include "game/flow/Flow.h"\n')
        self.assertFails("game/data/Table.cpp:2", "direction")
        _, out = self.check()
        self.assertIn("game/flow comes after game/data in cmake/Layers.txt", out)

    def test_the_engine_including_the_game_fails(self):
        self.write("platform/core/Object.cpp", '#include "game/data/Table.h"\n')
        self.assertFails("platform/core/Object.cpp:1", "direction")

    def test_a_folder_missing_from_the_direction_fails(self):
        self.write("game/extra/Extra.cpp", '#include "game/data/Table.h"\n')
        self.assertFails("game/extra/Extra.cpp", "direction")

    def test_a_library_header_outside_its_module_fails_and_glm_passes_anywhere(self):
        self.write("game/data/Json.cpp", "#include <nlohmann/json.hpp>\n")
        self.assertFails("game/data/Json.cpp:1", "third-party")
        self.write("game/data/Json.cpp", "#include <glm/glm.hpp>\n")
        self.assertEqual(self.check()[0], 0)

    def test_a_misformatted_file_fails(self):
        self.write("game/data/Bad.cpp", "int  f( ){return 1;}\n")
        self.assertFails("game/data/Bad.cpp:1", "format")

    def test_fuzz_targets_follow_the_rules_and_nothing_below_includes_them(self):
        cases = [
            ("fuzz/FlowFuzz.cpp", '#include "game/flow/Flow.h"\n#include <nlohmann/json.hpp>\n', "fuzz/FlowFuzz.cpp:2",
             "third-party"),
            ("fuzz/FlowFuzz.cpp", "int  f( ){return 1;}\n", "fuzz/FlowFuzz.cpp:1", "format"),
            ("game/flow/Flow.cpp", '#include "game/flow/Flow.h"\n#include "fuzz/FuzzEngine.h"\n',
             "game/flow/Flow.cpp:2", "direction"),
            ("platform/core/Object.cpp", '#include "tests/support/EngineTest.h"\n', "platform/core/Object.cpp:1",
             "direction"),
        ]
        for rel, text, where, rule in cases:
            with self.subTest(where=where, rule=rule):
                original = FIXTURE.get(rel)
                self.write(rel, text)
                self.assertFails(where, rule)
                if original is None:
                    os.remove(os.path.join(self.root, rel))
                else:
                    self.write(rel, original)
        self.assertEqual(self.check()[0], 0)

    def test_a_hand_edit_of_a_generated_file_fails(self):
        self.write("assets/Scenes/made.json", '{"name": "edited"}\n')
        self.assertFails("assets/Scenes/made.json", "generated")

    def test_a_generated_file_missing_from_the_tree_fails(self):
        os.remove(os.path.join(self.root, "assets/Scenes/made.json"))
        self.assertFails("assets/Scenes/made.json", "generated")

    def test_a_content_file_neither_generated_nor_listed_fails(self):
        self.write("assets/Trees/stray.json", "{}\n")
        self.assertFails("assets/Trees/stray.json", "content")

    def test_a_listed_hand_written_file_that_is_missing_fails(self):
        os.remove(os.path.join(self.root, "assets/Trees/hand.json"))
        self.assertFails("tools/README.md", "content")


if __name__ == "__main__":
    unittest.main(verbosity=2)
