#!/usr/bin/env python3
"""Times sorvinta-convert against the other tools on the samples of make_samples.py.

Environment: BIN (sorvinta-convert), TABLE, WORK (the samples' folder), RUNS (timed
runs per tool, the median is shown), BIG=1 to measure the memory for a 1 GiB input.
Prints Markdown tables."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

BIN = os.environ["BIN"]
TABLE = os.environ["TABLE"]
WORK = os.environ["WORK"]
RUNS = int(os.environ.get("RUNS", "5"))
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools")
OUT = os.path.join(WORK, "out")


def run(command):
    """Runs a shell command line under /usr/bin/time, which forks from a small
    process, so the peak memory is the tool's own; gives (seconds, peak resident
    kilobytes, exit status). The wall time is taken here, more finely than time's."""
    report = os.path.join(WORK, ".time")
    start = time.perf_counter()
    status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", report, "/bin/sh", "-c", command])
    seconds = time.perf_counter() - start
    with open(report) as f:
        peak = int(f.read().split()[-1])
    return seconds, peak, status


def canonical(data):
    """ICU writes references without leading zeros (&#x430;), the table has them
    (&#x0430;): both are made the same before comparing; nothing else is changed."""
    while b"&#x0" in data:
        data = data.replace(b"&#x0", b"&#x")
    return data


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fresh(path):
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.exists(path):
        os.remove(path)


def time_rows(rows, size, prepare):
    """rows: (name, command, target[, input size]); gives (name, median, peak,
    input size) per row."""
    results = []
    for row in rows:
        name, command, target = row[:3]
        times, peaks = [], []
        for _ in range(RUNS):
            prepare(target)
            os.sync()  # no run pays for the writing-back of the one before
            seconds, peak, status = run(command)
            if status != 0:
                sys.exit(f"{name}: exit status {status}")
            times.append(seconds)
            peaks.append(peak)
        results.append((name, statistics.median(times), max(peaks), row[3] if len(row) > 3 else size))
        print(f"  timed {name}: {statistics.median(times):.3f} s", file=sys.stderr)
    return results


def print_table(title, results, size, reference):
    print(f"\n### {title}\n")
    print("| Tool | Median wall time | MB/s of input | Peak memory | Time / sorvinta-convert |")
    print("|---|---:|---:|---:|---:|")
    base = dict((n, t) for n, t, _, _ in results)[reference]
    for name, seconds, peak, size in results:
        print(f"| {name} | {seconds:.3f} s | {size / 1e6 / seconds:.0f} | {peak / 1024:.0f} MB "
              f"| {seconds / base:.2f}× |")


def first_part(source, target, size):
    """The first size bytes of a sample, cut after a line's CR LF."""
    if not os.path.exists(target):
        data = read(source)
        end = data.index(b"\r\n", size) + 2
        with open(target, "wb") as f:
            f.write(data[:end])
    return target


