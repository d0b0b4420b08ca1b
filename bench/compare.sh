#!/bin/bash
# Times sorvinta-convert against the tools a user would reach for instead, on the
# same generated data, after checking that every tool's output is ours byte for
# byte. See bench/README.md. Usage:
#
#   bench/compare.sh [WORKDIR]      (default: /tmp/sorvinta-compare)
#
# RUNS=5 timed runs per tool (the median is shown); BIG=0 skips the memory
# measurement for a 1 GiB input; BUILD=build-bench is the build folder used.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
work=${1:-/tmp/sorvinta-compare}
build=${BUILD:-$root/build-bench}

# The tools compared; perl and python3 come with the system.
missing=()
command -v uconv >/dev/null || missing+=(icu-devtools)
command -v python3 >/dev/null || missing+=(python3)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
    apt-get install -y "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSORVINTA_WITH_UI=OFF >/dev/null
cmake --build "$build" --target sorvinta-convert -j"$(nproc)" >/dev/null

if [[ ! -f $work/crlf.wml || ! -d $work/files ]]; then
    echo "Generating the samples in $work..." >&2
    python3 "$here/cli/make_samples.py" "$work" 100 2000
fi

echo "Machine: $(nproc) CPUs, $(uname -sr), work folder $work ($(df -T "$work" | awk 'NR==2 {print $2}'))"
BIN="$build/bin/sorvinta-convert" TABLE="$root/data/convtable.txt" WORK="$work" \
    RUNS="${RUNS:-5}" BIG="${BIG:-1}" python3 "$here/cli/harness.py"
