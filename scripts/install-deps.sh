#!/bin/sh
# Installs the Debian packages that building, testing and running need; quiet when all are there.
# "scripts/install-deps.sh fuzz" also installs clang with libFuzzer for the fuzz targets;
# "scripts/install-deps.sh package" the tools that check the Debian package (package-check.sh).
set -e
PACKAGES="build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
xvfb xauth fonts-noto-cjk xdg-utils qt6-translations-l10n"
# The help file's compiler (chmcmd) and the time zones the Ukraine clock's tests read.
PACKAGES="$PACKAGES fp-utils tzdata"
# Programs nobody here wrote that the export tests read the exported files back with.
PACKAGES="$PACKAGES python3-ofxparse ofx hledger"
for extra in "$@"; do
    case $extra in
    fuzz) PACKAGES="$PACKAGES clang libclang-rt-14-dev" ;;
    # dpkg-shlibdeps and file for CPack; desktop-file-utils runs the trigger that updates the
    # MIME cache of /usr/share/applications, as on every desktop; gio reads it.
    package) PACKAGES="$PACKAGES dpkg-dev file lintian appstream libglib2.0-bin desktop-file-utils" ;;
    *) echo "install-deps.sh: unknown group $extra" >&2; exit 2 ;;
    esac
done

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
