#!/usr/bin/env bash
# Under a window manager (openbox on a virtual display), the start-up splash stays above the
# main window, which is shown before it, and closes itself after its five seconds, or at once
# at a key, which the window manager hands to the main window.
# Usage: tests/ui/splash_under_window_manager.sh BUILD
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/virtual_desktop.sh"

own_program "$build"
printf 'h1\r\nh2\r\nCD1       ; 03:20; 00001000; Artist; Album; Track; A\\T.MP3\r\n' \
    >"$scratch/music.lst"
start() {
    "$scratch/bin/kavro" "$scratch/music.lst" >/dev/null 2>&1 &
    program=$!
}

# The program's windows, bottom first, each as "splash" or "window".
stacking() {
    local id
    for id in $(client_windows _NET_CLIENT_LIST_STACKING); do
        if is_splash "$id"; then
            echo splash
        else
            echo window
        fi
    done | paste -sd ' '
}

both_up() {
    for _ in $(seq 100); do
        [ "$(stacking | wc -w)" -eq 2 ] && break
        sleep 0.05
    done
    sleep 1 # the window manager has mapped, focused and raised the main window
}

start
both_up
order=$(stacking)
if [ "$order" != "window splash" ]; then
    echo "with both windows up, the stacking from the bottom is \"$order\", not \"window splash\"" >&2
    exit 1
fi
sleep 5
order=$(stacking)
if [ "$order" != "window" ]; then
    echo "after five seconds the program's windows are \"$order\", not the main window alone" >&2
    exit 1
fi
kill $program
wait $program 2>/dev/null || true

# The window manager gives the main window the focus (it does so once it has mapped it): the
# key goes there.
main_window() {
    local id
    for id in $(client_windows _NET_CLIENT_LIST_STACKING); do
        is_splash "$id" || echo "$id"
    done
}

start
both_up
xdotool windowfocus --sync "$(main_window | head -1)"
xdotool key a
sleep 0.5
order=$(stacking)
if [ "$order" != "window" ]; then
    echo "half a second after a key the program's windows are \"$order\", not the main window alone" >&2
    exit 1
fi
echo "the splash stayed above the main window and closed after five seconds, or at a key"
