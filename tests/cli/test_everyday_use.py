#!/usr/bin/python3
"""End-to-end tests of the tabulo command as an everyday user meets it: merged
areas drawn as the spreadsheet shows them, choosing the sheet and range, early
refusals, settings, paths, output for scripts and the help.

Shares the runner and readers of test_tabulo.py; run by ctest like it.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import unittest

import openpyxl
import xlwt
from openpyxl.styles import Border, Side

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_tabulo as base  # noqa: E402

SOURCE_DIR = base.SOURCE_DIR
BUILD_DIR = os.environ.get("TABULO_BUILD_DIR", "")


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


def make_two_sheets_xlsx(path):
    """"Parts" (active) and "Notes": Notes holds values in B2:D5, C3:D3 merged,
    columns B to E of known widths."""
    wb = openpyxl.Workbook()
    parts = wb.active
    parts.title = "Parts"
    parts["A1"] = "parts only"
    notes = wb.create_sheet("Notes")
    for col, width in {"A": 5, "B": 10, "C": 12, "D": 14, "E": 16}.items():
        notes.column_dimensions[col].width = width
    notes.row_dimensions[2].height = 20
    notes.row_dimensions[6].height = 30
    thin = Side(style="thin", color="FF000000")
    for r in range(2, 6):
        for c in range(2, 5):
            notes.cell(row=r, column=c, value=f"n{r}{c}")
    notes["B2"].border = Border(left=thin, top=thin)
    notes.merge_cells("C3:D3")
    notes["A1"] = "outside"
    wb.save(path)


class ChoiceTest(base.TabuloCase):
    """--sheet and --range choose what is exported."""

    def setUp(self):
        super().setUp()
        make_two_sheets_xlsx(self.path("two.xlsx"))

    def texts(self, table):
        doc = base.read_dxf(self.path("out.dxf"))
        return [e[1] for e in base.block_entities(doc, table["block"]) if e[0] == "MTEXT"]

    def test_sheet_by_name_or_position(self):
        for choice in ("Notes", "notes", "2"):
            with self.subTest(sheet=choice):
                table = self.export("two.xlsx", "out.dxf", "--sheet", choice)
                self.assertIn("n32", self.texts(table))
                self.assertNotIn("parts only", self.texts(table))
                os.remove(self.path("out.dxf"))
        table = self.export("two.xlsx", "out.dxf", "--sheet", "1")
        self.assertEqual(self.texts(table), ["parts only"])

    def test_range_is_exactly_its_block(self):
        # B2:E7 reaches past the used range (D5): its empty edges are part of the table.
        table = self.export("two.xlsx", "out.dxf", "--sheet", "Notes", "--range", "E7:B2")
        doc = base.read_dxf(self.path("out.dxf"))
        (insert,) = base.table_inserts(doc)
        data = self.check_table(doc, insert, "B2:E7")
        self.assertEqual((data.rows, data.cols), (6, 4))
        ws = openpyxl.load_workbook(self.path("two.xlsx"))["Notes"]
        self.assertEqual(data.point_widths,
                         [base.column_points(ws.column_dimensions[c].width) for c in "BCDE"])
        self.assertEqual(data.heights[0], 20.0)
        self.assertEqual(data.heights[4], 30.0)
        self.assertEqual(data.merges, ["$B$2:$C$2"])  # C3:D3 of the sheet
        texts = self.texts(table)
        self.assertEqual(texts[0], "n22")
        self.assertNotIn("outside", texts)
        # B2's top and left edges are the table's first lines, at its top-left corner.
        lines = [e for e in base.block_entities(doc, table["block"]) if e[0] == "LINE"]
        self.assertEqual(lines[:2], [("LINE", (0.0, 0.0), (data.x_edges[1], 0.0)),
                                     ("LINE", (0.0, 0.0), (0.0, data.y_edges[1]))])

    def test_merged_area_across_the_range_edge_is_refused(self):
        run = self.tabulo("export", "two.xlsx", "out.dxf", "--sheet", "Notes", "--range",
                          "B2:C5", rc=1)
        self.assertIn('the merged area C3:D3 of sheet "Notes" crosses the edge of the range '
                      'B2:C5; a merged area is not cut apart. Export a range that holds it '
                      'whole, such as B2:D5', run.err)
        self.assertFalse(os.path.exists(self.path("out.dxf")))

    def test_unknown_sheets_and_malformed_ranges(self):
        cases = [
            (["--sheet", "Nope"], 'the workbook has no sheet "Nope"; its sheets: 1 "Parts", '
                                  '2 "Notes"'),
            (["--sheet", "3"], 'the workbook has no sheet "3"'),
            (["--sheet", "0"], 'the workbook has no sheet "0"'),
            (["--range", "A1:Z"], '--range takes a block of cells such as A1:F40, not "A1:Z"'),
            (["--range", "1:3"], "--range takes a block of cells"),
            (["--range", "A0"], "--range takes a block of cells"),
            (["--range", ""], "--range takes a block of cells"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                run = self.tabulo("export", "two.xlsx", "out.dxf", *args, rc=2)
                self.assertIn(message, run.err)
                self.assertIn("usage: tabulo export", run.err)
                self.assertFalse(os.path.exists(self.path("out.dxf")))


class PathsTest(base.TabuloCase):
    """Outputs and inputs that are what they say; paths and options a user can correct."""

    def setUp(self):
        super().setUp()
        self.known = self.known_xlsx()
        self.table = self.export(self.known, "good.dxf")
        os.mkdir(self.path("folder"))
        with open(self.path("notes.dxf"), "w") as f:
            f.write("Bill of materials\nbolt,4\n")
        shutil.copy(self.known, self.path("workbook.dxf"))

    def check_usage_error(self, args, message):
        before = base.file_hashes(self.dir)
        run = self.tabulo(*args, rc=2)
        self.assertIn(message, run.err)
        self.assertEqual(base.file_hashes(self.dir), before, str(run))

    def test_load_writes_xlsx_only(self):
        for name in ("back.xls", "back.ods", "back", "back.XLSX.txt"):
            with self.subTest(output=name):
                self.check_usage_error(["load", "good.dxf", "-o", name],
                                       f"load writes .xlsx workbooks only; name the output "
                                       f"WORKBOOK.xlsx, not '{name}'")
        self.tabulo("load", "good.dxf", "-o", "back.XLSX")
        self.assertIsNotNone(openpyxl.load_workbook(self.path("back.XLSX")).active)

    def test_files_that_are_not_drawings(self):
        for drawing in ("notes.dxf", "workbook.dxf"):
            for args in (["list", drawing], ["load", drawing, "-o", "x.xlsx"],
                         ["export", self.known, drawing]):
                with self.subTest(args=args):
                    before = base.file_hashes(self.dir)
                    run = self.tabulo(*args, rc=1)
                    self.assertIn(f"{drawing}: not a DXF drawing", run.err)
                    self.assertTrue(all(c.isprintable() or c == "\n" for c in run.err), str(run))
                    self.assertEqual(base.file_hashes(self.dir), before)

    def test_empty_paths_and_folders(self):
        cases = [
            (["export", "", "new.dxf"], "the workbook is an empty path"),
            (["export", self.known, ""], "the drawing is an empty path"),
            (["load", "", "-o", "x.xlsx"], "the drawing is an empty path"),
            (["load", "good.dxf", "-o", ""], "the workbook is an empty path"),
            (["list", ""], "the drawing is an empty path"),
            (["export", "folder", "new.dxf"], "'folder' is a folder"),
            (["export", self.known, "folder"], "'folder' is a folder"),
            (["load", "folder", "-o", "x.xlsx"], "'folder' is a folder"),
            (["list", "folder"], "'folder' is a folder"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.check_usage_error(args, message)

    def test_repeated_options(self):
        cases = [
            ["export", self.known, "new.dxf", "--at", "1,2,3", "--at", "4,5,6"],
            ["export", self.known, "new.dxf", "--sheet", "1", "--sheet=1"],
            ["load", "good.dxf", "--id", "1", "--id", "2", "-o", "x.xlsx"],
            ["load", "good.dxf", "-o", "x.xlsx", "--output", "y.xlsx"],
            ["list", "good.dxf", "--json", "--json"],
            ["options", "--scale", "3", "--scale", "4"],
        ]
        for args in cases:
            with self.subTest(args=args):
                self.check_usage_error(args, "is given twice")

    def test_ids_and_handles_that_match_nothing_list_the_tables(self):
        for args, engine in ((["--id", "12345"], "Can't find the Block(Id:12345)"),
                             (["--handle", "FFFF"], "Can't find the Block(Id:65535)")):
            with self.subTest(args=args):
                run = self.tabulo("load", "good.dxf", *args, "-o", "x.xlsx", rc=1)
                lines = run.err.splitlines()
                self.assertEqual(lines[0], engine)
                self.assertIn("its tables:", lines[1])
                self.assertIn(self.table["block"], lines[2])
                self.assertIn(self.table["id"], lines[2])

    def test_at_x_y_means_z_zero(self):
        self.export(self.known, "at.dxf", "--at", "12.5,-3")
        (insert,) = base.table_inserts(base.read_dxf(self.path("at.dxf")))
        self.assertEqual(tuple(insert.dxf.insert), (12.5, -3.0, 0.0))


def xdata_bytes(tags):
    """Extended data size as the host counts it: per item a type byte and its value."""
    size = 0
    for code, value in tags:
        if code == 1001:
            continue
        size += 1 + {1000: 1 + len(str(value).encode()), 1040: 8, 1070: 2}[code]
    return size


class ScriptsTest(base.TabuloCase):
    """Output for scripts: list --json and export --quiet."""

    def test_list_json(self):
        self.export(base.EXAMPLE, "two.dxf")
        run = self.tabulo("export", self.known_xlsx(), "two.dxf", "--at", "10,20,5", "--quiet")
        listed = json.loads(self.tabulo("list", "two.dxf", "--json").out)
        doc = base.read_dxf(self.path("two.dxf"))
        inserts = base.table_inserts(doc)
        self.assertEqual(len(listed), len(inserts))
        for table, insert in zip(listed, inserts):
            data = base.TableData(base.table_data(insert))
            self.assertEqual(table, {
                "id": int(insert.dxf.handle, 16), "handle": insert.dxf.handle,
                "block": insert.dxf.name, "insertion_point": list(insert.dxf.insert),
                "scale": insert.dxf.xscale, "rows": data.rows, "columns": data.cols,
                "table_data_bytes": xdata_bytes(data.tags)})
        self.assertEqual(run.out, f"{listed[1]['id']}\n")
        self.assertEqual(listed[1]["insertion_point"], [10.0, 20.0, 5.0])

        ezdxf_doc = base.ezdxf.new("R2000")
        ezdxf_doc.saveas(self.path("empty.dxf"))
        self.assertEqual(json.loads(self.tabulo("list", "empty.dxf", "--json").out), [])

    def test_export_quiet_prints_only_the_id(self):
        run = self.tabulo("export", self.known_xlsx(), "q.dxf", "--quiet")
        self.assertRegex(run.out, r"^\d+\n$")
        (insert,) = base.table_inserts(base.read_dxf(self.path("q.dxf")))
        self.assertEqual(int(run.out), int(insert.dxf.handle, 16))
        self.assertEqual(run.err, "")


class HelpTest(base.TabuloCase):
    """tabulo help shows the shipped HTML pages; the man page comes from the usage texts."""

    def env(self):
        env = super().env()
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(getattr(self, "extra_env", {}))
        return env

    def run_installed(self, *args, rc=0):
        program = self.path("prefix", "bin", "tabulo")
        completed = subprocess.run([program] + list(args), cwd=self.dir, env=self.env(),
                                   capture_output=True, text=True, timeout=60)
        run = base.Run(list(args), completed)
        self.assertEqual(run.rc, rc, str(run))
        return run

    def install(self):
        if not BUILD_DIR:
            self.skipTest("TABULO_BUILD_DIR is not set")
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", self.path("prefix")],
                       check=True, capture_output=True, timeout=120)

    def fake_xdg_open(self, status):
        os.makedirs(self.path("fakebin"), exist_ok=True)
        script = self.path("fakebin", "xdg-open")
        with open(script, "w") as f:
            f.write(f'#!/bin/sh\necho "$1" > "{self.path("opened")}"\nexit {status}\n')
        os.chmod(script, 0o755)
        self.extra_env = {"DISPLAY": ":99", "PATH": self.path("fakebin") + ":" + os.environ["PATH"]}

    def test_help_from_the_build_folder(self):
        run = self.tabulo("help")
        page = os.path.join(SOURCE_DIR, "install", "help", "index.htm")
        self.assertEqual(os.path.realpath(run.out.strip().removeprefix("Help: ")),
                         os.path.realpath(page), str(run))

    def test_installed_pages_man_page_and_browser(self):
        self.install()
        page = self.path("prefix", "share", "doc", "tabulo", "html", "index.htm")
        self.assertTrue(os.path.isfile(page))
        self.assertEqual(self.run_installed("help").out, f"Help: {page}\n")

        self.fake_xdg_open(0)
        run = self.run_installed("help")
        with open(self.path("opened")) as f:
            self.assertEqual(f.read().strip(), page)
        self.assertEqual(run.out, f"Help: opened {page}\n")
        self.fake_xdg_open(3)
        run = self.run_installed("help", rc=1)
        self.assertIn("xdg-open could not open", run.err)
        self.extra_env = {}

        shutil.rmtree(self.path("prefix", "share", "doc"))
        run = self.run_installed("help", rc=1)
        self.assertIn("the help pages are not installed", run.err)

        with open(self.path("prefix", "share", "man", "man1", "tabulo.1")) as f:
            man = f.read()
        self.assertTrue(man.startswith(".TH TABULO 1"))
        text = man.replace("\\-", "-").replace("\\e", "\\").replace("\\&", "")
        for command in ("export", "load", "list", "options", "about", "help"):
            usage = self.tabulo(command, "--help").out
            for line in usage.splitlines():
                self.assertIn(line, text, f"{command}: man page lacks {line!r}")


if __name__ == "__main__":
    unittest.main()
