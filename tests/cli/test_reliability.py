#!/usr/bin/python3
"""End-to-end reliability tests of the built tabulo command: concurrent commands on
one file, commands killed while writing, file-size limits and full disks.

The user's files must come out of each either as they were, byte for byte, or
with the command's whole change; the command says which file and why; no
temporary file of ours stays behind. Same environment as test_tabulo.py.
"""
import fcntl
import os
import random
import resource
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest
import zipfile

import ezdxf
import openpyxl

from test_tabulo import (BINARY, EXAMPLE, EXPORT_LINE, LOAD_ERROR, TabuloCase,
                         make_known_xlsx, read_dxf, table_inserts)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def sheet_values(path):
    """The values of a workbook's active sheet by cell; fails unless the file is a
    whole workbook."""
    with zipfile.ZipFile(path) as z:
        assert z.testzip() is None, path
    sheet = openpyxl.load_workbook(path).active
    return {c.coordinate: c.value for row in sheet.iter_rows() for c in row
            if c.value is not None}


def leftovers(folder):
    """Temporary and lock files of ours in `folder`."""
    return sorted(n for n in os.listdir(folder) if ".tmp-" in n or n.endswith(".lock"))


class ReliabilityCase(TabuloCase):
    def start(self, *args, **popen):
        """Starts the command without waiting for it."""
        return subprocess.Popen([BINARY] + [str(a) for a in args], cwd=self.dir, env=self.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                stdin=subprocess.DEVNULL, **popen)

    def hold_lock(self, name):
        """Takes the lock a command takes on `name`, as another process would."""
        fd = os.open(self.path("." + name + ".lock"), os.O_RDWR | os.O_CREAT, 0o644)
        fcntl.flock(fd, fcntl.LOCK_EX)
        os.write(fd, b"%d\n" % os.getpid())
        return fd

    def release_lock(self, name, fd):
        os.unlink(self.path("." + name + ".lock"))
        os.close(fd)

    def assertAuditClean(self, doc, what):
        auditor = doc.audit()
        self.assertEqual([e.message for e in auditor.errors], [], f"audit errors in {what}")


