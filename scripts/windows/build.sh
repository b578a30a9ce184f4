#!/bin/sh
# `make windows`: cross-builds hoshizora.exe, hoshizora-cli.exe and the test executables against
# the cached Windows Qt (built first when missing) and writes the runnable folder
# $WINBUILD/dist and its zip, the Windows download.
set -eu
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
winbuild=${WINBUILD:-build-windows}
jobs=${JOBS:-2}
scripts/windows/install-deps.sh

qt=$(scripts/windows/build-qt.sh | tail -1)

# The icon goes into the executables' resources; the Linux build draws it. (Its command line
# is what test-windows.sh compares the Windows one with.)
cmake --build "$build" --target write-program-icon hoshizora-cli -j "$jobs" >/dev/null
mkdir -p "$winbuild"
"$build/bin/write-program-icon" "$winbuild/hoshizora.ico"

cmake -S . -B "$winbuild" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$(pwd)/scripts/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DHOSHIZORA_BENCH=OFF \
    -DHOSHIZORA_ICON="$(pwd)/$winbuild/hoshizora.ico" >/dev/null
cmake --build "$winbuild" -j "$jobs"

dist="$winbuild/dist"
rm -rf "$dist"
# The help file and its HTML guide, where the build made them.
help=""
for f in "$winbuild/bin/hoshizora.chm" "$winbuild/bin/hoshizora.html"; do
    [ -f "$f" ] && help="$help $f"
done
scripts/windows/deploy.sh "$dist" "$qt" "$winbuild/bin/hoshizora.exe" \
    "$winbuild/bin/hoshizora-cli.exe" $help
cp -r samples "$dist/"
version=$(sed -n 's/^project(hoshizora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip="$winbuild/hoshizora-$version-windows-x64.zip"
rm -f "$zip"
(cd "$winbuild" && rm -rf hoshizora && cp -r dist hoshizora && zip -qr "$(basename "$zip")" hoshizora && rm -rf hoshizora)
echo "windows: $dist ($(du -sh "$dist" | cut -f1)), $zip ($(du -h "$zip" | cut -f1))"
