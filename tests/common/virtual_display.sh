# Sourced by the tests that drive the real program on a virtual display under a window manager
# (Xvfb and openbox). start_virtual_display SCRATCH starts both, exports DISPLAY, and keeps
# their process ids in $xvfb and $wm for the caller's clean-up; settings and home in SCRATCH.
start_virtual_display() {
    local scratch=$1
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(cat "$scratch/display")"
    export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config"
    openbox --sm-disable 2>/dev/null &
    wm=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
}
