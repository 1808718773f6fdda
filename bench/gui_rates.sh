#!/usr/bin/env bash
# The desktop programs as a user feels them: under Xvfb with openbox, each program in a
# 1920 x 1080 client, at both paces, the steps (kivra, one Chase document) or ticks (tarvel, the
# default clock) a second, and the processor the program takes: user + system time of all its
# threads over wall time, from /proc/PID/stat, in cores (1.00 = one core busy). The X server's
# own time is shown beside it. Then, at full speed, the processor taken while nothing should
# run: kivra paused, a modal box up, a menu open, the window minimised.
#
#   BUILD=build/release bash bench/gui_rates.sh
#
# ./dev bench runs it (and installs openbox and xdotool first). Settings: SCREEN (the X
# screen, default 2560x1440: larger than the client, for the frame and the menus), RUN (seconds
# each running figure is measured over, default 5) and QUIET (seconds for the figures with
# nothing running, default 10).
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
screen="${SCREEN:-2560x1440}"
run_seconds="${RUN:-5}"
quiet_seconds="${QUIET:-10}"
client_width=1920
client_height=1080
kivra="$BUILD/kivra/shell/kivra"
tarvel="$BUILD/tarvel/shell/tarvel"

for tool in Xvfb openbox xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "gui_rates.sh: $tool is missing" >&2; exit 1; }
done
for program in "$kivra" "$tarvel"; do
    [ -x "$program" ] || { echo "gui_rates.sh: no program at $program" >&2; exit 1; }
done

# --- The X server ----------------------------------------------------------------------------

number=71
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((number + 1))
done
export DISPLAY=":$number"
work="$(mktemp -d)"
# The programs' settings (the pace) live in this run's own folder.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "gui_rates.sh: Xvfb did not start" >&2; exit 1; }
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

# --- Measuring -------------------------------------------------------------------------------

ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

# measure SECONDS LOG: prints "RATE CORES XCORES", the rate the average of the rate lines the
# program wrote meanwhile ("-" when it wrote none, as it should while nothing runs).
measure() {
    local seconds="$1" log="$2" lines t0 t1 a b xa xb
    lines="$(wc -l <"$log")"
    t0="$(now)"
    a="$(cpu_ticks "$app_pid")"
    xa="$(cpu_ticks "$xvfb_pid")"
    sleep "$seconds"
    t1="$(now)"
    b="$(cpu_ticks "$app_pid")"
    xb="$(cpu_ticks "$xvfb_pid")"
    tail -n +"$((lines + 1))" "$log" |
        awk -v a="$a" -v b="$b" -v xa="$xa" -v xb="$xb" -v t0="$t0" -v t1="$t1" \
            -v hz="$ticks_per_second" '
            / (steps|ticks)\/s/ { sum += $2; n++ }
            END {
                wall = t1 - t0
                printf "%s %.3f %.3f\n", (n ? sprintf("%.0f", sum / n) : "-"),
                    (b - a) / hz / wall, (xb - xa) / hz / wall
            }'
}

printf '%-7s %-13s %-28s %12s %7s %9s\n' program pace case "rate /s" cores "X server"
report() {  # program pace case unit figures...
    local program="$1" pace="$2" what="$3" unit="$4" rate cores xcores
    read -r rate cores xcores <<<"$5"
    [ "$rate" = "-" ] || rate="$rate $unit"
    printf '%-7s %-13s %-28s %12s %7s %9s\n' "$program" "$pace" "$what" "$rate" "$cores" "$xcores"
}

# The last "view W x H" the program reported.
view_size() { sed -n 's/.*, view \([0-9]*\) x \([0-9]*\)$/\1 \2/p' "$1" | tail -1; }

# Resizes the main window until the client the program reports is 1920 x 1080.
fit_client() {
    local window="$1" log="$2" w h ww wh
    for _ in 1 2 3 4 5; do
        sleep 1.2
        read -r w h <<<"$(view_size "$log")"
        [ -n "${w:-}" ] || continue
        [ "$w" = "$client_width" ] && [ "$h" = "$client_height" ] && return 0
        read -r ww wh <<<"$(xdotool getwindowgeometry "$window" |
            sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
        xdotool windowsize --sync "$window" $((ww + client_width - w)) \
            $((wh + client_height - h)) 2>/dev/null || true
        xdotool windowmove "$window" 0 0
    done
    echo "gui_rates.sh: the client stayed at ${w:-?} x ${h:-?}" >&2
}

