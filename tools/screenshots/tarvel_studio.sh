#!/usr/bin/env bash
# Screenshots of tarvel's drawing fit and figure read-out, under Xvfb with openbox, driven with
# xdotool like a user with a mouse and a keyboard.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/tarvel_studio.sh
#
# (./dev screenshots tarvel_studio sets both.) Writes into OUT:
#   tarvel-fit-{3,10,50}.png      a heart drawn with the mouse and the clock fitted to it with
#                                 3, 10 and 50 hands (the "Hands" slider), in the Hands style
#   tarvel-status-square.png      the status bar's read-out for the "Square" preset
#   tarvel-status-random.png      ... for a randomised clock
#   tarvel-edit-menu.png          the Edit menu after a change
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=tarvel_studio
program="$BUILD/tarvel/shell/tarvel"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
command -v openbox >/dev/null || { echo "$name.sh: openbox is missing" >&2; exit 1; }

openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
stop_wm() {
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
}
sleep 1

start_tarvel() {
    start_program "$@"
    main="$main_window"
    xdotool windowmove "$main" 0 0
    sleep 1
}

shot() {
    import -window root "$OUT/tarvel-$1.png"
    echo "  tarvel-$1.png"
}

window_of() {
    xdotool search --sync --name "^$1\$" | head -1
}

# The n-th item (from 0) of the Controls menu, through the keyboard.
controls_item() {
    xdotool windowactivate --sync "$main"
    xdotool key alt+c
    sleep 0.4
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.6
}

# Moves a dialog to the right of the main window (960 pixels wide).
place_dialog() {
    xdotool windowmove "$(window_of "$1")" 975 "$2"
    sleep 0.4
}

# A heart drawn with the left button inside the main window, about (cx, cy), size in pixels.
draw_heart() {
    local cx=$1 cy=$2 size=$3
    local points
    points="$(awk -v cx="$cx" -v cy="$cy" -v s="$size" 'BEGIN {
        for (i = 0; i <= 160; i++) {
            t = 6.283185307 * i / 160
            x = 16 * sin(t) ^ 3
            y = 13 * cos(t) - 5 * cos(2 * t) - 2 * cos(3 * t) - cos(4 * t)
            printf "%d %d\n", cx + s * x, cy - s * y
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

echo "Screenshots of tarvel into $OUT:"

# --- Fit a drawing ----------------------------------------------------------------------------

start_tarvel
# The Hands style shows the chain itself over the trace: View, its first button.
controls_item 2
place_dialog View 620
xdotool key space
sleep 0.3
controls_item 3
place_dialog "Fit a Drawing" 40
draw_heart 470 360 15
# The slider from the keyboard: Home is 1 hand, Right one more, Page Up ten more.
fit="$(window_of "Fit a Drawing")"
xdotool windowactivate --sync "$fit"
xdotool key Tab Tab Tab
sleep 0.2
xdotool key Home Right Right
sleep 5
shot fit-3
xdotool key Right Right Right Right Right Right Right
sleep 5
shot fit-10
xdotool key Prior Prior Prior Prior
sleep 5
shot fit-50
stop_program

# --- The read-out ---------------------------------------------------------------------------

start_tarvel
controls_item 0
place_dialog "Quick Zap" 40
zap="$(window_of "Quick Zap")"
xdotool windowactivate --sync "$zap"
# "Square": the focus goes from the first check box past the other four and the two buttons
# into the preset list (which applies the selection shown, as every notification of the list
# does), then three steps down the list.
xdotool key Tab Tab Tab Tab Tab Tab Tab
sleep 0.3
xdotool key Down Down Down
sleep 3
shot status-square
# Back to "Rates" (past the buttons and "Colors") to check it, then on to "Randomize".
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab space
sleep 0.3
xdotool key Tab Tab space
sleep 3
shot status-random
xdotool windowactivate --sync "$main"
xdotool key alt+e
sleep 0.5
shot edit-menu
xdotool key Escape
stop_program
stop_wm
