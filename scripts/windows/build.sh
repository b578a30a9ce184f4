#!/bin/sh
# `make windows`: cross-builds hoshizora.exe, hoshizora-cli.exe and the test executables against
# the cached Windows Qt (built first when missing) and writes the runnable folder
# $WINBUILD/dist, its zip and the installer hoshizora-<version>-setup.exe, the Windows download.
set -eu
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
winbuild=${WINBUILD:-build-windows}
jobs=${JOBS:-2}
scripts/windows/install-deps.sh

qt=$(scripts/windows/build-qt.sh | tail -1)

# The icon goes into the executables' resources, and with the installer's pictures made from
# it into the installer; the Linux build draws them. (Its command line is what
# test-windows.sh compares the Windows one with.)
cmake --build "$build" --target write-program-icon hoshizora-cli -j "$jobs" >/dev/null
mkdir -p "$winbuild"
"$build/bin/write-program-icon" "$winbuild/hoshizora.ico" "$winbuild/installer-welcome.bmp" \
    "$winbuild/installer-header.bmp"

cmake -S . -B "$winbuild" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$(pwd)/scripts/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DHOSHIZORA_BENCH=OFF \
    -DHOSHIZORA_ICON="$(pwd)/$winbuild/hoshizora.ico" >/dev/null
# TARGETS="hoshizora hoshizora-cli": only what the download holds (the tests are left out).
cmake --build "$winbuild" -j "$jobs" ${TARGETS:+--target $TARGETS}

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
scripts/windows/licenses.sh "$dist/licenses"
version=$(sed -n 's/^project(hoshizora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The zip, with the folder "hoshizora" in it. Info-ZIP's zip leaves the Japanese entry names
# unmarked; Python's zipfile marks a name that is not ASCII as UTF-8 (general purpose flag
# bit 11), so that no extractor takes it for code page 932.
zip="$winbuild/hoshizora-$version-windows-x64.zip"
rm -f "$zip"
python3 - "$dist" "$zip" <<'PY'
import os, sys, zipfile
dist, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for root, dirs, files in os.walk(dist):
        dirs.sort()
        rel = os.path.relpath(root, dist)
        folder = "hoshizora" if rel == "." else "hoshizora/" + rel.replace(os.sep, "/")
        z.write(root, folder + "/")
        for name in sorted(files):
            z.write(os.path.join(root, name), folder + "/" + name)
PY

# The installer. Its uninstaller removes exactly the files of the folder it installed: the list
# is written from the folder, files first, then the folders deepest first.
files="$winbuild/installer-files.nsh"
(cd "$dist" && {
    find . -type f | sed 's|^\./||' | sort | tr / '\\' | sed 's|.*|Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | tr / '\\' | sed 's|.*|RMDir "$INSTDIR\\&"|'
}) > "$files"
setup="$winbuild/hoshizora-$version-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 -DDIST="$(realpath "$dist")" -DOUTFILE="$(realpath "$winbuild")/$(basename "$setup")" \
    -DICON="$(realpath "$winbuild/hoshizora.ico")" -DVERSION="$version" \
    -DWELCOME_BMP="$(realpath "$winbuild/installer-welcome.bmp")" \
    -DHEADER_BMP="$(realpath "$winbuild/installer-header.bmp")" -DFILES="$(realpath "$files")" \
    resources/windows/installer.nsi >/dev/null
echo "windows: $dist ($(du -sh "$dist" | cut -f1)), $zip ($(du -h "$zip" | cut -f1)), $setup ($(du -h "$setup" | cut -f1))"
