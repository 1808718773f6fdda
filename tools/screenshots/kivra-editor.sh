#!/usr/bin/env bash
# kivra's Edit mode under Xvfb with a window manager (openbox), driven with xdotool like a user.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/kivra-editor.sh
#
# (./dev screenshots kivra-editor sets both.) Writes into OUT:
#   kivra-editor-palette.png      Edit mode on: the world stands, the palette of the seven kinds
#                                 under the toolbar, critters added from it, one selected, a
#                                 spring tied by Ctrl+drag (dashed)
#   kivra-editor-properties.png   the Critter Properties form of a critter double-clicked
#   kivra-editor-undone.png       after Undo of the spring and the last critter
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=kivra-editor
program="$BUILD/kivra/shell/kivra"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

start_main_window 1000 760
sleep 1.5

shot() {
    import -window root "$OUT/kivra-editor-$1.png"
    echo "  kivra-editor-$1.png"
}

# Window-relative positions: the main window's client area starts at its top-left corner.
read -r wx wy <<<"$(xwininfo -id "$main_window" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} END {print x, y}')"
at() { xdotool mousemove $((wx + $1)) $((wy + $2)); sleep 0.2; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.4; }

# Edit > Edit Mode, by the menu's mnemonics.
xdotool key alt+e
sleep 0.4
xdotool key e
sleep 1

# The palette is the second row of bars: its buttons are 32-pixel pictures from the left.
palette_button() {
    click $((18 + 41 * $1)) "$palette_y"
}
palette_y="${PALETTE_Y:-84}"

palette_button 3   # Spring
click 300 300
click 340 420
palette_button 4   # Gravity
click 520 360
palette_button 1   # Cursor
click 660 300
palette_button 1   # let it go: clicks select again
# Ctrl+drag from the first spring to the gravity critter ties a spring.
at 300 300
xdotool keydown ctrl mousedown 1
at 400 330
at 520 360
xdotool mouseup 1 keyup ctrl
sleep 0.4
click 340 420
at 700 600
shot palette

at 340 420
xdotool click --repeat 2 --delay 80 1
sleep 1
shot properties
xdotool key Escape
sleep 0.4

xdotool windowactivate --sync "$main_window"
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+z
sleep 0.5
at 700 600
shot undone
