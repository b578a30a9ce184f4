#!/bin/sh
# `make install` into a temporary prefix puts the program, its help, its desktop entry and its
# icons where they belong, and `make uninstall` takes away exactly those again, with the folders
# the install created, leaving what was there before.
# Usage: install_test.sh BUILD_FOLDER SOURCE_FOLDER
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

check_same() { # what, expected file, actual file
    if ! diff -u "$2" "$3" >&2; then
        fail "$1"
    fi
}

install_into() {
    cmake --install "$build" --prefix "$1" >/dev/null
}

uninstall_from() {
    make -s -C "$source" uninstall BUILD="$build" PREFIX="$1" >/dev/null
}

listing() { # every file, link and folder below $1, relative to it
    (cd "$1" && find . -mindepth 1 | sort)
}

png_size() { # the width of a PNG file, from its header
    od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}

sizes="16 24 32 48 64 128 256"
chm=""
[ -f "$build/bin/hoshizora.chm" ] && chm=yes

# --- 1. A prefix with a blank in its name that already holds another program's entry -------
prefix="$tmp/my prefix"
mkdir -p "$prefix/share/applications"
echo "[Desktop Entry]" > "$prefix/share/applications/other.desktop"
listing "$prefix" > "$tmp/before"

install_into "$prefix"

{
    cat "$tmp/before"
    echo ./bin
    echo ./bin/hoshizora
    echo ./bin/hoshizora-cli
    echo ./lib
    echo ./lib/hoshizora
    echo ./lib/hoshizora/hoshizora
    [ -n "$chm" ] && echo ./lib/hoshizora/hoshizora.chm
    echo ./lib/hoshizora/hoshizora.html
    echo ./share/applications/hoshizora.desktop
    echo ./share/icons
    echo ./share/icons/hicolor
    for s in $sizes; do
        echo "./share/icons/hicolor/${s}x$s"
        echo "./share/icons/hicolor/${s}x$s/apps"
        echo "./share/icons/hicolor/${s}x$s/apps/hoshizora.png"
    done
} | sort > "$tmp/expected"
listing "$prefix" > "$tmp/after"
check_same "installed files" "$tmp/expected" "$tmp/after"

# The command in bin is a link to the program beside its help file.
[ -L "$prefix/bin/hoshizora" ] || fail "bin/hoshizora is not a link"
[ "$(readlink -f "$prefix/bin/hoshizora")" = "$(readlink -f "$prefix/lib/hoshizora/hoshizora")" ] ||
    fail "bin/hoshizora does not lead to the program"
[ -x "$prefix/lib/hoshizora/hoshizora" ] || fail "the program is not executable"
"$prefix/bin/hoshizora-cli" header "$source/samples/sample.csv" >/dev/null ||
    fail "the installed command-line tool does not run"

# The desktop entry: the program by its full path, quoted for the blank; CSV files.
entry="$prefix/share/applications/hoshizora.desktop"
grep -qx "Exec=\"$prefix/lib/hoshizora/hoshizora\" %f" "$entry" || fail "Exec line: $(grep ^Exec= "$entry")"
grep -qx "MimeType=text/csv;" "$entry" || fail "no MimeType=text/csv;"
grep -qx "Icon=hoshizora" "$entry" || fail "no Icon=hoshizora"
grep -qx "Type=Application" "$entry" || fail "no Type=Application"
grep -qx "Name=ミナモリ" "$entry" || fail "no Name=ミナモリ"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate"
fi

for s in $sizes; do
    png="$prefix/share/icons/hicolor/${s}x$s/apps/hoshizora.png"
    [ "$(png_size "$png")" = "$s" ] || fail "icon ${s}x$s is $(png_size "$png") wide"
done

uninstall_from "$prefix"
listing "$prefix" > "$tmp/after"
check_same "left after uninstall" "$tmp/before" "$tmp/after"

# --- 2. A prefix that does not exist yet, installed into twice ------------------------------
prefix="$tmp/new/prefix"
install_into "$prefix"
install_into "$prefix"
[ -f "$prefix/share/applications/hoshizora.desktop" ] || fail "second install: no desktop entry"
# Something of the user's put into a folder the install created keeps that folder.
echo "mine" > "$prefix/lib/notes.txt"
uninstall_from "$prefix"
listing "$tmp/new" > "$tmp/after"
printf '%s\n' ./prefix ./prefix/lib ./prefix/lib/notes.txt > "$tmp/expected"
check_same "left after the second uninstall" "$tmp/expected" "$tmp/after"
rm "$prefix/lib/notes.txt"

# Nothing installed there any more: uninstalling again does nothing and does not fail.
uninstall_from "$prefix" || fail "a second uninstall failed"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install and uninstall: all checks passed"
