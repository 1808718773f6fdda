#!/usr/bin/env bash
# Screenshots of tarvel's view: a drawing fitted after zooming, and Smooth Trace beside the
# trace through the marks, under Xvfb with openbox, driven with xdotool.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/tarvel_view.sh
#
# (./dev screenshots tarvel_view sets both.) Writes into OUT:
#   tarvel-view-zoomed.png        the clock after two zoom clicks, the Fit a Drawing dialog open
#   tarvel-view-star.png          a star drawn at the window's centre, fitted where it was drawn
#   tarvel-view-trace.png         a clock of random rates, its trace through the marks
#   tarvel-view-smooth.png        the same clock with View > Smooth Trace
#   tarvel-view-side-by-side.png  the two clients side by side (left: marks, right: smooth)
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=tarvel_view
program="$BUILD/tarvel/shell/tarvel"
batch="$BUILD/tarvel/batch/tarvel-batch"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
command -v convert >/dev/null || { echo "$name.sh: ImageMagick's convert is missing" >&2; exit 1; }
start_openbox

start_tarvel() {
    start_program "$@"
    main="$main_window"
    xdotool windowmove "$main" 0 0 windowsize "$main" 960 760
    sleep 1.5
}

shot() {
    import -window root "$OUT/tarvel-view-$1.png"
    echo "  tarvel-view-$1.png"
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

# The Controls menu: Quick Zapper..., Parameters..., Hands..., View..., Fit a Drawing...
controls_view=3
controls_fit=4

# The Hands style shows the chain over the trace: the View dialog's first button.
hands_style() {
    menu_item c "$controls_view"
    xdotool windowmove "$(window_of View)" 975 620
    sleep 0.3
    xdotool key space
    sleep 0.3
}

# A five-pointed star drawn with the left button about (cx, cy) of the main window.
draw_star() {
    local cx=$1 cy=$2 r=$3
    local points
    points="$(awk -v cx="$cx" -v cy="$cy" -v r="$r" 'BEGIN {
        for (i = 0; i <= 100; i++) {
            a = 6.283185307 * i / 100
            s = r * (0.6 + 0.4 * cos(5 * a))
            printf "%d %d\n", cx + s * cos(a), cy - s * sin(a)
        }
    }')"
    local first
    first="$(head -1 <<<"$points")"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$main" $first
    xdotool mousedown 1
    while read -r x y; do
        xdotool mousemove --window "$main" "$x" "$y"
        sleep 0.01
    done <<<"$points"
    xdotool mouseup 1
    sleep 0.5
}

echo "Screenshots of tarvel's view into $OUT:"

# --- A drawing fitted after zooming ---------------------------------------------------------

start_tarvel
hands_style
# Two zoom clicks away from the window's centre, which then shows that point.
xdotool mousemove --window "$main" 600 300 click 1
sleep 0.3
xdotool mousemove --window "$main" 480 400 click 1
sleep 0.5
menu_item c "$controls_fit"
xdotool windowmove "$(window_of "Fit a Drawing")" 975 40
sleep 0.5
shot zoomed
draw_star 480 400 70
# The trace of 1024 marks is complete after 17 seconds at the display rate.
sleep 18
shot star
stop_program

# --- Smooth Trace beside the trace through the marks -----------------------------------------

"$batch" --seed 12 --randomize rates --save "$work/random-rates.TVL" >/dev/null
start_tarvel "$work/random-rates.TVL"
hands_style
# A complete trace: 104 marks at the display rate take under two seconds.
sleep 4
shot trace
menu_item v 1  # View > Smooth Trace
sleep 4
shot smooth
stop_program

# The clients without the menu bar and the status bar.
convert "$OUT/tarvel-view-trace.png" -crop 960x720+0+20 +repage "$work/left.png"
convert "$OUT/tarvel-view-smooth.png" -crop 960x720+0+20 +repage "$work/right.png"
convert "$work/left.png" "$work/right.png" +append "$OUT/tarvel-view-side-by-side.png"
echo "  tarvel-view-side-by-side.png"
