# Sourced by scripts/test-windows.sh once a virtual display runs (scripts/lib/xsession.sh): a
# short run of the real tessarine.exe under Wine, as a user would make it.
#   win32_smoke WORK WINE EXE
# It opens a console font (16 header bytes, then 256 one-bit 8x8 glyphs), answers the
# header-length question with a custom offset by keys, checks that the view shows the glyphs by
# their bits in a screenshot and that the scroll bar beside it ends where it ends, that Page Down
# moves the view; then that the window made larger by xdotool, zoomed one step by Ctrl+= and put
# in 2x2 blocks by the View menu shows its tiles in that order also beyond the template's width,
# that Alt+F4 ends the program, and that the next start opens the window at the size it had.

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

# Reads the glyph of a zoomed tile whose first cell's corner is at (X, Y) on SHOT, its cells
# ZOOM pixels square and side by side: its number, or nothing when it is not such a glyph.
smoke_read_zoomed() {
  local shot=$1 x=$2 y=$3 zoom=$4 side r c bits
  side=$((8 * zoom))
  local -a grey=() rows=()
  mapfile -t grey < <(convert "$shot" -crop "${side}x${side}+$x+$y" +repage -depth 8 gray:- |
                      od -An -v -tu1 -w1)
  [ "${#grey[@]}" -eq $((side * side)) ] || return 1
  for r in $(seq 0 7); do
    bits=0
    for c in $(seq 0 7); do
      local value=${grey[$(((r * zoom + zoom / 2) * side + c * zoom + zoom / 2))]}
      bits=$(((bits << 1) | (value >= 128 ? 1 : 0)))
    done
    rows+=("$bits")
  done
  if [ "${rows[1]}" -eq 0 ] && [ "${rows[2]}" -eq 255 ]; then
    for r in $(seq 0 7); do rows[r]=$((255 - rows[r])); done
  fi
  [ "${rows[*]}" = "$(smoke_glyph_rows "${rows[0]}")" ] || return 1
  echo "${rows[0]}"
}

# The window made larger, zoomed one step and in 2x2 blocks: the view's first row of tiles, 32
# pixels each, holds the blocks' top rows (slot k of the row shows the page's tile 4 (k / 2) +
# k % 2), also beyond where the template's view ends (column 7).
smoke_grown_view() {
  local work=$1 main=$2 dx=$3 dy=$4 x y width height
  xdotool windowsize "$main" 900 660
  sleep 0.5
  press "$main" ctrl+equal
  press "$main" alt+v t 2
  read -r x y width height < <(settled_area "$main") || return 1
  if [ "$width" -lt 880 ]; then
    echo "the window did not grow: $width x $height" >&2
    return 1
  fi
  local shot="$work/grown.png" first="" tries
  for tries in 1 2 3 4 5; do
    sleep 0.5
    import -window root "$shot"
    first="$(smoke_read_zoomed "$shot" $((x + dx)) $((y + dy)) 4)" && break
    first=""
  done
  if [ -z "$first" ]; then
    echo "the grown, zoomed view's first tile is no glyph: see $shot" >&2
    return 1
  fi
  local slot want got
  for slot in 2 12 13; do
    want=$((first + 4 * (slot / 2) + slot % 2))
    got="$(smoke_read_zoomed "$shot" $((x + dx + 32 * slot)) $((y + dy)) 4)" || got="none"
    if [ "$got" != "$want" ]; then
      echo "slot $slot of the grown view's first row shows glyph $got, not $want: see $shot" >&2
      return 1
    fi
  done
  echo "grown to $width x $height, zoomed and in 2x2 blocks: the first row shows glyphs $first," \
       "$((first + 4)), ... $((first + 24)), $((first + 25))"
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
  smoke_grown_view "$work" "$main" "$dx" "$dy" || return 1

  leave "$main" || return 1
  echo "Alt+F4 ended the program"

  # The next start, without a file, comes back at that size.
  program_start "$exe"
  main="$(wait_window ' - Tessarine$|^Tessarine$' 300)" || return 1
  local width height
  read -r _ _ width height < <(settled_area "$main") || return 1
  if [ "$width" != 900 ] || [ "$height" != 660 ]; then
    echo "the next start opened at $width x $height, not 900 x 660" >&2
    return 1
  fi
  echo "the next start opened at 900 x 660"
  leave "$main" || return 1
}
