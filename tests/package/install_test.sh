#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under the prefix /usr and compares
# the installed files with the expected list. Then runs the installed
# sorvinta-convert as a user would, in a folder without a table: it reads the
# user's own table when there is one, else the shipped one, and a table in the
# current folder before either.
# Usage: install_test.sh <build folder> <expected file list>
set -euo pipefail
build=$1 expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR=$work/root cmake --install "$build" --prefix /usr > /dev/null
(cd "$work/root" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort > "$work/files"
diff -u "$expected" "$work/files"

mkdir "$work/pages" "$work/data"
convert() { (cd "$work/pages" && XDG_DATA_HOME=$work/data "$work/root/usr/bin/sorvinta-convert" "$@"); }
failed=0
expect() { # what, got, wanted
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: got '$2', wanted '$3'"
        failed=1
    fi
}

# "а" of Windows-1251 is byte E0.
expect "the shipped table" "$(printf '\xe0' | convert)" "&#x0430;"
mkdir "$work/data/sorvinta"
printf '\xe0\r\nUSER\r\n' > "$work/data/sorvinta/convtable.txt"
expect "the user's table" "$(printf '\xe0' | convert)" "&#xUSER;"
printf '\xe0\r\nHERE\r\n' > "$work/pages/ConvTable.txt"
expect "the current folder's table" "$(printf '\xe0' | convert)" "&#xHERE;"

help=$(convert --help)
for table in "$work/data/sorvinta/convtable.txt" "$work/root/usr/share/sorvinta/convtable.txt"; do
    grep -qF "$table" <<< "$help" || { echo "FAIL --help does not name $table"; failed=1; }
done
exit $failed
