#!/usr/bin/env python3
"""python_translate_utf8.py TABLE OUT IN

A UTF-8 text: decode, str.translate with the table's characters, encode again."""
import sys

from table import load_codes, jobs


def main():
    codes = load_codes(sys.argv[1])
    table = {ord(bytes([b]).decode("cp1251", errors="ignore") or "\0"): "&#x" + c.decode("latin-1") + ";"
             for b, c in codes.items()}
    for source, target in jobs(sys.argv):
        with open(source, "rb") as f:
            text = f.read().decode("utf-8")
        with open(target, "wb") as f:
            f.write(text.translate(table).encode("utf-8"))


main()
