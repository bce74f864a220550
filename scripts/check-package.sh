#!/usr/bin/env bash
# Makes the Debian package from a build folder, in a scratch folder, and checks it as a user's
# machine would see it: its control data and files, lintian, the menu entry and the AppStream
# file, and the unpacked program's --version and --help started without a display.
#   scripts/check-package.sh [BUILD]     (BUILD is build/ by default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")

fail() {
    echo "check-package: $*" >&2
    exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian desktop-file-validate \
    appstreamcli man; do
    command -v "$tool" >/dev/null || fail "$tool is missing (./scripts/setup.sh test installs it)"
done
[ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured build folder"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no package version in $build/CPackConfig.cmake"

echo "== cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$scratch"/out/kavro_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single kavro_*.deb"
deb=${debs[0]}
echo "${deb##*/}"

echo "== dpkg-deb --info"
dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kavro ] || fail "package name: $(field Package)"
package_version=$(field Version)
[[ "$package_version" == "$version"-* ]] || fail "package version $package_version, not $version-*"
[ "${deb##*/}" = "kavro_${package_version}_$(field Architecture).deb" ] || fail "file name ${deb##*/}"
# What the binaries need, as dpkg-shlibdeps found it, and the sound outputs named by hand.
depends=$(field Depends)
for need in libc6 libqt6core6 libqt6widgets6 libmpg123-0 libout123-0 mpg123; do
    grep -qE "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done

# Without maintainer scripts or configuration files, removing the package leaves nothing behind.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -vxE '\./|\./(control|md5sums)' || true)
[ -z "$scripts" ] || fail "maintainer scripts or conffiles in the package: $scripts"

echo "== dpkg-deb --contents"
dpkg-deb --contents "$deb" | tee "$scratch/contents"
awk '{print $6}' "$scratch/contents" >"$scratch/paths"
for path in ./usr/bin/kavro ./usr/lib/kavro/kavro ./usr/lib/kavro/libmpegdll.so \
    ./usr/share/applications/kavro.desktop ./usr/share/metainfo/io.github.kavro.Kavro.metainfo.xml \
    ./usr/bin/kavro-conv ./usr/lib/kavro/kavro-conv \
    ./usr/share/man/man1/kavro.1.gz ./usr/share/man/man1/kavro-conv.1.gz ./usr/share/icons/hicolor/48x48/apps/kavro.png \
    ./usr/share/icons/hicolor/256x256/apps/kavro.png ./usr/share/doc/kavro/copyright \
    ./usr/share/doc/kavro/changelog.Debian.gz; do
    grep -qxF "$path" "$scratch/paths" || fail "the package lacks $path"
done
grep -vE '^\./usr/' "$scratch/paths" | grep . && fail "files outside /usr"
grep -E '^\./usr/local/' "$scratch/paths" && fail "files in /usr/local"
awk '$2 != "root/root"' "$scratch/contents" | grep . && fail "files not owned by root"

echo "== lintian"
lintian --allow-root --fail-on error --display-info "$deb" || fail "lintian reports errors"

unpacked=$scratch/root
dpkg -x "$deb" "$unpacked"
share=$unpacked/usr/share

echo "== desktop-file-validate"
desktop-file-validate "$share/applications/kavro.desktop" || fail "the menu entry is not valid"
grep -qxF 'Exec="/usr/bin/kavro" %f' "$share/applications/kavro.desktop" ||
    fail "the menu entry does not start /usr/bin/kavro"

echo "== appstreamcli validate --no-net"
metainfo=$share/metainfo/io.github.kavro.Kavro.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "the AppStream file is not valid"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$share/applications/$launchable" ] || fail "the AppStream file launches '$launchable'"
release=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -n 1)
[ "$release" = "$version" ] || fail "the AppStream file's latest release is $release, not $version"
zcat "$unpacked/usr/share/doc/kavro/changelog.Debian.gz" >"$scratch/changelog"
changelog_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[ "$changelog_version" = "$package_version" ] ||
    fail "the changelog's latest entry is $changelog_version, not $package_version"

for page in kavro kavro-conv; do
    echo "== man $page"
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$share/man/man1/$page.1.gz" \
        >/dev/null 2>"$scratch/man.log"
    [ ! -s "$scratch/man.log" ] || { cat "$scratch/man.log"; fail "the manual page of $page has errors"; }
    grep -q "kavro $version" <(zcat "$share/man/man1/$page.1.gz") ||
        fail "the manual page of $page is not of $version"
done

echo "== the unpacked program, without a display"
# A clean environment: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM to lean on.
run() { env -i PATH=/usr/bin:/bin HOME="$scratch/home" "$unpacked/usr/bin/kavro" "$@"; }
said=$(run --version) || fail "kavro --version failed"
echo "$said"
[ "$said" = "kavro $version" ] || fail "kavro --version says '$said'"
said=$(run --help) || fail "kavro --help failed"
[[ "$said" == "Usage: kavro [CATALOGUE]"* ]] || fail "kavro --help says '$said'"

echo "check-package: ${deb##*/} is fine"
