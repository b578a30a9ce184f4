#!/bin/sh
# Records Windows' own decoding of code page 932 into tests/data/cp932_windows.txt.
# Needs mingw-w64 and Wine (apt-get install g++-mingw-w64-x86-64 wine64), or run the .exe on
# a Japanese Windows and copy its output. Not part of the build or the tests.
set -e
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
x86_64-w64-mingw32-g++ -O1 -static scripts/windows/cp932_dump.cpp -o "$out/cp932_dump.exe"
WINEDEBUG=-all WINEPREFIX="$out/wine" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 \
    wine "$out/cp932_dump.exe" | tr -d '\r' > tests/data/cp932_windows.txt
rm -rf "$out"
wc -l tests/data/cp932_windows.txt
