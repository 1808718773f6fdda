#!/usr/bin/env bash
# tarvel under Xvfb with a window manager (openbox), driven with xdotool like a user with a
# keyboard: checks what only shows with a real window system, and saves screenshots.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/tarvel_desktop.sh
#
# Checks (the script ends with status 1 if one fails):
#   dialogs     the three Controls dialogs open each in a place of its own: on the screen,
#               clear of each other and of the menu bar          -> tarvel-desktop-dialogs.png
#   proc        a file dialog shown at /proc leaves the program answering, and after a Save
#               that failed in /proc the next Open does not open there
#   slow-file   started with a parameter file whose trace would not fit, the program still
#               runs 5 s later with a warning box up              -> tarvel-desktop-slow-file.png
#               and its clock is the one it made (Parameters)     -> tarvel-desktop-slow-clock.png
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=tarvel_desktop
program="$BUILD/tarvel/shell/tarvel"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

failures=0
pass() { echo "  ok    $1"; }
fail() { echo "  FAIL  $1" >&2; failures=$((failures + 1)); }

start_tarvel() {
    start_program "$@"
    sleep 1
}

shot() {
    import -window root "$OUT/tarvel-desktop-$1.png"
    echo "        tarvel-desktop-$1.png"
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

# True once no visible window is titled $1 (within 3 s).
window_gone() {
    for _ in $(seq 30); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ] && return 0
        sleep 0.1
    done
    return 1
}

keys_to_main() {
    xdotool windowactivate --sync "$main_window" >/dev/null 2>&1 || true
    sleep 0.3
    xdotool key "$@"
    sleep 0.5
}

# Client area of a window as X Y W H, from its absolute position.
client_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# Frame of a window as X Y W H: its client with the window manager's title bar and borders.
frame_of() {
    local x y w h l=0 r=0 t=0 b=0 extents
    read -r x y w h < <(client_of "$1")
    extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')"
    if [ -n "$extents" ]; then IFS=, read -r l r t b <<<"$extents"; fi
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

overlap() {  # x1 y1 w1 h1 x2 y2 w2 h2
    [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] &&
        [ "$2" -lt $(($6 + $8)) ] && [ "$6" -lt $(($2 + $4)) ]
}

echo "tarvel with a window manager, into $OUT:"

# --- dialogs --------------------------------------------------------------------------------
start_tarvel
keys_to_main alt+c Return              # Quick Zapper...
keys_to_main alt+c Down Return         # Parameters...
keys_to_main alt+c Down Down Return    # View...
sleep 1
shot dialogs
read -r sw sh < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
read -r mx my mw _ < <(frame_of "$main_window")
read -r _ client_top _ _ < <(client_of "$main_window")
menu_bottom=$((client_top + 24))  # the menu bar at the top of the client, and its height
echo "        main window at $mx,$my width $mw, menu bar to y = $menu_bottom"
frames=()
ok=1
for title in "Quick Zap" "Parameters" "View"; do
    id="$(window_named "$title")"
    if [ -z "$id" ]; then fail "dialogs: $title did not open"; ok=0; continue; fi
    read -r x y w h < <(frame_of "$id")
    echo "        $title at $x,$y size ${w}x$h"
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$sw" ] || [ $((y + h)) -gt "$sh" ]; then
        fail "dialogs: $title is not fully on the screen"; ok=0
    fi
    if overlap "$x" "$y" "$w" "$h" "$mx" "$my" "$mw" $((menu_bottom - my)); then
        fail "dialogs: $title covers the menu bar"; ok=0
    fi
    for other in "${frames[@]}"; do
        # shellcheck disable=SC2086
        if overlap "$x" "$y" "$w" "$h" $other; then fail "dialogs: $title covers another"; ok=0; fi
    done
    frames+=("$x $y $w $h")
done
[ "$ok" = 1 ] && pass "dialogs: each in a place of its own, the menu bar free"
stop_program

# --- proc -----------------------------------------------------------------------------------
start_tarvel
keys_to_main alt+f Return           # Open
if open="$(window_named Open)" && [ -n "$open" ]; then
    xdotool type --delay 30 '/proc/'
    xdotool key Return
    sleep 3
    shot proc
    # The first Escape may only close the name completer.
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    if window_gone Open; then pass "proc: the Open dialog at /proc answers"; else
        fail "proc: the Open dialog at /proc stopped answering"; fi
else
    fail "proc: File > Open opened no dialog"
fi
keys_to_main alt+f Down Return      # Save
if [ -n "$(window_named 'Save As')" ]; then
    xdotool type --delay 30 '/proc/clock.TVL'
    xdotool key Return
    sleep 1
    box="$(window_named '/proc/clock.TVL')"
    [ -n "$box" ] && xdotool key Return && sleep 0.5
    keys_to_main alt+f Return
    sleep 3
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    if window_gone Open; then pass "proc: Open after a failed Save in /proc answers"; else
        fail "proc: Open after a failed Save in /proc stopped answering"; fi
else
    fail "proc: File > Save opened no dialog"
fi
kill -0 "$app_pid" 2>/dev/null && pass "proc: the program still runs" || fail "proc: the program ended"
stop_program

# --- slow-file ------------------------------------------------------------------------------
slow="$work/slow.TVL"
printf '\nTimestep is 0.003\nFile handcount is 1\nActive handcount is 1\nHand 0\nLength 1\nRate 1e-07\nPhase 0' >"$slow"
start_tarvel "$slow"
sleep 5
if kill -0 "$app_pid" 2>/dev/null; then pass "slow-file: running 5 s later"; else
    fail "slow-file: the program ended"; fi
box="$(window_named "$slow" 1)"
if [ -n "$box" ]; then pass "slow-file: the warning box is up"; else fail "slow-file: no warning box"; fi
shot slow-file
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
sleep 1
if kill -0 "$app_pid" 2>/dev/null; then pass "slow-file: running after the box"; else
    fail "slow-file: the program ended after the box"; fi
keys_to_main alt+c Down Return
sleep 1
shot slow-clock
stop_program

[ "$failures" -eq 0 ] || { echo "$name.sh: $failures checks failed" >&2; exit 1; }
