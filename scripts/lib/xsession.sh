# Sourced by the scripts that drive the real program on a virtual display:
#   xsession_start WORK       Xvfb (a free display of its own choosing) and openbox, with the XDG
#                             folders (configuration, data, cache, runtime) under WORK, so that
#                             no user's preferences, window manager state or display are touched
#   program_choose [PATH]     sets "$program" to PATH, or to a Release build of tessarine made
#                             now when PATH is empty; exits with 2 when there is no program
#   program_start ARGS...     starts "$program" (cwd: $program_cwd, default WORK), output in
#                             WORK/program.log; sets program_pid
#   wait_window REGEX [TENTHS]  prints the id of the visible window whose title matches
#   window_area WINDOW        "x y width height" of the window's own area on the screen (a
#                             Wine window's holds its menu bar), without the window manager's
#                             frame; settled_area waits until that holds still
#   press WINDOW KEYS...      focuses the window and types the keys
#   leave WINDOW              Alt+F4, then checks that the program ended with status 0
#   xsession_stop             ends every process started here, by its id
# Each function returns non-zero with a message on stderr when something does not come.

xsession_pids=()

xsession_start() {
  xsession_work="$1"
  export XDG_CONFIG_HOME="$xsession_work/config" XDG_DATA_HOME="$xsession_work/data"
  export XDG_CACHE_HOME="$xsession_work/cache" XDG_RUNTIME_DIR="$xsession_work/runtime"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  # Xvfb picks a free display number itself and tells it through a file descriptor.
  Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$xsession_work/display" \
       >"$xsession_work/xvfb.log" 2>&1 &
  xsession_pids+=($!)
  for _ in $(seq 1 100); do
    [ -s "$xsession_work/display" ] && break
    sleep 0.1
  done
  local number
  number="$(head -n 1 "$xsession_work/display" 2>/dev/null || true)"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    cat "$xsession_work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  for _ in $(seq 1 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
  openbox >"$xsession_work/openbox.log" 2>&1 &
  xsession_pids+=($!)
  sleep 1
}

program_choose() {
  program="${1:-}"
  if [ -z "$program" ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF \
          -DTESSARINE_BENCH=OFF >/dev/null
    cmake --build build/release -j2 --target tessarine
    program=build/release/tessarine
  fi
  [ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
  program="$(realpath "$program")"
}

program_start() {
  (cd "${program_cwd:-$xsession_work}" && exec "$program" "$@") \
    >"$xsession_work/program.log" 2>&1 &
  program_pid=$!
  xsession_pids+=("$program_pid")
}

wait_window() {
  local id=""
  for _ in $(seq 1 "${2:-150}"); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no window titled '$1' came up" >&2
  cat "$xsession_work/program.log" >&2
  return 1
}

# From xwininfo's absolute corner: xdotool's getwindowgeometry counts the frame's offset twice
# for a window the window manager has framed.
window_area() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $4 }
    /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 }
    /^ *Height:/ { h = $2 }
    END { if (w == "") exit 1; print x, y, w, h }'
}

settled_area() {
  local last="" now
  for _ in $(seq 1 30); do
    now="$(window_area "$1")" || now=""
    [ -n "$now" ] && [ "$now" = "$last" ] && { echo "$now"; return 0; }
    last="$now"
    sleep 0.2
  done
  [ -n "$last" ] || { echo "window $1 has no place on the screen" >&2; return 1; }
  echo "$last"
}

press() {
  local id="$1"
  shift
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id"
  xdotool key --clearmodifiers --delay 150 "$@"
  sleep 0.4
}

leave() {
  press "$1" alt+F4
  for _ in $(seq 1 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "the program did not end after Alt+F4" >&2
    return 1
  fi
  local status=0
  wait "$program_pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status" >&2
    cat "$xsession_work/program.log" >&2
    return 1
  fi
}

xsession_stop() {
  local pid
  for pid in "${xsession_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${xsession_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  xsession_pids=()
}
