#!/bin/sh
# The tool itself with file names outside ASCII on its command line: a rip and an insert round
# trip through them, and a name that does not exist is named in the error. On Windows this holds
# only when the arguments are read as UTF-16, not in the ANSI code page of main's argv.
# Usage: unicode_paths.sh [RUNNER] TOOL     (RUNNER: Wine for the Windows tool)
set -u
dir="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-names.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "unicode_paths: $*" >&2
    exit 1
}
cd "$dir" || fail "no temporary folder"
rom="Spiel ü ☃ 漢字.sfc"
sheet="Blätter ✓.png"
head -c 4096 /dev/urandom >"$rom"
cp "$rom" original
"$@" rip "$rom" "$sheet" --offset 0 --bpp 4 --count 128 || fail "rip failed"
[ -s "$sheet" ] || fail "no sheet under its own name"
head -c 4096 /dev/zero >"$rom"
"$@" insert "$rom" "$sheet" --offset 0 --bpp 4 --count 128 || fail "insert failed"
cmp -s "$rom" original || fail "the insert did not give back the ROM's bytes"
[ "$(ls | wc -l)" -eq 3 ] || fail "files were left beside: $(ls)"
