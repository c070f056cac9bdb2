#!/usr/bin/python3
"""Writes the workbooks of other programs that the workbook tests read: the same contents
by openpyxl (sheet parts named by absolute targets, texts inline, no formula values) and
by XlsxWriter (relative targets, shared strings, formula values), in both date systems;
a sheet of 1000 tenths and two machine workbooks by openpyxl.

Needs python3-openpyxl and python3-xlsxwriter (Debian). Run it in this folder:
    /usr/bin/python3 make_workbooks.py
"""
import datetime

import openpyxl
import xlsxwriter
from openpyxl.utils.datetime import CALENDAR_MAC_1904

NUMBERS = [3.25, 90.10000000000001, -2.5e20, 1e-300, 123456789.125]
DAY = datetime.date(2024, 3, 15)
MOMENT = datetime.datetime(2024, 3, 15, 12, 30)
SHEETS = 12


def by_openpyxl(name, date1904):
    wb = openpyxl.Workbook()
    if date1904:
        wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Hodnoty"
    ws["A1"] = "Název"
    for i, n in enumerate(NUMBERS):
        ws.cell(row=i + 1, column=2, value=n)
    ws["B6"] = "=B1*2"
    ws["B7"] = DAY
    ws["B7"].number_format = "d.m.yyyy"
    ws["B8"] = MOMENT
    ws["B8"].number_format = "d.m.yyyy h:mm"
    ws["C1"] = "Sloučeno"
    ws.merge_cells("C1:D2")
    wb.create_sheet("Prázdný")
    for i in range(3, SHEETS + 1):
        wb.create_sheet("L%d" % i)["A1"] = i
    wb.save(name)


def by_xlsxwriter(name, date1904):
    wb = xlsxwriter.Workbook(name, {"date_1904": date1904})
    ws = wb.add_worksheet("Hodnoty")
    ws.write_string("A1", "Název")
    for i, n in enumerate(NUMBERS):
        ws.write_number(i, 1, n)
    ws.write_formula("B6", "=B1*2", None, 6.5)
    ws.write_datetime("B7", DAY, wb.add_format({"num_format": "d.m.yyyy"}))
    ws.write_datetime("B8", MOMENT, wb.add_format({"num_format": "d.m.yyyy h:mm"}))
    ws.merge_range("C1:D2", "Sloučeno")
    wb.add_worksheet("Prázdný")
    for i in range(3, SHEETS + 1):
        wb.add_worksheet("L%d" % i).write_number("A1", i)
    wb.close()


def tenths(name):
    wb = openpyxl.Workbook()
    ws = wb.active
    for r in range(1000):
        ws.cell(row=r + 1, column=2, value=r * 0.1)
    wb.save(name)


def machine(name, dimensions):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Stroj"
    ws["A3"] = "Název"
    ws["B3"] = "Kontilití 3"
    for i, value in enumerate(dimensions):
        ws.cell(row=4 + i, column=2, value=value)
    wb.save(name)


by_openpyxl("openpyxl_1900.xlsx", False)
by_openpyxl("openpyxl_1904.xlsx", True)
by_xlsxwriter("xlsxwriter_1900.xlsx", False)
by_xlsxwriter("xlsxwriter_1904.xlsx", True)
tenths("openpyxl_tenths.xlsx")
machine("openpyxl_stroj.xlsx", [900, 400, 8925, 85, 0, 3500, 1200, 4])
machine("openpyxl_stroj_texty.xlsx", ["1000", "400", "8925", "85", "0", "3500", "1200", "4"])
