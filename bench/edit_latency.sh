#!/usr/bin/env bash
# kivra's Edit mode with a world of 10,000 critters, under Xvfb with a window manager (openbox):
# how long the window takes to answer a selection, a drag and an undo, measured from outside
# the program as a user meets it (bench/edit_latency.py), and a screenshot of the end.
#
#   BUILD=<build dir> OUT=<out dir> bash bench/edit_latency.sh [CRITTERS]
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
critters="${1:-10000}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
name=edit-latency
program="$BUILD/kivra/shell/kivra"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$here/../tools/screenshots/xvfb_session.bash"
command -v /usr/bin/python3 >/dev/null && /usr/bin/python3 -c 'import Xlib.ext.xtest' ||
    { echo "$name.sh: python3-xlib is missing" >&2; exit 1; }

# The chase demo repeated to the count, its density kept, with sparse scores.
"$BUILD/kivra/batch/kivra-batch" --demo chase --seed 1 --steps 0 --dt 0.01 \
    --save-world "$work/chase.json"
/usr/bin/python3 "$here/big_world.py" "$work/chase.json" "$critters" "$work/world.json" --sparse

start_openbox
start=$(date +%s%N)
start_program "$work/world.json"
echo "kivra with $critters critters: its window shown $((($(date +%s%N) - start) / 1000000)) ms after start"
xdotool windowactivate --sync "$main_window"
xdotool windowmove "$main_window" 0 0 windowsize "$main_window" 1000 760
sleep 2

# Edit > Edit Mode, by the menu's mnemonics; the world stands while it is on.
xdotool key alt+e
sleep 0.4
xdotool key e
sleep 1.5
import -window root "$OUT/edit-latency-before.png"
# The critter nearest the middle of the view (its rows are 95 ... 689 at this window size).
/usr/bin/python3 "$here/edit_latency.py" "$main_window" 500 420 95 690 "$OUT/edit-latency-dragged.png"
import -window root "$OUT/edit-latency-undone.png"
echo "  $OUT/edit-latency-{before,dragged,undone}.png"
