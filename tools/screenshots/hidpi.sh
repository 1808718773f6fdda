#!/usr/bin/env bash
# Both programs at device pixel ratios 1 and 2 (QT_SCALE_FACTOR), for comparing sharpness and
# on-screen sizes.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/hidpi.sh
#
# Writes into OUT: hidpi-kivra-1.png, hidpi-kivra-2.png, hidpi-tarvel-1.png, hidpi-tarvel-2.png
# (the whole screen a few seconds after the start; Homework in kivra, the Square preset's hands
# in tarvel). At ratio 2 the window is the same in logical pixels, so it covers twice the
# screen pixels each way: its lines, sprites and menus should be twice as large, and sharp.
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=hidpi
program="$BUILD/kivra/shell/kivra"
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
export XDG_CONFIG_HOME="$work/config"

shoot() {
    local label="$1" ratio="$2"
    shift 2
    QT_SCALE_FACTOR="$ratio" "$@" >"$work/$label.log" 2>&1 &
    app_pid=$!
    sleep 4
    import -window root "$OUT/hidpi-$label-$ratio.png"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

printf '\nTimestep is 0.02\nFile handcount is 3\nActive handcount is 3' >"$work/figure.TVL"
printf '\nHand 0\nLength 1\nRate 1\nPhase 0\nHand 1\nLength 0.4\nRate -4\nPhase 0' >>"$work/figure.TVL"
printf '\nHand 2\nLength 0.2\nRate 11\nPhase 0' >>"$work/figure.TVL"
for ratio in 1 2; do
    shoot kivra "$ratio" "$BUILD/kivra/shell/kivra"
    shoot tarvel "$ratio" "$BUILD/tarvel/shell/tarvel" "$work/figure.TVL"
done
