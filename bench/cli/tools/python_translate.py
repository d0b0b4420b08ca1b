#!/usr/bin/env python3
"""python_translate.py TABLE OUT IN  or  python_translate.py TABLE -d OUTDIR IN...

Decode as Latin-1, str.translate with the listed characters, encode again."""
import sys

from table import jobs, replacements


def main():
    table = {i: r.decode("latin-1") for i, r in enumerate(replacements(sys.argv[1])) if len(r) > 1}
    for source, target in jobs(sys.argv):
        with open(source, "rb") as f:
            text = f.read().decode("latin-1")
        with open(target, "wb") as f:
            f.write(text.translate(table).encode("latin-1"))


main()
