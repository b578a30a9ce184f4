#!/bin/sh
# Speed and peak memory of hoshizora-cli on large generated statements, next to iconv decoding
# the same file, then the load benchmarks, the window and the joins. Runs after the build
# (make bench). The loading targets, judged at the end on the 1,000,000-row statement, all
# figures of one run:
#   cli summary   within 1.5x the time of iconv, peak memory within 16 MiB
#   cli detail    within 3x the time of iconv, peak memory within 2x the file
#   core load     time per row (BM_Load) at 1,000,000 rows within 1.2x that at 100,000
#   window        start to first frame within 2x the cli detail time, peak memory within 3x the file
# The exports for bookkeeping programs are timed against the detail listing further down.
set -e
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
BIN=$BUILD/bin
DATA=$BUILD/bench-data
mkdir -p "$DATA"

for rows in 100 100000 1000000; do
    [ -f "$DATA/statement-$rows.csv" ] || "$BIN/gen-statement" "$rows" "$DATA/statement-$rows.csv"
done

# Runs a command three times, its output thrown away; prints "<best seconds> <peak KiB>".
best_of_3() {
    for _ in 1 2 3; do
        "$BIN/measure" "$@" 2>&1 >/dev/null | tail -n 1
    done | awk -v cmd="$1" '
        $1 != "measure:" || $4 != 0 { print "bench: " cmd " failed: " $0 > "/dev/stderr"; bad = 1; exit 1 }
        NR == 1 || $2 < best { best = $2 }
        $3 > rss { rss = $3 }
        END { if (!bad) printf "%.6f %d\n", best, rss }'
}

rm -f "$DATA/window-1000000.txt"
# Figures for the targets at the end, "<seconds> <peak KiB>" each.
for rows in 100000 1000000; do
    file=$DATA/statement-$rows.csv
    bytes=$(wc -c <"$file")
    printf '%s: %d rows, %.1f MiB\n' "$(basename "$file")" "$rows" "$(echo "$bytes" | awk '{print $1 / 1048576}')"
    iconv=$(best_of_3 iconv -f CP932 -t UTF-16LE "$file")
    echo "$iconv" | awk -v b="$bytes" '{ printf "  %-22s %7.3f s                       peak %6.1f MiB = %.2fx file\n", "iconv CP932>UTF-16LE", $1, $2 / 1024, $2 * 1024 / b }'
    base=${iconv%% *}
    for cmd in summary detail; do
        figure=$(best_of_3 "$BIN/hoshizora-cli" "$cmd" "$file")
        echo "$figure" | awk -v b="$bytes" -v base="$base" -v cmd="$cmd" '{
            printf "  %-22s %7.3f s = %5.2fx iconv   peak %6.1f MiB = %.2fx file\n", "cli " cmd, $1, $1 / base, $2 / 1024, $2 * 1024 / b }'
        [ "$rows" = 1000000 ] && eval "big_$cmd=\$figure"
    done
    [ "$rows" = 1000000 ] && big_iconv=$iconv && big_bytes=$bytes
done

echo "load benchmarks:"
"$BIN/bench_load" --benchmark_counters_tabular=true --benchmark_out="$DATA/bench_load.csv" \
    --benchmark_out_format=csv 2>/dev/null |
    grep -v -e '^\*\*\*' -e '^Run' -e '^CPU Caches' -e '^  L[0-9]' -e '^Load Average' -e '^[0-9]\{4\}-' -e '^---'
# Microseconds per row of BM_Load at 100,000 and at 1,000,000 rows.
load_per_row=$(awk -F, '
    function us(t, unit) { return unit == "ms" ? t * 1000 : unit == "s" ? t * 1e6 : unit == "ns" ? t / 1000 : t }
    $1 ~ /^"BM_Load\/100000["\/]/ { small = us($3, $5) / 100000 }
    $1 ~ /^"BM_Load\/1000000["\/]/ { big = us($3, $5) / 1000000 }
    END { printf "%.4f %.4f\n", small, big }' "$DATA/bench_load.csv")


# The window's actions (bench/ui_bench, offscreen) on the same 100,000-row file, next to the
# command line's detail listing of it. Targets: loading into the window within 2x that time,
# a keystroke in the filter within 1/4, every other action within 1x.
if [ -x "$BIN/ui_bench" ]; then
    file=$DATA/statement-100000.csv
    cli_ms=$(best_of_3 "$BIN/hoshizora-cli" detail "$file" | awk '{ printf "%.1f", $1 * 1000 }')
    echo "window actions on $(basename "$file"), against cli detail $cli_ms ms:"
    QT_QPA_PLATFORM=offscreen "$BIN/ui_bench" "$file" 2>/dev/null | awk -v cli="$cli_ms" '
        /^ui_bench:/ { next }
        {
            name = $0; sub(/ +[0-9.]+ ms.*/, "", name)
            match($0, /[0-9.]+ ms/); ms = substr($0, RSTART, RLENGTH - 3) + 0
            limit = name == "load into the window" ? 2 : name ~ /^filter keystroke/ ? 0.25 : 1
            printf "  %-30s %8.1f ms   cli detail %7.1f ms   = %5.2fx  (target %gx) %s\n",
                   name, ms, cli, ms / cli, limit, ms <= limit * cli ? "ok" : "OVER"
        }'
