#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs their tests under Wine, in a
# Wine prefix of its own that is removed afterwards. The console programs' tests need no display;
# the Win32 platform's tests (ctest label "display") and a short run of tessarine.exe itself get
# a virtual display of their own (Xvfb with openbox, scripts/lib/xsession.sh). The programs must
# import only DLLs that every Windows has (scripts/lib/win32_dlls.sh), and they run in a prefix
# without the DLLs that neither Windows nor Wine itself needs.
#
#   bash scripts/test-windows.sh [BUILD_FOLDER]    (default build/win32)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/win32}"
bash scripts/build-windows.sh "$build"
source scripts/lib/xsession.sh
source scripts/lib/win32_smoke.sh
source scripts/lib/win32_dlls.sh

echo "== the programs' DLLs =="
win32_check_imports "$build/tessarine.exe" "$build/tessarine-sheet.exe" "$build"/tests/*.exe
echo "only DLLs of Windows itself"

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=wineserver

scratch="$(mktemp -d)"
# No Mono, no Gecko, and no menu entries written into the user's folders.
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# The console programs open no window; without these Wine does not look for a display at all.
unset DISPLAY WAYLAND_DISPLAY
stop_wine() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
}
cleanup() {
  stop_wine
  xsession_stop
  rm -rf "$scratch"
}
trap cleanup EXIT

# The first start makes the prefix (some seconds); the tests then share its server. DLLs that
# neither Windows nor Wine itself needs go from the prefix before the tests and the programs run.
echo "== the sheet tool under Wine =="
if ! "$wine" "$build/tessarine-sheet.exe" --help >"$scratch/help.txt" 2>"$scratch/first-start.log"; then
  cat "$scratch/first-start.log" >&2
  exit 1
fi
head -n 2 "$scratch/help.txt"
win32_strip_prefix "$WINEPREFIX"
# The dialogs' face: Wine answers "MS Shell Dlg" with Tahoma, which Debian keeps beside Wine
# (fonts-wine) rather than in the prefix's font folder, where Wine looks for it.
for face in /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf; do
  [ -f "$face" ] && cp "$face" "$WINEPREFIX/drive_c/windows/Fonts/"
done

echo "== Windows tests under Wine =="
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600 -LE display

# The windows' part: a server that knows of the display. Wine's server goes first, so that
# the next start finds the display.
stop_wine
# What the run saw stays in the build folder: the screenshots, the program's output.
smoke="$build/smoke"
rm -rf "$smoke"
mkdir -p "$smoke"
xsession_start "$smoke"
echo "== the Win32 platform's tests on a virtual display =="
ctest --test-dir "$build" --output-on-failure --timeout 300 -L display
echo "== tessarine.exe on a virtual display =="
win32_smoke "$smoke" "$wine" "$(realpath "$build/tessarine.exe")"
