#!/bin/sh
# `make install` into a temporary prefix puts the program, its help, its desktop entry (which
# takes no file type), icons, AppStream data and manual pages where they belong, and
# `make uninstall` takes away exactly those again, with the folders the install created,
# leaving what was there before and what the user changed since.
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
    echo ./share/applications/hoshizora.desktop
    echo ./share/doc
    echo ./share/doc/hoshizora
    [ -n "$chm" ] && echo ./share/doc/hoshizora/hoshizora.chm
    echo ./share/doc/hoshizora/hoshizora.html
    echo ./share/doc/hoshizora/copyright
    echo ./share/doc/hoshizora/changelog.gz
    echo ./share/icons
    echo ./share/icons/hicolor
    for s in $sizes; do
        echo "./share/icons/hicolor/${s}x$s"
        echo "./share/icons/hicolor/${s}x$s/apps"
        echo "./share/icons/hicolor/${s}x$s/apps/hoshizora.png"
    done
    echo ./share/man
    echo ./share/man/man1
    echo ./share/man/man1/hoshizora.1.gz
    echo ./share/man/man1/hoshizora-cli.1.gz
    echo ./share/man/ja
    echo ./share/man/ja/man1
    echo ./share/man/ja/man1/hoshizora.1.gz
    echo ./share/man/ja/man1/hoshizora-cli.1.gz
    echo ./share/metainfo
    echo ./share/metainfo/example.velmora.hoshizora.metainfo.xml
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

# The desktop entry: the program by its full path, quoted for the blank. It declares no type:
# an entry of the user's own folder for CSV files would become what a double-click on every
# CSV file opens (「送る」 offers the program for them, keeping the user's default).
entry="$prefix/share/applications/hoshizora.desktop"
grep -qx "Exec=\"$prefix/lib/hoshizora/hoshizora\" %f" "$entry" || fail "Exec line: $(grep ^Exec= "$entry")"
! grep -q "^MimeType=" "$entry" || fail "the entry declares $(grep ^MimeType= "$entry")"
grep -qx "Icon=hoshizora" "$entry" || fail "no Icon=hoshizora"
grep -qx "Type=Application" "$entry" || fail "no Type=Application"
grep -qx "Name\[ja\]=ミナモリ" "$entry" || fail "no Name[ja]=ミナモリ"
grep -qx "Name=Minamori" "$entry" || fail "no Name=Minamori"
# Nothing for GIO and KDE to take for the default: no MIME cache lists the entry.
! grep -qs "hoshizora.desktop" "$prefix/share/applications/mimeinfo.cache" ||
    fail "the MIME cache lists the entry: $(cat "$prefix/share/applications/mimeinfo.cache")"

# --help and --version answer without a window; every command and option of --help is in
# both manual pages of its program.
"$prefix/bin/hoshizora" --help > "$tmp/help" || fail "hoshizora --help did not exit with 0"
grep -q "使い方: hoshizora" "$tmp/help" || fail "hoshizora --help: $(cat "$tmp/help")"
"$prefix/bin/hoshizora" --version | grep -q "^ミナモリ (hoshizora) [0-9]" || fail "hoshizora --version"
"$prefix/bin/hoshizora-cli" --help > "$tmp/cli-help" || fail "hoshizora-cli --help did not exit with 0"
words_of_help() { # the options and commands a --help text names
    grep -oE -- '(^| |\[)--?[a-z][-a-z]*' "$1" | tr -d ' ['
    grep -E '^  [a-z]+ ' "$1" | awk '{ print $1 }'
}
for program in hoshizora hoshizora-cli; do
    help="$tmp/help"
    [ "$program" = hoshizora-cli ] && help="$tmp/cli-help"
    for page in "$prefix/share/man/man1/$program.1.gz" "$prefix/share/man/ja/man1/$program.1.gz"; do
        gzip -dc "$page" | sed 's/\\-/-/g' > "$tmp/page"
        for word in $(words_of_help "$help" | sort -u); do
            grep -q -- "$word" "$tmp/page" || fail "$page does not describe $word"
        done
    done
done
[ "$(words_of_help "$tmp/cli-help" | grep -c -- '^--')" -ge 10 ] || fail "too few options read from --help"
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

# --- 3. A prefix with ";" is refused before anything is written -------------------------------
if cmake --install "$build" --prefix "$tmp/semi;colon" >/dev/null 2>&1; then
    fail "an install into a prefix with ; was accepted"
fi
[ ! -e "$tmp/semi;colon" ] && [ ! -e "$tmp/semi" ] || fail "the refused install wrote files"

# --- 4. Uninstall removes only what is still as installed, only under the prefix -------------
prefix="$tmp/kept"
install_into "$prefix"
echo "my own notes" > "$prefix/share/doc/hoshizora/copyright"        # changed by the user
rm "$prefix/bin/hoshizora" && ln -s /bin/true "$prefix/bin/hoshizora" # a link of the user's
echo "outside" > "$tmp/outside.txt"
manifest=$(grep -l "^prefix $prefix\$" "$build"/uninstall/*.txt)
sum=$(sha256sum "$tmp/outside.txt" | cut -d' ' -f1)
# A line naming a file outside the prefix, as a damaged or altered list might.
printf 'file %s\t%s\n' "$sum" "$tmp/outside.txt" >> "$manifest"
uninstall_from "$prefix"
[ -f "$tmp/outside.txt" ] || fail "uninstall removed a file outside the prefix"
[ "$(cat "$prefix/share/doc/hoshizora/copyright")" = "my own notes" ] || fail "a changed file was removed"
[ "$(readlink "$prefix/bin/hoshizora")" = /bin/true ] || fail "a changed link was removed"
[ ! -e "$prefix/bin/hoshizora-cli" ] || fail "an unchanged file was left"
[ ! -e "$prefix/share/applications" ] || fail "the applications folder (and its cache) was left"
printf '%s\n' ./bin ./bin/hoshizora ./share ./share/doc ./share/doc/hoshizora \
    ./share/doc/hoshizora/copyright > "$tmp/expected"
listing "$prefix" > "$tmp/after"
check_same "left after uninstalling changed files" "$tmp/expected" "$tmp/after"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install and uninstall: all checks passed"
