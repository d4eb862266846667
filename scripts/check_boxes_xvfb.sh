#!/usr/bin/env bash
# Photographs the program's dialogs and message boxes on a real X display (Xvfb with openbox), at
# the desktop's own scale and at QT_SCALE_FACTOR=1.5, for a person to look at: texts whole, with
# their descenders, and box titles not cut short.
#   bash scripts/check_boxes_xvfb.sh SHOTS_FOLDER [PROGRAM [FONT]]
# PROGRAM defaults to a Release build of tessarine. FONT, when given, is made the desktop's sans
# serif font (for example "Nimbus Sans", whose descenders reach deeper than DejaVu Sans's). The
# pictures are named SCALE-WHAT.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xsession.sh
shots="$(realpath -m "${1:?a folder for the pictures}")"
program_choose "${2:-}"
mkdir -p "$shots"

work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-boxes.XXXXXX")"
trap 'xsession_stop; rm -rf "$work"' EXIT
xsession_start "$work"
if [ -n "${3:-}" ]; then
  cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="strong"><family>sans-serif</family><prefer><family>$3</family></prefer></alias>
  <alias binding="strong"><family>Sans Serif</family><prefer><family>$3</family></prefer></alias>
</fontconfig>
CONF
  export FONTCONFIG_FILE="$work/fonts.conf"
fi
head -c 8192 /dev/urandom >"$work/tiles.bin"
# xdg-open as it ends when no browser takes the manual.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 3\n' >"$work/bin/xdg-open"
chmod 755 "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

shot() { # the window, frame and all
  local id="$1" name="$2"
  sleep 0.4
  import -window root "$work/screen.png"
  local x y w h
  eval "$(xwininfo -id "$id" -frame | awk '/Absolute upper-left X/ {print "x=" $4}
    /Absolute upper-left Y/ {print "y=" $4} /Width:/ {print "w=" $2} /Height:/ {print "h=" $2}')"
  # The frame: openbox's title bar above the client and its border around it.
  convert "$work/screen.png" -crop "$((w + 12))x$((h + 30))+$((x - 6 < 0 ? 0 : x - 6))+$((y - 26 < 0 ? 0 : y - 26))" +repage "$shots/$scale-$name.png"
}

for scale in 1 1.5; do
  export QT_SCALE_FACTOR="$scale"
  rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  program_start
  notice="$(wait_window '^Notice:$')"
  shot "$notice" notice
  press "$notice" Return
  main="$(wait_window '^Tessarine$')"
  leave "$main"

  program_start tiles.bin
  header="$(wait_window '^Select a file header length:$')"
  shot "$header" header
  press "$header" Return
  main="$(wait_window '\] - Tessarine$')"
  shot "$main" main
  press "$main" ctrl+g
  jump="$(wait_window '^Jump to')"
  shot "$jump" jump
  press "$jump" x y z Return
  box="$(wait_window '^Go to error:$')"
  shot "$box" goto-error
  press "$box" Return
  press "$main" shift+y
  mode="$(wait_window '^Offset mode$')"
  shot "$mode" offset-mode
  press "$mode" Escape
  press "$main" alt+h a
  about="$(wait_window '^About Tessarine$')"
  shot "$about" about
  press "$about" Escape
  press "$main" F1
  help="$(wait_window '^Help error:$')"
  shot "$help" help-error
  press "$help" Return
  press "$main" F7
  palette="$(wait_window '^Palette')" && shot "$palette" palette || true
  press "$main" F6
  canvas="$(wait_window '^Layout Canvas$')" && shot "$canvas" canvas || true
  leave "$main"
done
ls "$shots"
