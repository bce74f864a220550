# Sourced by the tests that drive the real program: a virtual display (Xvfb) under a window
# manager (openbox), a scratch folder as HOME with the settings and state folders below it, and
# the clean-up of all of them at the exit. Sets DISPLAY, HOME, XDG_CONFIG_HOME, XDG_STATE_HOME
# and scratch; programs started later and kept in $program are ended too. Gives own_program,
# client_windows, is_splash and splash_up.
scratch=$(mktemp -d)
program= wm= xvfb=
trap 'kill $program $wm $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$scratch/display")"
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
export QT_QPA_PLATFORM=xcb
openbox --sm-disable 2>/dev/null &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

# A copy of build $1's program with its decoder library in $scratch/bin, so that no KAVRO.INI
# beside the build's program (a demo's, say) is read, and settings whose source path is
# $scratch/cd.
own_program() {
    mkdir -p "$scratch/bin" "$scratch/config/kavro" "$scratch/cd"
    cp "$1/bin/kavro" "$1/bin/libmpegdll.so" "$scratch/bin/"
    printf '[KAVRO]\r\nCD=%s/cd/\r\n' "$scratch" >"$scratch/config/kavro/KAVRO.INI"
}

# The windows the window manager lists in the root window's property $1 (_NET_CLIENT_LIST by
# default; _NET_CLIENT_LIST_STACKING gives them bottom first).
client_windows() {
    xprop -root "${1:-_NET_CLIENT_LIST}" 2>/dev/null | sed -n 's/.*# //p' | tr -d ,
}

# Whether window $1 is a splash.
is_splash() {
    xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_SPLASH
}

# Whether the program's start-up splash is up.
splash_up() {
    local id
    for id in $(client_windows); do
        is_splash "$id" && return 0
    done
    return 1
}
