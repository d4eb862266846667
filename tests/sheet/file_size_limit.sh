#!/bin/sh
# The tool itself under a file-size limit: the save that would pass it fails with a message
# instead of the signal ending the tool, and the ROM stays whole with nothing left beside it.
# Usage: file_size_limit.sh TOOL
set -u
tool="$1"
dir="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-fsize.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "file_size_limit: $*" >&2
    exit 1
}

head -c 8192 /dev/zero >"$dir/rom.bin"
cp "$dir/rom.bin" "$dir/blank"
head -c 8192 /dev/urandom >"$dir/other.bin"
"$tool" rip "$dir/other.bin" "$dir/s.png" --offset 0 --bpp 4 || fail "rip failed"

status=0
(ulimit -f 4 && exec "$tool" insert "$dir/rom.bin" "$dir/s.png" --offset 0 --bpp 4) \
    2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1: $(cat "$dir/err")"
grep -q "rom.bin: cannot save: .*file-size limit" "$dir/err" || fail "message: $(cat "$dir/err")"
cmp -s "$dir/rom.bin" "$dir/blank" || fail "the ROM changed"
left="$(ls -A "$dir" | tr '\n' ' ')"
[ "$left" = "blank err other.bin rom.bin s.png " ] || fail "files beside the ROM: $left"
echo "file_size_limit: passed"
