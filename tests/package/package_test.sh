#!/usr/bin/env bash
# The Debian package, in three steps that ctest runs in order:
#   make    CPack writes the package into <folder>; its control fields are checked
#           and it has no maintainer scripts (the folders' triggers do their work)
#   lintian the package under lintian, failing on errors and warnings
#   unpack  the package unpacked into a temporary root, its sorvinta-convert run
# Usage: package_test.sh make|lintian|unpack <build folder> <folder>
set -euo pipefail
step=$1 build=$2 folder=$3

skip_without() {
    if ! command -v "$1" > /dev/null; then
        echo "skipped: $1 is not installed (scripts/packages.txt lists its package)"
        exit 77
    fi
}

field_has() { # field, wanted part
    local value
    value=$(dpkg-deb -f "$deb" "$1")
    if [[ "$value" != *"$2"* ]]; then
        echo "FAIL $1 is '$value', lacks '$2'"
        exit 1
    fi
}

if [ "$step" = make ]; then
    skip_without dpkg-shlibdeps
    rm -rf "$folder"
    cpack --config "$build/CPackConfig.cmake" -B "$folder" > "$build/package-test.log" ||
        { cat "$build/package-test.log"; exit 1; }
fi
deb=$(echo "$folder"/sorvinta_*_*.deb)
[ -f "$deb" ] || { echo "FAIL no package in $folder"; exit 1; }

case "$step" in
make)
    echo "$deb"
    field_has Package sorvinta
    field_has Section text
    field_has Maintainer "<support@sorvinta.example>"
    field_has Depends "libqt6widgets6 (>= " # worked out by dpkg-shlibdeps
    field_has Depends libqt6svg6
    controls=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | LC_ALL=C sort | tr '\n' ' ')
    if [ "$controls" != "./control ./md5sums " ]; then
        echo "FAIL control files: $controls"
        exit 1
    fi
    ;;
lintian)
    skip_without lintian
    lintian --fail-on error,warning --display-info "$deb"
    ;;
unpack)
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
    version=$("$root/usr/bin/sorvinta-convert" --version)
    echo "$version"
    [ "$version" = "sorvinta-convert 1.0" ]
    ;;
esac
