#!/usr/bin/env bash
# Checks the growing view on a real X display (Xvfb with openbox, real keys and pointer): the main
# window maximised (a double click on its title bar), Ctrl++ twice (zoom 5), 16 columns typed into
# View > Columns... and View > Tile Order > 16x16 (2x2 blocks). The view must show the file's tiles
# in that order and zoom, pixel for pixel against a picture made here from the file's bytes (2
# colours, 1 bit per pixel); a click selects the tile under the pointer and Extract takes it; after
# a restart the window is maximised again with the same zoom, columns and order.
#   bash scripts/check_view_zoom.sh [PROGRAM] [KEEP_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xsession.sh
program_choose "${1:-}"
keep="${2:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-view.XXXXXX")"
trap 'xsession_stop; [ -n "$keep" ] && cp "$work"/*.png "$keep"/ 2>/dev/null; rm -rf "$work"' EXIT
xsession_start "$work"
python3 -c "
import random
random.seed(11)
open('$work/tiles.bin', 'wb').write(bytes(random.randrange(256) for _ in range(65536)))"

program_start
press "$(wait_window '^Notice:$')" Return
leave "$(wait_window '^Tessarine$')"

open_file() {
  program_start tiles.bin
  press "$(wait_window '^Select a file header length:$')" Return
  main="$(wait_window '\] - Tessarine$')"
  sleep 0.5
}
shot() { import -window root "$work/$1.png"; convert "$work/$1.png" "$work/$1.ppm"; }

open_file
read -r x y _ _ < <(settled_area "$main")
xdotool mousemove --sync $((x + 200)) $((y - 10)) click --repeat 2 --delay 80 1
sleep 1
read -r x y w h < <(settled_area "$main")
press "$main" ctrl+plus ctrl+plus
press "$main" alt+v c
press "$(wait_window '^Columns$')" 1 6 Return
sleep 0.5
press "$main" alt+v t 2
sleep 0.5
shot view

# The picture the view must show: zoom 5 (40-pixel tiles side by side), 16 columns, 2x2 blocks,
# from offset 512; found on the screen by its first tiles, then compared tile by tile (the three
# beside the selected first tile carry a strip of its frame and are left out).
check_view() { # SHOT SELECTED_SLOT -> prints "ORIGIN_X ORIGIN_Y" or fails
  python3 - "$work/tiles.bin" "$work/$1.ppm" "$x" "$y" "$2" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
raw = open(sys.argv[2], 'rb').read()
parts = raw.split(maxsplit=4)
width, height = int(parts[1]), int(parts[2])
pixels = parts[4]
wx, wy = int(sys.argv[3]), int(sys.argv[4])
sr, sc = map(int, sys.argv[5].split(','))
zoom, columns, rows = 5, 16, 16
def shown(px, py):
    i = 3 * (py * width + px)
    return pixels[i:i + 3]
def tile_of(r, c):  # the file's tile in slot (r, c) of 2x2 blocks
    band, block, inner = r // 2, c // 2, (r % 2) * 2 + c % 2
    return band * columns * 2 + block * 4 + inner
def bit(k, row, col):
    return (data[512 + 8 * k + row] >> (7 - col)) & 1
colours = {}
def matches(ox, oy, r, c):
    k = tile_of(r, c)
    for row in range(8):
        for col in range(8):
            b = bit(k, row, col)
            # Both corners of the cell: an origin a pixel off misses one of them.
            for d in (0, zoom - 1):
                value = shown(ox + c * 40 + col * zoom + d, oy + r * 40 + row * zoom + d)
                if colours.setdefault(b, value) != value:
                    return False
    return True
origin = None
for oy in range(wy, wy + 80):
    for ox in range(wx, wx + 20):
        colours.clear()
        if matches(ox, oy, 2, 2) and matches(ox, oy, 3, 5) and colours.get(0) != colours.get(1):
            origin = (ox, oy)
            break
    if origin:
        break
if origin is None:
    sys.exit("the view's first tiles are not on the screen in that order and zoom")
ox, oy = origin
bad = 0
for r in range(rows):
    for c in range(columns):
        if abs(r - sr) <= 1 and abs(c - sc) <= 1:
            continue
        k = tile_of(r, c)
        for py in range(40):
            for px in range(40):
                want = colours[bit(k, py // zoom, px // zoom)]
                if shown(ox + c * 40 + px, oy + r * 40 + py) != want:
                    bad += 1
if bad:
    sys.exit(f"{bad} pixels of the view differ from the file's tiles")
print(ox, oy)
PY
}
read -r ox oy < <(check_view view 0,0)
echo "the view shows 16 x 16 tiles in 2x2 blocks at zoom 5, origin $ox,$oy"

# Slot (5, 3) holds tile 2 * 2 * 16 + 1 * 4 + 3 = 71 of the view, at offset 512 + 71 * 8 = 1080.
xdotool mousemove --sync $((ox + 3 * 40 + 20)) $((oy + 5 * 40 + 20)) click 1
sleep 0.5
press "$main" shift+Right
shot extracted
python3 - "$work/extracted.ppm" "$ox" "$oy" "$work/tiles.bin" "$w" <<'PY'
import sys
raw = open(sys.argv[1], 'rb').read()
parts = raw.split(maxsplit=4)
width = int(parts[1])
pixels = parts[4]
ox, oy = int(sys.argv[2]), int(sys.argv[3])
data = open(sys.argv[4], 'rb').read()
def shown(px, py):
    i = 3 * (py * width + px)
    return pixels[i:i + 3]
# The selected tile's frame is drawn around slot (5, 3): its band shows left of the tile.
frame = shown(ox + 3 * 40 - 2, oy + 5 * 40 + 20)
if frame != bytes((100, 255, 100)):
    sys.exit(f"no selection frame around slot (5, 3): {tuple(frame)}")
# Extract took tile 71 into the editor: 15-pixel cells 1.07 apart, right of the view where the
# template puts it (349 pixels from the client's left) plus what the window has grown.
left = ox - 7 + 349 + int(sys.argv[5]) - 567
colours = {}
for r in range(8):
    for c in range(8):
        b = (data[512 + 71 * 8 + r] >> (7 - c)) & 1
        value = shown(left + int(c * 15 * 1.07) + 5, oy + int(r * 15 * 1.07) + 5)
        if colours.setdefault(b, value) != value:
            sys.exit(f"the editor's cell {r},{c} does not show tile 71")
if colours.get(0) == colours.get(1):
    sys.exit("the editor shows one colour")
PY
echo "a click selected slot (5, 3) and Extract took its tile (offset 1080) into the editor"
leave "$main"

open_file
read -r x2 y2 w2 h2 < <(settled_area "$main")
if [ "$w2 $h2" != "$w $h" ]; then
  echo "after a restart the window is ${w2}x${h2}, not the maximised ${w}x${h}" >&2
  exit 1
fi
shot restarted
check_view restarted 0,0 >/dev/null
echo "after a restart: the same size, zoom, columns and order"
leave "$main"
