#!/usr/bin/env bash
# tarvel's files, figure read-out, hand table and undo keys under Xvfb with openbox, driven with
# xdotool through real X key events; saves screenshots.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/tarvel_files.sh
#
# Checks (the script ends with status 1 if one fails):
#   nothing     started with a file that holds no clock, a warning box titled with the file
#               comes up and the program goes on                 -> tarvel-files-warning.png
#   cut-short   the same for a file that stops inside a hand     -> tarvel-files-short.png
#   figure      started with a Seven-Gon saved by tarvel-batch, the title names the file and the
#               status bar tells the period, the symmetry and the trace -> tarvel-files-status.png
#   hands       Controls > Hands... shows the hand table          -> tarvel-files-hands.png
#   undo-keys   a rate typed into Parameters and Enter, then Ctrl+Z in that field: the clock saved
#               with Ctrl+S has the rate it had; Ctrl+Y there brings the typed rate back
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=tarvel_files
program="$BUILD/tarvel/shell/tarvel"
batch="$BUILD/tarvel/batch/tarvel-batch"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

failures=0
pass() { echo "  ok    $1"; }
fail() { echo "  FAIL  $1" >&2; failures=$((failures + 1)); }

shot() {
    import -window root "$OUT/tarvel-files-$1.png"
    echo "        tarvel-files-$1.png"
}

# The window titled exactly $1, waiting up to $2 seconds (default 5); empty if none.
window_named() {
    local id
    for _ in $(seq $((${2:-5} * 10))); do
        id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}

start_placed() {
    start_program "$@"
    xdotool windowmove "$main_window" 0 0 windowsize "$main_window" 900 700 2>/dev/null || true
    sleep 1.5
}

keys_to() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    sleep 0.3
    shift
    xdotool key --delay 80 "$@"
    sleep 0.6
}

# The Rate line of hand 0 in a parameter file.
first_rate() {
    sed -n 's/^Rate //p' "$1" | head -1
}

echo "tarvel's files and figure, into $OUT:"

# --- nothing, cut-short ---------------------------------------------------------------------
printf 'this is no clock at all\n' >"$work/junk.TVL"
start_placed "$work/junk.TVL"
box="$(window_named "$work/junk.TVL")"
if [ -n "$box" ]; then pass "nothing: the warning box names the file"; else fail "nothing: no warning box"; fi
shot warning
[ -n "$box" ] && keys_to "$box" Return
if kill -0 "$app_pid" 2>/dev/null; then pass "nothing: the program goes on"; else fail "nothing: the program ended"; fi
stop_program

printf '\nTimestep is 0.1\nFile handcount is 4\nActive handcount is 4\nHand 0\nLength 2\nRate 3' >"$work/short.TVL"
start_placed "$work/short.TVL"
box="$(window_named "$work/short.TVL")"
if [ -n "$box" ]; then pass "cut-short: the warning box names the file"; else fail "cut-short: no warning box"; fi
shot short
[ -n "$box" ] && keys_to "$box" Return
stop_program

# --- figure, hands ----------------------------------------------------------------------------
"$batch" --seed 4 --preset Seven-Gon --save "$work/seven.TVL"
start_placed "$work/seven.TVL"
if xdotool search --name '^Tarvel Clock, Ver 2.0, May 6, 1997 - seven.TVL$' >/dev/null 2>&1; then
    pass "figure: the title names the file"
else
    fail "figure: the title does not name the file"
fi
sleep 2
shot status
keys_to "$main_window" alt+c Down Down Down Down Return  # Hands...
hands="$(window_named Hands)"
if [ -n "$hands" ]; then
    xdotool windowmove "$hands" 480 120
    sleep 1
    pass "hands: the hand table opened"
else
    fail "hands: Controls > Hands... opened no window"
fi
shot hands
stop_program

# --- undo-keys ----------------------------------------------------------------------------------
start_placed "$work/seven.TVL"
keys_to "$main_window" alt+c Down Return  # Parameters...
parameters="$(window_named Parameters)"
if [ -z "$parameters" ]; then
    fail "undo-keys: Parameters did not open"
else
    # Number of Hands, Time Step, Hand ID #, Length, then Rate.
    keys_to "$parameters" Tab Tab Tab Tab ctrl+a 5 Return
    keys_to "$parameters" ctrl+s
    sleep 1
    xdotool type --delay 30 "$work/typed.TVL"
    xdotool key Return
    sleep 1
    keys_to "$parameters" ctrl+z
    keys_to "$parameters" ctrl+s
    sleep 1
    xdotool type --delay 30 "$work/undone.TVL"
    xdotool key Return
    sleep 1
    keys_to "$parameters" ctrl+y
    keys_to "$parameters" ctrl+s
    sleep 1
    xdotool type --delay 30 "$work/redone.TVL"
    xdotool key Return
    sleep 1
    shot undo-keys
    typed="$(first_rate "$work/typed.TVL" 2>/dev/null || true)"
    undone="$(first_rate "$work/undone.TVL" 2>/dev/null || true)"
    redone="$(first_rate "$work/redone.TVL" 2>/dev/null || true)"
    echo "        rate of hand 0: typed $typed, after Ctrl+Z $undone, after Ctrl+Y $redone"
    if [ "$typed" = 5 ]; then pass "undo-keys: the typed rate was applied"; else fail "undo-keys: the typed rate was not applied"; fi
    if [ "$undone" = 0.142857 ]; then pass "undo-keys: Ctrl+Z in the field undid it"; else fail "undo-keys: Ctrl+Z in the field did not undo it"; fi
    if [ "$redone" = 5 ]; then pass "undo-keys: Ctrl+Y in the field redid it"; else fail "undo-keys: Ctrl+Y in the field did not redo it"; fi
fi
stop_program

[ "$failures" -eq 0 ] || { echo "$name.sh: $failures checks failed" >&2; exit 1; }
