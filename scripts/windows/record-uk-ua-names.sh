#!/bin/sh
# Records the Ukrainian locale's month and day names as Windows gives them into
# tests/data/uk_ua_names_windows.txt. Needs mingw-w64 and Wine (apt-get install
# g++-mingw-w64-x86-64 wine64), or run the .exe on Windows and copy its output. Not part of the
# build or the tests.
set -e
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
x86_64-w64-mingw32-g++ -O1 -static scripts/windows/uk_ua_names_dump.cpp -o "$out/uk_ua_names_dump.exe"
WINEDEBUG=-all WINEPREFIX="$out/wine" wine "$out/uk_ua_names_dump.exe" | tr -d '\r' \
    > tests/data/uk_ua_names_windows.txt
rm -rf "$out"
wc -l tests/data/uk_ua_names_windows.txt
