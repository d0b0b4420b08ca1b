#!/usr/bin/env python3
"""python_charmap.py TABLE OUT IN  or  python_charmap.py TABLE -d OUTDIR IN...

codecs.charmap_encode with a 256-entry mapping: the bytes read as Latin-1 code
points, each mapped to its replacement."""
import codecs
import os
import sys

from table import jobs, replacements

SYNC = os.environ.get("BENCH_FSYNC") == "1"


def main():
    mapping = dict(enumerate(replacements(sys.argv[1])))
    for source, target in jobs(sys.argv):
        with open(source, "rb") as f:
            text = f.read().decode("latin-1")
        with open(target, "wb") as f:
            f.write(codecs.charmap_encode(text, "strict", mapping)[0])
            if SYNC:
                f.flush()
                os.fsync(f.fileno())


main()
