#!/usr/bin/env bash
# Screenshots of tarvel's Export Figure under Xvfb with openbox, driven with xdotool.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/tarvel_figure.sh
#
# (./dev screenshots tarvel_figure sets both.) Writes into OUT:
#   tarvel-figure-menu.png     the File menu with "Export Figure..."
#   tarvel-figure-dialog.png   the Export Figure dialog, filled in
#   tarvel-figure-window.png   the window when the figure was written
#   tarvel-figure.svg          the exported figure (hands included)
#   tarvel-figure-svg.png      that figure as rsvg-convert renders it, on white
#   tarvel-figure-plot-dialog.png  the dialog again, for a G-code plot: its page and travel
#   tarvel-figure.gcode        the plot written
#   tarvel-figure-plot.png     the plot's pen-down moves drawn on its sheet (through rsvg-convert)
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=tarvel_figure
program="$BUILD/tarvel/shell/tarvel"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
command -v rsvg-convert >/dev/null || { echo "$name.sh: rsvg-convert is missing" >&2; exit 1; }

# A window manager gives the dialogs their frames and titles.
wm_pid=""
if command -v openbox >/dev/null; then
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
fi
stop_wm() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null || true; }

# Three hands of lengths 2, 1 and 0.5 turning at the rates 1, -4 and 9.
cp "$(dirname "${BASH_SOURCE[0]}")/figure.TVL" "$work/figure.TVL"

shot() {
    import -window root "$OUT/tarvel-figure-$1.png"
    echo "  tarvel-figure-$1.png"
}

echo "Screenshots of tarvel's Export Figure into $OUT:"
start_program "$work/figure.TVL"
main="$main_window"
xdotool windowmove "$main" 0 0 windowactivate --sync "$main"
sleep 4
eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(X|Y)=')"

# The File menu, from the keyboard.
xdotool key --window "$main" alt+f
sleep 0.7
shot menu
xdotool key Down Down Return
dialog="$(xdotool search --sync --name '^Export Figure$' | head -1)"
sleep 0.7
# The file name field has the focus: a name, then the hands box (Tab, Tab past Browse...).
xdotool key ctrl+a
xdotool type --delay 20 "$OUT/tarvel-figure.svg"
xdotool key Tab Tab space
sleep 0.5
shot dialog
xdotool key Return
sleep 1
shot window

# Again, for a plot: the dialog turns to a paper and shows the travel and the time.
xdotool windowactivate --sync "$main"
xdotool key --window "$main" alt+f
sleep 0.7
xdotool key Down Down Return
xdotool search --sync --name '^Export Figure$' >/dev/null
sleep 0.7
xdotool key ctrl+a
xdotool type --delay 20 "$OUT/tarvel-figure.gcode"
sleep 0.7
shot plot-dialog
xdotool key Return
sleep 1
stop_tarvel() { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; app_pid=""; }
stop_tarvel
stop_wm

[ -s "$OUT/tarvel-figure.svg" ] || { echo "$name.sh: no figure was written" >&2; exit 1; }
echo "  tarvel-figure.svg"
rsvg-convert -b white -o "$OUT/tarvel-figure-svg.png" "$OUT/tarvel-figure.svg"
echo "  tarvel-figure-svg.png"

[ -s "$OUT/tarvel-figure.gcode" ] || { echo "$name.sh: no plot was written" >&2; exit 1; }
echo "  tarvel-figure.gcode"
# The pen-down moves as SVG paths on the sheet (G-code's y up, SVG's down), for rsvg-convert.
awk '
    NR == 1 { w = $8; h = $10
              printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%smm\" height=\"%smm\" viewBox=\"0 0 %s %s\">\n", w, h, w, h
              printf "<rect width=\"%s\" height=\"%s\" fill=\"white\"/>\n", w, h }
    $1 == "M5" { down = 1; printf "<path fill=\"none\" stroke=\"black\" stroke-width=\"0.3\" d=\"M %s %s", x, h - y }
    $1 == "M3" { if (down) print "\"/>"; down = 0 }
    $1 == "G0" || $1 == "G1" { x = substr($2, 2); y = substr($3, 2); if (down) printf " L %s %s", x, h - y }
    END { print "</svg>" }
' "$OUT/tarvel-figure.gcode" >"$work/plot.svg"
rsvg-convert -w 800 -o "$OUT/tarvel-figure-plot.png" "$work/plot.svg"
echo "  tarvel-figure-plot.png"
