#!/usr/bin/env bash
# kivra's plot window under Xvfb with a window manager (openbox), driven with xdotool.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/kivra-plot.sh
#
# (./dev screenshots kivra-plot sets both.) Writes into OUT:
#   kivra-plot-running.png    View > Plot... opened on the default world, after it ran a while
#   kivra-plot-back.png       the same after File > Pause and Step Back (',') forty times: the
#                             plot ends at the step the world shows
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=kivra-plot
program="$BUILD/kivra/shell/kivra"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

start_main_window 620 560
sleep 1
read -r wx wy <<<"$(xwininfo -id "$main_window" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} END {print x, y}')"

shot() {
    import -window root "$OUT/$name$1.png"
    echo "  $name$1.png"
}

# View > Plot..., the View menu's last item, opened with the mouse.
xdotool mousemove $((wx + ${VIEW_MENU_X:-95})) $((wy + 9)) click 1
sleep 0.8
xdotool key Up Return
sleep 0.5
plot_window="$(xdotool search --sync --name '^Plot - ' | head -1)"
xdotool windowmove "$plot_window" 630 0
sleep 6
shot -running

# File > Pause ("&Print..." comes first with the same mnemonic), then Step Back forty times.
xdotool windowactivate --sync "$main_window"
xdotool mousemove $((wx + 34)) $((wy + 9)) click 1
sleep 0.8
xdotool key p p Return
sleep 0.5
for _ in $(seq 40); do
    xdotool key comma
    sleep 0.02
done
sleep 1
shot -back
