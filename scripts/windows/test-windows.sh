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

# INSTALLER_ONLY=1: only the installer's checks below.
[ -n "${INSTALLER_ONLY:-}" ] && tests=""
for t in $tests; do
    run "$t"
done

# The command line must give the Linux build's output byte for byte.
if [ -n "${INSTALLER_ONLY:-}" ]; then :
elif HOSHIZORA_CLI_EXE="$testbed/hoshizora-cli.exe" BUILD="$build" \
        WINE_READY=1 scripts/windows/cross-check.sh; then :; else failed="$failed cross-check"; fi

wineserver -w
wineserver -k 2>/dev/null || true

# The installer, as a user runs it: silently into a fresh prefix, then what it left in the
# Start menu and the registry, the installed command line against the Linux build, the
# installed window once, a second install over the first, and the uninstaller.
setup=$(ls "$winbuild"/hoshizora-*-setup.exe | head -1)
wine_root="$winbuild/wine-setup"
. scripts/windows/wine-env.sh
users=$(ls -d "$WINEPREFIX"/drive_c/users/* | grep -v /Public$ | head -1)
instdir="$users/AppData/Local/Programs/Hoshizora"
programs="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
settings="$users/AppData/Roaming/Velmora/hoshizora/hoshizora.ini"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora.Hoshizora'
# A registry key as text (UTF-8, LF), empty when it is not there.
regkey() {
    rm -f "$wine_root/key.reg"
    wine reg export "$1" "$(winpath "$wine_root")\\key.reg" /y >/dev/null 2>&1 || true
    [ -f "$wine_root/key.reg" ] && iconv -f UTF-16 -t UTF-8 "$wine_root/key.reg" | tr -d '\r'
    return 0
}
installer_failed=""
check() {
    printf '%-28s' "installer: $1"
    if eval "$2"; then
        echo "passed"
    else
        echo "FAILED"
        installer_failed="$installer_failed $1"
    fi
}
version=$(sed -n 's/^project(hoshizora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
csv_before=$(regkey 'HKCU\Software\Classes\.csv')
wine "$setup" /S >/dev/null 2>&1
wineserver -w
check "program files" '[ -f "$instdir/hoshizora.exe" ] && [ -f "$instdir/hoshizora-cli.exe" ] &&
    [ -f "$instdir/uninstall.exe" ] && [ -f "$instdir/licenses/LGPL-3.txt" ]'
check "start-menu entry" '[ -f "$programs/ミナモリ.lnk" ]'
check "no desktop link unasked" '[ ! -e "$users/Desktop/ミナモリ.lnk" ]'
# The version resource's string, in UTF-16 after its key.
product_version() {
    python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
key = "ProductVersion".encode("utf-16-le") + b"\0\0"
at = data.rfind(key)
rest = data[at + len(key):] if at >= 0 else b""
while rest[:2] == b"\0\0":
    rest = rest[2:]
end = rest.find(b"\0\0")
while end % 2:
    end = rest.find(b"\0\0", end + 1)
print(rest[:end].decode("utf-16-le") if at >= 0 else "")
PY
}
check "one version" '[ "$(basename "$setup")" = "hoshizora-$version-setup.exe" ] &&
    [ "$(product_version "$instdir/hoshizora.exe")" = "$version" ] &&
    [ "$(product_version "$setup")" = "$version" ]'
entry=$(regkey "$uninstall_key")
check "uninstall entry" 'echo "$entry" | grep -qx "\"DisplayName\"=\"ミナモリ\"" &&
    echo "$entry" | grep -qx "\"Publisher\"=\"Velmora\"" &&
    echo "$entry" | grep -qx "\"DisplayVersion\"=\"$version\"" &&
    echo "$entry" | grep -q "^\"DisplayIcon\"=.*hoshizora.exe" &&
    echo "$entry" | grep -q "^\"EstimatedSize\"=dword:" &&
    echo "$entry" | grep -q "^\"UninstallString\"=.*uninstall.exe"'
csv=$(regkey 'HKCU\Software\Classes\.csv')
check "open with .csv" 'echo "$csv" | grep -q "^\"Velmora.Hoshizora.csv\"=hex(0):" &&
    ! echo "$csv" | grep -q "^@=" &&
    regkey "HKCU\\Software\\Classes\\Velmora.Hoshizora.csv\\shell\\open\\command" |
        grep -q "hoshizora.exe.*%1"'
check "installed cross-check" 'HOSHIZORA_CLI_EXE="$instdir/hoshizora-cli.exe" BUILD="$build" \
    WINE_READY=1 scripts/windows/cross-check.sh >"$wine_root/cross-check.log" 2>&1'
# A settings file as an earlier run leaves it (a run that ends after loading writes none).
mkdir -p "$(dirname "$settings")"
printf '[OPTION]\r\nCaption1=0\r\n' > "$settings"
cp "$settings" "$wine_root/settings.ini"
check "installed window" '(cd "$instdir" && timeout 300 wine ./hoshizora.exe --quit-after-load \
    "$(winpath samples/sample.csv)" >"$wine_root/window.log" 2>&1) &&
    grep -q "first frame" "$wine_root/window.log"'
# Links the program's shortcut buttons make, pointing at the installed program.
for folder in "$users/Desktop" "$programs/StartUp" "$users/AppData/Roaming/Microsoft/Windows/SendTo"; do
    mkdir -p "$folder"
    cp "$programs/ミナモリ.lnk" "$folder/"
done
wine "$setup" /S >/dev/null 2>&1
wineserver -w
check "install over it" 'cmp -s "$settings" "$wine_root/settings.ini" &&
    [ -f "$instdir/hoshizora.exe" ] && [ "$(ls "$instdir" | grep -c uninstall)" = 1 ]'
wine "$instdir/uninstall.exe" /S >/dev/null 2>&1
wineserver -w
check "uninstall" '[ ! -e "$instdir" ] && [ -z "$(regkey "$uninstall_key")" ] &&
    [ -z "$(regkey "HKCU\\Software\\Classes\\Velmora.Hoshizora.csv")" ] &&
    ! regkey "HKCU\\Software\\Classes\\.csv" | grep -q Velmora &&
    [ "$(regkey "HKCU\\Software\\Classes\\.csv")" = "$csv_before" ] &&
    [ -z "$(find "$users" -name "ミナモリ.lnk")" ]'
check "settings kept" 'cmp -s "$settings" "$wine_root/settings.ini" &&
    [ "$(find "$users/AppData/Roaming/Velmora" -type f)" = "$settings" ]'
wineserver -k 2>/dev/null || true
[ -z "$installer_failed" ] || failed="$failed installer:$installer_failed"

if [ -n "$failed" ]; then
    echo "test-windows: failed:$failed" >&2
    exit 1
fi
echo "test-windows: all passed"
