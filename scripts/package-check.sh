#!/bin/sh
# The Debian package as a user meets it: `make package`, lintian (errors fail), the AppStream
# data validated, then installed with apt-get on this machine, leaving what opens CSV files as
# it was, depending on Qt's translations, the command-line tool and the window started from /usr/bin, and removed again, leaving nothing of
# it under /usr. Needs root (or sudo) for apt-get.
# Usage: scripts/package-check.sh [BUILD_FOLDER]   (default build)
set -eu
cd "$(dirname "$0")/.."
source=$(pwd)
build=${1:-${BUILD:-build}}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

scripts/install-deps.sh package
make -s package BUILD="$build"
version=$(sed -n 's/^project(hoshizora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="$build/hoshizora_${version}_amd64.deb"
[ -f "$deb" ] || { echo "package-check: $deb was not made" >&2; exit 1; }
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")

echo "--- dpkg-deb --info"
dpkg-deb --field "$deb"

dpkg-deb --field "$deb" Depends | grep -q "qt6-translations-l10n" ||
    { echo "package-check: the package does not depend on Qt's translations" >&2; exit 1; }

echo "--- lintian"
# Errors fail; the warnings and notes are printed for the record.
lintian --fail-on error --display-info "$deb"

tmp=$(mktemp -d)
cleanup() {
    rm -rf "$tmp"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$tmp/root"
echo "--- appstreamcli validate"
appstreamcli validate --no-net --explain "$tmp"/root/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$tmp/root/usr/share/applications/hoshizora.desktop"

echo "--- apt-get install"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$deb" >/dev/null
dpkg-query -L hoshizora | sort > "$tmp/files"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A user of their own: a fresh home, nothing chosen for CSV files, and a spreadsheet program
# for them as LibreOffice's entry declares it (in a folder after the system's, where the
# package's entry would win any tie).
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
mkdir -p "$HOME" "$tmp/office/applications"
printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=LibreOffice Calc' 'Exec=true %U' \
    'MimeType=text/csv;application/vnd.oasis.opendocument.spreadsheet;' \
    > "$tmp/office/applications/libreoffice-calc.desktop"
printf '%s\n' '[MIME Cache]' 'text/csv=libreoffice-calc.desktop;' \
    > "$tmp/office/applications/mimeinfo.cache"
export XDG_DATA_DIRS="/usr/local/share:/usr/share:$tmp/office"
echo "--- gio mime text/csv"
gio mime text/csv | tee "$tmp/mime"
head -n 1 "$tmp/mime" | grep -q "libreoffice-calc.desktop" ||
    fail "installing the package changed what opens CSV files"
! grep -q "hoshizora" "$tmp/mime" || fail "gio takes the program for CSV files"

echo "--- /usr/bin/hoshizora-cli summary"
/usr/bin/hoshizora-cli summary samples/sample.csv > "$tmp/summary" || fail "hoshizora-cli failed"
grep -q "^合計" "$tmp/summary" || fail "hoshizora-cli gave no summary: $(cat "$tmp/summary")"
/usr/bin/hoshizora-cli --help > /dev/null || fail "hoshizora-cli --help"
/usr/bin/hoshizora --version || fail "hoshizora --version"
man -w hoshizora-cli > /dev/null 2>&1 || ! command -v man > /dev/null || fail "man hoshizora-cli"

echo "--- /usr/bin/hoshizora --quit-after-load"
xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/hoshizora --quit-after-load \
    "$source/samples/sample.csv" 2> "$tmp/window" || fail "the installed window did not start"
cat "$tmp/window"
grep -q "first frame" "$tmp/window" || fail "the installed window painted nothing"

echo "--- apt-get remove"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq hoshizora >/dev/null
while read -r path; do
    # The system's folders stay; nothing of the program's may.
    if [ -e "$path" ] && [ ! -d "$path" ] || [ -L "$path" ]; then
        fail "left after removal: $path"
    fi
done < "$tmp/files"
left=$(find /usr -name '*hoshizora*' 2>/dev/null || true)
[ -z "$left" ] || fail "left under /usr: $left"
if grep -qs hoshizora /usr/share/applications/mimeinfo.cache; then
    fail "the system's MIME cache still lists the program"
fi
[ -z "$(gio mime text/csv 2>/dev/null | grep hoshizora || true)" ] || fail "gio still offers it"

if [ "$failures" -ne 0 ]; then
    echo "package-check: $failures check(s) failed" >&2
    exit 1
fi
echo "package-check: $deb built, checked, installed, used and removed"