# start PROGRAM TITLE LOG [ARGS...]: the program, its main window active; sets window.
window=""
start() {
    local program="$1" title="$2" log="$3"
    shift 3
    "$program" "$@" >"$log" 2>&1 &
    app_pid=$!
    window="$(xdotool search --sync --name "$title" | head -1)"
    xdotool windowmove "$window" 0 0
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 1
}

stop() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

pace_setting() {  # FILE PACE
    mkdir -p "$(dirname "$1")"
    printf '[Settings]\nPace=%s\n' "$2" >"$1"
}

key() {
    xdotool key "$@"
    sleep 0.4
}

# The window minimised and the quiet measured, then restored and the rate measured again: the
# last two figures of a program at full speed. The caller's name and log are the run's.
report_minimised_and_restored() {  # program unit
    xdotool windowminimize --sync "$window"
    sleep 1
    report "$1" "$name" "minimised" "$2" "$(measure "$quiet_seconds" "$log")"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 1.5
    report "$1" "$name" "restored, running" "$2" "$(measure "$run_seconds" "$log")"
}

# --- kivra -----------------------------------------------------------------------------------

kivra_settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/Kivra.conf"
kivra_title='^Kivra Version 5'
export KIVRA_COUNT_STEPS=1
for pace in FullSpeed DisplayRate; do
    name="$([ "$pace" = FullSpeed ] && echo "Full speed" || echo "Display rate")"
    pace_setting "$kivra_settings" "$pace"
    log="$work/kivra-$pace.log"
    start "$kivra" "$kivra_title" "$log"
    key alt+d c  # Demo > Chase
    fit_client "$window" "$log"
    sleep 1
    report kivra "$name" "Chase, running" steps "$(measure "$run_seconds" "$log")"
    if [ "$pace" = FullSpeed ]; then
        # File > Pause: the menu bar from Alt, the File menu open, the second item with "P".
        key alt
        key Down
        key p p Return
        sleep 1
        report kivra "$name" "paused" steps "$(measure "$quiet_seconds" "$log")"
        key alt
        key Down
        key p p Return
        key alt+h a  # Help > About Kivra...
        sleep 1
        report kivra "$name" "About box up" steps "$(measure "$quiet_seconds" "$log")"
        key Escape
        key alt+d  # the Demo menu, left open
        sleep 1
        report kivra "$name" "menu open" steps "$(measure "$quiet_seconds" "$log")"
        key Escape Escape
        report_minimised_and_restored kivra steps
    fi
    stop
done

# --- tarvel ----------------------------------------------------------------------------------

tarvel_settings="$XDG_CONFIG_HOME/Tarvel/Tarvel Clock.conf"
tarvel_title='^Tarvel Clock, Ver 2.0'
export TARVEL_COUNT_TICKS=1
for pace in FullSpeed DisplayRate; do
    name="$([ "$pace" = FullSpeed ] && echo "Full speed" || echo "Display rate")"
    pace_setting "$tarvel_settings" "$pace"
    log="$work/tarvel-$pace.log"
    start "$tarvel" "$tarvel_title" "$log"
    fit_client "$window" "$log"
    sleep 1
    report tarvel "$name" "default clock, running" ticks "$(measure "$run_seconds" "$log")"
    if [ "$pace" = FullSpeed ]; then
        key alt+c  # the Controls menu, left open
        sleep 1
        report tarvel "$name" "menu open" ticks "$(measure "$quiet_seconds" "$log")"
        key Escape Escape
        report_minimised_and_restored tarvel ticks
    fi
    stop
done

# A message box: the one a parameter file that is not there brings up as the program starts.
pace_setting "$tarvel_settings" FullSpeed
log="$work/tarvel-box.log"
start "$tarvel" "$tarvel_title" "$log" "$work/no-such-file.TVL"
sleep 1
report tarvel "Full speed" "message box up" ticks "$(measure "$quiet_seconds" "$log")"
stop

echo "(X screen $screen; cores: user + system time of all the program's threads over wall time)"
