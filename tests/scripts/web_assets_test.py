"""The web assets script's readers: the texts it finds in C++ source, and
the models it trims."""

import importlib.util
import sys
import unittest
from pathlib import Path

# Nothing is written: no bytecode cache beside the script.
sys.dont_write_bytecode = True
SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "web_assets.py"
spec = importlib.util.spec_from_file_location("web_assets", SCRIPT)
web_assets = importlib.util.module_from_spec(spec)
spec.loader.exec_module(web_assets)


def texts(source):
    return "".join(chr(cp) for cp in web_assets.string_literals(source))


class StringLiterals(unittest.TestCase):
    def test_literals_and_what_is_not_one(self):
        cases = [
            ('a = "Music";', "Music"),
            ('x = "\\uE405";  // "in a comment"', "\ue405"),
            ('/* "block" */ t = "\\U0001F600";', "\U0001F600"),
            ('s = "caf\\xc3\\xa9";', "caf\u00e9"),  # UTF-8 written as bytes
            ('s = "\\101\\n";', "A\n"),
            ('s = "say \\"hi\\"";', 'say "hi"'),
            ("c = '\"'; s = \"after\";", "after"),  # a quote as a character
            ("n = 1'000'000; s = \"x\";", "x"),  # digit separators
            ('s = R"(raw "quoted" \\n)";', 'raw "quoted" \\n'),
            ('s = R"end(a )" b)end";', 'a )" b'),
            ('s = u8R"(u)";', "u"),
            ('FOR"x"', "x"),  # a name ending in R is not a raw string's prefix
            ('s = "\u00d7 times";', "\u00d7 times"),
        ]
        for source, want in cases:
            with self.subTest(source=source):
                self.assertEqual(texts(source), want)

    def test_a_literal_that_does_not_end_on_its_line_is_an_error(self):
        for source in ('s = "open\nmore";', 's = "never closed', 's = R"(never closed'):
            with self.subTest(source=source), self.assertRaises(web_assets.AssetError):
                web_assets.string_literals(source)


class TrimObj(unittest.TestCase):
    def test_keeps_positions_and_faces_and_merges_what_coincides(self):
        obj = ("# comment\ng piece\nv 0 0 0\nv 1.0000001 0 0\nv 0 1 0\nv 1 0 0\nv 1 1 0\nvt 0.5 0.5\nvn 0 0 1\n"
               "f 1/1/1 2/1/1 3/1/1\nf 2 4 3\nf 1 4 5 -3\n")
        # Corners 2 and 4 are one point once rounded: the face over both has
        # no area left. A negative index counts back from the last position.
        self.assertEqual(web_assets.trim_obj(obj, "t.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 1 2 4 3\n")

    def test_the_step_follows_the_models_size(self):
        small = web_assets.trim_obj("v 0 0 0\nv 0.0123456789 0 0\nv 0 0.01 0\nf 1 2 3\n", "s.obj")
        self.assertIn("v 0.0123457 0 0\n", small)
        large = web_assets.trim_obj("v 0 0 0\nv 123.456789 0 0\nv 0 100 0\nf 1 2 3\n", "l.obj")
        self.assertIn("v 123.457 0 0\n", large)

    def test_bad_models_are_refused_with_the_line(self):
        cases = [
            ("v 0 0\nf 1 1 1\n", "t.obj:1"),
            ("v 0 0 0\nv 1 0 0\nf 1 2\n", "t.obj:3"),
            ("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "t.obj:4"),
            ("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", "t.obj:4"),
            ("v x 0 0\n", "t.obj:1"),
            ("v 0 0 0\n", "no faces"),
        ]
        for obj, where in cases:
            with self.subTest(obj=obj):
                with self.assertRaises(web_assets.AssetError) as caught:
                    web_assets.trim_obj(obj, "t.obj")
                self.assertIn(where, str(caught.exception))


class Halve(unittest.TestCase):
    def test_each_pixel_is_the_rounded_mean_of_the_four_it_covers(self):
        # Two RGBA pixels wide after halving: the left from four differing
        # pixels, the right from one that rounds up (6/4 = 1.5 -> 2).
        top = bytearray([0, 10, 200, 255, 4, 10, 100, 255, 0, 0, 0, 0, 3, 0, 0, 0])
        bottom = bytearray([8, 10, 0, 255, 0, 11, 0, 255, 0, 0, 0, 0, 3, 0, 0, 0])
        self.assertEqual(web_assets._halve([top, bottom]), [bytearray([3, 10, 75, 255, 2, 0, 0, 0])])

    def test_an_odd_last_row_or_column_is_dropped(self):
        rows = [bytearray([9] * 12) for _ in range(3)]
        self.assertEqual(web_assets._halve(rows), [bytearray([9] * 4)])


if __name__ == "__main__":
    sys.exit(unittest.main())
