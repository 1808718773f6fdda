#!/usr/bin/env bash
# kivra under Xvfb with a window manager (openbox), driven with xdotool like a user: a paused
# world, saved and opened again, shows its critters at once; in Edit Mode (whose palette row
# takes room from the view) a double-click on a drawn critter hits that critter; Save Screen
# Bitmap writes the world the view shows; Print Preview shows the world centred on the page.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/kivra-paused.sh
#
# Writes into OUT:
#   kivra-paused-reopened.png   the paused world just opened, before any step
#   kivra-paused-edit.png       Edit Mode on, the critter double-clicked selected, its form open
#   kivra-paused-screen.png     the picture Save Screen Bitmap wrote
#   kivra-paused-preview.png    File > Print Preview
# and exits 1 with a message when a check fails.
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=kivra-paused
program="$BUILD/kivra/shell/kivra"
command -v python3 >/dev/null || { echo "$name.sh: python3 is missing" >&2; exit 1; }
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

shot() {
    import -window root "$OUT/kivra-paused-$1.png"
    echo "  kivra-paused-$1.png"
}

# Gravity's three fixed suns, after a few steps, saved paused.
world="$work/paused.kivra"
"$BUILD/kivra/batch/kivra-batch" --demo gravity --seed 5 --dt 0.01 --steps 20 --size 800x600 \
    --save-world "$world"
python3 - "$world" <<'PY'
import json, sys
path = sys.argv[1]
world = json.load(open(path))
world["running"] = False
json.dump(world, open(path, "w"), indent=2)
PY

# "x y" of the middle of the largest patch of the suns' yellow on the screen below the bars (the
# palette's sun lies above), or nothing.
find_sun() {
    convert "$1" ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pixels = parts[4]
best = None
cells = {}
for y in range(0, h, 2):
    row = y * w * 3
    for x in range(0, w, 2):
        i = row + x * 3
        if y >= 100 and pixels[i] > 240 and 150 < pixels[i + 1] < 250 and pixels[i + 2] < 170:
            cells.setdefault((x // 48, y // 48), []).append((x, y))
if cells:
    points = max(cells.values(), key=len)
    if len(points) > 20:
        print(sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))
'
}

# The share of the screen's middle that is not white: the world shows.
not_white() {
    convert "$1" -crop 600x400+300+250 -colorspace gray -threshold 97% -format '%[fx:1-mean]' info:
}

echo "kivra, a paused world, into $OUT:"
start_program "$world"
xdotool windowactivate --sync "$main_window"
xdotool windowmove "$main_window" 0 0 windowsize "$main_window" 1200 900
sleep 2
shot reopened
share="$(not_white "$OUT/kivra-paused-reopened.png")"
check "the reopened paused world shows (not-white share $share)" \
    "python3 -c 'import sys; sys.exit(0 if $share > 0.01 else 1)'"

# Edit > Edit Mode: the palette row comes; the world is drawn where it now is.
xdotool key alt+e
sleep 0.4
xdotool key e
sleep 1.5
import -window root "$work/edit.png"
read -r sx sy <<<"$(find_sun "$work/edit.png")" || true
check "a sun is drawn in Edit Mode (at ${sx:-?},${sy:-?})" "[ -n '${sx:-}' ]"
if [ -n "${sx:-}" ]; then
    xdotool mousemove "$sx" "$sy"
    sleep 0.3
    xdotool click --repeat 2 --delay 80 1
    sleep 1
    shot edit
    check "the double-click on the drawn sun opens its Critter Properties" \
        "xdotool search --name '^Critter Properties\$' >/dev/null"
    xdotool key Escape
    sleep 0.5
fi
xdotool windowactivate --sync "$main_window"
xdotool key alt+e
sleep 0.4
xdotool key e  # Edit Mode off
sleep 1

# File > Save Screen Bitmap (the eighth item), a PNG name typed into the dialog. The menu is
# opened with the mouse: nothing in it is highlighted then, so eight steps down.
open_file_menu() {
    xdotool windowactivate --sync "$main_window"
    read -r wx wy <<<"$(xwininfo -id "$main_window" | awk '/Absolute upper-left X/ {x=$4}
        /Absolute upper-left Y/ {y=$4} END {print x, y}')"
    xdotool mousemove $((wx + 30)) $((wy + 9)) click 1
    sleep 0.6
}
open_file_menu
for _ in $(seq 8); do
    xdotool key Down
    sleep 0.1
done
xdotool key Return
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$work/screen.png"
xdotool key Return
sleep 1.5
check "Save Screen Bitmap wrote the picture" "[ -s '$work/screen.png' ]"
if [ -s "$work/screen.png" ]; then
    cp "$work/screen.png" "$OUT/kivra-paused-screen.png"
    echo "  kivra-paused-screen.png ($(identify -format '%wx%h' "$work/screen.png"))"
fi

# File > Print Preview.
open_file_menu
xdotool key v
sleep 3
shot preview
xdotool key Escape
sleep 0.5

stop_program
[ "$failures" -eq 0 ] || { echo "$name.sh: $failures check(s) failed" >&2; exit 1; }
echo "  all checks passed"
