#!/usr/bin/env python3
"""Reads the export test's CSV as a spreadsheet would: Windows-1252, ';' separated,
CR LF lines; every line has the "TimeStamp" column and the 14 channels (15 columns, the
separator after the last one leaves an empty 16th cell)."""
import csv
import sys

with open(sys.argv[1], newline="", encoding="cp1252") as f:
    rows = list(csv.reader(f, delimiter=";"))
assert len(rows) == 251, len(rows)
assert rows[0][0] == "TimeStamp" and rows[0][13] == "Zählwert", rows[0]
for n, row in enumerate(rows):
    assert len(row) == 16 and row[15] == "", (n, row)
    if n:
        assert row[0] == str(n - 1), (n, row[0])
        float(row[3])
print("csv: %d rows of 15 columns" % len(rows))
