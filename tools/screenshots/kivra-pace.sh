#!/usr/bin/env bash
# kivra under Xvfb with a window manager: a world run for six seconds at each pace and saved
# with Ctrl+S must have counted steps whose measured duration adds up to the real time they
# ran: stepCount x secondsPerStep within 0.6 to 1.2 of the seconds between the window showing
# and the save.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/kivra-pace.sh
#
# Writes kivra-pace-<pace>.png (the world as it was saved) into OUT; exits 1 when a figure is
# off.
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=kivra-pace
program="$BUILD/kivra/shell/kivra"
command -v python3 >/dev/null || { echo "$name.sh: python3 is missing" >&2; exit 1; }
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

failures=0
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/Kivra.conf"

echo "kivra's step time at each pace into $OUT:"
for pace in DisplayRate FullSpeed; do
    mkdir -p "$(dirname "$settings")"
    printf '[Settings]\nPace=%s\n' "$pace" >"$settings"
    world="$work/$pace.kivra"
    : >"$world"  # an empty world file is the default world
    start_program "$world"
    shown=$(date +%s.%N)
    xdotool windowactivate --sync "$main_window"
    sleep 6
    xdotool key ctrl+s
    saved=$(date +%s.%N)
    sleep 1
    import -window root "$OUT/kivra-pace-$pace.png"
    stop_program
    if ! python3 - "$world" "$shown" "$saved" "$pace" <<'PY'; then
import json, sys
path, shown, saved, pace = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
world = json.load(open(path))
steps = world["stepCount"]
per_step = world["world"]["timer"]["secondsPerStep"]
real = saved - shown
ratio = steps * per_step / real
print(f"  {pace}: {steps} steps x {per_step:.6g} s = {steps * per_step:.3f} s "
      f"in {real:.3f} s real (ratio {ratio:.3f}), dt {world['world']['dt']:.6g}")
sys.exit(0 if 0.6 <= ratio <= 1.2 and world["world"]["dt"] != 0 else 1)
PY
        echo "  FAILED: $pace: the steps' measured time is not the real time" >&2
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || { echo "$name.sh: $failures check(s) failed" >&2; exit 1; }
echo "  all checks passed"
