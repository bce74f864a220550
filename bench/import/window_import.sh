#!/bin/bash
# The import through the real window under Xvfb (F12, a CD ID, Start, Add, until "Import Done.")
# of one folder holding hard links to every file of import_bench's disc, next to mediainfo and
# beets over the same folder: the page cache warmed first, the tools in an order that rotates each
# round, medians of three rounds. The catalogue is saved (F4) after each import and its play times
# are held against a full decode.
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
mkdir -p "$XDG_CONFIG_HOME/kavro"
printf '[KAVRO]\r\nCD=%s/\r\n' "$flat" >"$XDG_CONFIG_HOME/kavro/KAVRO.INI"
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
    local list=$work/kavro.lst pid main info tracks t0 t1 exact
    printf 'h\r\n-\r\n' >"$list"
    "$build/bin/kavro" "$list" >/dev/null 2>&1 &
    pid=$!
    main=$(await $pid "SONDREL - ${list^^}") || return
    sleep 6 # the splash closes after five seconds
    xdotool windowfocus --sync "$main"; xdotool key F12
    info=$(await $pid "Import new Tracks") || return
    xdotool windowfocus --sync "$info"; sleep 0.2
    xdotool type --delay 20 "CD1"; xdotool key Return
    tracks=$(await $pid "Import from ") || return
    sleep 1
    # "Add", where the dialog's layout puts it.
    eval "$(xdotool getwindowgeometry --shell "$tracks")"
    xdotool mousemove $((X + WIDTH * 564 / 1000)) $((Y + HEIGHT * 708 / 1000))
    t0=$(now)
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
    # Whole seconds against the full decode, by file name.
    exact=$(awk -F'\t' 'NR==FNR { n=$1; sub(/.*\//, "", n); ms[n]=$2; next }
        FNR > 2 { split($0, f, ";"); t=f[2]; n=f[7]; gsub(/^ +| +$/, "", t)
                  gsub(/^ +|[ \r]+$/, "", n)
                  if (n in ms && int(ms[n] / 1000) == substr(t,1,2) * 60 + substr(t,4,2)) e++ }
        END { print e + 0 }' "$disc/decoded.tsv" "$list")
    echo "$(echo "$t1 - $t0" | bc) $exact"
}

mediainfo_run() {
    local t0 t1
    t0=$(now)
    mediainfo "--Inform=General;%CompleteName%|%Duration%\n" "$flat" >"$work/mediainfo.txt"
    t1=$(now)
    echo "$(echo "$t1 - $t0" | bc) -"
}

beets_run() {
    local t0 t1
    rm -rf "$work/beets"; mkdir -p "$work/beets"
    printf 'directory: %s\nlibrary: %s\nplugins: []\n' "$work/beets/music" "$work/beets/library.db" \
        >"$work/beets/config.yaml"
    t0=$(now)
    beet -c "$work/beets/config.yaml" import -A -C -W -q "$flat" >/dev/null 2>&1
    t1=$(now)
    echo "$(echo "$t1 - $t0" | bc) -"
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
