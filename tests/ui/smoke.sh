#!/usr/bin/env bash
# Starts the window program from its own folder on the X display it is given,
# waits for the main window, takes a screenshot, closes the window through the
# window manager's protocol and expects exit code 0.
# Usage: smoke.sh <sorvinta> <close_window> <screenshot.png>
set -euo pipefail
program=$1 close_window=$2 screenshot=$3

cd "$(dirname "$program")"
"./$(basename "$program")" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Сорвинта$' | head -n 1)
if [ -z "$window" ]; then
    echo "no window named Сорвинта appeared"
    exit 1
fi

# The window is mapped before it is painted: shoot until the picture shows more than the background.
colours=0
for _ in $(seq 1 50); do
    import -window root "$screenshot"
    colours=$(identify -format '%k' "$screenshot")
    [ "$colours" -gt 16 ] && break
    sleep 0.1
done
echo "screenshot: $screenshot ($colours colours)"
if [ "$colours" -le 16 ]; then
    echo "the window was never painted"
    exit 1
fi

"$close_window" "$window"
status=0
timeout 20 tail --pid="$pid" -f /dev/null || { echo "the program did not end"; exit 1; }
wait "$pid" || status=$?
trap - EXIT
echo "exit code $status"
[ "$status" -eq 0 ]
