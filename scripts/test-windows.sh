#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs their tests under Wine, in a
# Wine prefix of its own that is removed afterwards. Needs no display: the tests and the sheet
# tool are console programs.
#
#   bash scripts/test-windows.sh [BUILD_FOLDER]    (default build/win32)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/win32}"
bash scripts/build-windows.sh "$build"

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=wineserver

scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Nothing here opens a window; without these Wine does not look for a display at all.
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# The first start makes the prefix (some seconds); the tests then share its server.
echo "== the sheet tool under Wine =="
if ! "$wine" "$build/tessarine-sheet.exe" --help >"$scratch/help.txt" 2>"$scratch/first-start.log"; then
  cat "$scratch/first-start.log" >&2
  exit 1
fi
head -n 2 "$scratch/help.txt"

echo "== Windows tests under Wine =="
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600
