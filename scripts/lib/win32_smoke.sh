# Sourced by scripts/test-windows.sh once a virtual display runs (scripts/lib/xsession.sh): a
# short run of the real tessarine.exe under Wine, as a user would make it.
#   win32_smoke WORK WINE EXE
# It opens a console font (16 header bytes, then 256 one-bit 8x8 glyphs), answers the
# header-length question with a custom offset by keys, checks that the view shows the glyphs by
# their bits in a screenshot and that the scroll bar beside it ends where it ends, that Page Down
# moves the view, and that Alt+F4 ends the program.

# Glyph g's rows: g, a full row, an empty row, g, not g, a full row, an empty row, g. The full and
# empty rows tell which colour is a set bit; the others tell which glyph is shown.
smoke_glyph_rows() {
  local g=$1
  echo $((g)) 255 0 $((g)) $((255 - g)) 255 0 $((g))
}

smoke_font() {
  local escaped="" g row
  for _ in $(seq 1 16); do escaped+='\x5A'; done
  for g in $(seq 0 255); do
    for row in $(smoke_glyph_rows "$g"); do
      escaped+="$(printf '\\x%02X' "$row")"
    done
  done
  printf '%b' "$escaped" >"$1"
}

# The grey levels of a part of the screen, one number per pixel, row by row (width SMOKE_W).
SMOKE_W=60
SMOKE_H=110
smoke_pixels() {
  local shot=$1 x=$2 y=$3
  convert "$shot" -crop "${SMOKE_W}x${SMOKE_H}+$x+$y" +repage -depth 8 gray:- | od -An -v -tu1 -w1
}

# Reads the glyph the view's first tile shows, its client corner at (dx, dy) in the pixels: its
# number, or nothing when the tile is not such a glyph. A cell of the view is 3 pixels at a
# spacing of 1.04: cell i starts at trunc(3.12 i); its middle pixel is read.
smoke_read_tile() {
  local -n grey=$1
  local dx=$2 dy=$3 r c row bits on value
  local -a rows=()
  for r in $(seq 0 7); do
    bits=0
    for c in $(seq 0 7); do
      local px=$((dx + (700 + 312 * c) / 100 + 1 - 7))
      local py=$((dy + (700 + 312 * r) / 100 + 1 - 7))
      value=${grey[$((py * SMOKE_W + px))]:-}
      [ -n "$value" ] || return 1
      on=0
      [ "$value" -ge 128 ] && on=1
      bits=$(((bits << 1) | on))
    done
    rows+=("$bits")
  done
  # The full row is lit (set bits are light) or dark (set bits are dark).
  if [ "${rows[1]}" -eq 0 ] && [ "${rows[2]}" -eq 255 ]; then
    for r in $(seq 0 7); do rows[r]=$((255 - rows[r])); done
  fi
  local want
  want="$(smoke_glyph_rows "${rows[0]}")"
  [ "${rows[*]}" = "$want" ] || return 1
  echo "${rows[0]}"
}

# Photographs the screen into SHOT and finds the view's first tile showing glyph 0 below the
# window area's corner (X, Y): "dx dy 0", its place from that corner. A slow first paint gets a
# few more screenshots.
smoke_find_tile() {
  local shot=$1 x=$2 y=$3 dx dy glyph
  for _ in 1 2 3 4 5; do
    import -window root "$shot"
    local -a shown=()
    mapfile -t shown < <(smoke_pixels "$shot" "$x" "$y")
    for dy in $(seq 0 60); do
      for dx in $(seq 0 12); do
        if glyph="$(smoke_read_tile shown "$dx" "$dy")" && [ "$glyph" = 0 ]; then
          echo "$dx $dy $glyph"
          return 0
        fi
      done
    done
    sleep 1
  done
  return 1
}

# The last row, from TOP to BOTTOM, of column X of a screenshot that is not the grey (240) the
# program paints its windows' background with.
smoke_last_row() {
  local shot=$1 x=$2 top=$3 bottom=$4 row=$3 value last=""
  while read -r value; do
    [ "$value" -ne 240 ] && last=$row
    row=$((row + 1))
  done < <(convert "$shot" -crop "1x$((bottom - top + 1))+$x+$top" +repage -depth 8 gray:- |
           od -An -v -tu1 -w1)
  echo "$last"
}

# The scroll bar beside the view (at 245, 7 in the client area whose corner is at CX, CY, 15
# pixels wide) ends where the view's last row of tiles ends, as the layout puts them.
smoke_scroll_bar_beside_view() {
  local shot=$1 cx=$2 cy=$3 view bar
  # Above the status line, which starts at 380.
  view="$(smoke_last_row "$shot" $((cx + 20)) $((cy + 7)) $((cy + 375)))"
  bar="$(smoke_last_row "$shot" $((cx + 252)) $((cy + 7)) $((cy + 375)))"
  if [ -z "$view" ] || [ -z "$bar" ] || [ $((bar - view)) -gt 1 ] || [ $((view - bar)) -gt 1 ]; then
    echo "the scroll bar ends at row ${bar:-?} of the screen, the view at row ${view:-?}: see $shot" >&2
    return 1
  fi
  echo "the scroll bar ends where the view ends (row $((view - cy)) of the client area)"
}

win32_smoke() {
  local work=$1 wine=$2 exe=$3
  local font="$work/console.fnt"
  smoke_font "$font"
  program="$wine"
  program_cwd="$work"
  program_start "$exe" "$(basename "$font")"
  # A first start may tell that the preferences are being made; then the file's question.
  local window
  window="$(wait_window '^(Notice:|Select a file header length:)$' 300)" || return 1
  if [ "$(xdotool getwindowname "$window")" = "Notice:" ]; then
    press "$window" Return
    window="$(wait_window '^Select a file header length:$')" || return 1
  fi
  # "Custom Offset:", then the offset in hex, then OK by Enter.
  press "$window" Down Tab x 1 0 Return
  local main
  main="$(wait_window '\] - Tessarine$')" || return 1
  sleep 1
  # The selection moves two tiles on, so that its frame leaves the first tile's glyph whole.
  press "$main" Right Right
  sleep 0.5

  # The window's own area, from its place on the screen: its menu bar, then the client area,
  # whose corner is found by reading the first tile at each place it may be.
  local x y
  read -r x y _ _ < <(settled_area "$main") || return 1
  local found glyph
  if ! found="$(smoke_find_tile "$work/before.png" "$x" "$y")"; then
    echo "the view does not show the font's first glyph: see $work/before.png" >&2
    return 1
  fi
  local dx dy
  read -r dx dy glyph <<<"$found"
  echo "the first tile shows glyph $glyph, bit for bit"
  # The first place a tile reads is a pixel above and left of its first cell.
  smoke_scroll_bar_beside_view "$work/before.png" $((x + dx + 1 - 7)) $((y + dy + 1 - 7)) || return 1

  press "$main" Next
  local moved="" tries
  for tries in 1 2 3 4 5; do
    sleep 0.5
    import -window root "$work/after.png"
    local -a after=()
    mapfile -t after < <(smoke_pixels "$work/after.png" "$x" "$y")
    if moved="$(smoke_read_tile after "$dx" "$dy")" && [ "$moved" -gt 0 ]; then
      break
    fi
    moved=""
  done
  if [ -z "$moved" ]; then
    echo "Page Down did not move the view to later glyphs (tried $tries times): see $work/after.png" >&2
    return 1
  fi
  echo "after Page Down the first tile shows glyph $moved"

  leave "$main" || return 1
  echo "Alt+F4 ended the program"
}
