#!/bin/sh
# fuzz/run.sh [SECONDS [TARGET...]]
#
# Builds the libFuzzer targets in build/fuzz (clang; AddressSanitizer and
# UndefinedBehaviorSanitizer; every library instrumented for coverage; assertions on) and runs
# each target (default: all of them) for SECONDS (default 60; 0 only builds), all at once, one
# process each. Each run starts from a copy of its committed seeds (fuzz/corpus/TARGET) in
# build/fuzz/corpus/TARGET, which keeps growing from run to run; the committed seeds stay as
# they are. libFuzzer's log of a run is build/fuzz/runs/TARGET/fuzz-0.log. An input that
# crashes, hangs (5 s) or runs out of memory (2 GiB) is kept as
# build/fuzz/artifacts/TARGET/crash-*, timeout-* or oom-*; it belongs in
# tests/data/fuzz/TARGET/ as a regression case, with the fault mended.
#
# Exit status: 0 when every target ran its time without a finding, 1 otherwise.
set -eu

seconds=${1:-60}
if [ $# -gt 0 ]; then
    shift
fi
case $seconds in
    '' | *[!0-9]*)
        echo "usage: fuzz/run.sh [SECONDS [TARGET...]]" >&2
        exit 2
        ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DKT_SANITIZE=ON -DKT_FUZZ=ON -DKT_BUILD_TESTS=OFF >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    exit 1
}

targets=${*:-fuzz_bmp_reader fuzz_png_reader fuzz_picture_text fuzz_clock_file fuzz_points_file fuzz_svg_file fuzz_tarvel_batch_args \
    fuzz_kivra_batch_args fuzz_tarvel_batch_run fuzz_kivra_batch_run fuzz_world_file}

# shellcheck disable=SC2086  # the target list is split on purpose
cmake --build "$build" --target $targets fuzz_make_seeds
[ "$seconds" -eq 0 ] && exit 0

# Where a dictionary of the format's words helps the fuzzer past its labels and magic numbers.
dictionary() {
    case $1 in
        fuzz_bmp_reader) echo "$root/fuzz/dict/bmp.dict" ;;
        fuzz_png_reader) echo "$root/fuzz/dict/png.dict" ;;
        fuzz_picture_text) echo "$root/fuzz/dict/picture_text.dict" ;;
        fuzz_clock_file) echo "$root/fuzz/dict/clock_file.dict" ;;
        fuzz_points_file) echo "$root/fuzz/dict/points_file.dict" ;;
        fuzz_svg_file) echo "$root/fuzz/dict/svg_file.dict" ;;
        fuzz_world_file) echo "$root/fuzz/dict/world_file.dict" ;;
        fuzz_tarvel_batch_args | fuzz_tarvel_batch_run) echo "$root/fuzz/dict/tarvel_batch_args.dict" ;;
        fuzz_kivra_batch_args | fuzz_kivra_batch_run) echo "$root/fuzz/dict/kivra_batch_args.dict" ;;
    esac
}

# The longest input tried: BMP files long enough to be read in several pieces and to hold
# uncompressed pictures of some size; parameter files of some dozens of hands; points files of
# some hundreds of points and SVG files of a path with some dozens of commands; command lines.
max_len() {
    case $1 in
        fuzz_bmp_reader) echo 40000 ;;
        fuzz_clock_file | fuzz_points_file | fuzz_svg_file) echo 8192 ;;
        fuzz_world_file) echo 16384 ;;
        *) echo 1024 ;;
    esac
}

# Every target runs in a folder of its own, where libFuzzer's job writes its log (fuzz-0.log).
pids=""
for target in $targets; do
    corpus=$build/corpus/$target
    artifacts=$build/artifacts/$target
    work=$build/runs/$target
    mkdir -p "$corpus" "$artifacts" "$work"
    rm -f "$work/fuzz-0.log"
    touch "$work/started"
    cp -R "$root/fuzz/corpus/$target/." "$corpus/"
    set -- -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -max_len="$(max_len "$target")" -jobs=1 -workers=1 -print_final_stats=1 \
        -artifact_prefix="$artifacts/"
    dict=$(dictionary "$target")
    [ -f "$dict" ] && set -- "$@" -dict="$dict"
    echo "fuzz: $target for ${seconds}s, log build/fuzz/runs/$target/fuzz-0.log"
    (cd "$work" && exec "$build/fuzz/$target" "$@" "$corpus" >driver.log 2>&1) &
    pids="$pids $target:$!"
done

failed=0
for entry in $pids; do
    target=${entry%%:*}
    pid=${entry#*:}
    status=0
    wait "$pid" || status=$?
    log=$build/runs/$target/fuzz-0.log
    [ -f "$log" ] || log=$build/runs/$target/driver.log
    # The last status line (executions, coverage, corpus) and the final statistics.
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    runs=$(grep -E '^stat::number_of_executed_units' "$log" | tail -n 1 || true)
    found=$(find "$build/artifacts/$target" -type f -newer "$build/runs/$target/started" \
        2>/dev/null | wc -l)
    echo "fuzz: $target: ${last:-no status line}"
    [ -n "$runs" ] && echo "fuzz: $target: $runs"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        echo "fuzz: $target: FINDING (status $status); see $log and build/fuzz/artifacts/$target/" >&2
        failed=1
    fi
done
exit $failed
