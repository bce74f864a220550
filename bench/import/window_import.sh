#!/bin/bash
# The import through the real window under Xvfb (F12, a CD ID, Start, Add, until "Import Done.",
# timed from Start) of one folder holding hard links to every file of import_bench's disc, next
# to mediainfo and beets over the same folder: the page cache warmed first, the tools in an order
# that rotates each round, medians of three rounds. The catalogue is saved (F4) after each import,
# and every tool's play times are held against a full decode in whole seconds. The program runs
# from a folder of its own, so no settings file left beside the build's programs is read; clicks
# are placed relative to the dialog, so a window manager's frames do not move them.
#
#   bench/import/window_import.sh [BUILD [DISC]]   (build and /tmp/kavro-import-bench by default;
#                                                   run build/bin/import_bench once to make DISC)
#
# Needs Xvfb, xdotool, mediainfo and beets.
set -u
build=$(realpath "${1:-build}")
disc=$(realpath "${2:-/tmp/kavro-import-bench}")
[ -f "$disc/decoded.tsv" ] || { echo "no disc in $disc: run $build/bin/import_bench first" >&2; exit 1; }
flat=$disc-flat
work=$(mktemp -d /tmp/kavro-window-import.XXXXXX)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$flat"
while IFS=$'\t' read -r name ms; do
    [ -e "$flat/${name##*/}" ] || ln "$disc/$name" "$flat/${name##*/}"
done <"$disc/decoded.tsv"
files=$(wc -l <"$disc/decoded.tsv")

display=:$((90 + RANDOM % 100))
Xvfb $display -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$XDG_CONFIG_HOME/kavro" "$work/program"
printf '[KAVRO]\r\nCD=%s/\r\n' "$flat" >"$XDG_CONFIG_HOME/kavro/KAVRO.INI"
cp "$build/bin/kavro" "$build/bin/libmpegdll.so" "$work/program/"
sleep 1

now() { date +%s.%N; }
# The window of the program with exactly that title.
named() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$2" ] && { echo "$w"; return; }
    done
}
await() {
    local w
    for _ in $(seq 1 600); do
        w=$(named "$1" "$2")
        [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.05
    done
    echo "no window '$2'" >&2
    return 1
}

# One import of the folder into a new catalogue; prints its seconds and the exact play times.
kavro_import() {
    local list=$work/kavro.lst pid main info tracks t0 t1 exact imported
    printf 'h\r\n-\r\n' >"$list"
    "$work/program/kavro" "$list" >/dev/null 2>&1 &
    pid=$!
    main=$(await $pid "SONDREL - ${list^^}") || return
    sleep 6 # the splash closes after five seconds
    xdotool windowfocus --sync "$main"; xdotool key F12
    info=$(await $pid "Import new Tracks") || return
    xdotool windowfocus --sync "$info"; sleep 0.2
    xdotool type --delay 20 "CD1"
    t0=$(now)
    xdotool key Return # Start
    tracks=$(await $pid "Import from ") || return
    # "Add", where the dialog's layout puts it, in the dialog's own coordinates.
    eval "$(xdotool getwindowgeometry --shell "$tracks")"
    xdotool mousemove --window "$tracks" $((WIDTH * 564 / 1000)) $((HEIGHT * 708 / 1000))
    xdotool click 1
    until [ -n "$(named $pid Information)" ]; do
        [ -n "$(named $pid "Import from ")" ] && [ "$(echo "$(now) - $t0 > 2" | bc)" = 1 ] &&
            { echo "Add was not pressed: the dialog's layout has changed" >&2; kill $pid; return 1; }
        sleep 0.005
    done
    t1=$(now)
    xdotool key Return; sleep 0.5
    xdotool windowfocus --sync "$main"; xdotool key F4; sleep 3
    kill $pid; wait $pid 2>/dev/null
    # The catalogue's play times (mm:ss) by file name.
    exact=$(awk -F';' 'FNR > 2 { t=$2; n=$7; gsub(/^ +| +$/, "", t); gsub(/^ +|[ \r]+$/, "", n)
        sub(/.*\\/, "", n); print n "\t" substr(t, 1, 2) * 60 + substr(t, 4, 2) }' "$list" |
        exact_seconds)
    imported=$(($(wc -l <"$list") - 2))
    [ "$imported" -eq "$files" ] ||
        { echo "$imported of $files files were imported: Add was not pressed" >&2; return 1; }
    echo "$(echo "$t1 - $t0" | bc) $exact"
}

# How many of the lengths "name<TAB>seconds" on standard input are the full decode's, in whole
# seconds, by file name.
exact_seconds() {
    awk -F'\t' 'NR==FNR { n=$1; sub(/.*\//, "", n); ms[n]=$2; next }
        { n=$1; sub(/.*\//, "", n); if (n in ms && int(ms[n] / 1000) == int($2)) e++ }
        END { print e + 0 }' "$disc/decoded.tsv" -
}

mediainfo_run() {
    local t0 t1
    t0=$(now)
    mediainfo "--Inform=General;%CompleteName%|%Duration%\n" "$flat" >"$work/mediainfo.txt"
    t1=$(now)
    echo "$(echo "$t1 - $t0" | bc) $(awk -F'|' '$2 != "" { print $1 "\t" $2 / 1000 }' \
        "$work/mediainfo.txt" | exact_seconds)"
}

beets_run() {
    local t0 t1
    rm -rf "$work/beets"; mkdir -p "$work/beets"
    printf 'directory: %s\nlibrary: %s\nplugins: []\n' "$work/beets/music" "$work/beets/library.db" \
        >"$work/beets/config.yaml"
    t0=$(now)
    beet -c "$work/beets/config.yaml" import -A -C -W -q "$flat" >/dev/null 2>&1
    t1=$(now)
    echo "$(echo "$t1 - $t0" | bc) $(python3 -c 'import sqlite3, sys
for path, length in sqlite3.connect(sys.argv[1]).execute("select path, length from items"):
    print(bytes(path).decode(errors="replace") + "\t" + str(length))' \
        "$work/beets/library.db" | exact_seconds)"
}

echo "$files files in one folder ($flat), $(du -sh --apparent-size -L "$disc" | cut -f1); \
$(nproc) cores; load $(cut -d' ' -f1-2 /proc/loadavg)"
echo "warming the page cache..."
cat "$flat"/*.mp3 >/dev/null
tools=(kavro_import mediainfo_run beets_run)
declare -A seconds exact
for round in 0 1 2; do
    for i in 0 1 2; do
        tool=${tools[$(((i + round) % 3))]}
        read -r s e <<<"$($tool)"
        seconds[$tool]="${seconds[$tool]:-} $s"
        exact[$tool]=$e
        echo "  round $((round + 1)) $tool $s s"
    done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | sed -n 2p; }
printf '%-14s %9s %9s %14s\n' tool seconds files/s "exact seconds"
declare -A rate
for tool in "${tools[@]}"; do
    m=$(median "${seconds[$tool]}")
    rate[$tool]=$(echo "$files / $m" | bc -l)
    printf '%-14s %9.2f %9.0f %14s\n' "$tool" "$m" "${rate[$tool]}" "${exact[$tool]}/$files"
done
printf 'through the window: %.2f x beets (target >= 2.0), %.2f x mediainfo (target >= 1.5); load %s\n' \
    "$(echo "${rate[kavro_import]} / ${rate[beets_run]}" | bc -l)" \
    "$(echo "${rate[kavro_import]} / ${rate[mediainfo_run]}" | bc -l)" "$(cut -d' ' -f1-2 /proc/loadavg)"
