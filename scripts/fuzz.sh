#!/bin/sh
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (first argument, default 600).
# The corpus grows in $BUILD/corpus/<target>, seeded from tests/data and samples/; a crash
# or a broken check is saved in $BUILD/findings/ and ends the script with a failure. A
# finding belongs in the normal tests as a fixture once it is understood and mended.
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
BUILD=${FUZZ_BUILD:-build-fuzz}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
TARGETS=${FUZZ_TARGETS:-"loader_fuzz ini_fuzz page_fuzz"}

scripts/install-deps.sh fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOSHIZORA_FUZZ=ON -DHOSHIZORA_GUI=OFF -DBUILD_TESTING=OFF -DHOSHIZORA_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target $TARGETS

# Seeds: every statement and settings file the tests and samples hold. The page target reads
# three bytes of options before the statement, the settings target one byte.
seed() {
    dir=$BUILD/seeds/$1
    prefix=$2
    shift 2
    rm -rf "$dir"
    mkdir -p "$dir"
    for f in "$@"; do
        [ -f "$f" ] || continue
        { printf "$prefix"; cat "$f"; } >"$dir/$(basename "$f")"
    done
}
statements="samples/*.csv tests/data/printview/*.csv"
seed loader_fuzz '' $statements
seed page_fuzz '\001\003\000' $statements
seed ini_fuzz '\000' tests/data/settings/*.ini
[ "$SECONDS_EACH" -gt 0 ] || exit 0

status=0
mkdir -p "$BUILD/findings"
for target in $TARGETS; do
    corpus=$BUILD/corpus/$target
    mkdir -p "$corpus"
    max_len=4096
    [ "$target" = loader_fuzz ] && max_len=9000 # past the longest header line
    echo "fuzz: $target for $SECONDS_EACH s"
    if ! ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$BUILD/bin/$target" "$corpus" "$BUILD/seeds/$target" -max_total_time="$SECONDS_EACH" \
        -max_len=$max_len -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$BUILD/findings/$target-" >"$BUILD/$target.log" 2>&1; then
        echo "fuzz: $target found a fault; see $BUILD/$target.log and $BUILD/findings/" >&2
        tail -n 40 "$BUILD/$target.log" >&2
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|cov: ' "$BUILD/$target.log" |
        grep -E '^stat|DONE' | sed "s/^/  /"
    tail -n 30 "$BUILD/$target.log" | grep -E '#[0-9]+.*(DONE|cov:)' | tail -n 1 | sed "s/^/  /"
done
exit $status
