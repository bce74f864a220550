#!/usr/bin/env bash
# The program itself under a window manager (openbox on a virtual display), with source paths
# that are folders: Alt+E's play list names each track in the folder it was found in, and the
# question for a missing CD closes by itself once its folder appears, the copy then being made.
# Usage: tests/ui/tracks_found_under_window_manager.sh BUILD
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/virtual_desktop.sh"
cd "$scratch"

fail() {
    echo "$*" >&2
    exit 1
}
# Runs the command given until it succeeds, for at most the tenths of a second given first.
within() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
gone() { ! shown "$1"; }
no_splash() { ! splash_up; }
bytes() { head -c "$2" /dev/zero | tr '\0' x >"$1"; }
# Answers a file dialog titled $1 with the name $2.
choose() {
    within 50 shown "$1" || fail "no \"$1\" dialog"
    xdotool type --delay 5 "$2"
    xdotool key Return
    within 50 gone "$1" || fail "the \"$1\" dialog stayed"
}
# The main window back in front once a dialog has gone, so that the next key reaches it also on
# a busy machine.
activate_main() {
    local id
    id=$(xdotool search --onlyvisible --name '^SONDREL - ' 2>/dev/null | head -1)
    [ -n "$id" ] && xdotool windowactivate --sync "$id" 2>/dev/null
}
to_main() { within 50 activate_main || fail "the main window could not be brought to the front"; }

# Two CD folders under discs/, and a drive whose CD is not in yet.
own_program "$build"
mkdir -p discs/CD1/A discs/CD2/B drive play copies
bytes discs/CD1/A/One.mp3 1000
bytes discs/CD2/B/Two.mp3 2000
printf '#!/bin/sh\ncp "$1" "%s/played.m3u"\n' "$scratch" >player.sh
chmod +x player.sh
printf '[KAVRO]\r\nCD=%s/discs/CD1/\r\nCD2=%s/discs/CD2/\r\nCD3=%s/drive/\r\nPlayPath=%s/play/\r\nPlayer=%s/player.sh\r\n' \
    "$scratch" "$scratch" "$scratch" "$scratch" "$scratch" >config/kavro/KAVRO.INI
printf 'h1\r\nh2\r\n%s\r\n%s\r\n%s\r\n' \
    'CD1       ; 03:20; 00001000; Mira; Blue; One; A\One.mp3' \
    'CD2       ; 03:20; 00002000; Mira; Blue; Two; B\Two.mp3' \
    'CD3       ; 03:20; 00001000; Mira; Blue; Three; C\Three.mp3' >music.lst
printf 'CD1\tA\\One.mp3\r\nCD2\tB\\Two.mp3\r\n' >two.m3c
printf 'CD3\tC\\Three.mp3\r\n' >three.m3c

bin/kavro "$scratch/music.lst" >/dev/null 2>&1 &
program=$!
within 100 shown 'SONDREL - .*' || fail "no main window"
within 80 no_splash || fail "the splash stayed"
to_main

# Alt+E: the selection's tracks lie on CD1 and CD2; the play list names each where it is.
xdotool key F3
choose "Select CD List FileName" "$scratch/two.m3c"
to_main
xdotool key alt+e
within 50 shown Confirm || fail "no question about more than one CD"
xdotool key alt+y
within 50 test -s played.m3u || fail "the external player was not started"
printf '%s\r\n%s\r\n' "$scratch/discs/CD1/A/One.mp3" "$scratch/discs/CD2/B/Two.mp3" >expected.m3u
cmp -s played.m3u expected.m3u ||
    fail "the play list names $(tr '\r\n' '  ' <played.m3u), not each track's own folder"
to_main

# Alt+C with CD3 missing: the question stays while nothing is there and closes by itself
# within 2 s of its folder appearing; the copy is then made.
xdotool key F3
choose "Select CD List FileName" "$scratch/three.m3c"
to_main
xdotool key alt+c
choose "Select path & convert batch" "$scratch/copies/three.bat"
within 50 shown Error || fail "no question for the missing CD"
sleep 1.5
shown Error || fail "the question closed while the CD was missing"
mkdir -p drive/C
bytes drive/C/Three.mp3 1000
within 20 gone Error || fail "the question stayed 2 s after the CD's folder appeared"
within 50 test -f copies/Three.mp3 || fail "no copy was made"
cmp -s copies/Three.mp3 drive/C/Three.mp3 || fail "the copy differs from the file"
within 50 shown Information || fail "no notice that the files were copied"
echo "the play list named each track's folder; the question closed once the CD came"
