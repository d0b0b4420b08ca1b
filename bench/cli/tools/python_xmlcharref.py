#!/usr/bin/env python3
"""python_xmlcharref.py OUT IN

A UTF-8 text: decode, encode as ASCII with every other character written as a
decimal reference (xmlcharrefreplace). No table: it replaces all of them."""
import sys


def main():
    with open(sys.argv[2], "rb") as f:
        text = f.read().decode("utf-8")
    with open(sys.argv[1], "wb") as f:
        f.write(text.encode("ascii", "xmlcharrefreplace"))


main()
