#!/bin/sh
# Installs what the Windows build and its tests need, beyond scripts/install-deps.sh: mingw-w64,
# Wine, the tools that unpack Debian's Qt source, Qt's translations; and the source entry for
# the running Debian release that `apt-get source` needs. Quiet when all are there.
set -e
PACKAGES="g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 ninja-build dpkg-dev
qt6-translations-l10n googletest locales zip xvfb xauth openbox"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

update=""
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    . /etc/os-release
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$VERSION_CODENAME" "$VERSION_CODENAME" | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    update=1
fi
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && [ -z "$update" ] && exit 0
echo "Installing:$missing"
$SUDO apt-get update -qq
[ -n "$missing" ] &&
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
exit 0
