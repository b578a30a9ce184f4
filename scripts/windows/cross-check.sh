#!/bin/sh
# Cross-builds the core, the Windows platform layer and hoshizora-cli with mingw-w64 and runs
# the command line under Wine on the sample, in the Japanese code page. Not part of `make test`:
# needs `apt-get install g++-mingw-w64-x86-64 wine64`.
set -e
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; rm -rf "$out"' EXIT
for f in src/shell/win32/*.cpp src/shell/*.cpp src/statement/*.cpp src/settings/*.cpp \
         src/printview/*.cpp src/cli/*.cpp; do
    x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Isrc -c "$f" \
        -o "$out/$(echo "$f" | tr / _).o"
done
x86_64-w64-mingw32-g++-posix -static "$out"/*.o -o "$out/hoshizora-cli.exe" -lshell32 -lole32 -luuid
export WINEDEBUG=-all WINEPREFIX="$out/wine" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
sample="Z:$(pwd | tr / '\\')\\samples\\sample.csv"
wine "$out/hoshizora-cli.exe" summary "$sample" > "$out/windows.txt"
"${BUILD:-build}/bin/hoshizora-cli" summary samples/sample.csv > "$out/linux.txt"
if cmp -s "$out/windows.txt" "$out/linux.txt"; then
    echo "cross-check: the Windows build gives the same summary as the Linux build"
else
    echo "cross-check: the summaries differ" >&2
    diff "$out/windows.txt" "$out/linux.txt" >&2 || true
    exit 1
fi
