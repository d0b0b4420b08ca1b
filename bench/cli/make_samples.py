#!/usr/bin/env python3
"""Writes the comparison's inputs, the same bytes for the same seed on any machine.

    make_samples.py DIR [MEGABYTES] [FILES]

DIR/mixed.wml    MEGABYTES MiB of WML-like Windows-1251 text: about 60 % Cyrillic
                 letters, markup, Latin letters, digits, blanks, punctuation, and
                 CR LF, lone LF and lone CR line breaks side by side; no NUL byte.
DIR/crlf.wml     the same text with every line break CR LF, which is what the other
                 tools are given, since they do not normalise line breaks.
DIR/files/       FILES files of 20 KB each cut from crlf.wml (each ends after a
                 whole line break, so no file starts with the LF of a CR LF).
"""
import os
import random
import re
import sys

SEED = 1251


def alphabet():
    """256 slots, so that one random byte picks one slot with its weight."""
    slots = [bytes([0xC0 + i % 64]) for i in range(168)]  # Cyrillic letters
    slots += [b"\xa8", b"\xb8", b"\xab", b"\xbb"]  # Ё ё « »
    latin = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN0123456789"
    slots += [bytes([latin[i % len(latin)]]) for i in range(30)]
    slots += [b" "] * 24
    slots += [b"\x01"] * 6  # becomes a tag
    slots += [b"\x02"] * 4 + [b"\x03"] * 2 + [b"\x04"]  # CR LF, LF, CR
    punctuation = b'.,;:!?-"\'()&=/'
    slots += [bytes([punctuation[i % len(punctuation)]]) for i in range(17)]
    assert len(slots) == 256
    return slots


def mixed_text(size):
    rng = random.Random(SEED)
    slots = alphabet()
    table = bytes(s[0] for s in slots)
    raw = rng.randbytes(size).translate(table)
    tags = [b"<p>", b"</p>", b"<br/>", b'<a href="next.wml">', b"</a>", b"<b>", b"</b>"]
    pieces = raw.split(b"\x01")
    out = bytearray()
    for i, piece in enumerate(pieces):
        if i:
            out += tags[rng.randrange(len(tags))]
        out += piece
    text = bytes(out).replace(b"\x02", b"\r\n").replace(b"\x03", b"\n").replace(b"\x04", b"\r")
    return text[:size]


def main():
    folder = sys.argv[1]
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    os.makedirs(os.path.join(folder, "files"), exist_ok=True)
    mixed = mixed_text(megabytes << 20)
    if mixed.endswith(b"\r"):
        mixed = mixed[:-1] + b"."
    crlf = re.sub(rb"\r\n|\r|\n", b"\r\n", mixed)
    with open(os.path.join(folder, "mixed.wml"), "wb") as f:
        f.write(mixed)
    with open(os.path.join(folder, "crlf.wml"), "wb") as f:
        f.write(crlf)
    position = 0
    for i in range(files):
        end = crlf.find(b"\r\n", position + 20000) + 2
        with open(os.path.join(folder, "files", "page%04d.wml" % i), "wb") as f:
            f.write(crlf[position:end])
        position = end


if __name__ == "__main__":
    main()
