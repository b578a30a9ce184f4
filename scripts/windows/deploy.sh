#!/bin/sh
# Makes the runnable Windows folder: deploy.sh DIST QT_PREFIX FILE...
# Copies the given executables and files into DIST, then every DLL they need that is not part of
# Windows (found by reading their import tables, again for each DLL copied), from Qt's build and
# the mingw runtime; the Qt plugins the window program loads (the windows platform, the
# windowsvista style) with theirs; Qt's Japanese translation; and a qt.conf that makes Qt look
# for its parts beside the program.
set -eu
dist=$1
qt=$2
shift 2
mkdir -p "$dist"
objdump=x86_64-w64-mingw32-objdump
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
search="$qt/bin $gcc_dir /usr/x86_64-w64-mingw32/lib"

# The DLLs that `file` imports and that one of the search folders holds.
needed() {
    "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | while read -r dll; do
        for dir in $search; do
            found=$(find "$dir" -maxdepth 1 -iname "$dll" 2>/dev/null | head -1)
            if [ -n "$found" ]; then
                echo "$found"
                break
            fi
        done
    done
}

# Copies `file` into `folder` and, once each, the DLLs it needs into DIST.
deploy() {
    mkdir -p "$2"
    cp "$1" "$2/"
    needed "$1" | while read -r dll; do
        name=$(basename "$dll")
        if [ ! -e "$dist/$name" ]; then
            deploy "$dll" "$dist"
        fi
    done
}

for file in "$@"; do
    case "$file" in
    *.exe | *.dll) deploy "$file" "$dist" ;;
    *) cp "$file" "$dist/" ;;
    esac
done
if [ -f "$qt/plugins/platforms/qwindows.dll" ]; then
    deploy "$qt/plugins/platforms/qwindows.dll" "$dist/platforms"
    deploy "$qt/plugins/styles/qwindowsvistastyle.dll" "$dist/styles"
    mkdir -p "$dist/translations"
    cp /usr/share/qt6/translations/qtbase_ja.qm "$dist/translations/"
    printf '[Paths]\r\nPrefix=.\r\nPlugins=.\r\nTranslations=translations\r\n' > "$dist/qt.conf"
fi
# The download carries no debugging symbols (the mingw runtime's alone are 20 MB).
find "$dist" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
