#!/usr/bin/python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/: small inputs
of our own that reach deep into each reader (xlwt, openpyxl and ezdxf write the
files; the rest is written here by hand). Run with /usr/bin/python3 after a
reader learns something new, and commit the result.
"""
import io
import os
import struct
import zipfile

import ezdxf
import openpyxl
import xlwt
from openpyxl.styles import Alignment, Border, Font, Side
from xlrd import compdoc

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def xls_bytes(merged, formats):
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Seed")
    style = xlwt.easyxf("font: name Arial, bold on, colour red; align: wrap on, horiz center;"
                        "borders: left thin, top medium, diag thin; pattern: pattern solid")
    ws.write(0, 0, "Title", style)
    ws.write(1, 1, 12.5, xlwt.easyxf(num_format_str="#,##0.00"))
    ws.write(2, 0, "text\nline")
    if formats:
        ws.write(3, 0, 0.25, xlwt.easyxf(num_format_str="0.0%"))
        ws.write(3, 1, 43000, xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
    if merged:
        ws.write_merge(4, 5, 0, 2, "merged")
    ws.col(0).width = 5000
    ws.row(0).height_mismatch = True
    ws.row(0).height = 600
    out = io.BytesIO()
    wb.save(out)
    return out.getvalue()


def workbook_stream(xls):
    doc = compdoc.CompDoc(xls)
    return bytes(doc.get_named_stream("Workbook"))


def xlsx_bytes():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws["A1"] = "Seed"
    ws["A1"].font = Font(name="Arial", size=12, color="FFFF0000", bold=True)
    ws["A1"].alignment = Alignment(horizontal="center", wrap_text=True)
    ws["B2"] = 3.5
    ws["B2"].number_format = "0.00E+00"
    ws["B2"].border = Border(left=Side(style="thin"), diagonal=Side(style="thin"),
                             diagonalUp=True)
    ws.merge_cells("A3:B4")
    ws["A3"] = "merged"
    ws.column_dimensions["A"].width = 20
    ws.row_dimensions[1].height = 30
    out = io.BytesIO()
    wb.save(out)
    return out.getvalue()


ODS_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
          'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"')


def ods_bytes():
    content = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document-content {ODS_NS}><office:automatic-styles>
<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="1in"/></style:style>
<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.3in"/></style:style>
<number:number-style style:name="N2"><number:number number:decimal-places="2" number:min-integer-digits="1"/></number:number-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N2"><style:table-cell-properties fo:border="0.74pt solid #ff0000" fo:wrap-option="wrap"/><style:text-properties fo:font-weight="bold" fo:color="#0000ff"/></style:style>
</office:automatic-styles><office:body><office:spreadsheet>
<table:table table:name="Seed"><table:table-column table:style-name="co1" table:number-columns-repeated="2"/>
<table:table-row table:style-name="ro1"><table:table-cell office:value-type="string"><text:p>Title</text:p></table:table-cell><table:table-cell table:style-name="ce1" office:value-type="float" office:value="2.5"><text:p>2.50</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="1" office:value-type="string"><text:p>merged <text:s text:c="2"/>text</text:p></table:table-cell><table:covered-table-cell/></table:table-row>
</table:table></office:spreadsheet></office:body></office:document-content>'''
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content, zipfile.ZIP_DEFLATED)
        z.writestr("styles.xml", f'<office:document-styles {ODS_NS}/>', zipfile.ZIP_DEFLATED)
    return out.getvalue()


def dxf_text(version):
    doc = ezdxf.new(version)
    doc.appids.new("Tabulo")
    block = doc.blocks.new("TabuloBk001")
    block.add_line((0, 0), (48, 0), dxfattribs={"color": 1})
    block.add_mtext("\\fArial|b0|i0|c0|p34;A\\Pb", dxfattribs={"char_height": 7.8})
    ref = doc.modelspace().add_blockref("TabuloBk001", (10, 20))
    ref.set_xdata("Tabulo", [(1070, 1), (1070, 1), (1040, 15.0), (1040, 8.43), (1040, 48.0),
                             (1000, "$A$1:$A$1"), (1040, 0.0)])
    out = io.StringIO()
    doc.write(out)
    return out.getvalue()


def main():
    small = xls_bytes(merged=False, formats=False)
    full = xls_bytes(merged=True, formats=True)
    put("xls_records", "plain.biff", workbook_stream(small))
    put("xls_records", "merged_formats.biff", workbook_stream(full))
    put("workbook", "seed.xls", full)
    put("compound_file", "seed.xls", full)
    put("workbook", "seed.xlsx", xlsx_bytes())
    put("workbook", "seed.ods", ods_bytes())
    put("dxf", "table_r2000.dxf", dxf_text("R2000"))
    put("dxf", "table_r2018.dxf", dxf_text("R2018"))
    put("reg_hive", "settings.reg",
        'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Kestrova\\VelmoraTabulo]\n'
        '"Path"="C:\\\\Program Files\\\\Tabulo"\n"Color Mapping"=dword:00000001\n'
        '"Output Scale"=hex:00,00,00,00,00,00,04,40\n"Font"=dword:00000000\n\n')
    put("reg_hive", "kinds.reg",
        'REGEDIT4\r\n; comment\r\n[HKEY_CURRENT_USER\\A\\B]\r\n@="default"\r\n'
        '"multi"=hex(7):61,00,62,00,00,\\\r\n  00\r\n"expand"=hex(2):25,00\r\n'
        '"q"="say \\"hi\\""\r\n[-HKEY_CURRENT_USER\\Gone]\r\n"del"=-\r\n')
    with open(os.path.join(HERE, "..", "install", "TABULO.MNS"), "rb") as f:
        put("menu", "tabulo.mns", f.read())
    put("menu", "two_menus.mns",
        "//\n// comment\n***MENUGROUP=OTHER\n\n***POP1\n**ONE\n[&One]\n[Item]^C^C_X\n"
        "***POP2\n**TWO\n[Two]\n***TOOLBARS\n**TB\n")
    for name, value, date1904, code in [
        ("general", 1234.5678, 0, "General"),
        ("thousands", -1234567.891, 0, "#,##0.00;[Red](#,##0.00);\"zero\";@"),
        ("percent", 0.125, 0, "0.0%"),
        ("scientific", 6.02e23, 0, "0.00E+00"),
        ("date", 45000.75, 1, "[$-409]dddd, mmmm dd, yyyy h:mm:ss AM/PM"),
        ("elapsed", 1.5, 0, "[h]:mm:ss.000"),
        ("fraction", 3.375, 0, "# ?/8"),
        ("literal", 42, 0, "\"Total: \"0_);\\(0\\);* -"),
        ("condition", 150, 0, "[>=100][Blue]0;[<0]0.0;0.00"),
    ]:
        put("number_format", name, struct.pack("<d", value) + bytes([date1904]) + code.encode())
    for name, text in [
        ("font", "\\fArial|b1|i0|c0|p34;Bold\\Ptext"),
        ("plain", "no codes at all"),
        ("nosemicolon", "\\fTimes New Roman|b0"),
        ("lines", "a\\P\\Pb\\P"),
    ]:
        put("content_string", name, text)


if __name__ == "__main__":
    main()
