#!/usr/bin/python3
"""End-to-end tests of the tabulo command as an everyday user meets it: merged
areas drawn as the spreadsheet shows them, choosing the sheet and range, early
refusals, settings, paths, output for scripts and the help.

Shares the runner and readers of test_tabulo.py; run by ctest like it.
"""
import os
import struct
import sys
import unittest

import xlwt

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_tabulo as base  # noqa: E402

SOURCE_DIR = base.SOURCE_DIR


def make_boxed_merges_xls(path):
    """Three columns, three rows, every cell boxed; A1:C1 and A2:B3 merged the way
    many writers store it: each cell of the area keeps its own four edges."""
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Merged")
    boxed = xlwt.easyxf("font: name Arial, height 200; "
                        "borders: left thin, right thin, top thin, bottom thin")
    ws.write_merge(0, 0, 0, 2, "Title", boxed)
    ws.write_merge(1, 2, 0, 1, "Block", boxed)
    ws.write(1, 2, "x", boxed)
    ws.write(2, 2, "y", boxed)
    wb.save(path)


def segments(lines):
    """Undirected line segments, rounded, for comparing sets of lines."""
    out = set()
    for _, a, b in lines:
        a, b = tuple(round(v, 6) for v in a), tuple(round(v, 6) for v in b)
        out.add((min(a, b), max(a, b)))
    return out


class MergedAreaTest(base.TabuloCase):
    """A merged area shows its outline only, whatever its cells carry inside."""

    def test_no_lines_through_merged_areas(self):
        make_boxed_merges_xls(self.path("merged.xls"))
        table = self.export("merged.xls")
        doc = base.read_dxf(self.path("out.dxf"))
        data = self.check_table(doc, base.table_inserts(doc)[0], "merged.xls")
        x, y = data.x_edges, data.y_edges
        lines = [e for e in base.block_entities(doc, table["block"]) if e[0] == "LINE"]

        def h(row, c0, c1):  # along the line below `row` (0: the top), columns c0..c1
            return ("LINE", (x[c0], y[row]), (x[c1], y[row]))

        def v(col, r0, r1):
            return ("LINE", (x[col], y[r0]), (x[col], y[r1]))

        expected = (
            # Outline of A1:C1, one cell wide each.
            [h(0, 0, 1), h(0, 1, 2), h(0, 2, 3), v(0, 0, 1), v(3, 0, 1),
             h(1, 0, 1), h(1, 1, 2), h(1, 2, 3)]
            # Outline of A2:B3, C2 and C3.
            + [v(0, 1, 2), v(0, 2, 3), v(2, 1, 2), v(2, 2, 3), h(3, 0, 1), h(3, 1, 2),
               v(3, 1, 2), v(3, 2, 3), h(2, 2, 3), h(3, 2, 3)])
        self.assertEqual(segments(lines), segments(expected))
        self.assertEqual(len(lines), len(expected), "each edge drawn once")



def scale_value(scale):
    return '"Output Scale"=hex:' + ",".join(f"{b:02x}" for b in struct.pack("<d", scale))


class SettingsTrustTest(base.TabuloCase):
    """Settings a user can trust: checked scales, a broken file reported, no file
    created by reading."""

    def test_scale_must_be_greater_than_zero(self):
        for text in ("0", "-2.5", "-0"):
            with self.subTest(scale=text):
                run = self.tabulo("options", "--scale", text, rc=2)
                self.assertIn("--scale takes a number greater than 0", run.err)
                self.assertIn(f'not "{text}"', run.err)
                self.assertFalse(os.path.exists(self.settings), "nothing saved")
        # Beyond a double: the dialog's own check says so.
        run = self.tabulo("options", "--scale", "1e999", rc=1)
        self.assertErrorLine(run, '"1e999" is not a valid real value.')
        self.assertFalse(os.path.exists(self.settings), "nothing saved")
        self.assertIn("Scale: 12 Point = 0.5 ACAD Unit",
                      self.tabulo("options", "--scale", "0.5").out)

    def test_export_with_a_stored_scale_of_zero_or_less(self):
        base.make_known_xlsx(self.path("known.xlsx"))
        for scale in (0.0, -2.5):
            with self.subTest(scale=scale):
                self.write_settings(scale_value(scale))
                run = self.tabulo("export", "known.xlsx", "out.dxf", rc=1)
                self.assertIn("the stored scale (12 Point = %g ACAD Unit) is not greater than 0"
                              % scale, run.err)
                self.assertIn("tabulo options --scale", run.err)
                self.assertFalse(os.path.exists(self.path("out.dxf")))

    def test_unreadable_settings_file_reported_once(self):
        base.make_known_xlsx(self.path("known.xlsx"))
        self.write_settings('"Font"=dword:zz')
        with open(self.settings, "rb") as f:
            broken = f.read()
        notice = (f"tabulo: {self.settings} is not a settings file (line 4: ")
        for args in (["options"], ["export", "known.xlsx", "out.dxf"], ["list", "out.dxf"],
                     ["load", "out.dxf", "-o", "back.xlsx"]):
            with self.subTest(args=args):
                run = self.tabulo(*args)
                lines = [line for line in run.err.splitlines() if "settings file" in line]
                if args[0] == "list":  # reads no settings
                    self.assertEqual(lines, [], str(run))
                    continue
                self.assertEqual(len(lines), 1, str(run))
                self.assertTrue(lines[0].startswith(notice), str(run))
                self.assertTrue(lines[0].endswith("); using the defaults"), str(run))
        self.assertIn("Scale: 12 Point = 2.5 ACAD Unit", self.tabulo("options").out)
        # A change cannot be saved into it: the save says why, and the file stays.
        run = self.tabulo("options", "--scale", "3", rc=1)
        self.assertIn("line 4", run.err)
        with open(self.settings, "rb") as f:
            self.assertEqual(f.read(), broken)

    def test_reading_settings_creates_no_file(self):
        base.make_known_xlsx(self.path("known.xlsx"))
        for args in (["options"], ["about"], ["help"], ["export", "known.xlsx", "out.dxf"],
                     ["load", "out.dxf", "-o", "back.xlsx"]):
            with self.subTest(args=args):
                self.tabulo(*args, rc=None)
                self.assertFalse(os.path.exists(self.settings), str(args))
                self.assertFalse(os.path.exists(self.path("config")), str(args))
        self.tabulo("options", "--font", "xls")
        self.assertTrue(os.path.exists(self.settings))


if __name__ == "__main__":
    unittest.main()
