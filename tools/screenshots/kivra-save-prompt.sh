#!/usr/bin/env bash
# kivra's question before a modified document goes, under Xvfb with a window manager (openbox),
# driven with xdotool like a user: a critter added in Edit mode marks the title; File > Close
# and the main window's close box ask "Save changes to Kivra1?" and Escape (Cancel) keeps
# everything; File > Exit with Enter (Save) asks for a name through Save As, saves, and ends.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/kivra-save-prompt.sh
#
# (./dev screenshots kivra-save-prompt sets both.) Writes into OUT:
#   kivra-save-prompt-close.png   the question after File > Close
#   kivra-save-prompt-quit.png    the question after the main window's close box
# and fails (exit 1) when the program does not behave so.
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=kivra-save-prompt
program="$BUILD/kivra/shell/kivra"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

start_main_window 1000 760
sleep 1.5

fail() { echo "$name.sh: $1" >&2; exit 1; }
shot() {
    import -window root "$OUT/kivra-save-prompt-$1.png"
    echo "  kivra-save-prompt-$1.png"
}
title() { xdotool getwindowname "$main_window"; }
# The question box: a window of the program's caption "Kivra" alone.
wait_for_question() {
    for _ in $(seq 50); do
        question="$(xdotool search --onlyvisible --name '^Kivra$' 2>/dev/null | head -1 || true)"
        [ -n "$question" ] && return 0
        sleep 0.1
    done
    fail "no question after $1"
}
question_gone() {
    for _ in $(seq 30); do
        xdotool search --onlyvisible --name '^Kivra$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the question stayed after $1"
}

read -r wx wy <<<"$(xwininfo -id "$main_window" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} END {print x, y}')"
click() { xdotool mousemove $((wx + $1)) $((wy + $2)); sleep 0.2; xdotool click 1; sleep 0.4; }

# The toolbar's Edit Mode (the pencil), an earth from the palette under the toolbar, a click
# into the world, Edit Mode off again.
pencil_x="${PENCIL_X:-188}"
click "$pencil_x" 34
sleep 0.6
click 18 "${PALETTE_Y:-84}"
click 200 640
[ -n "${DEBUG_SHOTS:-}" ] && shot edited
click "$pencil_x" 34
sleep 0.6
case "$(title)" in *'Kivra1*'*) ;; *) fail "the title shows no change: $(title)" ;; esac

# File > Close, from the menu opened with the mouse: the question; Escape keeps the document.
click 34 8
xdotool key c
wait_for_question "File > Close"
sleep 0.5
shot close
xdotool windowactivate --sync "$question" key Escape
question_gone "Escape"
sleep 0.3
case "$(title)" in *'Kivra1*'*) ;; *) fail "Cancel did not keep the document: $(title)" ;; esac

# The main window's close box (the window manager's close): the question; Escape keeps running.
xdotool windowactivate --sync "$main_window" key alt+F4
wait_for_question "the close box"
sleep 0.5
shot quit
xdotool windowactivate --sync "$question" key Escape
question_gone "Escape"
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "Cancel did not keep the program running"

# File > Exit, Enter (Save): Save As asks for the name; the world is saved and the program ends.
xdotool windowactivate --sync "$main_window"
click 34 8
xdotool key x
wait_for_question "File > Exit"
xdotool windowactivate --sync "$question" key Return
save_as="$(xdotool search --sync --name '^Save As$' | head -1)"
sleep 0.5
xdotool windowactivate --sync "$save_as"
xdotool type --delay 20 "$work/saved.kivra"
xdotool key Return
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after Save"
wait "$app_pid" 2>/dev/null || true
app_pid=""
grep -q '"critters"' "$work/saved.kivra" || fail "nothing was saved"
echo "  saved on exit: $(grep -c '"kind"' "$work/saved.kivra") critters"
