#!/bin/sh
# Runs the Windows build of hoshizora-cli under Wine, in the Japanese code page, on the sample
# and the fixtures, and compares its output byte for byte with the Linux build's (into a file or
# a pipe), and its text on a console with the Linux build's. The print
# page differs only where it names the moment (twice), the program file, its icon file and the
# computer: those are masked.
# With HOSHIZORA_CLI_EXE the given .exe is used (test-windows.sh passes the Windows build's,
# with its Wine prefix ready in WINE_READY); otherwise the command line is cross-built here
# (needs `apt-get install g++-mingw-w64-x86-64-posix wine64`).
set -eu
cd "$(dirname "$0")/../.."
linux="${BUILD:-build}/bin/hoshizora-cli"
out=$(mktemp -d)
if [ -z "${WINE_READY:-}" ]; then
    wine_root="$out/wine"
    . scripts/windows/wine-env.sh
    trap 'wineserver -k 2>/dev/null; rm -rf "$out"' EXIT
else
    trap 'rm -rf "$out"' EXIT
fi
exe=${HOSHIZORA_CLI_EXE:-}
if [ -z "$exe" ]; then
    for f in src/shell/win32/*.cpp src/shell/*.cpp src/statement/*.cpp src/settings/*.cpp \
             src/printview/*.cpp src/support/*.cpp src/cli/*.cpp; do
        x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Isrc -c "$f" \
            -o "$out/$(echo "$f" | tr / _).o"
    done
    x86_64-w64-mingw32-g++-posix -static "$out"/*.o -o "$out/hoshizora-cli.exe" \
        -lshell32 -lole32 -luuid -lversion
    exe="$out/hoshizora-cli.exe"
fi

# Wine's server can go away under a client that is connecting to it ("wine client error:0:
# recvmsg"), now and then, when many short runs follow one another: such a run is made again,
# once. Any other failure stands.
wine_run() {
    for attempt in 1 2; do
        if wine "$@" 2>"$out/wine.err"; then
            cat "$out/wine.err" >&2
            return 0
        fi
        grep -q "^wine client error" "$out/wine.err" && [ "$attempt" = 1 ] && continue
        cat "$out/wine.err" >&2
        return 1
    done
}

mask() {
    sed -e 's|^Generated .* By hoshizora-cli\(\.exe\)\? |Generated (moment) By hoshizora-cli |' \
        -e 's|<link rel="icon" type="image/vnd.microsoft.icon" href="[^"]*">|<link rel="icon">|' \
        -e 's|^作表日時：.*<br>|作表日時：(moment)<br>|' \
        -e 's|^コンピュータ名：.*<br>|コンピュータ名：(computer)<br>|' "$1"
}

differ=0
checks=0
for file in samples/sample.csv tests/data/printview/statement.csv; do
    winfile="Z:$(realpath "$file" | tr / '\\')"
    while read -r args; do
        checks=$((checks + 1))
        # shellcheck disable=SC2086 # the arguments are split on purpose
        set -- $args
        cmd=$1
        shift
        if [ "$cmd" = html ]; then
            wine_run "$exe" html "$winfile" "$@" -o "Z:$(echo "$out/w.html" | tr / '\\')" >/dev/null
            "$linux" html "$file" "$@" -o "$out/l.html" >/dev/null
            mask "$out/w.html" > "$out/windows.txt"
            mask "$out/l.html" > "$out/linux.txt"
        else
            wine_run "$exe" "$cmd" "$winfile" "$@" > "$out/windows.txt"
            "$linux" "$cmd" "$file" "$@" > "$out/linux.txt"
        fi
        if ! cmp -s "$out/windows.txt" "$out/linux.txt"; then
            echo "cross-check: '$cmd $file $*' differs" >&2
            diff "$out/linux.txt" "$out/windows.txt" | head -20 >&2 || true
            differ=$((differ + 1))
        fi
    done <<ARGS
header
detail
detail --sort 3 --wording 2
detail --sort -6 --format csv
summary
summary --sort -2 --format csv
totals
totals --month 2025/02 --wording 2
html
html --summary --sort -3
html --halfwidth --omit 2,5
ARGS
done
# On a console the text must read the same: Wine gives a program started on a terminal a
# console whose code page is 932 here, so bytes written to it as they are would turn into
# mojibake. A terminal made by `script` stands for the console; the terminal's own control
# sequences and line ends are taken out before comparing.
checks=$((checks + 1))
winfile="Z:$(realpath samples/sample.csv | tr / '\\')"
missing="Z:$(realpath samples | tr / '\\')\\no-such-file.csv"
script -qec "wine '$exe' totals '$winfile'; wine '$exe' totals '$missing'" /dev/null \
    < /dev/null > "$out/console.raw" 2>&1 || true
sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b\][^\x07]*\x07//g' -e 's/\r//g' \
    "$out/console.raw" | grep -v '^$' > "$out/windows.txt"
{
    "$linux" totals samples/sample.csv
    # The error names the file as it was given.
    "$linux" totals samples/no-such-file.csv 2>&1 | while IFS= read -r line; do
        [ "$line" = samples/no-such-file.csv ] && line=$missing
        printf '%s\n' "$line"
    done
} | grep -v '^$' > "$out/linux.txt"
if ! cmp -s "$out/windows.txt" "$out/linux.txt"; then
    echo "cross-check: 'totals' on a console differs" >&2
    diff "$out/linux.txt" "$out/windows.txt" | head -20 >&2 || true
    differ=$((differ + 1))
fi

if [ "$differ" -ne 0 ]; then
    echo "cross-check: $differ of $checks outputs differ from the Linux build" >&2
    exit 1
fi
echo "cross-check: all $checks outputs are the same as the Linux build's"
