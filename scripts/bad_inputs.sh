#!/bin/sh
# The bad inputs given to the real window program (`hoshizora --quit-after-load`, offscreen)
# and to the command line: each must be answered with its Japanese message and the program must
# end normally. Prints the time and peak memory of each; with LIMITS=1 (make bench) a rejected
# file must also be rejected within 10 s and 64 MiB, and a loaded one stay within 3x its size.
# Usage: scripts/bad_inputs.sh BIN_DIR (the build's bin folder, with hoshizora and measure).
set -u
BIN=$(cd "${1:?usage: bad_inputs.sh BIN_DIR}" && pwd)
LIMITS=${LIMITS:-0}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hoshizora-bad-XXXXXX")
chmod 755 "$WORK"
trap 'chmod -R u+rwx "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT INT TERM
export QT_QPA_PLATFORM=offscreen
# A private configuration and temporary folder that any user may write.
mkdir -p "$WORK/home"
chmod 1777 "$WORK/home"
export XDG_CONFIG_HOME="$WORK/home" TMPDIR="$WORK/home" HOME="$WORK/home"
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
# Only the program's own messages on the error stream, not the platform plugin's notes.
export QT_LOGGING_RULES="default.warning=false;qt.*.warning=false"

HEADER='入出金明細
現在高：,"123,456",円
出力日時：2024年06月01日 10時00分
お客さま口座番号：12345-67890123
照会対象：期間指定
日付指定：2024年04月01日～2024年05月31日
明細件数：2
取引日,入出金明細ID,受入金額（円）,払出金額（円）,詳細１,詳細２,現在（貸付）高
'
# The header block in code page 932 with CR LF, as the bank writes it.
header() { printf '%s' "$HEADER" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }
repeat() { # TEXT COUNT: TEXT written COUNT times
    awk -v t="$1" -v n="$2" 'BEGIN { b = ""; for (i = 0; i < 4096; i++) b = b t;
        for (; n >= 4096; n -= 4096) printf "%s", b; for (; n > 0; n--) printf "%s", t }'
}

failures=0
RUN_AS=""
# name  file  expected first line of the message ("" when the file loads)
check() {
    name=$1 file=$2 expected=$3
    out=$WORK/out.txt
    $RUN_AS "$BIN/measure" "$BIN/hoshizora" --quit-after-load "$file" >/dev/null 2>"$out"
    status=$?
    # The program's message: its lines from "hoshizora: " up to the measurements.
    message=$(awk '/^hoshizora: first frame/ || /^measure:/ { on = 0 }
        /^hoshizora: / && !/^hoshizora: first frame/ { on = 1; sub(/^hoshizora: /, ""); first = 1 }
        on { printf "%s%s", first ? "" : " / ", $0; first = 0 }' "$out")
    measured=$(tail -n 1 "$out")
    secs=$(echo "$measured" | awk '{ print $2 }')
    kib=$(echo "$measured" | awk '{ print $3 }')
    size=$(stat -c %s "$file" 2>/dev/null || echo 0)
    verdict=ok
    if [ "$status" -ne 0 ]; then
        verdict="FAILED: exit status $status"
    elif [ -n "$expected" ] && [ "${message%% / *}" != "$expected" ]; then
        verdict="FAILED: message \"$message\", expected \"$expected\""
    elif [ -z "$expected" ] && [ -n "$message" ]; then
        verdict="FAILED: message \"$message\" for a file that loads"
    elif [ "$LIMITS" = 1 ]; then
        verdict=$(awk -v s="$secs" -v k="$kib" -v size="$size" -v loads="${expected:-x}" 'BEGIN {
            if (loads == "x") print (k * 1024 <= 3 * size + 64 * 1048576 ? "ok" : "OVER 3x its size");
            else if (s > 10) print "OVER 10 s"; else if (k > 65536) print "OVER 64 MiB"; else print "ok" }')
    fi
    printf '  %-34s %7.2f s  peak %7.1f MiB  %s  [%s]\n' "$name" "$secs" "$(echo "$kib" | awk '{ print $1 / 1024 }')" \
        "${message:-(loaded)}" "$verdict"
    case $verdict in ok) ;; *) failures=$((failures + 1)) ;; esac
}

