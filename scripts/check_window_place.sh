#!/usr/bin/env bash
# Checks on a real display with a window manager that the main window comes back where it was:
#   bash scripts/check_window_place.sh [PROGRAM]
# It starts a virtual display (Xvfb) with openbox and runs the program three times:
#   1. first start: the notice centred on the screen, then the window's frame, title bar included, stands at (0, 0), wholly on the screen;
#      the window is moved and the program left, which stores the frame's place;
#   2. second start: the frame comes back at exactly that place, and the stored place is the
#      frame's;
#   3. with a stored place beyond the screen (a monitor that is gone): the frame is wholly on it.
# PROGRAM defaults to a Release build of tessarine. Without Xvfb, openbox, xdotool, xwininfo or
# xprop the check is skipped (status 0).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in Xvfb openbox xdotool xwininfo xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window place check skipped: $tool is not installed"
    exit 0
  fi
done
source scripts/lib/xsession.sh

program_choose "${1:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-place.XXXXXX")"
trap 'xsession_stop; rm -rf "$work"' EXIT
xsession_start "$work"
ini="$XDG_CONFIG_HOME/Tessarine/Tessarine.ini"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The frame of a client window as "x y width height": the client's place on the screen less the
# frame extents the window manager announces.
frame_of() {
  local extents left right top bottom x y w h
  read -r x y w h < <(window_area "$1")
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')"
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Waits until the window manager has framed the window and the place holds still.
settled_frame() {
  local last="" now
  for _ in $(seq 1 30); do
    now="$(frame_of "$1")"
    [ "$now" = "$last" ] && { echo "$now"; return 0; }
    last="$now"
    sleep 0.2
  done
  echo "$last"
}

on_screen() {
  local x y w h
  read -r x y w h <<<"$1"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ]
}

stored_place() {
  local x y
  x="$(sed -n 's/.*iWindowX=dword:\([0-9a-f]*\).*/\1/p' "$ini")"
  y="$(sed -n 's/.*iWindowY=dword:\([0-9a-f]*\).*/\1/p' "$ini")"
  # Signed 32-bit values: (-1, -22) is stored as ffffffff, ffffffea.
  x=$((16#$x)); y=$((16#$y))
  [ "$x" -ge 2147483648 ] && x=$((x - 4294967296))
  [ "$y" -ge 2147483648 ] && y=$((y - 4294967296))
  echo "$x $y"
}

# 1. First start: the notice, then the window at (0, 0) with its whole frame on the screen.
program_start
notice="$(wait_window '^Notice:$')"
box="$(settled_frame "$notice")"
echo "first-start notice: frame $box"
read -r x y w h <<<"$box"
# No window is shown yet: the box stands centred on the screen. Before any window of the program
# has been framed its frame is not known, so it may stand lower by half a title bar.
dx=$((2 * x + w - screen_w)); dy=$((2 * y + h - screen_h))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 40 ] || fail "the notice ($box) is not centred on the screen"
press "$notice" Return
main="$(wait_window '^Tessarine$')"
first="$(settled_frame "$main")"
echo "first start: frame $first"
read -r x y _ _ <<<"$first"
[ "$x $y" = "0 0" ] || fail "the first start put the frame at ($x, $y), not (0, 0)"
on_screen "$first" || fail "the first start's frame ($first) is not wholly on the screen"

xdotool windowmove --sync "$main" 210 130 >/dev/null 2>&1 || true
moved="$(settled_frame "$main")"
echo "moved by the user: frame $moved"
leave "$main"
read -r x y _ _ <<<"$moved"
[ "$(stored_place)" = "$x $y" ] || fail "the exit stored ($(stored_place)), the frame was at ($x, $y)"

# 2. Second start: exactly where the window was.
program_start
main="$(wait_window '^Tessarine$')"
again="$(settled_frame "$main")"
echo "second start: frame $again"
[ "$again" = "$moved" ] || fail "the second start put the frame at ($again), it was at ($moved)"
on_screen "$again" || fail "the second start's frame ($again) is not wholly on the screen"
leave "$main"
[ "$(stored_place)" = "$x $y" ] || fail "the second exit stored ($(stored_place)), not ($x, $y)"

# 3. A place on a monitor that is gone: back on the screen.
sed -i 's/iWindowX=dword:[0-9a-f]*/iWindowX=dword:00000bb8/' "$ini" # 3000
program_start
main="$(wait_window '^Tessarine$')"
lost="$(settled_frame "$main")"
echo "stored beyond the screen: frame $lost"
on_screen "$lost" || fail "a place beyond the screen left the frame at ($lost)"
leave "$main"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "window place check passed"
