#!/usr/bin/env bash
# Checks on a real X display (Xvfb with openbox) that one Escape gives the keyboard back after a
# menu was opened with the mouse: a click on Edit, Escape, then Right must move the selected tile
# (the view changes), as it does when no menu was opened; the same after File, then Right to Edit.
#   bash scripts/check_menu_escape.sh [PROGRAM] [KEEP_FOLDER]
# PROGRAM defaults to a Release build of tessarine; the screenshots stay in KEEP_FOLDER when given.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xsession.sh
program_choose "${1:-}"
keep="${2:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-menu.XXXXXX")"
trap 'xsession_stop; rm -rf "$work"' EXIT
xsession_start "$work"

head -c 8192 /dev/urandom >"$work/tiles.bin"

# First start: the notice about the preferences, then out again.
program_start
notice="$(wait_window '^Notice:$')"
press "$notice" Return
main="$(wait_window '^Tessarine$')"
leave "$main"

program_start tiles.bin
header="$(wait_window '^Select a file header length:$')"
press "$header" Return
main="$(wait_window '\] - Tessarine$')"
sleep 0.5
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true

shot() { import -window root "$work/$1.png"; }
differ() { # the number of pixels that differ between two shots
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

# Edit is the second title of the bar: its place from the window's corner, in this font.
read -r wx wy < <(xwininfo -id "$main" | awk "/Absolute upper-left X/ {x=\$4} /Absolute upper-left Y/ {y=\$4} END {print x, y}")
echo "main window at $wx,$wy"
shot before
xdotool mousemove --sync $((wx + 50)) $((wy + 10)) click 1
sleep 0.6
shot open
xdotool key --delay 150 Escape
sleep 0.4
shot closed
xdotool key --delay 150 Right
sleep 0.5
shot moved

# Then File, Right to go on to Edit, Escape, Left.
xdotool mousemove --sync $((wx + 20)) $((wy + 10)) click 1
sleep 0.6
xdotool key --delay 150 Right
sleep 0.4
xdotool key --delay 150 Escape
sleep 0.4
shot closed2
xdotool key --delay 150 Left
sleep 0.5
shot moved2

status=0
opened="$(differ before open)"
moved="$(differ closed moved)"
moved2="$(differ closed2 moved2)"
echo "pixels changed by the click: $opened; by Right after one Escape: $moved;" \
     "by Left after File, Right, Escape: $moved2"
if [ "${moved2%% *}" = "0" ]; then
  echo "Left did nothing after File, Right, Escape: the menu bar kept the keyboard" >&2
  status=1
fi
if [ "${opened%% *}" = "0" ]; then
  echo "the click did not open the Edit menu" >&2
  status=1
fi
if [ "${moved%% *}" = "0" ]; then
  echo "Right did nothing after one Escape: the menu bar kept the keyboard" >&2
  status=1
fi
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work"/*.png "$keep"/
fi
leave "$main" || status=1
exit "$status"
