#!/usr/bin/env bash
# kivra's timeline and world file choices under Xvfb with a window manager (openbox), driven
# with xdotool like a user.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/kivra-timeline.sh
#
# (./dev screenshots kivra-timeline sets both.) Writes into OUT:
#   kivra-timeline.png         the default world run for a few seconds, paused, the slider under
#                              the view dragged back to two fifths and ',' pressed ten times
#   kivra-timeline-file.png    the File menu with Embed Background checked for the document
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=kivra-timeline
program="$BUILD/kivra/shell/kivra"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

start_main_window 1000 760
sleep 4

# The File menu opened with the mouse: a first Alt+F after a window comes up is sometimes taken
# by the window manager.
read -r wx wy ww wh <<<"$(xwininfo -id "$main_window" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')"
file_menu() {
    xdotool mousemove $((wx + 34)) $((wy + 9)) click 1
    sleep 0.8
}

shot() {
    import -window root "$OUT/$name$1.png"
    echo "  $name$1.png"
}

# File > Pause: "&Print..." comes first with the same mnemonic, so P twice, then Enter.
file_menu
xdotool key p p Return
sleep 0.5
# The slider's handle stands at the right end of the bar under the view: drag it back to
# two fifths, then step back a few more steps with ','.
slider_y=$((wy + wh - ${SLIDER_FROM_BOTTOM:-30}))
xdotool mousemove $((wx + ww - 8)) "$slider_y"
sleep 0.3
xdotool mousedown 1
for x in $(seq $((ww - 8)) -40 $((ww * 2 / 5))); do
    xdotool mousemove $((wx + x)) "$slider_y"
    sleep 0.02
done
xdotool mouseup 1
sleep 0.5
for _ in $(seq 10); do
    xdotool key comma
done
xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2))
sleep 0.8
shot ""

# File > Embed Background (its mnemonic toggles it and closes the menu), then the menu again.
file_menu
xdotool key m
sleep 0.8
file_menu
shot -file
xdotool key Escape
