#!/usr/bin/env bash
# kivra under Xvfb with a window manager (openbox), driven with xdotool like a user, for what
# only a real window manager shows: child windows after Cascade and after restoring, and where
# the Score and Parameters dialogs open and reopen.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/kivra-wm.sh
#
# (./dev screenshots kivra-wm sets both.) Writes into OUT:
#   kivra-wm-cascade.png    three documents after Window > Cascade
#   kivra-wm-restored.png   the one maximized child restored, in Squeeze mode
#   kivra-wm-dialogs.png    the Parameters and Score dialogs as they first open
#   kivra-wm-reopened.png   the Parameters dialog reopened after it was dragged away and closed,
#                           in a new run of the program
# and checks on the way, exiting 1 with a message when one fails: the dialogs open clear of
# each other and of the menu bar, wholly on the screen, and a dragged and closed Parameters
# dialog reopens where it was left, in the same run and in the next.
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=kivra-wm
program="$BUILD/kivra/shell/kivra"
command -v xwininfo >/dev/null || { echo "$name.sh: xwininfo is missing" >&2; exit 1; }
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox


# --- Driving the program --------------------------------------------------------------------

main_window=""
start_kivra() {
    start_program
    sleep 1.5
    xdotool windowactivate --sync "$main_window"
    sleep 0.3
}

stop_kivra() {
    # Closed as the user closes it, so that the program writes its settings on the way out. The
    # keys go through the server's test extension, never to a window that may be gone by the
    # key's release (that would leave the keys held and close every later window).
    xdotool windowactivate --sync "$main_window" 2>/dev/null || true
    xdotool key alt+F4
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        echo "  (kivra did not close; stopped)" >&2
        kill "$app_pid" 2>/dev/null || true
    fi
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    # The next run must not find this run's window while the server still has it.
    for _ in $(seq 50); do
        xwininfo -id "$main_window" >/dev/null 2>&1 || break
        sleep 0.1
    done
}

shot() {
    import -window root "$OUT/kivra-wm-$1.png"
    echo "  kivra-wm-$1.png"
}

# A window's client area on the screen as "x y width height" (xwininfo's absolute corner,
# which, unlike xdotool's, does not count the frame twice).
client_rect() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^  Width/ {w=$2} /^  Height/ {h=$2} END {print x, y, w, h}'
}

# A window's frame on the screen as "x y width height": its client area and the frame's
# extents (left, right, top, bottom) that the window manager announces.
frame_rect() {
    local x y w h l r t b
    read -r x y w h <<<"$(client_rect "$1")"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# Whether two rectangles "x y w h" overlap.
overlap() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$1"
    read -r bx by bw bh <<<"$2"
    [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] &&
        [ "$ay" -lt $((by + bh)) ] && [ "$by" -lt $((ay + ah)) ]
}

on_screen() {
    local x y w h
    read -r x y w h <<<"$1"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ]
}

window_of() {
    xdotool search --sync --name "^$1\$" | head -1
}

# Keys to the main window, as typed.
keys() {
    xdotool windowactivate --sync "$main_window"
    xdotool key "$@"
}

# A menu of the menu bar by its mnemonic, then the item that many steps down, chosen.
menu_item() {
    keys "alt+$1"
    sleep 0.4
    for _ in $(seq "$2"); do
        xdotool key Down
        sleep 0.1
    done
    xdotool key Return
    sleep 0.8
}
open_params() { menu_item c 0; }
open_score() { menu_item c 1; }

# The menu bar: the top 22 pixels of the main window's client area.
menu_bar_rect() {
    local x y w h
    read -r x y w h <<<"$(client_rect "$main_window")"
    echo "$x" "$y" "$w" 22
}

# Drags a window by its title bar with the mouse, by (dx, dy).
drag_window() {
    local x y w h
    read -r x y w h <<<"$(client_rect "$1")"
    xdotool mousemove $((x + 30)) $((y - 10)) mousedown 1
    sleep 0.2
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((x + 30 + $2 * i / 10)) $((y - 10 + $3 * i / 10))
        sleep 0.05
    done
    xdotool mouseup 1
    sleep 0.5
}

# --- The pictures and checks ----------------------------------------------------------------

echo "kivra with openbox into $OUT:"

# Three documents, then Window > Cascade.
start_kivra
keys ctrl+n
sleep 0.5
keys ctrl+n
sleep 0.5
keys alt+w
sleep 0.4
xdotool key c
sleep 1.5
shot cascade
stop_kivra

# The one child, maximized as it opens, in Squeeze mode, then restored with the restore button
# at the right end of the menu bar.
start_kivra
keys alt+d
sleep 0.3
xdotool key Left Down Down Return  # the Fit menu's third item
sleep 1
read -r mx my mw _ <<<"$(client_rect "$main_window")"
xdotool mousemove $((mx + mw - 32)) $((my + 9)) click 1
sleep 1.5
shot restored
stop_kivra

# The dialogs as they first open.
start_kivra
open_params
open_score
params="$(window_of Parameters)"
score="$(window_of Score)"
sleep 0.5
shot dialogs
params_rect="$(frame_rect "$params")"
score_rect="$(frame_rect "$score")"
menu_rect="$(menu_bar_rect)"
echo "  Parameters at $params_rect, Score at $score_rect, menu bar at $menu_rect"
check "the dialogs do not cover each other" "! overlap '$params_rect' '$score_rect'"
check "Parameters is clear of the menu bar" "! overlap '$params_rect' '$menu_rect'"
check "Score is clear of the menu bar" "! overlap '$score_rect' '$menu_rect'"
check "Parameters is on the screen" "on_screen '$params_rect'"
check "Score is on the screen" "on_screen '$score_rect'"

# Dragged away, closed with Escape, reopened: where it was left.
drag_window "$params" -400 300
read -r left_x left_y _ <<<"$(client_rect "$params")"
xdotool windowactivate --sync "$params"
xdotool key Escape
sleep 0.5
open_params
params="$(window_of Parameters)"
read -r again_x again_y _ <<<"$(client_rect "$params")"
echo "  left at $left_x,$left_y, reopened at $again_x,$again_y"
check "Parameters reopens where it was left" \
    "[ '$again_x' -eq '$left_x' ] && [ '$again_y' -eq '$left_y' ]"
stop_kivra

# The next run: there again.
start_kivra
open_params
params="$(window_of Parameters)"
read -r next_x next_y _ <<<"$(client_rect "$params")"
echo "  next run at $next_x,$next_y"
check "Parameters opens there in the next run" \
    "[ '$next_x' -eq '$left_x' ] && [ '$next_y' -eq '$left_y' ]"
shot reopened
stop_kivra

if [ "$failures" -ne 0 ]; then
    echo "$name.sh: $failures check(s) failed" >&2
    exit 1
fi
