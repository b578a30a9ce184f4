#!/bin/sh
# The window's resident memory once the 1,000,000-row statement has made way for
# samples/sample.csv, against a fresh window with the sample only (bench/memory_bench,
# offscreen). Target: within 10 MiB of the fresh window. Runs on its own after the build, or
# from scripts/bench.sh.
set -e
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
BIN=$BUILD/bin
DATA=$BUILD/bench-data
SMALL=${SMALL:-samples/sample.csv}
mkdir -p "$DATA"
big=$DATA/statement-1000000.csv
[ -f "$big" ] || "$BIN/gen-statement" 1000000 "$big"

resident() {
    QT_QPA_PLATFORM=offscreen "$BIN/memory_bench" "$@" 2>/dev/null |
        sed -n 's/^memory_bench: resident \([0-9.]*\) MiB, peak \([0-9.]*\) MiB$/\1 \2/p'
}
after=$(resident "$big" "$SMALL")
fresh=$(resident "$SMALL")
[ -n "$after" ] && [ -n "$fresh" ] || { echo "memory: memory_bench failed" >&2; exit 1; }
echo "window memory after a statement made way ($(basename "$big"), then $(basename "$SMALL")):"
echo "$after $fresh" | awk '{
    printf "  %-40s resident %7.1f MiB   (peak %7.1f MiB)\n", "1,000,000 rows, then the sample", $1, $2
    printf "  %-40s resident %7.1f MiB   (peak %7.1f MiB)\n", "fresh window with the sample", $3, $4
    d = $1 - $3
    printf "  difference %.1f MiB (target <= 10 MiB) %s\n", d, d <= 10 ? "ok" : "OVER" }'
