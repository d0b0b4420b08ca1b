#!/usr/bin/env bash
# The manual pages as man(1) shows them: groff with every warning on, man-db's
# own run and its reading of the NAME line must all stay silent.
# Usage: man_test.sh <page>...
set -uo pipefail
for tool in groff man lexgrog; do
    if ! command -v "$tool" > /dev/null; then
        echo "skipped: $tool is not installed (groff-base, man-db)"
        exit 77
    fi
done
failed=0
silent() { # what, command...
    local what=$1
    shift
    local said
    said=$("$@" 2>&1 > /dev/null)
    if [ $? -ne 0 ] || [ -n "$said" ]; then
        echo "FAIL $what:"
        echo "$said"
        failed=1
    fi
}
for page in "$@"; do
    silent "groff -ww $page" groff -k -ww -z -man -Tutf8 "$page"
    silent "man -l $page" env LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page"
    lexgrog "$page" > /dev/null || { echo "FAIL lexgrog cannot read the NAME line of $page"; failed=1; }
done
exit $failed
