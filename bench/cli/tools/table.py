"""The conversion table as the other tools get it (byte value -> replacement),
and the files they are told to convert."""
import os
import re


def load_codes(path):
    """{byte: code} by the table's rule: the line after the first line that is
    the character alone and whose next line has at least two characters."""
    data = open(path, "rb").read().split(b"\0")[0]
    lines = re.split(rb"\r\n|\r|\n", data)
    if lines and lines[-1] == b"":
        lines.pop()
    codes = {}
    for k, line in enumerate(lines):
        following = lines[k + 1] if k + 1 < len(lines) else b""
        if len(line) == 1 and line[0] not in codes and len(following) >= 2:
            codes[line[0]] = following
    return codes


def replacements(path):
    """256 entries: b"&#x" + code + b";" for a listed byte, the byte itself otherwise."""
    codes = load_codes(path)
    return [b"&#x" + codes[i] + b";" if i in codes else bytes([i]) for i in range(256)]


def jobs(argv):
    """(source, target) pairs from "TABLE OUT IN" or "TABLE -d OUTDIR IN..."."""
    if argv[2] == "-d":
        return [(p, os.path.join(argv[3], os.path.basename(p))) for p in argv[4:]]
    return [(argv[3], argv[2])]
