#!/usr/bin/env bash
# Installs the build into a folder of its own and checks what a desktop reads from it: every
# menu entry and metainfo file passes its validator, the icons are there at every size, the
# clock's parameter files are recognised by name and by content and open in tarvel, and each
# program has its man page.
#   install_test.sh BUILD_DIR
set -euo pipefail

build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
share="$prefix/share"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for program in kivra tarvel kivra-batch tarvel-batch; do
    [ -x "$prefix/bin/$program" ] || fail "no program bin/$program"
    page="$share/man/man1/$program.1.gz"
    if [ -f "$page" ]; then
        # The page carries the program's own usage lines, word for word. The whole page is read
        # (no grep -q): a reader that stops at the first match would break the pipe under
        # pipefail, and the check would fail now and then.
        first_usage="$("$prefix/bin/$program" --help | sed -n 's/^usage: //p' | sed -n 1p)"
        zcat "$page" | sed 's/\\-/-/g; s/\\f[BR]//g' | grep -F -- "$first_usage" >/dev/null ||
            fail "$program.1 does not show the usage line '$first_usage'"
    else
        fail "no man page $program.1"
    fi
done
"$prefix/bin/kivra" --version | grep -q '^kivra ' || fail "kivra --version"
"$prefix/bin/tarvel" --version | grep -q '^Tarvel Clock, Ver ' || fail "tarvel --version"

for id in org.kivratarvel.Kivra org.kivratarvel.Tarvel; do
    # Hints (Kivra's two main categories are the ones asked for) are not failures.
    desktop-file-validate "$share/applications/$id.desktop" | grep -v ': hint: ' || true
    desktop-file-validate "$share/applications/$id.desktop" >/dev/null || fail "$id.desktop"
    appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >/dev/null ||
        fail "$id.metainfo.xml"
    [ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no $id.svg"
    for size in 16 22 24 32 48 64 128 256; do
        png="$share/icons/hicolor/${size}x$size/apps/$id.png"
        if [ ! -f "$png" ]; then
            fail "no $png"
            continue
        fi
        # Width and height from the PNG header: bytes 16-23, big-endian.
        read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
            awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
        [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x$h"
    done
done

# The file type, from the installed database alone.
# xdg-mime outside a desktop session asks File::MimeInfo (libfile-mimeinfo-perl), which reads
# the shared MIME database.
export XDG_DATA_DIRS="$share" XDG_DATA_HOME="$work/home-data" XDG_CONFIG_HOME="$work/config"
export XDG_CURRENT_DESKTOP="" DE="" KDE_FULL_SESSION="" GNOME_DESKTOP_SESSION_ID=""
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
printf '\nTimestep is 0.06\nFile handcount is 1\nActive handcount is 1\nHand 0\nLength 1\nRate 1\nPhase 0' \
    >"$work/UPPER.TVL"
cp "$work/UPPER.TVL" "$work/lower.tvl"
printf '\r\nTimestep is 0.06\r\nFile handcount is 0\r\nActive handcount is 0' >"$work/dos-lines"
printf 'not a clock\n' >"$work/plain.TVL.txt"
for file in UPPER.TVL lower.tvl dos-lines; do
    type="$(xdg-mime query filetype "$work/$file")"
    [ "$type" = application/x-tarvel-clock ] || fail "$file is '$type'"
done
type="$(xdg-mime query filetype "$work/plain.TVL.txt")"
[ "$type" != application/x-tarvel-clock ] || fail "plain.TVL.txt taken for a clock file"
app="$(xdg-mime query default application/x-tarvel-clock)"
[ "$app" = org.kivratarvel.Tarvel.desktop ] || fail "parameter files open in '$app'"

# World files: by the extension, and by their content without it (worlds saved before it).
printf '{\n  "format": "kivra-world",\n  "version": 1\n}\n' >"$work/garden.kivra"
cp "$work/garden.kivra" "$work/Kivra2"
printf '{"format": "something else"}\n' >"$work/other.json"
for file in garden.kivra Kivra2; do
    type="$(xdg-mime query filetype "$work/$file")"
    [ "$type" = application/x-kivra-world ] || fail "$file is '$type'"
done
type="$(xdg-mime query filetype "$work/other.json")"
[ "$type" != application/x-kivra-world ] || fail "other.json taken for a world file"
app="$(xdg-mime query default application/x-kivra-world)"
[ "$app" = org.kivratarvel.Kivra.desktop ] || fail "world files open in '$app'"

[ "$failures" -eq 0 ] || exit 1
echo "installed tree checked"
