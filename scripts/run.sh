#!/bin/sh
# Opens the window on a statement. Without a display the window runs on a private Xvfb server,
# saves screenshots of its pages to $BUILD/screenshots and ends. For screenshots of another look,
# set HOSHIZORA_SCREENSHOT_STYLE to an entry of the style list ("Windows11 Polar Dark") and
# HOSHIZORA_SCREENSHOT_OPTION to a check box of the settings page to switch on (cbAlterItem1).
set -e
FILE=${1:-samples/sample.csv}
BUILD=${BUILD:-build}
BIN=$BUILD/bin/hoshizora
SHOOT=$BUILD/bin/hoshizora-screenshots

if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
    exec "$BIN" "$FILE"
fi

command -v Xvfb >/dev/null || { echo "run.sh: Xvfb is needed without a display" >&2; exit 1; }
TMP=$(mktemp -d)
XVFB_PID=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$TMP"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display number itself and writes it to the pipe given with -displayfd.
mkfifo "$TMP/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$TMP/display" >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
read -r NUMBER <"$TMP/display" || { cat "$TMP/xvfb.log" >&2; exit 1; }

SHOTS=$(pwd)/$BUILD/screenshots
DISPLAY=:$NUMBER QT_QPA_PLATFORM=xcb "$SHOOT" "$SHOTS" "$FILE"
echo "Screenshots of the window are in $SHOTS"