class ConcurrencyTest(ReliabilityCase):
    """Commands writing one file at once keep every change."""

    def test_concurrent_exports_keep_every_table(self):
        make_known_xlsx(self.path("known.xlsx"))
        self.export("known.xlsx", "d.dxf")
        count = 8
        runs = [self.start("export", EXAMPLE if i % 2 else "known.xlsx", "d.dxf",
                           "--at", f"{(i + 1) * 1000},0,0") for i in range(count)]
        outputs = [(p.wait(timeout=120), *p.communicate()) for p in runs]
        for rc, out, err in outputs:
            self.assertEqual(rc, 0, f"stdout:\n{out}\nstderr:\n{err}")
            self.assertRegex(out, EXPORT_LINE)
        ids = [EXPORT_LINE.match(out.strip())["id"] for _, out, _ in outputs]
        doc = read_dxf(self.path("d.dxf"))
        inserts = table_inserts(doc)
        self.assertEqual(len(inserts), count + 1, "a concurrent export's table was lost")
        handles = [int(i.dxf.handle, 16) for i in inserts]
        self.assertEqual(len(set(handles)), len(handles), "two tables share an id")
        self.assertEqual(sorted(int(i) for i in ids), sorted(handles[1:]))
        blocks = [i.dxf.name for i in inserts]
        self.assertEqual(len(set(blocks)), len(blocks), "two tables share a block")
        self.assertEqual(sorted(i.dxf.insert[0] for i in inserts)[1:],
                         [(i + 1) * 1000.0 for i in range(count)])
        self.assertAuditClean(doc, "d.dxf")
        self.assertEqual(leftovers(self.dir), [])

    def test_waits_for_the_holder_once_then_adds_to_its_result(self):
        make_known_xlsx(self.path("known.xlsx"))
        self.export("known.xlsx", "d.dxf")
        fd = self.hold_lock("d.dxf")
        waiting = self.start("export", "known.xlsx", "d.dxf", "--at", "50,0,0")
        time.sleep(0.5)
        self.assertIsNone(waiting.poll(), "the export did not wait for the lock")
        # What the holder writes is what the waiting export must build on.
        self.tabulo("export", "known.xlsx", "other.dxf")
        shutil.copyfile(self.path("other.dxf"), self.path("d.dxf"))
        self.release_lock("d.dxf", fd)
        out, err = waiting.communicate(timeout=60)
        self.assertEqual(waiting.returncode, 0, err)
        self.assertEqual(err.splitlines(),
                         [f"tabulo export: waiting for process {os.getpid()}, "
                          f"which is writing 'd.dxf' ..."])
        self.assertEqual(len(table_inserts(read_dxf(self.path("d.dxf")))), 2)

    def test_wait_has_a_limit_past_which_nothing_changes(self):
        make_known_xlsx(self.path("known.xlsx"))
        self.export("known.xlsx", "d.dxf")
        self.tabulo("options", "--scale", "3")
        self.export("known.xlsx", "d.dxf", "--at", "9,9,0")
        self.tabulo("load", "d.dxf", "--block", "TabuloBk001", "-o", "t.xlsx")
        cases = [
            ("d.dxf", ["export", "known.xlsx", "d.dxf", "--wait", "0.3"]),
            ("t.xlsx", ["load", "d.dxf", "--block", "TabuloBk001", "-o", "t.xlsx", "--force",
                        "--wait", "0.3"]),
        ]
        for name, args in cases:
            with self.subTest(args[0]):
                before = read_bytes(self.path(name))
                fd = self.hold_lock(name)
                try:
                    start = time.monotonic()
                    run = self.tabulo(*args, rc=1)
                    self.assertGreaterEqual(time.monotonic() - start, 0.3)
                finally:
                    self.release_lock(name, fd)
                self.assertIn(f"waiting for process {os.getpid()}", run.err)
                self.assertIn(f"'{name}' is still being written by process {os.getpid()} "
                              "after 0.3 s; nothing was changed", run.err)
                self.assertEqual(read_bytes(self.path(name)), before)
        before = read_bytes(self.settings)
        fd = self.hold_lock("settings.reg")
        try:
            run = self.tabulo("options", "--scale", "4", "--wait", "0", rc=1)
        finally:
            self.release_lock("settings.reg", fd)
        self.assertIn(f"settings.reg' is still being written by process {os.getpid()} after 0 s; "
                      "nothing was changed", run.err)
        self.assertEqual(read_bytes(self.settings), before)
        self.tabulo("options", "--wait", "nonsense", rc=2)

    def test_concurrent_loads_and_options_all_succeed(self):
        make_known_xlsx(self.path("known.xlsx"))
        self.export("known.xlsx", "d.dxf")
        self.tabulo("options")
        runs = [self.start("load", "d.dxf", "-o", "t.xlsx", "--force") for _ in range(4)]
        runs += [self.start("options", "--scale", str(i + 1)) for i in range(6)]
        for p in runs:
            out, err = p.communicate(timeout=120)
            self.assertEqual(p.returncode, 0, f"{p.args}\n{out}\n{err}")
        self.tabulo("load", "d.dxf", "-o", "again.xlsx")
        run = self.tabulo("options")
        self.assertRegex(run.out, r"Scale: 12 Point = [1-6] ACAD Unit")
        self.assertEqual(leftovers(self.dir), [])


