#!/usr/bin/env bash
# Takes the README's screenshot of the real program:
#   bash scripts/screenshot.sh [--check] [PROGRAM]   ->  docs/screenshot.png
# It starts a virtual display (Xvfb) with a window manager (openbox), answers the first-run
# notice, opens a small ROM-like file of font glyphs, answers the header-length question, takes a
# glyph into the editor, presses F6 for the Layout Canvas and puts the glyph on it, and
# photographs the screen cropped to the windows. PROGRAM defaults to a Release build of tessarine.
# With --check, or with CI=true, the picture goes to a temporary folder and the repository stays
# as it is: the run only shows that the program starts, answers and ends on a real display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/lib/xsession.sh

keep=true
if [ "${1:-}" = "--check" ]; then
  keep=false
  shift
fi
[ "${CI:-}" = "true" ] && keep=false
program_choose "${1:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-shot.XXXXXX")"
trap 'xsession_stop; rm -rf "$work"' EXIT
out=docs/screenshot.png
[ "$keep" = true ] || out="$work/screenshot.png"

xsession_start "$work"

# A ROM-like file: a 512-byte copier header, then 1-bit 8x8 glyphs spelling the program's name,
# a few sprites, and patterned data after them.
glyph() {
  case "$1" in
    T) echo 7E 18 18 18 18 18 18 00 ;;
    E) echo 7E 60 60 7C 60 60 7E 00 ;;
    S) echo 3C 66 60 3C 06 66 3C 00 ;;
    A) echo 18 3C 66 66 7E 66 66 00 ;;
    R) echo 7C 66 66 7C 6C 66 66 00 ;;
    I) echo 3C 18 18 18 18 18 3C 00 ;;
    N) echo 66 76 7E 7E 6E 66 66 00 ;;
    heart) echo 00 66 FF FF 7E 3C 18 00 ;;
    smile) echo 3C 42 A5 81 A5 99 42 3C ;;
    check) echo AA 55 AA 55 AA 55 AA 55 ;;
    *) echo 00 00 00 00 00 00 00 00 ;;
  esac
}
hexbytes() {
  local escaped=""
  for b in "$@"; do escaped+="\\x$b"; done
  printf '%b' "$escaped"
}
rom="$work/demo.sfc"
{
  head -c 512 /dev/zero
  for g in T E S S A R I N E space heart smile check heart smile check heart smile check space; do
    hexbytes $(glyph "$g")
  done
  pattern=()
  for i in $(seq 0 255); do
    pattern+=("$(printf '%02X' $(((i * 37 + (i >> 3) * 11) & 255)))")
  done
  for _ in $(seq 1 60); do
    hexbytes "${pattern[@]}"
  done
} >"$rom"

# First start: the notice that the preferences are being written. The window is moved off the
# screen's corner, so that the next start has a place to remember, and closed.
program_start
notice="$(wait_window '^Notice:$')"
press "$notice" Return
main="$(wait_window '^Tessarine$')"
xdotool windowmove --sync "$main" 16 16 >/dev/null 2>&1 || true
sleep 0.3
leave "$main"

# Second start, with the file named as it lies in the current folder (the title shows the name).
program_start "$(basename "$rom")"
# The header-length question comes while the main window presents the file, before the main
# window shows, as the program starts with a file named.
header="$(wait_window '^Select a file header length:$')"
press "$header" Return                     # "Snes - 512 bytes"
main="$(wait_window '\] - Tessarine$')"
sleep 0.5
press "$main" Right Right shift+Right      # the "S" glyph into the editor
press "$main" F6                           # the Layout Canvas, beside the main window
sleep 0.5
press "$main" ctrl+Right                   # the selected glyph onto the canvas
sleep 1

import -window root "$work/screen.png"
convert "$work/screen.png" -trim +repage -bordercolor black -border 8 "$work/cropped.png"
[ -s "$work/cropped.png" ] || { echo "the screenshot is empty" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
cp "$work/cropped.png" "$out"
echo "screenshot: $(identify -format '%wx%h' "$out") -> $out"

leave "$main"