def single_file(crlf, mixed=None):
    size = os.path.getsize(crlf)
    o = lambda name: os.path.join(OUT, name)
    q = f"-q -t {TABLE}"
    uconv = "uconv -f windows-1251 -t us-ascii"
    rows = [
        ("sorvinta-convert (stdout)", f"{BIN} {q} {crlf} > {o('sorvinta.wml')}", o("sorvinta.wml")),
        ("sorvinta-convert -o (safe save, fsync)", f"{BIN} {q} -o {o('dir')} {crlf}",
         o("dir/" + os.path.basename(crlf))),
        ("Python codecs.charmap_encode", f"python3 {TOOLS}/python_charmap.py {TABLE} "
         f"{o('charmap.wml')} {crlf}", o("charmap.wml")),
        ("Python str.translate", f"python3 {TOOLS}/python_translate.py {TABLE} "
         f"{o('translate.wml')} {crlf}", o("translate.wml")),
        ("Perl s///g with a hash", f"perl {TOOLS}/perl_subst.pl {TABLE} {o('perl.wml')} {crlf}",
         o("perl.wml")),
        ("uconv --callback escape-xml-hex", f"{uconv} --callback escape-xml-hex {crlf} "
         f"> {o('uconv-cb.wml')}", o("uconv-cb.wml")),
        ("uconv -x '[^\\u0000-\\u007F] Any-Hex/XML'",
         f"{uconv} -x '[^\\u0000-\\u007F] Any-Hex/XML' {crlf} > {o('uconv-tr.wml')}",
         o("uconv-tr.wml")),
    ]
    if mixed:
        rows.insert(2, ("sorvinta-convert, mixed line breaks",
                        f"{BIN} {q} {mixed} > {o('mixed.wml')}", o("mixed.wml")))
    os.makedirs(OUT, exist_ok=True)
    print(f"Checking the outputs of the {size / 1e6:.0f} MB file...", file=sys.stderr)
    for name, command, target in rows:
        fresh(target)
        if run(command)[2] != 0:
            sys.exit(f"{name} failed")
    reference = read(o("sorvinta.wml"))
    for name, _, target in rows[1:]:
        data = read(target)
        same = data == reference or ("uconv" in name and canonical(data) == canonical(reference))
        print(f"  {name}: {'same bytes' if same else 'DIFFERENT'}", file=sys.stderr)
        if not same:
            sys.exit(f"{name} differs from sorvinta-convert")
    shutil.copy(o("sorvinta.wml"), o("floor.wml"))
    rows.append(("cp of a file of the output's size (floor)",
                 f"cp {o('floor.wml')} {o('cp.wml')}", o("cp.wml")))
    rows.append(("dd conv=fsync of a file of the output's size (floor of -o)",
                 f"dd if={o('floor.wml')} of={o('dd.wml')} bs=1M conv=fsync status=none",
                 o("dd.wml")))
    results = time_rows(rows, size, fresh)
    print_table(f"One file of {size / 1e6:.0f} MB (output {len(reference) / 1e6:.0f} MB)",
                results, size, rows[0][0])
    for name in ("sorvinta.wml", "mixed.wml", "charmap.wml", "translate.wml", "perl.wml",
                 "uconv-cb.wml", "uconv-tr.wml", "floor.wml", "cp.wml", "dd.wml"):
        fresh(o(name))
    fresh(o("dir"))


def decimal(data):
    """Our hexadecimal references as the decimal ones xmlcharrefreplace writes."""
    return re.sub(rb"&#x([0-9A-Fa-f]+);", lambda m: b"&#%d;" % int(m.group(1), 16), data)


def utf8_file():
    """The same text in UTF-8: sorvinta-convert beside Python's two ways."""
    crlf = os.path.join(WORK, "crlf.wml")
    utf8 = os.path.join(WORK, "crlf-utf8.wml")
    if not os.path.exists(utf8):
        with open(utf8, "wb") as f:
            f.write(read(crlf).decode("cp1251", errors="surrogateescape").encode("utf-8"))
    size = os.path.getsize(utf8)
    o = lambda name: os.path.join(OUT, name)
    rows = [
        ("sorvinta-convert, UTF-8 (stdout)", f"{BIN} -q -t {TABLE} {utf8} > {o('sorvinta-u.wml')}",
         o("sorvinta-u.wml")),
        ("sorvinta-convert, the same text in Windows-1251 (stdout)",
         f"{BIN} -q -t {TABLE} {crlf} > {o('sorvinta-w.wml')}", o("sorvinta-w.wml"),
         os.path.getsize(crlf)),
        ("Python str.translate, UTF-8", f"python3 {TOOLS}/python_translate_utf8.py {TABLE} "
         f"{o('translate-u.wml')} {utf8}", o("translate-u.wml")),
        ("Python xmlcharrefreplace, UTF-8 (decimal references)",
         f"python3 {TOOLS}/python_xmlcharref.py {o('xmlref-u.wml')} {utf8}", o("xmlref-u.wml")),
    ]
    os.makedirs(OUT, exist_ok=True)
    print("Checking the outputs of the UTF-8 file...", file=sys.stderr)
    for name, command, target, *_ in rows:
        fresh(target)
        if run(command)[2] != 0:
            sys.exit(f"{name} failed")
    reference = read(o("sorvinta-u.wml"))
    for name, _, target, *_ in rows[1:]:
        data = read(target)
        same = data == reference or ("xmlchar" in name and data == decimal(reference))
        print(f"  {name}: {'same bytes' if same else 'DIFFERENT'}", file=sys.stderr)
        if not same:
            sys.exit(f"{name} differs from sorvinta-convert")
    results = time_rows(rows, size, fresh)
    print_table(f"The same text in UTF-8, {size / 1e6:.0f} MB (output {len(reference) / 1e6:.0f} MB)",
                results, size, rows[0][0])
    for _, _, target, *_ in rows:
        fresh(target)


