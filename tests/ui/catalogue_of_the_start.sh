#!/usr/bin/env bash
# The catalogue a start opens, through the real window on a virtual display: one saved under a
# new name (F4) or opened with F5 is opened again by the next start without an argument; a
# selection named on the command line is read after it; a name on the command line is a path
# from the current folder, before any file of that name where the settings are; a catalogue named there that is nowhere is told and F4 saves it there. On the
# way, the window's class is the one the menu entry names, so the desktop finds its entry.
# Usage: tests/ui/catalogue_of_the_start.sh BUILD
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/virtual_desktop.sh"

fail() {
    echo "$*" >&2
    exit 1
}

own_program "$build"
mkdir -p "$scratch/music" "$scratch/other"
settings=$scratch/config/kavro/KAVRO.INI
catalogue() { printf 'h1\r\nh2\r\nCD1       ; 03:20; 00001000; %s; Album; Track; A\\T.MP3\r\n' "$1"; }
catalogue Other >"$scratch/other/other.lst"
catalogue Here >"$scratch/music/tracks.lst"
catalogue Settings >"$scratch/config/kavro/tracks.lst"

# Starts the program in a folder with arguments; waits for its main window, titled to match
# the pattern (a regular expression, letter case ignored), and for the splash to go.
window=
start() {
    local folder=$1 title=$2
    shift 2
    (cd "$folder" && exec "$scratch/bin/kavro" "$@") >/dev/null 2>&1 &
    program=$!
    await " - .*$title" || fail "kavro $* in $folder: no main window titled like '$title'"
    window=$(xdotool search --onlyvisible --name " - .*$title" | head -n 1)
    splash_gone
}
# Waits for the start-up splash to close itself, so that keys reach the main window.
splash_gone() {
    for _ in $(seq 200); do
        splash_up || return 0
        sleep 0.05
    done
    fail "the splash stays"
}
# Waits up to ten seconds for a visible window whose title matches.
await() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}
press() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers "${@:2}"
}
# Types a file's name into the file dialog that is up (the catalogue's, or the one titled), and
# takes it.
choose() {
    local title=${2:-Select MP3 DataBase} dialog
    await "$title" || fail "no file dialog '$title'"
    dialog=$(xdotool search --onlyvisible --name "$title" | head -n 1)
    xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    xdotool key Return
}
finish() {
    press "$window" alt+F4
    wait "$program" || fail "the program ended with $?"
    program=
}
list_setting() { sed -n 's/^List=\(.*\)\r$/\1/p' "$settings"; }

# A new catalogue saved under a name of the user's choice is the next start's.
start "$scratch/music" '<NEW>'
class=$(sed -n 's/^StartupWMClass=//p' "$source/data/kavro.desktop.in")
xprop -id "$window" WM_CLASS | grep -qF ", \"$class\"" ||
    fail "the window's class is $(xprop -id "$window" WM_CLASS), not the menu entry's $class"
press "$window" F4
choose "$scratch/music/mine.lst"
for _ in $(seq 100); do [ -f "$scratch/music/mine.lst" ] && break; sleep 0.05; done
[ -f "$scratch/music/mine.lst" ] || fail "F4 wrote no mine.lst"
finish
[ "$(list_setting)" = "$scratch/music/mine.lst" ] ||
    fail "after F4 under a new name KAVRO.INI says List=$(list_setting)"
start "$scratch" 'MUSIC/MINE\.LST$'


# So is one opened with F5.
press "$window" F5
choose "$scratch/other/other.lst"
await ' - .*OTHER/OTHER\.LST$' || fail "F5 did not open other.lst"
finish
[ "$(list_setting)" = "$scratch/other/other.lst" ] ||
    fail "after F5 KAVRO.INI says List=$(list_setting)"
start "$scratch" 'OTHER/OTHER\.LST$'
finish

# A selection named on the command line is read after the catalogue of the settings, as F3
# reads it: saved again (F2), it holds the catalogue's track it names and nothing else.
printf 'CD1\tA\\T.MP3\r\nCD9\tNONE.MP3\r\n' >"$scratch/music/mix.m3c"
start "$scratch/music" 'OTHER/OTHER\.LST$' mix.m3c
press "$window" F2
choose "$scratch/saved.m3c" "Select CD List FileName"
for _ in $(seq 100); do [ -s "$scratch/saved.m3c" ] && break; sleep 0.05; done
[ "$(cat "$scratch/saved.m3c")" = "$(printf 'CD1\tA\\T.MP3\r')" ] ||
    fail "kavro mix.m3c: the selection saved holds '$(cat -A "$scratch/saved.m3c")'"
finish

# A name is taken from the current folder first, not from where the settings are.
start "$scratch/music" 'MUSIC/TRACKS\.LST$' tracks.lst
finish

# One that is nowhere is told, and F4 saves it in the current folder.
(cd "$scratch/music" && exec "$scratch/bin/kavro" new.lst) >/dev/null 2>&1 &
program=$!
await '^Information$' || fail "a catalogue named on the command line that is nowhere is not told"
press "$(xdotool search --onlyvisible --name '^Information$' | head -n 1)" Return
await ' - .*MUSIC/NEW\.LST$' || fail "the catalogue named is not the window's"
window=$(xdotool search --onlyvisible --name ' - .*MUSIC/NEW\.LST$' | head -n 1)
splash_gone
press "$window" F4
for _ in $(seq 100); do [ -f "$scratch/music/new.lst" ] && break; sleep 0.05; done
[ -f "$scratch/music/new.lst" ] || fail "F4 did not save new.lst in the current folder"
[ ! -e "$scratch/config/kavro/new.lst" ] || fail "F4 saved new.lst where the settings are"
finish
echo "each start opened the catalogue last saved or opened, or the one named from its folder"
