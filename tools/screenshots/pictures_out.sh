#!/usr/bin/env bash
# The pictures and animations the desktop programs write, under Xvfb with openbox, driven with
# xdotool like a user, and the files they wrote opened in ImageMagick's viewer.
#
#   BUILD=<build dir> OUT=<out dir> bash tools/screenshots/pictures_out.sh
#
# (./dev screenshots pictures_out sets both.) Writes into OUT:
#   pictures-tarvel-menu.png        tarvel's File menu with Export Picture and Record Animation
#   pictures-tarvel-record.png      the Record Animation dialog, filled in
#   pictures-tarvel-progress.png    the progress dialog while the animation is written
#   pictures-tarvel-window.png      the window right after Export Picture
#   pictures-tarvel-view-png.png    the exported PNG in the viewer
#   pictures-tarvel-view-gif.png    the recorded GIF in the viewer (its last frame)
#   pictures-kivra-save.png         kivra's Save Screen Bitmap dialog with its PNG filter
#   pictures-kivra-menu.png         kivra's File menu with Record Animation
#   pictures-kivra-record.png       kivra's Record Animation dialog, filled in
#   pictures-kivra-progress.png     the progress dialog while kivra records
#   pictures-kivra-window.png       the window right after Save Screen Bitmap
#   pictures-kivra-view-png.png     the saved PNG in the viewer
#   pictures-kivra-view-webp.png    the recorded WebP in the viewer (its first frame)
# and checks that every file was written, with the frame count asked for.
set -euo pipefail

: "${BUILD:?set BUILD to the build directory}"
: "${OUT:?set OUT to the output directory}"
name=pictures_out
program="$BUILD/tarvel/shell/tarvel"
command -v display >/dev/null || { echo "$name.sh: ImageMagick's display is missing" >&2; exit 1; }
# shellcheck source=tools/screenshots/xvfb_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.bash"
start_openbox

shot() {
    sleep "${2:-0.5}"
    import -window root "$OUT/pictures-$1.png"
}


# Types a whole path into the focused field, replacing what it holds.
type_path() {
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
}

# Shows a file in ImageMagick's viewer, takes the screenshot, closes the viewer.
view() {
    display -geometry +40+40 "$1" &
    extra_pids=$!  # ended by the exit trap should the script stop here
    shot "$2" 2.5
    kill "$extra_pids" 2>/dev/null || true
    wait "$extra_pids" 2>/dev/null || true
    extra_pids=""
}

# The recording puts its file in place only when it is complete.
wait_for_file() {
    for _ in $(seq 600); do
        [ -s "$1" ] && break
        sleep 0.1
    done
    sleep 0.5
}

frames_of() {
    identify "$1" 2>/dev/null | wc -l
}

# --- tarvel ---------------------------------------------------------------------------------

start_program
window="$main_window"
xdotool windowsize "$window" 800 600
xdotool windowmove "$window" 20 20
sleep 1.5
xdotool windowactivate --sync "$window"

xdotool key alt+f
shot tarvel-menu
xdotool key Escape
sleep 0.3

# File > Export Picture...: the menu opens on its first item (Open, Save, Export Figure...,
# Reset, then past the separator); the separator is passed over.
xdotool key alt+f Down Down Down Down Return
sleep 1
type_path "$work/tarvel.png"
xdotool key Return
shot tarvel-window 0.3
check "tarvel wrote the PNG" '[ -s "$work/tarvel.png" ]'

# File > Record Animation...
xdotool key alt+f Down Down Down Down Down Return
sleep 1
type_path "$work/tarvel.gif"
xdotool key Tab Tab
type_path 150
xdotool key Tab
type_path 10
shot tarvel-record
xdotool key Return
shot tarvel-progress 0.6
wait_for_file "$work/tarvel.gif"
check "tarvel wrote the GIF with 150 frames" '[ "$(frames_of "$work/tarvel.gif")" = 150 ]'
stop_program

view "$work/tarvel.png" tarvel-view-png
# The viewer shows an animation's frames in turn; the last one is asked for here.
view "$work/tarvel.gif[149]" tarvel-view-gif

# --- kivra ----------------------------------------------------------------------------------

program="$BUILD/kivra/shell/kivra"
window_title='^Kivra Version 5'
start_program
window="$main_window"
xdotool windowsize "$window" 900 700
xdotool windowmove "$window" 20 20
sleep 1.5
xdotool windowactivate --sync "$window"
sleep 1

# kivra's menus are opened with the mouse: its File menu by the title in the menu bar.
xdotool mousemove 56 29 click 1
shot kivra-menu
xdotool key Escape
sleep 0.3

# File > Save Screen Bitmap, the PNG filter chosen and a name without extension typed.
xdotool mousemove 56 29 click 1
sleep 0.5
xdotool mousemove 131 205 click 1
dialog="$(xdotool search --sync --name '^Save As$' | head -1)"
sleep 1
# The filter list, then the name field, by their places in the dialog.
xdotool mousemove --window "$dialog" 310 385 click 1
sleep 0.5
xdotool key Down Return
sleep 0.3
xdotool mousemove --window "$dialog" 310 356 click 1
type_path "$work/kivra"
shot kivra-save
xdotool key Return
shot kivra-window 0.3
check "kivra wrote the PNG" '[ -s "$work/kivra.PNG" ] && identify "$work/kivra.PNG" | grep -q " PNG "'

# File > Record Animation..., once the focus is back in the main window.
sleep 1
xdotool windowactivate --sync "$window"
sleep 0.5
xdotool mousemove 56 29 click 1
sleep 0.5
xdotool mousemove 128 227 click 1
sleep 1
type_path "$work/kivra.webp"
xdotool key Tab Tab
type_path 100
shot kivra-record
xdotool key Return
shot kivra-progress 1
wait_for_file "$work/kivra.webp"
check "kivra wrote the WebP with 100 frames" '[ "$(frames_of "$work/kivra.webp")" = 100 ]'
stop_program

view "$work/kivra.PNG" kivra-view-png
view "$work/kivra.webp[0]" kivra-view-webp

[ "$failures" -eq 0 ] || { echo "$name.sh: $failures checks failed" >&2; exit 1; }
