#!/bin/sh
# Cross-builds the core, the Windows platform layer and hoshizora-cli with mingw-w64, runs the
# command line's summary under Wine in the Japanese code page against the Linux build's, then
# the shell helpers' check program (shell_check.cpp). Needs
# `apt-get install g++-mingw-w64-x86-64-posix wine64`.
set -e
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; rm -rf "$out"' EXIT
for f in src/shell/win32/*.cpp src/shell/*.cpp src/statement/*.cpp src/settings/*.cpp \
         src/printview/*.cpp src/support/*.cpp src/cli/*.cpp; do
    x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Isrc -c "$f" \
        -o "$out/$(echo "$f" | tr / _).o"
done
x86_64-w64-mingw32-g++-posix -static "$out"/*.o -o "$out/hoshizora-cli.exe" -lshell32 -lole32 -luuid -lversion
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Isrc -static scripts/windows/shell_check.cpp \
    $(ls "$out"/*.o | grep -v '_cli_') -o "$out/shell_check.exe" -lshell32 -lole32 -luuid -lversion
# Wine keeps its own home, so the recycle bin it uses is not the user's.
export HOME="$out/home" XDG_DATA_HOME="$out/home/data" XDG_CONFIG_HOME="$out/home/config"
mkdir -p "$HOME"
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
if wine "$out/shell_check.exe" > "$out/shell.txt"; then passed=yes; else passed=no; fi
tr -d '\r' < "$out/shell.txt"
if [ "$passed" = yes ]; then
    echo "cross-check: the shell helpers work under Wine"
else
    echo "cross-check: the shell helpers failed under Wine" >&2
    exit 1
fi
