#!/usr/bin/env bash
# Under a Wayland compositor (Weston, headless, with its desktop shell) the start-up splash is
# above the main window and centred on it, and closes after its five seconds. Seen on Weston's
# own screenshots: the splash's blue picture against the window's grey.
# Usage: tests/ui/splash_under_wayland.sh BUILD
set -euo pipefail
build=$(realpath "$1")
command -v weston >/dev/null || { echo "weston is not installed" >&2; exit 77; }
scratch=$(mktemp -d)
program= compositor=
trap 'kill $program $compositor 2>/dev/null || true; rm -rf "$scratch"' EXIT

export XDG_RUNTIME_DIR="$scratch/run" WAYLAND_DISPLAY="kavro-test-$$"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# --debug lets weston-screenshooter take pictures.
weston --backend=headless-backend.so --use-pixman --debug --idle-time=0 --width=1280 \
    --height=900 --socket="$WAYLAND_DISPLAY" >"$scratch/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$scratch/weston.log" >&2; exit 1; }

export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
# A copy of the program with its decoder library, so that no KAVRO.INI beside the build's
# program is read.
mkdir -p "$scratch/bin" "$scratch/config/kavro" "$scratch/cd" "$scratch/shots"
cp "$build/bin/kavro" "$build/bin/libmpegdll.so" "$scratch/bin/"
printf '[KAVRO]\r\nCD=%s/cd/\r\n' "$scratch" >"$scratch/config/kavro/KAVRO.INI"
printf 'h1\r\nh2\r\nCD1       ; 03:20; 00001000; Artist; Album; Track; A\\T.MP3\r\n' \
    >"$scratch/music.lst"
QT_QPA_PLATFORM=wayland DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" \
    "$scratch/bin/kavro" "$scratch/music.lst" >"$scratch/kavro.log" 2>&1 &
program=$!

# Where the splash's picture and the main window stand on a screenshot: "x0 y0 x1 y1" of each
# on one line, or "none" for a splash that is not seen. Rows and columns count when they hold
# enough of the colour, so icons and the panel's clock do not.
measure() {
    python3 - "$1" <<'PYTHON'
import subprocess, sys
png = sys.argv[1]
w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", png]).split())
rgb = subprocess.check_output(["convert", png, "-depth", "8", "rgb:-"])
def extent(matches, least):
    rows, cols = [0] * h, [0] * w
    for y in range(h):
        for x in range(w):
            at = 3 * (y * w + x)
            if matches(rgb[at], rgb[at + 1], rgb[at + 2]):
                rows[y] += 1
                cols[x] += 1
    ys = [y for y in range(h) if rows[y] >= least]
    xs = [x for x in range(w) if cols[x] >= least]
    return f"{min(xs)} {min(ys)} {max(xs)} {max(ys)}" if xs and ys else "none"
picture = extent(lambda r, g, b: b >= 120 and b - r >= 70, 60)
window = extent(lambda r, g, b: max(abs(r - 239), abs(g - 239), abs(b - 239)) <= 1, 200)
print(picture, window)
PYTHON
}
shoot() {
    rm -f "$scratch"/shots/*.png
    (cd "$scratch/shots" && weston-screenshooter >/dev/null 2>&1) || return 1
    ls "$scratch"/shots/*.png
}

seen=
for _ in $(seq 40); do
    sleep 0.1
    shot=$(shoot) || continue
    read -r -a at <<<"$(measure "$shot")"
    if [ "${at[0]}" != none ]; then
        seen=yes
        break
    fi
done
[ -n "$seen" ] || { echo "the splash was not seen above the window" >&2; cat "$scratch/kavro.log" >&2; exit 1; }
if [ "${at[4]}" = none ]; then
    echo "the main window was not seen" >&2
    exit 1
fi
# The picture is centred across the splash; its blue lies a little above the splash's middle.
dx=$(((at[0] + at[2]) - (at[4] + at[6])))
dy=$(((at[1] + at[3]) - (at[5] + at[7])))
if [ "${dx#-}" -gt 6 ] || [ "${dy#-}" -gt 80 ]; then
    echo "the splash's picture ${at[*]:0:4} is not centred on the window ${at[*]:4:4}" >&2
    exit 1
fi
sleep 5.5
shot=$(shoot)
read -r -a at <<<"$(measure "$shot")"
if [ "${at[0]}" != none ]; then
    echo "the splash is still there after five seconds" >&2
    exit 1
fi
kill -0 $program 2>/dev/null || { echo "the program ended" >&2; exit 1; }
echo "the splash stood above the main window, centred on it, and closed after five seconds"
