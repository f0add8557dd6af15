#!/usr/bin/python3
# Makes the workbook seeds of the fuzz corpus with independent writers (xlwt, openpyxl, and
# gnumeric's ssconvert): an orders sheet as the import reads it, a clients sheet, and cells of
# every kind.
# Run with /usr/bin/python3 from this folder.
import datetime
import subprocess
import openpyxl
import xlwt

ORDERS = [
    ["Platilac", "Adresa", "Mesto", "Svrha", "", "", "Primalac", "", "", "Šifra", "Valuta",
     "Iznos", "Račun platioca", "Model", "Poziv", "Račun primaoca", "Model", "Poziv", "Hitno"],
    ["Petar Petrović", "Ulica 1", "Niš", "Račun 12/24", "", "", "Đorđe d.o.o.", "", "Beograd",
     289, "RSD", 1234.56, "160-0000000012345-95", 0, "", "205-0000000000456-78", 97, "20-12345", ""],
    ["Jovan", "", "", "Kirija", "", "", "Ana", "", "", 221, "EUR", 10, "160-12345-95", 0, "", "",
     0, "", "X"],
]
CLIENTS = [
    ["Naziv", "Mesto", "Adresa", "Račun", "PTT"],
    ["Šumadija a.d.", "Kragujevac", "Glavna 5", "160-0000000012345-95", 34000],
]
KINDS = [["tekst", 1, 2.5, -0.1, True, datetime.date(2024, 5, 31), "", "ćirilica Ђорђе"]]


def xls(name, rows, formula=False):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("List1")
    date = xlwt.easyxf(num_format_str="DD.MM.YYYY")
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if isinstance(value, datetime.date):
                sheet.write(r, c, value, date)
            elif value != "":
                sheet.write(r, c, value)
    if formula:
        sheet.write(len(rows), 0, xlwt.Formula("B1*2"))
    book.add_sheet("List2").write(0, 0, "drugi list")
    book.save(name)


def xlsx(name, rows, formula=False):
    book = openpyxl.Workbook()
    sheet = book.active
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row, start=1):
            if value != "":
                sheet.cell(row=r, column=c, value=value)
    if formula:
        sheet.cell(row=len(rows) + 1, column=1, value="=B1*2")
    book.create_sheet("List2")["A1"] = "drugi list"
    book.save(name)


xls("xls/nalozi.xls", ORDERS)
xls("xls/komitenti.xls", CLIENTS)
xls("xls/vrste-celija.xls", KINDS, formula=True)
xlsx("xlsx/nalozi.xlsx", ORDERS)
xlsx("xlsx/komitenti.xlsx", CLIENTS)
xlsx("xlsx/vrste-celija.xlsx", KINDS, formula=True)
subprocess.run(["ssconvert", "-T", "Gnumeric_Excel:excel_biff8", "xlsx/nalozi.xlsx",
                "xls/nalozi-gnumeric.xls"], check=True, capture_output=True)
subprocess.run(["ssconvert", "-T", "Gnumeric_Excel:xlsx2", "xls/vrste-celija.xls",
                "xlsx/vrste-celija-gnumeric.xlsx"], check=True, capture_output=True)
