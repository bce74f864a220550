#!/usr/bin/env bash
# Makes a demo: a folder of short MP3 tones, a KAVRO.INI beside the program naming that folder
# as its source path, and a catalogue DEMO.LST beside the program listing the tones.
set -euo pipefail

demo=${1:?demo folder}
program=${2:?program folder}
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)

# artist|album|track|seconds|CD ID
tracks=(
    "Mira|Blue Hour|Rain Song|7|DEMO01"
    "Mira|Blue Hour|Night Train|5|DEMO01"
    "Stone Garden|First Light|Morning|6|DEMO01"
    "Stone Garden|First Light|Intro|3|DEMO02"
    "The Lanterns|Harbour|Low Tide|8|DEMO02"
    "The Lanterns|Harbour|Gulls|4|DEMO02"
)

{
    printf 'CD#         Time   Size      %-85sFull path Name on CD\r\n' 'Artist - CD Name - Song'
    printf '%s %s  %s  %s  %s\r\n' "$(printf -- '-%.0s' {1..11})" "$(printf -- '-%.0s' {1..5})" \
        "$(printf -- '-%.0s' {1..8})" "$(printf -- '-%.0s' {1..83})" "$(printf -- '-%.0s' {1..95})"
    n=0
    for entry in "${tracks[@]}"; do
        IFS='|' read -r artist album track seconds cd <<<"$entry"
        n=$((n + 1))
        folder="${artist^^}/${album^^}"
        file="$folder/$(printf '%02d' "$n") ${track^^}.MP3"
        mkdir -p "$demo/$folder"
        if [ ! -s "$demo/$file" ]; then
            # A plain tone, a different pitch for every track.
            perl -e '($s,$f)=@ARGV; for $i (0..44100*$s-1) { $v=int(8000*sin(2*3.14159265*$f*$i/44100));
                     print pack("s<s<",$v,$v) }' "$seconds" $((220 + 55 * n)) >"$demo/tone.raw"
            lame --quiet -r -s 44.1 --bitwidth 16 -m j -b 128 \
                --tt "$track" --ta "$artist" --tl "$album" "$demo/tone.raw" "$demo/$file" 2>/dev/null
            rm -f "$demo/tone.raw"
        fi
        size=$(stat -c %s "$demo/$file")
        printf '%-10s; %-5s; %08d; %-85s%s\r\n' "$cd" "$(printf '%02d:%02d' $((seconds / 60)) $((seconds % 60)))" \
            "$size" "$artist; $album; $track; " "${file//\//\\}"
    done
} >"$program/DEMO.LST"

printf '[KAVRO]\r\nCD=%s/\r\nCopyPath=%s/copy/\r\nPlayPath=%s/\r\nList=DEMO.LST\r\n' \
    "$demo" "$demo" "$demo" >"$program/KAVRO.INI"
echo "Demo: $demo, catalogue $program/DEMO.LST, configuration $program/KAVRO.INI"
