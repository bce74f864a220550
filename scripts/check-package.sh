#!/usr/bin/env bash
# Makes the Debian package from a build folder, in a scratch folder, and checks it as a user's
# machine would see it: its control data and files, lintian (also its pedantic and informational
# tags), the menu entry, the file types and the AppStream file, the binaries' hardening, and the
# unpacked program's --version, --help and a wrong option started without a display.
#   scripts/check-package.sh [BUILD]     (BUILD is build/ by default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")

fail() {
    echo "check-package: $*" >&2
    exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian desktop-file-validate \
    appstreamcli man xmllint update-mime-database readelf nm; do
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
app_id=io.github.kavro.Kavro
icons=./usr/share/icons/hicolor
for path in ./usr/bin/kavro ./usr/lib/kavro/kavro ./usr/lib/kavro/libmpegdll.so \
    ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/mime/packages/$app_id.xml ./usr/bin/kavro-conv ./usr/lib/kavro/kavro-conv \
    ./usr/share/man/man1/kavro.1.gz ./usr/share/man/man1/kavro-conv.1.gz \
    $icons/scalable/apps/kavro.svg ./usr/share/doc/kavro/copyright \
    ./usr/share/doc/kavro/changelog.Debian.gz; do
    grep -qxF "$path" "$scratch/paths" || fail "the package lacks $path"
done
for size in 16 22 24 32 48 64 128 256; do
    grep -qxF "$icons/${size}x${size}/apps/kavro.png" "$scratch/paths" ||
        fail "the package has no icon of $size pixels"
done
grep -vE '^\./usr/' "$scratch/paths" | grep . && fail "files outside /usr"
grep -E '^\./usr/local/' "$scratch/paths" && fail "files in /usr/local"
awk '$2 != "root/root"' "$scratch/contents" | grep . && fail "files not owned by root"

echo "== lintian --pedantic -I"
lintian --allow-root --fail-on error --pedantic --display-info "$deb" | tee "$scratch/lintian" ||
    fail "lintian reports errors"
# What Debian's own builds get right: hardened and stripped binaries, a section, names.
awk '{print $3}' "$scratch/lintian" |
    grep -E '^(hardening-|binary-has-unneeded-section|unstripped-|.*section|.*name)' &&
    fail "lintian reports hardening, stripping, section or naming tags"

unpacked=$scratch/root
dpkg -x "$deb" "$unpacked"
share=$unpacked/usr/share

echo "== the binaries' hardening"
for binary in "$unpacked"/usr/lib/kavro/*; do
    name=${binary##*/}
    readelf --dynamic --program-headers --sections --wide "$binary" >"$scratch/elf"
    grep -qE 'BIND_NOW|FLAGS.* NOW' "$scratch/elf" || fail "$name binds lazily"
    grep -q GNU_RELRO "$scratch/elf" || fail "$name has no RELRO"
    grep -qE ' \.(debug_[a-z]+|comment|symtab) ' "$scratch/elf" &&
        fail "$name keeps debug information, its symbol table or compiler notes"
done
# Fortified calls and the stack protector, where the program uses them.
nm -D "$unpacked/usr/lib/kavro/kavro" >"$scratch/symbols"
grep -qE '__[a-z0-9]+_chk@' "$scratch/symbols" || fail "kavro is not fortified"
grep -q __stack_chk_fail "$scratch/symbols" || fail "kavro has no stack protector"

echo "== desktop-file-validate"
entry=$share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "the menu entry is not valid"
grep -qxF 'Exec="/usr/bin/kavro" %f' "$entry" || fail "the menu entry does not start /usr/bin/kavro"
grep -qxF 'StartupWMClass=kavro' "$entry" || fail "the menu entry names no window class"
mime_types=$(sed -n 's/^MimeType=//p' "$entry")

echo "== xmllint (the file types)"
mime=$share/mime/packages/$app_id.xml
xmllint --noout "$mime" || fail "the file types are not well-formed XML"
# The desktop's own reading of them: the database a file manager asks for a file's type.
mkdir -p "$scratch/mime/packages"
cp "$mime" "$scratch/mime/packages/"
XDG_DATA_HOME=$scratch update-mime-database "$scratch/mime" 2>"$scratch/mime.log" &&
    [ ! -s "$scratch/mime.log" ] || { cat "$scratch/mime.log"; fail "update-mime-database does not take the file types"; }
for glob in lst m3c; do
    type=$(xmllint --xpath "string(//*[local-name()='glob'][@pattern='*.$glob']/../@type)" "$mime")
    [ -n "$type" ] || fail "no file type for *.$glob"
    grep -q ":$type:\*\.$glob" "$scratch/mime/globs2" || fail "the desktop does not know *.$glob"
    [[ ";$mime_types" == *";$type;"* ]] || fail "the menu entry does not open $type"
    [ "$(xmllint --xpath "string(//*[@type='$type']/*[local-name()='sub-class-of']/@type)" "$mime")" \
        = text/plain ] || fail "$type is no kind of text/plain"
    for part in comment icon; do
        [ "$(xmllint --xpath "count(//*[@type='$type']/*[local-name()='$part'])" "$mime")" -ge 1 ] ||
            fail "$type has no $part"
    done
done

echo "== appstreamcli validate --no-net"
metainfo=$share/metainfo/io.github.kavro.Kavro.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "the AppStream file is not valid"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$id" = "$app_id" ] || fail "the AppStream id is '$id', not $app_id"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "$id.desktop" ] || fail "the AppStream file launches '$launchable', not $id.desktop"
[ -f "$share/applications/$launchable" ] || fail "the package has no menu entry $launchable"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the AppStream file gives no project licence"
grep -qx 'License: GPL-3.0-or-later' "$unpacked/usr/share/doc/kavro/copyright" ||
    fail "the copyright file gives no licence"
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
[[ "$said" == "Usage: kavro [OPTION]..."* ]] || fail "kavro --help says '$said'"
status=0
said=$(run --bogus 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] || fail "kavro --bogus ended with $status, not 2"
[[ "$said" == *"--bogus"* || "$said" == *"bogus"* ]] && [[ "$said" == *"kavro --help"* ]] ||
    fail "kavro --bogus says '$said'"

echo "check-package: ${deb##*/} is fine"
