#!/bin/sh
# Builds a small Windows program with a version resource made from build_version.h, the version
# the build stamps, and checks under Wine that GetFileVersionText reads that version back
# (BUILD, default build/, must have been built). Not part of `make test`: needs
# `apt-get install g++-mingw-w64-x86-64 wine64`.
set -e
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
out=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; rm -rf "$out"' EXIT
cat > "$out/version.rc" <<'RC'
#include <winver.h>
#include "build_version.h"
1 VERSIONINFO
FILEVERSION HOSHIZORA_FILE_VERSION_MAJOR, HOSHIZORA_FILE_VERSION_MINOR, HOSHIZORA_FILE_VERSION_BUILD, HOSHIZORA_FILE_VERSION_REVISION
PRODUCTVERSION 1, 7, 0, 0
FILETYPE VFT_APP
BEGIN
END
RC
x86_64-w64-mingw32-windres -I"$build/generated" "$out/version.rc" -O coff -o "$out/rc.o"
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Isrc scripts/windows/version_check.cpp \
    src/shell/win32/file_version_win32.cpp src/shell/win32/help_file_win32.cpp \
    src/shell/file_version_common.cpp src/support/help_search.cpp "$out/rc.o" \
    -static -lversion -o "$out/version_check.exe"
WINEDEBUG=-all WINEPREFIX="$out/wine" wine "$out/version_check.exe" 2>/dev/null | tr -d '\r' \
    > "$out/result.txt"
stamped=$(sed -n 's/^#define HOSHIZORA_FILE_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/build_version.h")
printf 'own=%s\nmissing=\nhelp="C:\\a b\\x.chm"\n' "$stamped" > "$out/expected.txt"
if cmp -s "$out/expected.txt" "$out/result.txt"; then
    echo "version resource: GetFileVersionText reads $stamped"
else
    echo "version resource: unexpected result" >&2
    diff "$out/expected.txt" "$out/result.txt" >&2 || true
    exit 1
fi
