#!/usr/bin/env bash
# Checks what a finished build installs and packages:
#   bash scripts/check_install.sh [BUILD_FOLDER]     (default build/ci)
# It installs into a temporary DESTDIR under /usr, checks that every file is in place and nothing
# else, validates the menu entry and its ROM types, the icons and the manual page, checks that the
# installed program finds its manual (the lookup, and F1 in the real program on a virtual
# display with a stand-in opener), then builds the Debian package and compares its file list with
# the installed one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xsession.sh

build="${1:-build/ci}"
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-install.XXXXXX")"
trap 'xsession_stop; rm -rf "$work"' EXIT
dest="$work/root"
problems=0
fail() {
  echo "install check: $*" >&2
  problems=$((problems + 1))
}

icon_sizes=(16 24 32 48 64 128 256)
expected=(
  usr/bin/tessarine
  usr/bin/tessarine-sheet
  usr/share/applications/tessarine.desktop
  usr/share/man/man1/tessarine.1
)
for f in docs/manual/*; do
  expected+=("usr/share/tessarine/manual/$(basename "$f")")
done
for s in "${icon_sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${s}x${s}/apps/tessarine.png")
done

echo "== install into a temporary DESTDIR =="
cmake --build "$build" -j2 --target tessarine tessarine-sheet tessarine_icons tessarine_manual_probe
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null

printf '%s\n' "${expected[@]}" | sort >"$work/expected.txt"
(cd "$dest" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$work/installed.txt"
if ! diff -u "$work/expected.txt" "$work/installed.txt"; then
  fail "the installed files differ from the expected list (- expected, + installed)"
fi
for f in "${expected[@]}"; do
  [ -s "$dest/$f" ] || fail "$f is missing or empty"
done
[ -x "$dest/usr/bin/tessarine" ] || fail "usr/bin/tessarine is not executable"
"$dest/usr/bin/tessarine-sheet" --help >/dev/null || fail "the installed sheet tool does not run"

echo "== icons =="
for s in "${icon_sizes[@]}"; do
  png="$dest/usr/share/icons/hicolor/${s}x${s}/apps/tessarine.png"
  [ -f "$png" ] || continue
  signature="$(od -An -tx1 -N8 "$png" | tr -d ' \n')"
  [ "$signature" = "89504e470d0a1a0a" ] || fail "$png is no PNG file"
  size="$(od -An -tu1 -j16 -N8 "$png" |
          awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }')"
  [ "$size" = "${s}x${s}" ] || fail "$png is $size, not ${s}x${s}"
  if command -v identify >/dev/null; then
    shown="$(identify -format '%wx%h' "$png" 2>/dev/null || true)"
    [ "$shown" = "${s}x${s}" ] || fail "$png does not decode to ${s}x${s} (got '$shown')"
  fi
done

echo "== menu entry =="
entry="$dest/usr/share/applications/tessarine.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
grep -qx 'Exec=tessarine %f' "$entry" || fail "the entry does not start tessarine with a file"
grep -qx 'Icon=tessarine' "$entry" || fail "the entry does not name the tessarine icon"
grep -qx 'GenericName=Tile Graphics Editor' "$entry" || fail "the entry's generic name is wrong"
mime_db=/usr/share/mime/packages/freedesktop.org.xml
types="$(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ')"
[ -n "$types" ] || fail "the entry lists no ROM types"
for t in $types; do
  grep -q "<mime-type type=\"$t\">" "$mime_db" || fail "$t is not a type of the shared MIME database"
done

echo "== manual page and manual =="
if command -v groff >/dev/null; then
  warnings="$(groff -man -ww -z "$dest/usr/share/man/man1/tessarine.1" 2>&1)"
  [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
fi
manual_dir="$dest/usr/share/tessarine/manual"
for link in $(grep -o -E '(href|src)="[^"]*"' "$manual_dir/index.html" | sed -E 's/^[a-z]+="(.*)"$/\1/'); do
  case "$link" in
    "#"*) id="${link#\#}"
          grep -q "id=\"$id\"" "$manual_dir/index.html" || fail "the manual links to a missing #$id" ;;
    *:*) fail "the manual loads or links something outside itself: $link" ;;
    *) [ -f "$manual_dir/${link%%#*}" ] || fail "the manual's $link is not installed" ;;
  esac
done

echo "== the installed program finds its manual =="
found="$("$build/tessarine_manual_probe" "$dest/usr/bin/" || true)"
[ "$found" = "$dest/usr/share/tessarine/manual/index.html" ] ||
  fail "the program in usr/bin/ finds '$found' instead of the installed manual"

echo "== F1 in the installed program opens the installed manual =="
mkdir -p "$work/opener" "$work/session"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$@" >'$work/opened'
OPENER
chmod 755 "$work/opener/xdg-open"
program="$dest/usr/bin/tessarine"
if xsession_start "$work/session"; then
  PATH="$work/opener:$PATH" program_start
  if notice="$(wait_window '^Notice:$')" && press "$notice" Return &&
     main="$(wait_window '^Tessarine$')"; then
    press "$main" F1
    for _ in $(seq 1 50); do
      [ -s "$work/opened" ] && break
      sleep 0.1
    done
    opened="$(cat "$work/opened" 2>/dev/null || true)"
    [ "$opened" = "$dest/usr/share/tessarine/manual/index.html" ] ||
      fail "F1 opened '$opened' instead of the installed manual"
    leave "$main" || fail "the installed program did not end cleanly"
  else
    fail "the installed program did not come up"
  fi
  xsession_stop
else
  fail "no virtual display for the installed program"
fi

echo "== Debian package =="
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
deb="$(ls "$work/package"/tessarine_*.deb 2>/dev/null | head -n 1 || true)"
if [ -z "$deb" ]; then
  fail "no tessarine_*.deb was made"
else
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$work/packaged.txt"
  if ! diff -u "$work/installed.txt" "$work/packaged.txt"; then
    fail "the package's files differ from the installed ones (- installed, + packaged)"
  fi
  depends="$(dpkg-deb -f "$deb" Depends)"
  echo "Depends: $depends"
  for needed in libqt6widgets6 libqt6gui6 libstdc++6 xdg-utils; do
    [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed"
  done
fi

if [ "$problems" -ne 0 ]; then
  echo "install check: $problems problem(s)" >&2
  exit 1
fi
echo "install check passed: ${#expected[@]} files installed and packaged"
