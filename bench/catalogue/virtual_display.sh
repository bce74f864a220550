# Sourced by the catalogue's window benchmarks: `WindowBench NAME BUILD` sets kavro and generator
# to the program and catalogue_bench of BUILD, makes a work folder removed at the end, and starts
# a virtual display for the program, with settings of its own whose source path is the work
# folder.
WindowBench() {
    kavro=$(realpath "$2/bin/kavro")
    generator=$(realpath "$2/bin/catalogue_bench")
    work=$(mktemp -d "/tmp/kavro-$1.XXXXXX")
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    local display=:$((90 + RANDOM % 100))
    Xvfb $display -screen 0 1600x1000x24 >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=$display
    export XDG_CONFIG_HOME=$work/config
    export XDG_STATE_HOME=$work/state
    mkdir -p "$XDG_CONFIG_HOME/kavro"
    printf '[KAVRO]\r\nCD=%s/\r\n' "$work" >"$XDG_CONFIG_HOME/kavro/KAVRO.INI"
    sleep 1
}
