#!/bin/sh
# interrupted_save.sh TARVEL_BATCH: a large --out stopped part way by SIGINT, SIGTERM and SIGHUP
# leaves the earlier file and no temporary; one stopped by SIGKILL leaves its temporary, which
# the next save to the same name removes. Prints one line per case.
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

temporaries() {
    ls -A "$dir" | grep '^\.' || true
}

# Starts a save of three large pictures in a row and waits until its temporary is there.
start_large_save() {
    # A shell's background job ignores SIGINT; the program is started as from a terminal.
    env --default-signal=INT "$program" --size 8192x8192 \
        --out "$dir/pic.bmp" --out "$dir/pic.bmp" --out "$dir/pic.bmp" 2>/dev/null &
    pid=$!
    tries=0
    while [ -z "$(temporaries)" ] && [ $tries -lt 3000 ]; do
        sleep 0.01
        tries=$((tries + 1))
    done
}

for signal in INT TERM HUP; do
    printf earlier >"$dir/pic.bmp"
    start_large_save
    kill -s "$signal" "$pid"
    { wait "$pid"; } 2>/dev/null  # without the shell's note of the signal
    echo "$signal status=$? earlier=$(head -c 7 "$dir/pic.bmp") left=[$(temporaries)]"
done

start_large_save
kill -s KILL "$pid"
{ wait "$pid"; } 2>/dev/null
left=$(temporaries)
"$program" --size 8x8 --out "$dir/pic.bmp" || echo "small save failed"
echo "KILL left=$(test -n "$left" && echo one) then=[$(temporaries)]"
