#!/usr/bin/env bash
# Screenshots of tarvel under Xvfb, driven with xdotool like a user with a mouse.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/tarvel.sh
#
# (./dev screenshots tarvel sets both.) Writes into OUT:
#   tarvel-start.png                 the program as it starts (five random hands, disks)
#   tarvel-menu.png                  the Controls menu with the open dialogs checked
#   tarvel-parameters.png, tarvel-quick-zap.png, tarvel-view.png
#                                    each dialog opened from the menu
#   tarvel-{hands,pies,disks}-erase.png, tarvel-{hands,pies,disks}-trails.png
#                                    a fixed figure in each style with "Erase Old Images" on
#                                    and off
#   tarvel-square.png                the "Square" preset chosen in the Quick Zap list
#   tarvel-zoomed.png                after two left clicks (zoom in) beside the centre
# There is no window manager, so the windows have no title bars; the dialogs are moved beside
# the main window so that they do not cover the picture.
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=tarvel
program="$BUILD/tarvel/shell/tarvel"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
# The program's settings (the dialogs' places) go to this run's scratch folder.
export XDG_CONFIG_HOME="$work/config"

# A fixed figure for the style pictures: three hands of lengths 2, 1 and 0.5 turning at the
# rates 1, -4 and 9, traced with a time step of 0.02.
cp "$(dirname "${BASH_SOURCE[0]}")/figure.TVL" "$work/figure.TVL"

# --- Driving the program --------------------------------------------------------------------

start_tarvel() {
    start_program "$@"
    sleep 1
}

shot() {
    import -window root "$OUT/tarvel-$1.png"
    echo "  tarvel-$1.png"
}

click_at() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.3
}

# The Controls menu of the menu bar (after File and Edit); its items are 22 pixels apart, the
# first at y = 29.
controls_x=107
controls_item() {
    click_at "$controls_x" 8
    click_at 100 $((29 + 22 * $1))
}
open_quick_zap() { controls_item 0; }
open_parameters() { controls_item 1; }
open_view() { controls_item 2; }

window_of() {
    xdotool search --sync --name "^$1\$" | head -1
}

# Moves a dialog to the right of the main window (which is 960 pixels wide).
place_dialog() {
    xdotool windowmove "$(window_of "$1")" 975 "$2"
    sleep 0.3
}

# Clicks at (dx, dy) inside the window titled $1.
click_in() {
    local id x y
    id="$(window_of "$1")"
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=')"
    click_at $((X + $2)) $((Y + $3))
}

# Places in the View dialog (from its top-left corner).
view_style() {
    case "$1" in
        hands) click_in View 30 50 ;;
        pies) click_in View 99 50 ;;
        disks) click_in View 153 50 ;;
    esac
}
view_erase() { click_in View 18 87; }

# --- The pictures ---------------------------------------------------------------------------

echo "Screenshots of tarvel into $OUT:"

start_tarvel
shot start
open_parameters
place_dialog Parameters 19
shot parameters
open_quick_zap
place_dialog "Quick Zap" 290
shot quick-zap
open_view
place_dialog View 620
shot view
click_at "$controls_x" 8
shot menu
xdotool key Escape
sleep 0.3
# "Square" from the preset list: a click into the list (which applies nothing), then three steps
# down the list, each a change of selection that applies its preset.
click_in "Quick Zap" 60 210
xdotool key Down Down Down
sleep 2
shot square
stop_program

start_tarvel "$work/figure.TVL"
open_view
place_dialog View 19
for style in hands pies disks; do
    view_style "$style"
    sleep 1.5
    shot "$style-erase"
    view_erase
    sleep 3
    shot "$style-trails"
    view_erase
done
stop_program

start_tarvel "$work/figure.TVL"
click_at 560 330
click_at 560 330
sleep 1.5
shot zoomed
stop_program
