#!/usr/bin/env bash
# Screenshots of kivra under Xvfb, driven with xdotool like a user with a mouse.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/kivra.sh
#
# (./dev screenshots kivra sets both.) Writes into OUT:
#   kivra-start.png                      the program as it starts: "Homework" in a maximized
#                                        child window, toolbar, status bar
#   kivra-demo-NAME.png (mixed, gravity, ...)
#                                        each demo chosen from the Demo menu, running
#   kivra-fit-{vary,clip,squeeze}.png    each Fit mode after the main window was made smaller
#   kivra-dialogs.png                    the Parameters and Score dialogs beside the main window
#   kivra-about.png                      the About box
#   kivra-print-preview.png              File > Print Preview
# There is no window manager, so the windows have no title bars; the dialogs are moved beside
# the main window so that they do not cover the picture.
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=kivra
program="$BUILD/kivra/shell/kivra"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"

# The recent-file list goes to a settings folder of this run only.
export XDG_CONFIG_HOME="$work/config"

# --- Driving the program --------------------------------------------------------------------

main_window=""
start_kivra() {
    start_program
    sleep 1.5
}

# The pointer rests over the picture (no tracking without a click), away from the toolbar,
# whose buttons would show their prompts in the status bar.
shot() {
    xdotool mousemove 640 700
    sleep 0.3
    import -window root "$OUT/kivra-$1.png"
    echo "  kivra-$1.png"
}

click_at() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.3
}

# The menu bar's menus (x of each title) and their items, 22 pixels apart from y = 29.
menu_item() {
    local x
    case "$1" in
        file) x=36 ;;
        fit) x=150 ;;
        demo) x=189 ;;
        controls) x=245 ;;
        help) x=360 ;;
    esac
    click_at "$x" 8
    click_at $((x + 60)) "$2"
}
item_y() { echo $((29 + 22 * $1)); }

window_of() {
    xdotool search --sync --name "^$1\$" | head -1
}

place_dialog() {
    xdotool windowmove "$(window_of "$1")" "$2" "$3"
    sleep 0.3
}

main_size() {
    xdotool windowsize "$main_window" "$1" "$2"
    sleep 1.5
}

# --- The pictures ---------------------------------------------------------------------------

echo "Screenshots of kivra into $OUT:"

start_kivra
shot start
i=0
# The Demo menu's items in order, by the names kivra-batch's help lists from the same table.
demos="$("$BUILD/kivra/batch/kivra-batch" --help | sed -n 's/^  --demo ID|NAME .* or //p' | tr -d ',')"
for demo in $demos; do
    menu_item demo "$(item_y $i)"
    sleep 2
    shot "demo-$demo"
    i=$((i + 1))
done
stop_program

# Each fit mode in a fresh program (the Mixed world, so that the sprites show their scale),
# chosen at the starting size and then shown after the main window was made smaller.
i=0
for fit in vary clip squeeze; do
    start_kivra
    menu_item demo "$(item_y 0)"
    menu_item fit "$(item_y $i)"
    main_size 760 560
    sleep 1
    shot "fit-$fit"
    stop_program
    i=$((i + 1))
done

start_kivra
menu_item controls "$(item_y 0)"
place_dialog Parameters 975 20
menu_item controls "$(item_y 1)"
place_dialog Score 975 120
sleep 1
shot dialogs
menu_item help "$(item_y 0)"
sleep 0.5
shot about
xdotool key Escape
sleep 0.3
# Print Preview: the eleventh entry of the File menu, after two separators.
menu_item file 209
sleep 2
shot print-preview
stop_program
