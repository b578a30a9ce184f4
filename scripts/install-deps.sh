#!/bin/sh
# Installs the Debian packages that building, testing and running need; quiet when all are there.
# "scripts/install-deps.sh fuzz" also installs clang with libFuzzer for the fuzz targets.
set -e
PACKAGES="build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
xvfb xauth fonts-noto-cjk xdg-utils qt6-translations-l10n"
# The help file's compiler (chmcmd) and the time zones the Ukraine clock's tests read.
PACKAGES="$PACKAGES fp-utils tzdata"
for extra in "$@"; do
    case $extra in
    fuzz) PACKAGES="$PACKAGES clang libclang-rt-14-dev" ;;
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
