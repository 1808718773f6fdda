# Sourced by the screenshot scripts: starts a private Xvfb for one program and cleans up after.
#
#   name=<program>; program=<path>; source xvfb_session.bash
#
# Afterwards DISPLAY points at the new server, $work is a scratch folder of this run, and the
# script sets app_pid to the program it starts so the exit trap ends it before the server.

for tool in Xvfb xdotool import xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "$name.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "$name.sh: no program at $program" >&2; exit 1; }
mkdir -p "$OUT"

# A free display number from 91 up.
number=91
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((number + 1))
done
export DISPLAY=":$number"

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
# check WHAT CONDITION: prints "ok: WHAT", or "FAILED: WHAT" on standard error and counts the
# failure in $failures, for the script's exit status.
failures=0
check() {
    if eval "$2"; then
        echo "  ok: $1"
    else
        echo "  FAILED: $1" >&2
        failures=$((failures + 1))
    fi
}

cleanup() {
    stop_program
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "$name.sh: Xvfb did not start" >&2; exit 1; }

# Starts openbox on the new server, with the program's settings (recent files, window places)
# in this run's scratch folder; the exit trap ends it, and any processes in extra_pids, before
# the program and the server.
extra_pids=""
start_openbox() {
    command -v openbox >/dev/null || { echo "$name.sh: openbox is missing" >&2; exit 1; }
    export XDG_CONFIG_HOME="$work/config"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    # shellcheck disable=SC2086  # extra_pids is a list of words
    trap 'kill "$wm_pid" $extra_pids 2>/dev/null || true; cleanup' EXIT
    sleep 1
}

# The title of the program's main window, for xdotool's search.
case "$program" in
    */kivra) window_title='^Kivra Version 5' ;;
    */tarvel) window_title='^Tarvel Clock, Ver' ;;
    *) window_title='' ;;
esac

# Starts the program with the arguments given, its output in the scratch folder, and waits for
# its main window; sets app_pid and main_window.
start_program() {
    "$program" "$@" >"$work/$name-program.log" 2>&1 &
    app_pid=$!
    main_window="$(xdotool search --sync --name "$window_title" | head -1)"
}

# Ends the program started last, if it still runs, and waits for it.
stop_program() {
    [ -n "$app_pid" ] || return 0
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# start_program without arguments, then the main window activated, in the top-left corner and
# WIDTH x HEIGHT.
start_main_window() {
    start_program
    xdotool windowactivate --sync "$main_window"
    xdotool windowmove "$main_window" 0 0 windowsize "$main_window" "$1" "$2"
}
