#!/bin/bash
# Long and big runs, not part of the tests: the command line over a 1 GB input
# (to standard output and with -o) and over 20,000 small files, recording wall
# time and peak memory; then the window's soak (bench_ui_soak) when it is built.
#
#   bench/soak.sh [WORKDIR]      (default: /tmp/sorvinta-soak)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
work=${1:-/tmp/sorvinta-soak}
build=${BUILD:-$root/build-bench}

[[ -x /usr/bin/time ]] || apt-get install -y time
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSORVINTA_WITH_UI=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
bin=$build/bin

mkdir -p "$work"
if [[ ! -f $work/big.wml ]]; then
    echo "Generating 1 GB and 20,000 files in $work..." >&2
    python3 "$here/cli/make_samples.py" "$work/sample" 100 0
    for _ in $(seq 10); do cat "$work/sample/mixed.wml"; done > "$work/big.wml"
    python3 - "$work/sample/crlf.wml" "$work/small" <<'PY'
import os, sys
text = open(sys.argv[1], "rb").read()
os.makedirs(sys.argv[2], exist_ok=True)
position = 0
for i in range(20000):
    end = text.find(b"\r\n", position + 20000)
    if end < 0:
        position, end = 0, text.find(b"\r\n", 20000)
    with open(os.path.join(sys.argv[2], "page%05d.wml" % i), "wb") as f:
        f.write(text[position:end + 2])
    position = end + 2
PY
fi

# Runs a command under /usr/bin/time and prints its wall time and peak memory.
measure() {
    local name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@"
    read -r seconds kilobytes < "$work/time.txt"
    printf '%-40s %8.2f s %8.1f MB peak\n' "$name" "$seconds" "$(awk "BEGIN { print $kilobytes / 1024 }")"
}

cp "$root/data/convtable.txt" "$work/convtable.txt"
cd "$work"
rm -rf out-big out-small
measure "1 GB to standard output" sh -c "$bin/sorvinta-convert -q big.wml > big.out"
measure "1 GB with -o" "$bin/sorvinta-convert" -q -o out-big big.wml
cmp -s big.out out-big/big.wml && echo "  (both outputs equal)"
rm -f big.out
measure "20,000 files of 20 KB with -o" sh -c "ls small | sed 's|^|small/|' | xargs $bin/sorvinta-convert -q -o out-small"
echo "  $(ls out-small | wc -l) outputs"
rm -rf out-big out-small

if [[ -x $bin/bench_ui_soak ]]; then
    QT_QPA_PLATFORM=offscreen "$bin/bench_ui_soak"
fi
