#!/bin/sh
# Runs every test of the Windows build under Wine, headless, in a fresh prefix inside the build
# folder: the GoogleTest suites (core, platform, the oracle tests against the system calls), the
# window's QtTest suites on the Windows platform plugin, and hoshizora-cli against the Linux
# build on the samples and fixtures. Called by `make test-windows` inside a virtual X server.
set -eu
cd "$(dirname "$0")/../.."
winbuild=$(realpath "${WINBUILD:-build-windows}")
build=${BUILD:-build}
qt=${HOSHIZORA_QT:-$(scripts/windows/build-qt.sh | tail -1)}
wine_root="$winbuild/wine"
. scripts/windows/wine-env.sh
# A window manager, as on a desktop: without one Wine's windows are never activated or maximised.
wm=""
if [ -n "${DISPLAY:-}" ] && command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
fi
trap 'wineserver -k 2>/dev/null || true; [ -z "$wm" ] || kill "$wm" 2>/dev/null || true' EXIT

# The tests run where the program runs: beside a copy of the download's folder, with the DLLs and
# plug-ins deployed there (Qt looks for its platform plug-in beside the executable), and Qt's test
# library.
testbed="$winbuild/testbed"
rm -rf "$testbed"
cp -al "$winbuild/dist" "$testbed"
cp "$qt/bin/Qt6Test.dll" "$testbed/"
tests=$(cd "$winbuild/bin" && ls *_tests.exe *_test.exe 2>/dev/null | sed 's/\.exe$//')
for t in $tests; do cp "$winbuild/bin/$t.exe" "$testbed/"; done

failed=""
# A test that waits on a window nobody answers fails after this many seconds.
limit=${TEST_TIMEOUT:-900}
run() {
    name=$1
    log="$wine_root/$name.log"
    printf '%-28s' "$name"
    case "$name" in
    *_tests) set -- --gtest_brief=1 ;;
    # QtTest writes its report into a file: the standard output of a Windows program run by
    # Wine from a script is not always the script's.
    *) set -- -o "$(winpath "$wine_root")\\$name.txt,txt" ;;
    esac
    if (cd "$testbed" && timeout "$limit" wine "./$name.exe" "$@" > "$log" 2>&1); then
        [ -f "$wine_root/$name.txt" ] && cat "$wine_root/$name.txt" >> "$log"
        echo "passed ($(tr -d '\r' < "$log" | grep -aEo '^\[  PASSED  \] [0-9]+|^Totals: [0-9]+ passed' | head -1 | grep -Eo '[0-9]+' | head -1) tests)"
    else
        [ -f "$wine_root/$name.txt" ] && cat "$wine_root/$name.txt" >> "$log"
        echo "FAILED"
        tr -d '\r' < "$log" | grep -aE 'Failure|FAIL!|error|Expected|Which is|Value of|  Actual|Loc:|location' | head -40
        failed="$failed $name"
    fi
}

for t in $tests; do
    run "$t"
done

# The command line must give the Linux build's output byte for byte.
if HOSHIZORA_CLI_EXE="$testbed/hoshizora-cli.exe" BUILD="$build" \
        WINE_READY=1 scripts/windows/cross-check.sh; then :; else failed="$failed cross-check"; fi

wineserver -w
if [ -n "$failed" ]; then
    echo "test-windows: failed:$failed" >&2
    exit 1
fi
echo "test-windows: all passed"