fi

# Joining statements (hoshizora-cli join), on exports split from the generated statements.
# Targets: 60 files of 100 rows within the time of loading the 6,000-row file twice; two
# 500,000-row halves within 2x the detail listing of the 1,000,000-row result.
# A new part once the last is full, at a change of day: an export holds whole days.
split_statement() { # FILE ROWS_PER_PART FOLDER
    rm -rf "$3" && mkdir -p "$3"
    awk -v n="$2" -v dir="$3" '
        NR <= 7 { head = head $0 "\n"; next }
        {
          split($0, cell, ","); if (count >= n && cell[1] != day) { part++; count = 0 }
          day = cell[1]; count++; f = sprintf("%s/part-%04d.csv", dir, part)
          if (!(part in started)) { started[part] = 1; printf "%s", head > f }
          print > f }' "$1"
}
[ -f "$DATA/statement-6000.csv" ] || "$BIN/gen-statement" 6000 "$DATA/statement-6000.csv"
split_statement "$DATA/statement-6000.csv" 100 "$DATA/join-60x100"
split_statement "$DATA/statement-1000000.csv" 500000 "$DATA/join-2x500000"
echo "join:"
one=$(best_of_3 "$BIN/hoshizora-cli" detail "$DATA/statement-6000.csv" | awk '{print $1}')
best_of_3 "$BIN/hoshizora-cli" join "$DATA/join-60x100" -o "$DATA/joined-6000.csv" | awk -v one="$one" '{
    printf "  %-30s %7.3f s   loading 6,000 rows twice %7.3f s = %5.2fx  (target 1x) %s\n",
           "60 files of 100 rows", $1, 2 * one, $1 / (2 * one), $1 <= 2 * one ? "ok" : "OVER" }'
detail=$(best_of_3 "$BIN/hoshizora-cli" detail "$DATA/statement-1000000.csv" | awk '{print $1}')
best_of_3 "$BIN/hoshizora-cli" join "$DATA/join-2x500000" -o "$DATA/joined-1000000.csv" | awk -v d="$detail" '{
    printf "  %-30s %7.3f s   cli detail of 1,000,000 %7.3f s = %5.2fx  (target 2x) %s   peak %6.1f MiB\n",
           "two files of 500,000 rows", $1, d, $1 / d, $1 <= 2 * d ? "ok" : "OVER", $2 / 1024 }'

# Exports for bookkeeping programs (hoshizora-cli export) of the 1,000,000-row statement.
# Target: each within 1.5x the detail listing of the same file.
echo "export (statement-1000000.csv):"
file=$DATA/statement-1000000.csv
detail=$(best_of_3 "$BIN/hoshizora-cli" detail "$file" | awk '{print $1}')
for to in "accounting" "accounting --encoding utf-8" "ofx"; do
    # shellcheck disable=SC2086 # the words of $to are separate arguments
    best_of_3 "$BIN/hoshizora-cli" export "$file" --to $to | awk -v d="$detail" -v what="--to $to" '{
        printf "  %-34s %7.3f s   cli detail %7.3f s = %5.2fx  (target 1.5x) %s   peak %6.1f MiB\n",
               what, $1, d, $1 / d, $1 <= 1.5 * d ? "ok" : "OVER", $2 / 1024 }'
done