class InterruptedWriteTest(ReliabilityCase):
    """Killed and failing writes leave the user's files as they were."""

    def big_drawing(self, name="d.dxf", lines=20000):
        doc = ezdxf.new("R2000")
        msp = doc.modelspace()
        for i in range(lines):
            msp.add_line((i, 0), (i, 10))
        doc.saveas(self.path(name))

    def kill_at_random_moments(self, name, args_for, check_new):
        """Runs `args_for(attempt)` once clean (attempt 0, timed), then 12 times
        killed (SIGKILL) at random moments of that time, then once more beside a
        stale temporary of a killed run. After each run `name` is either as it
        was, byte for byte, or the run's whole new content, which
        `check_new(attempt)` checks; the last run leaves no temporary or lock."""
        start = time.monotonic()
        self.tabulo(*args_for(0))
        took = time.monotonic() - start
        check_new(0)
        rng = random.Random(15)
        kills = 0
        for attempt in range(1, 13):
            before = read_bytes(self.path(name))
            p = self.start(*args_for(attempt))
            time.sleep(rng.uniform(0.2, 1.1) * took)
            p.send_signal(signal.SIGKILL)
            p.communicate()
            if p.returncode == -signal.SIGKILL:
                kills += 1
            if read_bytes(self.path(name)) != before:
                with self.subTest(attempt=attempt):
                    check_new(attempt)  # the rename happened: the whole new content
        self.assertGreater(kills, 0, "no run was killed before it ended")
        # A stale temporary or lock of a killed run is removed by the next run.
        with open(self.path(f".{name}.tmp-0badf00d"), "wb") as f:
            f.write(b"half written")
        self.tabulo(*args_for(13))
        check_new(13)
        self.assertEqual(leftovers(self.dir), [])

    def test_killed_at_random_moments(self):
        """Export into a drawing, load --force over a workbook and options on the
        settings file, each killed while it works."""
        make_known_xlsx(self.path("known.xlsx"))
        self.big_drawing()

        tables = 0

        def one_table_more(attempt):
            nonlocal tables
            tables += 1
            self.assertEqual(len(table_inserts(read_dxf(self.path("d.dxf")))), tables)

        # Two tables loaded in turn, so that each load changes the workbook: a
        # large one, timed and killed while it works, and a small one, often done
        # before its kill.
        wide = openpyxl.Workbook()
        for r in range(1, 401):
            for c in range(1, 11):
                wide.active.cell(row=r, column=c, value=f"r{r}c{c}")
        wide.save(self.path("wide.xlsx"))
        self.export("wide.xlsx", "two.dxf")
        self.export("known.xlsx", "two.dxf", "--at", "500,0,0")
        blocks = ["TabuloBk001", "TabuloBk002"]
        expected = {}
        for block in blocks:
            self.tabulo("load", "two.dxf", "--block", block, "-o", f"{block}.xlsx")
            expected[block] = sheet_values(self.path(f"{block}.xlsx"))

        def loaded(attempt):
            self.assertEqual(sheet_values(self.path("t.xlsx")), expected[blocks[attempt % 2]])

        # Settings of other programs, which every rewrite keeps.
        with open(self.settings, "w") as f:
            f.write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Other]\n")
            f.writelines(f'"value {i}"="{"x" * 40}"\n' for i in range(20000))

        def settings_saved(attempt):
            text = read_bytes(self.settings)
            self.assertEqual(text.count(b'"value '), 20000)
            run = self.tabulo("options")
            self.assertIn(f"Scale: 12 Point = {attempt + 2} ACAD Unit", run.out.splitlines())

        cases = [
            ("d.dxf", lambda a: ["export", "known.xlsx", "d.dxf", "--at", f"{a},0,0"],
             one_table_more),
            ("t.xlsx", lambda a: ["load", "two.dxf", "--block", blocks[a % 2], "-o", "t.xlsx",
                                  "--force"], loaded),
            ("settings.reg", lambda a: ["options", "--scale", str(a + 2)], settings_saved),
        ]
        for name, args_for, check_new in cases:
            with self.subTest(name):
                self.kill_at_random_moments(name, args_for, check_new)
        self.assertAuditClean(read_dxf(self.path("d.dxf")), "d.dxf")

    def limited(self, limit):
        def apply():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        return apply

    def run_limited(self, limit, *args):
        completed = subprocess.run([BINARY] + list(args), cwd=self.dir, env=self.env(),
                                   capture_output=True, text=True, timeout=60,
                                   stdin=subprocess.DEVNULL, preexec_fn=self.limited(limit))
        return completed

    def failing_writes(self):
        """(file, command) pairs whose writes must fail past a small size."""
        make_known_xlsx(self.path("known.xlsx"))
        self.tabulo("options", "--scale", "2.5")  # the settings file exists
        self.export("known.xlsx", "d.dxf")
        self.tabulo("load", "d.dxf", "-o", "t.xlsx")
        return [
            ("d.dxf", ["export", "known.xlsx", "d.dxf"]),
            ("t.xlsx", ["load", "d.dxf", "-o", "t.xlsx", "--force"]),
            ("settings.reg", ["options", "--scale", "7.5"]),
        ]

    def check_refused(self, name, completed, reason):
        what = f"{name}\nstdout:\n{completed.stdout}\nstderr:\n{completed.stderr}"
        self.assertEqual(completed.returncode, 1, what)
        self.assertIn(name, completed.stderr, what)
        self.assertIn(reason, completed.stderr, what)

    def test_file_size_limit(self):
        for name, args in self.failing_writes():
            with self.subTest(args[0]):
                before = read_bytes(self.path(name))
                completed = self.run_limited(len(before) // 2, *args)
                self.check_refused(name, completed, "larger than the system allows")
                self.assertEqual(read_bytes(self.path(name)), before)
                self.assertEqual(leftovers(self.dir), [])

    def check_full_disk(self, pairs, env=None):
        for name, args in pairs:
            with self.subTest(args[0]):
                before = read_bytes(self.path(name))
                completed = subprocess.run([BINARY] + args, cwd=self.dir,
                                           env={**self.env(), **(env or {})},
                                           capture_output=True, text=True, timeout=60,
                                           stdin=subprocess.DEVNULL)
                self.check_refused(name, completed, "the disk is full")
                self.assertEqual(read_bytes(self.path(name)), before)
                self.assertEqual(leftovers(self.dir), [])

    def test_full_disk(self):
        """Writes failing with ENOSPC: on a small tmpfs filled up, where the test
        may mount one, and always through the write layer's test seam, which
        fails the same writes the same way where mounting is not allowed."""
        pairs = self.failing_writes()
        shutil.copyfile(self.path("d.dxf"), self.path("src.dxf"))
        pairs[1] = ("t.xlsx", ["load", "src.dxf", "-o", "t.xlsx", "--force"])
        with self.subTest("test seam"):
            self.check_full_disk(pairs, {"TABULO_TEST_DISK_FULL_AT": "1"})

        disk = tempfile.mkdtemp(prefix="tabulo-disk-")
        self.addCleanup(shutil.rmtree, disk, ignore_errors=True)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", disk],
                                 capture_output=True).returncode == 0
        if not mounted:
            return  # the seam above stood in for it
        self.addCleanup(subprocess.run, ["umount", "-l", disk])
        for name in ("d.dxf", "t.xlsx", "settings.reg", "known.xlsx", "src.dxf"):
            shutil.copyfile(self.path(name), os.path.join(disk, name))
        self.dir, self.settings = disk, os.path.join(disk, "settings.reg")
        # Fill the disk, leaving less room than any of the new files needs.
        fd = os.open(os.path.join(disk, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while True:
                os.write(fd, b"\0" * 4096)
        except OSError:
            pass
        finally:
            os.close(fd)
        with self.subTest("tmpfs"):
            self.check_full_disk(pairs)

def zip_with_sheet(path, sheet_chunks, declared_only=False):
    """An .xlsx whose first sheet part is the concatenation of `sheet_chunks`
    (written streaming, deflated: repetitive content packs very small)."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            for chunk in sheet_chunks:
                sheet.write(chunk)


CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '</Types>')
ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
    '</Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
    '</Relationships>')
SHEET_HEAD = (b'<?xml version="1.0" encoding="UTF-8"?>'
              b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">')


MEASURE = """
import os, sys
pid = os.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
_, status, usage = os.wait4(pid, 0)
sys.stderr.write("\\nPEAK %d" % usage.ru_maxrss)
sys.exit(os.waitstatus_to_exitcode(status))
"""


class LimitsTest(ReliabilityCase):
    """Absurd inputs are refused with a clear message, in bounded time and memory.
    Peak memory is measured from the command's resource usage."""

    # Bounds checked here; the sanitizer build's shadow memory counts too.
    MAX_SECONDS = 60
    MAX_RSS_MB = 1024

    def measured(self, *args):
        """Runs the command; returns (exit status, stderr, seconds, peak MiB). A
        small Python without site packages starts it, so the peak is the
        command's, not this test's (a process's peak includes what it had before
        exec)."""
        start = time.monotonic()
        completed = subprocess.run(
            ["/usr/bin/python3", "-S", "-c", MEASURE, BINARY] + [str(a) for a in args],
            cwd=self.dir, env=self.env(), capture_output=True, text=True, timeout=300,
            stdin=subprocess.DEVNULL)
        seconds = time.monotonic() - start
        err, _, peak = completed.stderr.rpartition("\nPEAK ")
        peak = int(peak) / 1024
        print(f"\n  {' '.join(map(str, args))}: {seconds:.2f} s, peak {peak:.0f} MiB", flush=True)
        return completed.returncode, err, seconds, peak

    def check_refused(self, args, *reasons):
        rc, err, seconds, peak = self.measured(*args)
        self.assertEqual(rc, 1, err)
        for reason in reasons:
            self.assertIn(reason, err)
        self.assertLess(seconds, self.MAX_SECONDS)
        self.assertLess(peak, self.MAX_RSS_MB)
        return err

    def test_zip_bomb(self):
        # 1 GiB of spaces in the sheet part packs to about a megabyte.
        chunk = b" " * (1 << 20)
        zip_with_sheet(self.path("bomb.xlsx"),
                       [SHEET_HEAD] + [chunk] * 1024 + [b"<sheetData/></worksheet>"])
        self.assertLess(os.path.getsize(self.path("bomb.xlsx")), 4 << 20)
        self.check_refused(["export", "bomb.xlsx", "d.dxf"], "bomb.xlsx",
                           "xl/worksheets/sheet1.xml", "more than the 32 MiB a workbook part")
        self.assertFalse(os.path.exists(self.path("d.dxf")))

    def test_too_many_cells(self):
        row = b"<row>" + b"<c><v>1</v></c>" * 1000 + b"</row>"
        zip_with_sheet(self.path("cells.xlsx"),
                       [SHEET_HEAD, b"<sheetData>"] + [row] * 1001 + [b"</sheetData></worksheet>"])
        self.check_refused(["export", "cells.xlsx", "d.dxf"], "cells.xlsx",
                           "more than 1000000 cells")

    def test_absurd_dimensions(self):
        # Two cells at opposite corners of the largest sheet: a grid of 17 billion cells.
        zip_with_sheet(self.path("corners.xlsx"), [
            SHEET_HEAD, b'<dimension ref="A1:XFD1048576"/><sheetData>'
            b'<row r="1"><c r="A1"><v>1</v></c></row>'
            b'<row r="1048576"><c r="XFD1048576"><v>2</v></c></row></sheetData></worksheet>'])
        self.check_refused(["export", "corners.xlsx", "d.dxf"],
                           "a table of 1048576 rows x 16384 columns")

    def test_deeply_nested_xml(self):
        depth = 1_000_000
        zip_with_sheet(self.path("deep.xlsx"), [
            SHEET_HEAD, b"<sheetData><row><c><is>", b"<x>" * depth, b"</x>" * depth,
            b"</is></c></row></sheetData></worksheet>"])
        self.check_refused(["export", "deep.xlsx", "d.dxf"], "deep.xlsx",
                           '"xl/worksheets/sheet1.xml" nests elements more than 1000 levels deep')
        self.assertFalse(os.path.exists(self.path("d.dxf")))

    def test_absurd_xls_counts(self):
        """An .xls whose shared-string table claims two billion strings (and as
        many references to them)."""
        import xlwt
        wb = xlwt.Workbook()
        ws = wb.add_sheet("S")
        ws.write(0, 0, "one")
        ws.write(1, 1, "two")
        wb.save(self.path("counts.xls"))
        data = bytearray(read_bytes(self.path("counts.xls")))
        sst = data.find(b"\xfc\x00")
        self.assertGreater(sst, 0)
        data[sst + 4:sst + 12] = struct.pack("<II", 0x7FFFFFFF, 0x7FFFFFFF)
        with open(self.path("counts.xls"), "wb") as f:
            f.write(data)
        self.check_refused(["export", "counts.xls", "d.dxf"], "counts.xls",
                           "its shared-string table claims 2147483647 strings, more than the "
                           "1000000 cells a workbook may have")
        self.assertFalse(os.path.exists(self.path("d.dxf")))

    def test_absurd_drawings(self):
        make_known_xlsx(self.path("known.xlsx"))
        self.export("known.xlsx", "d.dxf")
        text = read_bytes(self.path("d.dxf")).decode("ascii")
        # The handle seed at the last handle there is: no new object can get one.
        seed = text.index("$HANDSEED")
        value_start = text.index("\n", text.index("\n", seed) + 1) + 1
        value_end = text.index("\n", value_start)
        with open(self.path("seed.dxf"), "w", newline="") as f:
            f.write(text[:value_start] + "FFFFFFFFFFFFFFFF" + text[value_end:])
        before = read_bytes(self.path("seed.dxf"))
        err = self.check_refused(["export", "known.xlsx", "seed.dxf"], "seed.dxf")
        self.assertEqual(read_bytes(self.path("seed.dxf")), before)
        # A drawing larger than the reader takes: refused before it is read (a
        # sparse file, so the test writes nothing).
        with open(self.path("huge.dxf"), "wb") as f:
            f.truncate(300 << 20)
        self.check_refused(["export", "known.xlsx", "huge.dxf"], "huge.dxf",
                           "more than the 256 MiB a drawing may have")
        # One value line of 64 MiB, where no writer writes more than 255
        # characters: refused at that line by both readers (list only looks at
        # the drawing, export reads it whole), the drawing left as it was.
        with open(self.path("long.dxf"), "w", newline="") as f:
            f.write("999\n" + "x" * (64 << 20) + "\n" + text)
        before = read_bytes(self.path("long.dxf"))
        for args in (["list", "long.dxf"], ["export", "known.xlsx", "long.dxf"]):
            with self.subTest(args[0]):
                self.check_refused(args, "long.dxf, line 2: the line is longer than 1 MiB")
                self.assertEqual(read_bytes(self.path("long.dxf")), before)

    def test_table_data_claiming_absurd_counts(self):
        """A drawing whose table data counts more rows or columns than it holds
        sizes for, or than a sheet has: the load refuses it before reserving
        anything for them."""
        make_known_xlsx(self.path("known.xlsx"))
        self.export("known.xlsx", "d.dxf")
        text = read_bytes(self.path("d.dxf")).decode("ascii")
        counts = "1001\nTabulo\n1070\n3\n1070\n3\n"
        self.assertIn(counts, text)
        cases = [
            ("2^31 - 1 rows", "1001\nTabulo\n1071\n2147483647\n1070\n3\n"),
            ("2^31 rows, past a 32-bit count", "1001\nTabulo\n1071\n2147483648\n1070\n3\n"),
            ("a sheet's columns", "1001\nTabulo\n1070\n3\n1070\n16384\n"),
        ]
        for what, claimed in cases:
            with self.subTest(what):
                with open(self.path("claims.dxf"), "w", newline="") as f:
                    f.write(text.replace(counts, claimed, 1))
                self.check_refused(["load", "claims.dxf", "-o", "t.xlsx"], LOAD_ERROR,
                                   "no workbook was written")
                self.assertFalse(os.path.exists(self.path("t.xlsx")))


if __name__ == "__main__":
    unittest.main()
