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
trap 'wineserver -k 2>/dev/null || true' EXIT

# The tests find Qt (with its test library) and the mingw runtime here, and the plug-ins
# where the program finds them.
export WINEPATH="$(winpath "$winbuild/dist");$(winpath "$qt/bin")"
export QT_PLUGIN_PATH="$(winpath "$winbuild/dist")"

failed=""
run() {
    name=$1
    shift
    printf '%-28s' "$name"
    if (cd "$winbuild/bin" && wine "./$name.exe" "$@" > "$wine_root/$name.log" 2>&1); then
        echo "passed ($(grep -aEo '^\[  PASSED  \] [0-9]+|^Totals: [0-9]+ passed' "$wine_root/$name.log" | head -1 | grep -Eo '[0-9]+' | head -1) tests)"
    else
        echo "FAILED"
        tr -d '\r' < "$wine_root/$name.log" | grep -aE 'Failure|FAIL!|error|Expected|Which is|Value of|  Actual|Loc:' | head -40
        failed="$failed $name"
    fi
}

for t in statement_tests settings_tests shell_tests cli_tests printview_tests oracle_tests; do
    run "$t" --gtest_brief=1
done
for t in $(cd "$winbuild/bin" && ls *_test.exe 2>/dev/null | sed 's/\.exe$//'); do
    run "$t"
done

# The command line must give the Linux build's output byte for byte.
if HOSHIZORA_CLI_EXE="$winbuild/bin/hoshizora-cli.exe" BUILD="$build" \
        WINE_READY=1 scripts/windows/cross-check.sh; then :; else failed="$failed cross-check"; fi

wineserver -w
if [ -n "$failed" ]; then
    echo "test-windows: failed:$failed" >&2
    exit 1
fi
echo "test-windows: all passed"
