#!/usr/bin/env bash
# Screenshots of a drawing of two strokes fitted as one chain that lifts its pen between them,
# under Xvfb with openbox, driven with xdotool.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/tarvel_strokes.sh
#
# (./dev screenshots tarvel_strokes sets both.) Writes into OUT:
#   tarvel-strokes-drawn.png   two squares drawn with "Add each stroke drawn to the drawing"
#   tarvel-strokes-traced.png  the trace complete with 100 hands: two squares, no ink between
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=tarvel_strokes
program="$BUILD/tarvel/shell/tarvel"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
command -v convert >/dev/null || { echo "$name.sh: ImageMagick's convert is missing" >&2; exit 1; }
start_openbox

shot() {
    import -window root "$OUT/tarvel-strokes-$1.png"
    echo "  tarvel-strokes-$1.png"
}

window_of() {
    xdotool search --sync --name "^$1\$" | head -1
}

# The n-th item (from 0) of a menu (its Alt key), through the keyboard.
menu_item() {
    xdotool windowactivate --sync "$main"
    xdotool key "alt+$1"
    sleep 0.4
    for _ in $(seq "$2"); do xdotool key Down; done
    xdotool key Return
    sleep 0.6
}

# The Controls menu: Quick Zapper..., Parameters..., View..., Fit a Drawing..., Hands...
controls_view=2
controls_fit=3

# A square of side s with its top left corner at (x, y) of the main window, one stroke.
draw_square() {
    local x=$1 y=$2 s=$3
    xdotool mousemove --window "$main" "$x" "$y" mousedown 1
    for p in "$((x + s)) $y" "$((x + s)) $((y + s))" "$x $((y + s))" "$x $y"; do
        for i in 1 2 3 4 5 6 7 8 9 10; do
            # shellcheck disable=SC2086
            set -- $p
            xdotool mousemove --window "$main" "$((prev_x + (($1 - prev_x) * i) / 10))" \
                "$((prev_y + (($2 - prev_y) * i) / 10))"
            sleep 0.01
        done
        prev_x=$1
        prev_y=$2
    done
    xdotool mouseup 1
    sleep 0.5
}

echo "Screenshots of strokes fitted with the pen lifted into $OUT:"

start_program
main="$main_window"
xdotool windowmove "$main" 0 0 windowsize "$main" 960 760
sleep 1.5
# The Hands style shows the chain over the trace: the View dialog's first button.
menu_item c "$controls_view"
xdotool windowmove "$(window_of View)" 975 620
sleep 0.3
xdotool key space
sleep 0.3
menu_item c "$controls_fit"
fit="$(window_of "Fit a Drawing")"
xdotool windowmove "$fit" 975 40
sleep 0.5
xdotool windowactivate --sync "$fit" key alt+a
sleep 0.3
prev_x=200 prev_y=250
draw_square 200 250 200
prev_x=560 prev_y=250
draw_square 560 250 200
shot drawn
# More hands: from the check box the slider is the fourth widget on; Page Up adds ten each.
xdotool windowactivate --sync "$fit" key Tab Tab Tab Tab
xdotool key --repeat 9 --delay 150 Prior
sleep 0.5
# The trace of 1024 marks is complete after 17 seconds at the display rate.
sleep 19
shot traced
# Between the squares (window x 420 to 540, the client's rows of the squares) nothing but the
# chain's hands may be drawn: no white trace.
convert "$OUT/tarvel-strokes-traced.png" -crop 80x140+440+300 +repage -fill black \
    -fuzz 0% +opaque white -format '%[fx:mean]' info: >"$work/gap-mean"
check "no trace between the squares" '[ "$(cat "$work/gap-mean")" = 0 ]'
stop_program
exit "$failures"
