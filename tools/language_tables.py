#!/usr/bin/env python3
"""Reads the language table and the per-language strings files.

    python3 tools/language_tables.py --out build/generated/app

content/languages.tsv lists the interface languages in the order of the
language index; content/strings/<code>.tsv holds each language's interface
texts. The build turns both into two C++ include files (LanguageRows.inc,
StringRows.inc) that app/shell/Languages.cpp compiles in, and the clip tools
import read_languages() from here, so code and tools read one table.
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")
COLUMNS = ["code", "reading", "system", "clips", "single", "voice", "button", "plate"]


def _rows(path):
    """Yields (line number, fields) of a tab-separated file, comments and blank lines left out."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                yield number, line.split("\t")


def _yes(value, where):
    if value not in ("yes", "no"):
        raise SystemExit(f"{where}: expected yes or no, got {value!r}")
    return value == "yes"


def read_languages(path=os.path.join(CONTENT, "languages.tsv")):
    """The languages in index order, each a dict of the table's columns."""
    rows = list(_rows(path))
    if not rows or rows[0][1] != COLUMNS:
        raise SystemExit(f"{path}: the first row must name the columns {COLUMNS}")
    languages = []
    for number, fields in rows[1:]:
        where = f"{path}:{number}"
        if len(fields) != len(COLUMNS):
            raise SystemExit(f"{where}: expected {len(COLUMNS)} columns, got {len(fields)}")
        row = dict(zip(COLUMNS, fields))
        if row["reading"] not in ("ltr", "rtl"):
            raise SystemExit(f"{where}: reading must be ltr or rtl")
        # The narration builder finds a language's clips under its index.
        if row["clips"] != str(len(languages)):
            raise SystemExit(f"{where}: clips must be the row's index, {len(languages)}")
        plate = row["plate"].split(",")
        if len(plate) != 3 or not all(p.isdigit() and int(p) <= 255 for p in plate):
            raise SystemExit(f"{where}: plate must be red,green,blue from 0 to 255")
        languages.append({
            "code": row["code"],
            "rightToLeft": row["reading"] == "rtl",
            "system": _yes(row["system"], where),
            "clips": row["clips"],
            "single": _yes(row["single"], where),
            "voice": row["voice"].split(),
            "button": row["button"],
            "plate": [int(p) for p in plate],
        })
    codes = [l["code"] for l in languages]
    if len(set(codes)) != len(codes):
        raise SystemExit(f"{path}: a language code is listed twice")
    return languages


def read_strings(languages, folder=os.path.join(CONTENT, "strings")):
    """{key: [text per language, in index order]}; every language must have every key."""
    texts = []
    for language in languages:
        path = os.path.join(folder, language["code"] + ".tsv")
        if not os.path.isfile(path):
            raise SystemExit(f"{path}: missing, every language needs its strings file")
        own = {}
        for number, fields in _rows(path):
            if len(fields) != 2 or not fields[0] or not fields[1].strip():
                raise SystemExit(f"{path}:{number}: expected '<key>\\t<text>'")
            if fields[0] in own:
                raise SystemExit(f"{path}:{number}: {fields[0]} is listed twice")
            if any(ord(c) < 0x20 for c in fields[1]):
                raise SystemExit(f"{path}:{number}: control characters are not allowed")
            own[fields[0]] = fields[1]
        texts.append((path, own))
    keys = sorted(set().union(*(own.keys() for _, own in texts)))
    for path, own in texts:
        missing = [k for k in keys if k not in own]
        if missing:
            raise SystemExit(f"{path}: no text for {', '.join(missing)}")
    return {k: [own[k] for _, own in texts] for k in keys}


def _literal(text):
    # JSON's escapes are C++'s for the quote and backslash; other characters
    # stay as they are, UTF-8 in a UTF-8 source.
    return json.dumps(text, ensure_ascii=False)


def _write(path, lines):
    content = "// Made by tools/language_tables.py from content/; do not edit.\n" + "".join(
        line + "\n" for line in lines)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except OSError:
        pass
    with open(path + ".part", "w", encoding="utf-8", newline="\n") as f:
        f.write(content)
    os.replace(path + ".part", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder of the generated include files")
    args = parser.parse_args()
    languages = read_languages()
    strings = read_strings(languages)
    os.makedirs(args.out, exist_ok=True)
    _write(os.path.join(args.out, "LanguageRows.inc"), [
        "{%s, %s, %s, %s, %s, pt::Color::Bytes(%d, %d, %d)}," % (
            _literal(l["code"]), "true" if l["rightToLeft"] else "false",
            "true" if l["system"] else "false", "true" if l["single"] else "false",
            _literal(l["button"]), *l["plate"])
        for l in languages])
    _write(os.path.join(args.out, "StringRows.inc"), [
        "{%s, {%s}}," % (_literal(key), ", ".join(_literal(t) for t in texts))
        for key, texts in strings.items()])
    return 0


if __name__ == "__main__":
    sys.exit(main())