LAYOUT="CSVファイルの形式・内容が違います"
UNREADABLE="ファイルを読み込めません"

echo "bad inputs through the window (hoshizora --quit-after-load):"
: >"$WORK/empty.csv"
check "empty file" "$WORK/empty.csv" "$LAYOUT"
printf '\357\273\277' >"$WORK/bom.csv"
check "byte-order mark only" "$WORK/bom.csv" "$LAYOUT"
head -c 1048576 /dev/urandom >"$WORK/binary.csv"
check "binary (1 MiB random)" "$WORK/binary.csv" "$LAYOUT"
repeat "$(printf '\205\100\353\100\374')" 200000 | tr -d '\n' >"$WORK/cp932.csv"
check "invalid CP932 (1 MB)" "$WORK/cp932.csv" "$LAYOUT"
repeat 0123456789abcdef 13107200 >"$WORK/line.csv"
check "200 MB single line" "$WORK/line.csv" "$LAYOUT"
# The limits are checked on the full 2 GB; the tests show the behaviour on 64 MB.
if [ "$LIMITS" = 1 ]; then endless=429496730; else endless=13421773; fi
{ header; repeat "2024," $endless; } >"$WORK/endless.csv"
check "$((endless * 5 / 1000000)) MB record line without a break" "$WORK/endless.csv" "$LAYOUT"
rm -f "$WORK/line.csv" "$WORK/endless.csv"
{ header; repeat ',,,,,,\r\n' 3000000; } >"$WORK/commas.csv"
check "3 million lines of commas" "$WORK/commas.csv" "$LAYOUT"
rm -f "$WORK/commas.csv"
mkdir "$WORK/x.csv"
check "folder named x.csv" "$WORK/x.csv" "$UNREADABLE"
rmdir "$WORK/x.csv"
mkfifo "$WORK/x.csv"
check "pipe named x.csv" "$WORK/x.csv" "$UNREADABLE"
rm -f "$WORK/x.csv"
odd="$WORK/口座 \"a\" 'b' $(printf '\226\276\215\327').csv"
"$BIN/gen-statement" 100 "$odd" >/dev/null 2>&1 || { header >"$odd"; }
check "name: blanks, quotes, kanji, CP932" "$odd" ""
check "missing file" "$WORK/none.csv" "$UNREADABLE"
# Within the limit of 4 GB the first line too long ends the reading; beyond it the size alone.
header >"$WORK/sparse.csv"
if truncate -s 3G "$WORK/sparse.csv" 2>/dev/null; then
    check "sparse 3 GB after a header" "$WORK/sparse.csv" "$LAYOUT"
    : >"$WORK/sparse.csv"
    truncate -s 3G "$WORK/sparse.csv"
    check "sparse 3 GB" "$WORK/sparse.csv" "$LAYOUT"
    truncate -s 100G "$WORK/sparse.csv"
    check "sparse 100 GB" "$WORK/sparse.csv" "$UNREADABLE"
else
    echo "  sparse files: skipped, the file system holds no such file"
fi
rm -f "$WORK/sparse.csv"

"$BIN/gen-statement" 100 "$WORK/locked.csv" >/dev/null 2>&1 || header >"$WORK/locked.csv"
chmod 000 "$WORK/locked.csv"
if [ "$(id -u)" -ne 0 ]; then
    check "no read permission" "$WORK/locked.csv" "$UNREADABLE"
elif command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 &&
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups test -x "$BIN/hoshizora"; then
    RUN_AS="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups"
    check "no read permission (as nobody)" "$WORK/locked.csv" "$UNREADABLE"
    RUN_AS=""
else
    echo "  no read permission: skipped, root reads every file and user nobody cannot run $BIN/hoshizora"
fi

if [ "$failures" -ne 0 ]; then
    echo "bad inputs: $failures failed" >&2
    exit 1
fi
