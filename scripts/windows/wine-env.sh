# Sourced by the Windows scripts: a fresh Wine prefix inside the folder "$wine_root", headless
# and in the Japanese code page (932), which Wine takes from LC_ALL.
rm -rf "$wine_root"
mkdir -p "$wine_root/home" "$wine_root/data"
export HOME="$wine_root/home" XDG_DATA_HOME="$wine_root/data" WINEPREFIX="$wine_root/prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset WINEPATH QT_PLUGIN_PATH
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 2>/dev/null ||
        echo "note: could not generate the ja_JP.UTF-8 locale (needs root and the locales package)" >&2
fi
wineboot -u >/dev/null 2>&1
# A Unix path as Wine shows it to the program: on drive Z:.
winpath() { printf 'Z:%s' "$(realpath "$1" | tr / '\\')"; }
