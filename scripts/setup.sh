#!/usr/bin/env bash
# Installs what the program needs on Debian 12, builds it, then either starts it on a demo
# catalogue ("demo") or runs every test ("test"). "fuzz [SECONDS]" installs clang as well and
# fuzzes the file readers for a bounded time (scripts/fuzz.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
what=${1:-}
case "$what" in
    demo | test | fuzz) ;;
    *)
        echo "usage: $0 demo|test|fuzz [SECONDS]" >&2
        exit 2
        ;;
esac

packages=(
    cmake ninja-build g++ pkg-config perl
    qt6-base-dev libgl-dev libxkbcommon-dev fonts-dejavu-core
    libmpg123-dev mpg123 libpulse-dev pulseaudio pulseaudio-utils
    libtag1-dev libsoxr-dev libebur128-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
    lame sox libsox-fmt-mp3 mediainfo beets cdrdao xvfb xdotool imagemagick x11-utils openbox
    qt6-wayland weston
    dpkg-dev lintian appstream desktop-file-utils man-db libxml2-utils shared-mime-info librsvg2-bin
    dbus-daemon playerctl
    poppler-utils python3 ffmpeg
    adwaita-qt6 at-spi2-core python3-pyatspi
)
# Only the fuzzing needs clang and its libFuzzer; the build and the tests use g++.
if [ "$what" = fuzz ]; then
    packages+=(clang libclang-rt-dev)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    # The variable is given to the command that runs apt-get: sudo drops one set before it.
    if [ "$(id -u)" -eq 0 ]; then
        sudo=(env)
    elif command -v sudo >/dev/null; then
        sudo=(sudo)
    else
        echo "These Debian packages are missing and neither root nor sudo is available:" >&2
        echo "  ${missing[*]}" >&2
        exit 1
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

if [ "$what" = fuzz ]; then
    exec "$root/scripts/fuzz.sh" "${@:2}"
fi

if [ "$what" = test ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
        >/dev/null
    cmake --build "$build"
    exec ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi

# Only the program, its decoder library and its converter; the tests and benchmarks wait for the
# test command.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    >/dev/null
cmake --build "$build" --target kavro mpegdll kavro-conv

"$root/scripts/make-demo.sh" "$root/demo" "$build/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the program"
    echo "cannot open its window here. The demo is ready; on a desktop run:"
    echo "  $build/bin/kavro DEMO.LST"
    exit 0 # all went well: only the window waits for a desktop
fi
cd "$build/bin"
exec ./kavro DEMO.LST
