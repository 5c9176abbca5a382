#!/usr/bin/env python3
"""Merge the catalogue's texts into the localisation table.

assets/Text/localization.csv is the one table the game reads, and the place
to edit interface texts. The catalogue's names and descriptions are written
beside the catalogue, in assets/catalogue/texts.csv (same header form: "Key"
then language names). Run this after changing texts.csv:

    python3 tools/loc/merge_catalogue_texts.py

For every key of texts.csv the languages it has replace the table's cells;
the table's other languages keep what they hold (an empty cell shows the
English text). Keys new to the table are appended in texts.csv order; no row
is ever removed. Running it twice changes nothing the second time.
"""
import csv
import io
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TABLE = ROOT / "assets" / "Text" / "localization.csv"
TEXTS = ROOT / "assets" / "catalogue" / "texts.csv"


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    if not rows or not rows[0] or rows[0][0] != "Key":
        sys.exit(f"{path}: the first row must start with Key")
    return rows[0], rows[1:]


def main():
    header, rows = read(TABLE)
    theirs_header, theirs = read(TEXTS)
    missing = [lang for lang in theirs_header[1:] if lang not in header]
    if missing:
        sys.exit(f"{TEXTS}: languages not in the table: {', '.join(missing)}")
    column = {lang: header.index(lang) for lang in theirs_header[1:]}
    index = {row[0]: i for i, row in enumerate(rows) if row}
    for n, row in enumerate(theirs, start=2):
        if not row:
            continue
        if len(row) != len(theirs_header):
            sys.exit(f"{TEXTS}:{n}: {len(row)} cells, the header has {len(theirs_header)}")
        key = row[0]
        if key not in index:
            rows.append([key] + [""] * (len(header) - 1))
            index[key] = len(rows) - 1
        target = rows[index[key]]
        target.extend([""] * (len(header) - len(target)))
        for lang, text in zip(theirs_header[1:], row[1:]):
            target[column[lang]] = text
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows([header] + rows)
    TABLE.write_text(out.getvalue(), encoding="utf-8")
    print(f"{TABLE.relative_to(ROOT)}: {len(rows)} keys")


if __name__ == "__main__":
    main()
