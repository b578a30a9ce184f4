#!/bin/sh
# Builds Qt's base module for 64-bit Windows once, from Debian's own qt6-base source package,
# so that its moc/uic/rcc are the host's (qt6-base-dev-tools) and the versions cannot drift.
# The result lands in a cache folder outside the clone and is reused by later builds:
#   ${HOSHIZORA_CACHE:-~/.cache/hoshizora}/qt6-mingw-<version>
# Prints that folder on its standard output (the build's own output goes to the error stream).
# Does nothing when it is already there.
#
# A ready archive of that folder (qt6-mingw-<Debian version>.tar.xz, its .sha256 and a README
# naming the recipe it was made by) in ${HOSHIZORA_QT_ARCHIVES:-<clone>/../shared/cache} is
# unpacked instead of building, when its checksum is right and its recipe is this script's:
# the same source package version, the same patch and toolchain files, the same configure
# options. Anything else builds from source.
set -eu

QT_VERSION=6.4.2
DEB_VERSION=6.4.2+dfsg-10
# The recipe's files, relative to the clone; and the configure options besides the toolchain
# file and the install prefix, one a line, as the archive's README lists them.
RECIPE_FILES="scripts/windows/qtbase-without-direct2d-and-opengl.patch
scripts/windows/mingw-w64-x86_64.cmake"
QT_OPTIONS="-DCMAKE_BUILD_TYPE=Release
-DQT_HOST_PATH=/usr
-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
-DBUILD_SHARED_LIBS=ON
-DQT_BUILD_EXAMPLES=OFF
-DQT_BUILD_TESTS=OFF
-DQT_BUILD_BENCHMARKS=OFF
-DFEATURE_opengl=OFF
-DFEATURE_dbus=OFF
-DFEATURE_sql=OFF
-DFEATURE_network=OFF
-DFEATURE_xml=OFF
-DFEATURE_concurrent=OFF
-DFEATURE_printsupport=OFF
-DFEATURE_vulkan=OFF
-DFEATURE_direct2d=OFF
-DFEATURE_tabletevent=OFF
-DFEATURE_jpeg=OFF
-DFEATURE_icu=OFF
-DFEATURE_zstd=OFF
-DFEATURE_pkg_config=OFF
-DFEATURE_system_zlib=OFF
-DFEATURE_freetype=OFF
-DFEATURE_fontconfig=OFF
-DFEATURE_system_pcre2=OFF
-DFEATURE_system_harfbuzz=OFF
-DFEATURE_system_png=OFF
-DFEATURE_system_doubleconversion=OFF"

here=$(cd "$(dirname "$0")" && pwd)
clone=$(cd "$here/../.." && pwd)
archives=${HOSHIZORA_QT_ARCHIVES:-$clone/../shared/cache}
cache=${HOSHIZORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hoshizora}
prefix="$cache/qt6-mingw-$QT_VERSION"
jobs=${JOBS:-2}

# One build at a time: a second caller waits for the first and then finds the cache.
mkdir -p "$cache"
exec 9>"$cache/qt6-mingw-$QT_VERSION.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi


# The host tools generate code for the target libraries: both must be the same release.
host=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || true)
if [ "$host" != "$DEB_VERSION" ]; then
    echo "build-qt: qt6-base-dev-tools is '${host:-not installed}', this recipe builds $DEB_VERSION" >&2
    exit 1
fi

# Why the ready archive does not fit, or nothing when it does.
archive="$archives/qt6-mingw-$DEB_VERSION.tar.xz"
archive_mismatch() {
    readme="$archives/README.md"
    [ -f "$archive" ] && [ -f "$archive.sha256" ] && [ -f "$readme" ] || { echo "no archive"; return; }
    (cd "$archives" && sha256sum --status -c "$(basename "$archive").sha256") ||
        { echo "its sha256 is wrong"; return; }
    grep -q "source package: qt6-base $DEB_VERSION\b" "$readme" ||
        { echo "another source package version"; return; }
    for f in $RECIPE_FILES; do
        grep -qxF "$(cd "$clone" && sha256sum "$f")" "$readme" || { echo "$f differs"; return; }
    done
    listed=$(sed -n '/^- configure options/,/^- /p' "$readme" | sed -n '/^```$/,/^```$/p' | grep -v '^```$')
    [ "$listed" = "$QT_OPTIONS" ] || { echo "other configure options"; return; }
}
mismatch=$(archive_mismatch)
if [ -z "$mismatch" ]; then
    start=$(date +%s)
    rm -rf "$prefix"
    tar -xJf "$archive" -C "$cache"
    if [ "$(cat "$prefix/.complete" 2>/dev/null)" = "$DEB_VERSION" ]; then
        echo "build-qt: unpacked the ready Qt $QT_VERSION for Windows in $(( $(date +%s) - start )) s" >&2
        echo "$prefix"
        exit 0
    fi
    mismatch="the archive does not hold a finished qt6-mingw-$QT_VERSION"
    rm -rf "$prefix"
fi
echo "build-qt: building Qt from source ($archive: $mismatch)" >&2

exec 3>&1 1>&2
work="$cache/build-qt6-mingw-$QT_VERSION"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

start=$(date +%s)
# dpkg-source applies Debian's patch series while unpacking.
apt-get source --download-only "qt6-base=$DEB_VERSION" >/dev/null
dpkg-source --no-check -x "qt6-base_$DEB_VERSION.dsc" qtbase >/dev/null
patch -d qtbase -p1 < "$here/qtbase-without-direct2d-and-opengl.patch"

# shellcheck disable=SC2086 # one option a word
cmake -S qtbase -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" $QT_OPTIONS
nice -n 19 cmake --build build -j "$jobs"
cmake --install build >/dev/null
# The DLLs ship stripped.
find "$prefix" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
echo "$DEB_VERSION" > "$prefix/.complete"

cd "$cache"
rm -rf "$work"
echo "build-qt: built Qt $QT_VERSION for Windows in $(( $(date +%s) - start )) s, $(du -sh "$prefix" | cut -f1)"
echo "$prefix" >&3
