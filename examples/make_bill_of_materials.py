#!/usr/bin/python3
"""Makes a bill of materials as many programs store one: the title and the
drawing reference merged across a table with "all borders", every cell of the
merged areas keeping its four edges. Its export shows each merged area as one
cell, outline only, as the spreadsheet does.
Run with Debian's python3 (python3-xlwt):
    /usr/bin/python3 examples/make_bill_of_materials.py OUT.xls
"""
import sys

import xlwt

ROWS = [
    ("Item", "Part number", "Description", "Material", "Qty"),
    (1, "BR-100", "Bracket", "S235", 2),
    (2, "PL-220", "Cover plate", "AlMg3", 1),
    (3, "SC-M6", "Socket screw M6 x 16", "Steel 8.8", 8),
    (4, "WS-6", "Washer 6.4", "St", 8),
]
BOXED = "borders: left thin, right thin, top thin, bottom thin"


def main(out):
    wb = xlwt.Workbook()
    ws = wb.add_sheet("BOM")
    for c, width in enumerate((7, 13, 24, 10, 6)):
        ws.col(c).width = 256 * width
    title = xlwt.easyxf(f"font: name Arial, height 240, bold on; "
                        f"align: horiz center, vert center; {BOXED}")
    note = xlwt.easyxf(f"font: name Arial, height 180; {BOXED}")
    head = xlwt.easyxf(f"font: name Arial, height 200, bold on; align: horiz center; {BOXED}")
    body = xlwt.easyxf(f"font: name Arial, height 200; {BOXED}")
    ws.row(0).height_mismatch = True
    ws.row(0).height = 21 * 20
    # write_merge gives every cell of the area the boxed style, as "all borders"
    # before merging does in the spreadsheet.
    ws.write_merge(0, 0, 0, 4, "Bill of materials - bracket assembly", title)
    ws.write_merge(1, 1, 0, 4, "Drawing BA-01, sheet 1 of 1", note)
    for r, row in enumerate(ROWS, start=2):
        for c, value in enumerate(row):
            ws.write(r, c, value, head if r == 2 else body)
    wb.save(out)


if __name__ == "__main__":
    main(sys.argv[1])
