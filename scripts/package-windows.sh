#!/usr/bin/env bash
# Leaves dist/tessarine-VERSION-windows-x64.zip: the editor tessarine.exe and the sheet tool
# tessarine-sheet.exe (both linked statically: no DLLs beside them), the HTML manual and a
# README.txt.
#
#   bash scripts/package-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/win32-release
# -O2: at -O3 MinGW's g++ 12 warns of a std::copy into a vector that it cannot see has room.
bash scripts/build-windows.sh "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
     -DTESSARINE_TESTS=OFF

version="$(sed -n 's/^project(Tessarine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
name="tessarine-$version-windows-x64"
stage="$build/package/$name"
rm -rf "$build/package"
mkdir -p "$stage" dist
x86_64-w64-mingw32-strip -o "$stage/tessarine.exe" "$build/tessarine.exe"
x86_64-w64-mingw32-strip -o "$stage/tessarine-sheet.exe" "$build/tessarine-sheet.exe"
# They run on a clean Windows: no DLL beyond the system's own.
source scripts/lib/win32_dlls.sh
win32_check_imports "$stage/tessarine.exe" "$stage/tessarine-sheet.exe"
cp -r docs/manual "$stage/manual"
# Windows text files end their lines with CR LF.
sed 's/$/\r/' >"$stage/README.txt" <<TEXT
Tessarine $version for Windows (64-bit)

  tessarine.exe        the tile graphics editor. Open a ROM file (or drop one on
                       tessarine.exe), pick the tile format, paint a tile in the
                       editor and put it back; File > Save writes the file.
                       F1 opens the manual.
  tessarine-sheet.exe  rips a range of tiles from a ROM file into a PNG or BMP
                       sheet and inserts the edited sheet back, byte exact.
                       Run "tessarine-sheet.exe --help" in a command prompt for
                       every option.
  manual\\index.html    the manual of the editor.

For example:

  tessarine-sheet.exe rip    game.sfc font.png --offset x8000 --lorom --bpp 2 --count 96
  tessarine-sheet.exe insert game.sfc font.png --offset x8000 --lorom --bpp 2 --count 96

The programs need no installation and no other files: unpack the folder anywhere.
They run on any 64-bit Windows as it comes, with no DLLs to install beside them.
Paths may name files in any language. A save replaces the ROM file whole or leaves
it as it was. The editor keeps its preferences in the registry under
HKEY_CURRENT_USER\\Software\\Tessarine and its scratch files in
%LOCALAPPDATA%\\Tessarine.
TEXT
rm -f "dist/$name.zip"
(cd "$build/package" && cmake -E tar cf "$OLDPWD/dist/$name.zip" --format=zip "$name")
echo "dist/$name.zip"
