#!/bin/bash
# Runs the README's command-line examples as a user pastes them in the
# repository's folder: in a copy of what they read (data/) beside the build's
# programs, each line on its own, each to exit with status 0.
# Usage: readme_examples.sh <README.md> <data folder> <bin folder>
set -euo pipefail
readme=$1 data=$2 bin=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build"
ln -s "$bin" "$work/build/bin"
cp -r "$data" "$work/data"
cd "$work"
examples=$(awk '/<!-- examples -->/ { found = 1; next }
                found && /^```/ { if (inside) exit; inside = 1; next }
                inside { print }' "$readme")
if [ -z "$examples" ]; then
    echo "no examples found in $readme"
    exit 1
fi
status=0
while IFS= read -r line; do
    echo "\$ $line"
    if ! bash -o pipefail -c "$line" > "$work/.out" 2>&1; then
        echo "FAILED:"; cat "$work/.out"; status=1
    fi
done <<< "$examples"
exit $status
