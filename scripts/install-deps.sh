#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing.
# A machine that has them all installs nothing and asks no registry.
set -euo pipefail
list="$(dirname "$0")/packages.txt"
missing=()
while read -r package _; do
    case "$package" in ''|'#'*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done < "$list"
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