def many_files():
    folder = os.path.join(WORK, "files")
    names = sorted(os.listdir(folder))
    files = " ".join(os.path.join(folder, n) for n in names)
    size = sum(os.path.getsize(os.path.join(folder, n)) for n in names)
    d = lambda name: os.path.join(OUT, name)
    rows = [
        ("sorvinta-convert -o (safe save, flushed in batches)", f"{BIN} -q -t {TABLE} -o {d('sorvinta')} {files}",
         d("sorvinta")),
        ("Python codecs.charmap_encode", f"python3 {TOOLS}/python_charmap.py {TABLE} -d "
         f"{d('charmap')} {files}", d("charmap")),
        ("Python codecs.charmap_encode, fsync per file", f"env BENCH_FSYNC=1 python3 "
         f"{TOOLS}/python_charmap.py {TABLE} -d {d('charmap-sync')} {files}", d("charmap-sync")),
        ("Python str.translate", f"python3 {TOOLS}/python_translate.py {TABLE} -d "
         f"{d('translate')} {files}", d("translate")),
        ("Perl s///g with a hash", f"perl {TOOLS}/perl_subst.pl {TABLE} -d {d('perl')} {files}",
         d("perl")),
    ]

    def prepare(target):
        fresh(target)
        os.makedirs(target)

    print(f"Checking the outputs of the {len(names)} files...", file=sys.stderr)
    for name, command, target in rows:
        prepare(target)
        if run(command)[2] != 0:
            sys.exit(f"{name} failed")
    for name, _, target in rows[1:]:
        for n in names:
            if read(os.path.join(target, n)) != read(os.path.join(d("sorvinta"), n)):
                sys.exit(f"{name} differs from sorvinta-convert on {n}")
        print(f"  {name}: same bytes in every file", file=sys.stderr)
    shutil.copytree(d("sorvinta"), d("floor"))
    rows.append(("cp -r of the output folder (floor)", f"cp -r {d('floor')} {d('cp')}", d("cp")))
    rows.append(("cp -r of the output folder, then sync (floor with a flush)",
                 f"cp -r {d('floor')} {d('cp-sync')} && sync", d("cp-sync")))
    copies = (d("cp"), d("cp-sync"))
    results = time_rows(rows, size, lambda target: fresh(target) if target in copies else prepare(target))
    print_table(f"{len(names)} files of 20 KB ({size / 1e6:.0f} MB), one process each",
                results, size, rows[0][0])
    for _, _, target in rows:
        fresh(target)
    fresh(d("floor"))


def big_file():
    crlf = os.path.join(WORK, "crlf.wml")
    big = os.path.join(WORK, "big.wml")
    if not os.path.exists(big):
        with open(big, "wb") as out:
            chunk = read(crlf)
            while out.tell() < (1 << 30):
                out.write(chunk)
    size = os.path.getsize(big)
    print(f"\n### Memory for a {size / 1e9:.1f} GB input\n")
    print("| Run | Wall time | Peak memory |")
    print("|---|---:|---:|")
    for name, command in (
        ("to standard output (/dev/null)", f"{BIN} -q -t {TABLE} {big} > /dev/null"),
        ("with -o (safe save into a file)", f"{BIN} -q -t {TABLE} -o {OUT}/big {big}"),
    ):
        seconds, peak, status = run(command)
        if status != 0:
            sys.exit(f"{name}: exit status {status}")
        print(f"| {name} | {seconds:.2f} s | {peak / 1024:.1f} MB |")
    fresh(os.path.join(OUT, "big"))


crlf = os.path.join(WORK, "crlf.wml")
single_file(first_part(crlf, os.path.join(WORK, "crlf-30.wml"), 30_000_000))
single_file(crlf, os.path.join(WORK, "mixed.wml"))
utf8_file()
many_files()
if os.environ.get("BIG") == "1":
    big_file()
