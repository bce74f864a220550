#!/usr/bin/env bash
# Opens the program on the demo catalogue under a virtual display and saves a screenshot of
# its main window: scripts/screenshot.sh [output.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/main-window.png}")
mkdir -p "$(dirname "$out")"
"$root/scripts/make-demo.sh" "$root/demo" "$root/build/bin" >/dev/null
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x640x24 -nolisten tcp &
xvfb=$!
trap 'kill $program $xvfb 2>/dev/null || true' EXIT
sleep 1
cd "$root/build/bin"
DISPLAY=$display ./kavro DEMO.LST &
program=$!
for _ in $(seq 50); do
    window=$(DISPLAY=$display xdotool search --name "SONDREL" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
done
sleep 6 # the splash closes itself after five seconds
DISPLAY=$display import -window "$window" "$out"
echo "$out"
