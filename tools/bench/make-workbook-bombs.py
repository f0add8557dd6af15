#!/usr/bin/python3
# Makes the hostile workbooks at full size, to measure by hand how long the import takes and how
# much memory it uses before it refuses them:
#   /usr/bin/time -v zornik-cli --db baza.db import-orders --kind 1 FILE
# Usage: make-workbook-bombs.py FOLDER (needs python3-xlwt).
import os
import sys
import zipfile

import xlwt

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
DOC = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def chunks(prefix, unit, count, suffix, step=100000):
    yield prefix.encode()
    block = (unit * step).encode()
    for _ in range(count // step):
        yield block
    yield (unit * (count % step)).encode()
    yield suffix.encode()


def xlsx(path, sheet=None, styles=None, strings=None):
    """Each part is a list of byte chunks; a default order row when the sheet is not given."""
    row = ('<row r="1"><c r="A1" t="inlineStr"><is><t>Naslov</t></is></c></row>'
           '<row r="2"><c r="A2" t="inlineStr"><is><t>Platilac</t></is></c>'
           '<c r="D2" t="inlineStr"><is><t>Svrha</t></is></c>'
           '<c r="G2" t="inlineStr"><is><t>Primalac</t></is></c>'
           '<c r="K2" t="inlineStr"><is><t>RSD</t></is></c><c r="L2"><v>100</v></c>'
           '<c r="M2" t="inlineStr"><is><t>160-0000000012345-95</t></is></c>'
           '<c r="P2" t="inlineStr"><is><t>205-0000000000456-78</t></is></c></row>')
    parts = {
        "[Content_Types].xml": [b'<?xml version="1.0"?><Types xmlns="http://schemas.'
                                b'openxmlformats.org/package/2006/content-types"/>'],
        "_rels/.rels": [('<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/'
                         'officeDocument" Target="xl/workbook.xml"/></Relationships>'
                         % (RELS, DOC)).encode()],
        "xl/workbook.xml": [('<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="List1" '
                             'sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN, DOC))
                            .encode()],
        "xl/_rels/workbook.xml.rels": [(
            '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/worksheet" '
            'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%s/sharedStrings" '
            'Target="sharedStrings.xml"/><Relationship Id="rId3" Type="%s/styles" '
            'Target="styles.xml"/></Relationships>' % (RELS, DOC, DOC, DOC)).encode()],
        "xl/worksheets/sheet1.xml": sheet or [('<worksheet xmlns="%s"><sheetData>%s</sheetData>'
                                               '</worksheet>' % (MAIN, row)).encode()],
        "xl/styles.xml": styles or [('<styleSheet xmlns="%s"><cellXfs><xf numFmtId="0"/>'
                                     '</cellXfs></styleSheet>' % MAIN).encode()],
        "xl/sharedStrings.xml": strings or [('<sst xmlns="%s"/>' % MAIN).encode()],
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data in parts.items():
            with z.open(name, "w", force_zip64=True) as part:
                for chunk in data:
                    part.write(chunk)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    at = lambda name: os.path.join(folder, name)
    # 30 million cell styles.
    xlsx(at("bomba-stilovi.xlsx"), styles=chunks('<styleSheet xmlns="%s"><cellXfs>' % MAIN,
                                                 "<xf/>", 30_000_000, "</cellXfs></styleSheet>"))
    # 39 million empty shared strings.
    xlsx(at("bomba-tekstovi.xlsx"), strings=chunks('<sst xmlns="%s">' % MAIN, "<si/>",
                                                   39_000_000, "</sst>"))
    # 15 million nested elements.
    nested = chunks('<worksheet xmlns="%s">' % MAIN, "<x>", 15_000_000, "")
    closing = chunks("", "</x>", 15_000_000, "</worksheet>")
    xlsx(at("bomba-dubina.xlsx"), sheet=list(nested) + list(closing))
    # A number format of a million decimals on 2,000 cells.
    cells = "".join('<row r="%d"><c r="L%d" s="1"><v>1.5</v></c></row>' % (r, r)
                    for r in range(2, 2002))
    xlsx(at("bomba-format.xlsx"),
         styles=[('<styleSheet xmlns="%s"><numFmts><numFmt numFmtId="200" formatCode="0.'
                  % MAIN).encode(), b"0" * 1_000_000,
                 b'"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="200"/></cellXfs>'
                 b'</styleSheet>'],
         sheet=[('<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>'
                 % (MAIN, cells)).encode()])
    # A 190 MB cell in column Z, which the import does not read.
    xlsx(at("bomba-celija.xlsx"),
         sheet=list(chunks('<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="inlineStr">'
                           '<is><t>Naslov</t></is></c></row><row r="2"><c r="A2" t="inlineStr">'
                           '<is><t>Platilac</t></is></c><c r="Z2" t="inlineStr"><is><t>' % MAIN,
                           "z", 190_000_000, "</t></is></c></row></sheetData></worksheet>")))
    # .xls: a FORMAT of 8,000 decimals (one record; xlwt writes no CONTINUE) on 10,880 cells.
    wb = xlwt.Workbook()
    ws = wb.add_sheet("List1")
    style = xlwt.easyxf(num_format_str="0." + "0" * 8000)
    for r in range(1, 10881):
        ws.write(r, 11, 1.5, style)
    wb.save(at("bomba-format.xls"))


main(sys.argv[1])
