#!/bin/sh
# Installs what the Windows build and its tests need, beyond scripts/install-deps.sh: mingw-w64,
# Wine, NSIS for the installer, Python for the zip, the tools that unpack Debian's Qt source,
# Qt's translations; and, when the machine has none, source entries that `apt-get source` needs,
# made from the machine's own package entries. Quiet when all are there.
set -e
PACKAGES="g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 ninja-build dpkg-dev nsis
qt6-translations-l10n googletest locales python3 xvfb xauth openbox"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

lists=/etc/apt/sources.list.d
update=""
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list $lists/*.list $lists/*.sources; then
    # Each package entry the machine uses, as the matching source entry: one-line entries in
    # .list files, stanzas in .sources files (deb822).
    sed -n 's/^deb[[:space:]]\+/deb-src /p' /etc/apt/sources.list $lists/*.list 2>/dev/null |
        $SUDO tee $lists/hoshizora-src.list >/dev/null
    for f in $lists/*.sources; do
        [ -f "$f" ] && [ "$f" != $lists/hoshizora-src.sources ] || continue
        awk 'BEGIN { RS = "" }
             /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
                 n = split($0, l, "\n"); out = ""
                 for (i = 1; i <= n; i++) {
                     if (l[i] ~ /^Types:/) l[i] = "Types: deb-src"
                     if (l[i] != "" && l[i] !~ /^#/) out = out l[i] "\n"
                 }
                 printf "%s\n", out }' "$f"
    done | $SUDO tee $lists/hoshizora-src.sources >/dev/null
    update=1
fi
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && [ -z "$update" ] && exit 0
[ -n "$missing" ] && echo "Installing:$missing"
$SUDO apt-get update -qq
[ -n "$missing" ] &&
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
exit 0
