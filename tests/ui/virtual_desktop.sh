# Sourced by the tests that run the program under a window manager: starts a virtual display
# and openbox on it for the test's scratch folder, and stops them when the test exits.
# Needs: scratch (a folder of the test's own); sets DISPLAY, HOME and XDG_CONFIG_HOME, and
# program (the pid to stop at the end, once the test has started it).
program= wm= xvfb=
trap 'kill $program $wm $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$scratch/display")"
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