# 費目 rules: 50 of them (40 that match nothing, then 10 that match the generated payees, so that
# an unmatched row is tried against all 50) applied by hoshizora-cli detail to the 100,000-row
# statement. Target: what the rules add within 0.25x the listing without them.
echo "費目 rules (statement-100000.csv):"
rules=$DATA/rules-50.csv
{
    printf '費目,語句,項目,入出金,勘定科目\r\n'
    i=0
    while [ $i -lt 40 ]; do printf 'なし%d,ノーマッチ%d あれ,,,\r\n' $i $i; i=$((i + 1)); done
    printf '水道,スイドウ,詳細２,出金,水道光熱費\r\n電気,デンキ リョウキン,,出金,水道光熱費\r\n'
    printf '携帯,ケイタイ,,出金,通信費\r\n家賃,ヤマト,,出金,地代家賃\r\n給与,ミナモリショウジ,,入金,売上高\r\n'
    printf 'カード,クレジット,,,未払金\r\n買物,ミナモリショッピング,,,消耗品費\r\n仕送り,ヤマダ タロウ,,,\r\n'
    printf '利子,利子,詳細１,,受取利息\r\n現金,ATM,,,現金\r\n'
} >"$rules"
file=$DATA/statement-100000.csv
plain=$(best_of_3 "$BIN/hoshizora-cli" detail "$file" --rules none | awk '{print $1}')
best_of_3 "$BIN/hoshizora-cli" detail "$file" --rules "$rules" | awk -v p="$plain" '{
    printf "  %-34s %7.3f s   without rules %7.3f s: the rules add %5.2fx  (target 0.25x) %s\n",
           "detail --rules (50 rules)", $1, p, ($1 - p) / p, $1 - p <= 0.25 * p ? "ok" : "OVER" }'

# The window program from its start to its first painted frame with the statement loaded
# (hoshizora --quit-after-load, offscreen), best of three; peak memory against the file's size.
if [ -x "$BIN/hoshizora" ]; then
    echo "window start to first frame (hoshizora --quit-after-load):"
    for rows in 100 100000 1000000; do
        file=$DATA/statement-$rows.csv
        bytes=$(wc -c <"$file")
        for _ in 1 2 3; do
            QT_QPA_PLATFORM=offscreen "$BIN/hoshizora" --quit-after-load "$file" 2>&1 >/dev/null |
                grep '^hoshizora: first frame'
        done | awk -v rows="$rows" -v b="$bytes" '
            { ms = $4; mib = $8; if (NR == 1 || ms < best) best = ms; if (mib > peak) peak = mib }
            END { printf "  %8d rows %7.1f MiB  first frame %8.1f ms   peak %7.1f MiB = %.2fx file\n",
                         rows, b / 1048576, best, peak, peak * 1048576 / b }' | tee "$DATA/window-$rows.txt"
    done
fi

# The memory the window gives back when a large statement makes way for a small one.
if [ -x "$BIN/memory_bench" ]; then
    BUILD=$BUILD bench/memory_after_replace.sh
fi

# The loading targets, from the figures above.
echo "loading targets (statement-1000000.csv, one run):"
window=$(awk '{ print $7 / 1000, $10 * 1024 }' "$DATA/window-1000000.txt" 2>/dev/null || true)
[ -n "$window" ] || window="- -"
echo "$big_iconv $big_summary $big_detail $load_per_row $window $big_bytes" | awk '
    function verdict(ok) { if (!ok) over++; return ok ? "ok" : "OVER" }
    function row(what, figure, target, ok) { printf "  %-16s %-52s %-28s %s\n", what, figure, target, verdict(ok) }
    {
        iconv = $1; sum_t = $3; sum_k = $4; det_t = $5; det_k = $6; small = $7; big = $8
        win_t = $9; win_k = $10; b = $11; mib = 1024 * 1024
        printf "  %-16s %-52s %-28s %s\n", "what", "figure (iconv " sprintf("%.3f s", iconv) ")", "target", "verdict"
        row("cli summary", sprintf("%.3f s = %.2fx iconv, %.1f MiB", sum_t, sum_t / iconv, sum_k / 1024),
            "<= 1.5x iconv, <= 16 MiB", sum_t <= 1.5 * iconv && sum_k <= 16 * 1024)
        row("cli detail", sprintf("%.3f s = %.2fx iconv, %.1f MiB = %.2fx file", det_t, det_t / iconv,
            det_k / 1024, det_k * 1024 / b), "<= 3x iconv, <= 2x file", det_t <= 3 * iconv && det_k * 1024 <= 2 * b)
        row("core load/row", sprintf("%.3f us at 100,000, %.3f us at 1,000,000 = %.2fx", small, big,
            small > 0 ? big / small : 0), "<= 1.2x between the sizes", small > 0 && big <= 1.2 * small)
        if (win_t == "-")
            row("window", "not built", "<= 2x cli detail, <= 3x file", 0)
        else
            row("window", sprintf("%.3f s = %.2fx cli detail, %.1f MiB = %.2fx file", win_t, win_t / det_t,
                win_k / 1024, win_k * 1024 / b), "<= 2x cli detail, <= 3x file",
                win_t <= 2 * det_t && win_k * 1024 <= 3 * b)
        print over ? "  " over " of 4 OVER" : "  all ok"
    }'

if [ -x "$BIN/hoshizora" ]; then
    LIMITS=1 scripts/bad_inputs.sh "$BIN"
fi
