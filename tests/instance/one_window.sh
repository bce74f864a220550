#!/usr/bin/env bash
# One window per session: on a session bus (a private one: run under dbus-run-session) a second
# start of the program hands its catalogue to the first and ends within a second, and the first
# window then shows that catalogue. Without a session bus each start is on its own.
# Usage: dbus-run-session -- tests/instance/one_window.sh BUILD
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/../ui/virtual_desktop.sh"
own_program "$build"
mkdir -p "$scratch/here"
for name in first second; do
    printf 'h1\r\nh2\r\nCD1       ; 03:20; 00001000; Artist; Album; Track; A\\T.MP3\r\n' \
        >"$scratch/here/$name.lst"
done
cd "$scratch/here"

# The titles of the windows of process $1, one a line.
titles() {
    local id
    for id in $(client_windows); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $1\$" &&
            xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p'
    done
    true
}
# Waits up to five seconds for a window of process $1 titled with $2.
wait_title() {
    for _ in $(seq 100); do
        titles "$1" | grep -q "$2" && return 0
        sleep 0.05
    done
    echo "no window of process $1 shows $2; its windows: $(titles "$1" | paste -sd '|')" >&2
    return 1
}

# Whether the active window is one of process $1's.
active_is() {
    local id
    id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$id" ] && xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $1\$"
}

# Waits up to five seconds for the active window to be one of process $1's.
wait_active() {
    for _ in $(seq 100); do
        active_is "$1" && return 0
        sleep 0.05
    done
    return 1
}

[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no session bus: run under dbus-run-session" >&2; exit 1; }
"$scratch/bin/kavro" first.lst >/dev/null 2>&1 &
first=$!
program=$first
wait_title $first 'FIRST.LST'

# Without a session bus a start is a window of its own, which comes up above the first.
DBUS_SESSION_BUS_ADDRESS=unix:path="$scratch/no-bus" "$scratch/bin/kavro" first.lst \
    >/dev/null 2>&1 &
alone=$!
program="$program $alone"
wait_title $alone 'FIRST.LST'
wait_active $alone || { echo "the window of its own did not come up above the first" >&2; exit 1; }
kill -0 $first 2>/dev/null || { echo "the first start has ended" >&2; exit 1; }
echo "without a session bus the start opened a window of its own"

# The second start on the bus, with a catalogue named from its own folder.
started=$(date +%s%N)
"$scratch/bin/kavro" second.lst >/dev/null 2>&1 &
second=$!
program="$program $second"
for _ in $(seq 60); do
    kill -0 $second 2>/dev/null || break
    sleep 0.05
done
took=$((($(date +%s%N) - started) / 1000000))
if kill -0 $second 2>/dev/null; then
    echo "the second start has not ended after $took ms" >&2
    exit 1
fi
status=0
wait $second || status=$?
[ $status -eq 0 ] || { echo "the second start ended with status $status" >&2; exit 1; }
if [ "$took" -ge 1000 ]; then
    echo "the second start took $took ms to end" >&2
    exit 1
fi
kill -0 $first 2>/dev/null || { echo "the first start has ended" >&2; exit 1; }
wait_title $first 'SECOND.LST'
wait_active $first || { echo "the first window did not come to the front" >&2; exit 1; }
echo "the second start ended after $took ms; the first window came to the front with its catalogue"
