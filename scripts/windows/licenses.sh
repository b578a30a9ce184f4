#!/bin/sh
# Writes the licences of what the Windows download ships beside the program into FOLDER:
#   licenses.sh FOLDER
# The texts come from the Debian packages the build uses (their copyright files and
# /usr/share/common-licenses), so they are those of the very versions built against.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$1
rm -rf "$out"
mkdir -p "$out"
doc=/usr/share/doc
qt_deb=$(sed -n 's/^DEB_VERSION=//p' "$here/build-qt.sh")
gcc_deb=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix-runtime)
mingw_deb=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)

cp /usr/share/common-licenses/LGPL-3 "$out/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$out/GPL-3.txt"
cp "$doc/libqt6core6/copyright" "$out/Qt-copyright.txt"
cp "$here/qtbase-without-direct2d-and-opengl.patch" "$out/qtbase-changes.patch"
cp "$doc/gcc-mingw-w64-base/copyright" "$out/GCC-runtime-copyright.txt"
cp "$doc/mingw-w64-common/copyright" "$out/mingw-w64-copyright.txt"

cat > "$out/README.txt" <<TEXT
ミナモリと一緒に配布しているソフトウェアのライセンス

■ Qt 6（Qt6Core.dll、Qt6Gui.dll、Qt6Widgets.dll、platforms\\qwindows.dll、
  styles\\qwindowsvistastyle.dll、translations\\qtbase_ja.qm）
  GNU Lesser General Public License version 3 で配布しています: LGPL-3.txt
  （LGPL-3 が前提とする GNU General Public License version 3: GPL-3.txt）
  著作権者と各ファイルのライセンス: Qt-copyright.txt
  ソースコード: Debian の qt6-base $qt_deb ソースパッケージ
  （Debian のアーカイブと snapshot アーカイブで入手できます。
   Debian のマシンでは apt-get source qt6-base=$qt_deb）に、
  qtbase-changes.patch の変更を加えてビルドしたものです。
  Qt の DLL は差し替えることができます（同じ版の Qt 6 をビルドして置き換えてください）。

■ GCC ランタイム（libstdc++-6.dll、libgcc_s_seh-1.dll）
  GNU General Public License version 3 と GCC Runtime Library Exception 3.1: GCC-runtime-copyright.txt
  Debian の gcc-mingw-w64 $gcc_deb から。

■ mingw-w64 ランタイム（libwinpthread-1.dll）
  MIT 形式のライセンス（winpthreads の項）: mingw-w64-copyright.txt
  Debian の mingw-w64 $mingw_deb から。
TEXT
# Lines end in CRLF, as Windows' editors expect.
for f in "$out"/*.txt; do
    sed -i 's/\r*$/\r/' "$f"
done
# A byte-order mark, so that every Notepad reads the Japanese as UTF-8.
printf '\357\273\277' | cat - "$out/README.txt" > "$out/README.tmp" && mv "$out/README.tmp" "$out/README.txt"
