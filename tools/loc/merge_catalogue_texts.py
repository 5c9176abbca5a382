#!/usr/bin/env python3
"""Merge the catalogue's texts into the localisation table.

assets/Text/localization.csv is the one table the game reads, and the place
to edit interface texts. The catalogue's names and descriptions are written
beside the catalogue, in assets/catalogue/texts.csv (same header form: "Key"
then language names). Run this after changing texts.csv:

    python3 tools/loc/merge_catalogue_texts.py

For every key of texts.csv the texts it has replace the table's cells; an
empty cell of texts.csv, and the table's other languages, keep what the table
holds (an empty table cell shows the English text). Keys new to the table are
appended in texts.csv order; no row is ever removed. Running it twice changes
nothing the second time. `--table PATH` merges into another copy of the table
(for instance one taken from an earlier commit) instead.

The columns of texts.csv beyond the six written by hand are composed by
tools/loc/compose_catalogue_texts.py; run it first.
"""
import argparse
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
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--table", type=Path, default=TABLE, help="the table to merge into (default: the game's)")
    table = parser.parse_args().table.resolve()
    header, rows = read(table)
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
            if text:
                target[column[lang]] = text
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows([header] + rows)
    table.write_text(out.getvalue(), encoding="utf-8")
    print(f"{table}: {len(rows)} keys")


if __name__ == "__main__":
    main()
