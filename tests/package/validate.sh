#!/usr/bin/env bash
# Runs a validator on a file; it fails on the validator's error status and on
# any warning or hint it prints (appstreamcli's "I:" notes pass). Reports "skipped" when the validator is not installed.
# Usage: validate.sh <validator> <argument>...
set -uo pipefail
if ! command -v "$1" > /dev/null; then
    echo "skipped: $1 is not installed (scripts/packages.txt lists its package)"
    exit 77
fi
output=$("$@" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || exit 1
! grep -qE '(^W: |warning:|hint:)' <<< "$output"
