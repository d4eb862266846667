#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each on a copy of its seed corpus, under
# AddressSanitizer and UndefinedBehaviorSanitizer, within a total of SECONDS (default 60): half
# for the desktop program's readers (a sixth of the whole for PNG, a tenth for the palette files, a
# tenth for the preferences it reads at start-up, the rest of the half for BMP), a third for the
# sheet tool's insert (PNG and BMP sheets), the rest for the shortcut readers. Exits non-zero on any
# crash, leak or sanitizer report; the input that caused it is kept in
# build/fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi
at_least_one() { if [ "$1" -lt 1 ]; then echo 1; else echo "$1"; fi; }
png_seconds="$(at_least_one $((seconds / 6)))"
palette_seconds="$(at_least_one $((seconds / 10)))"
preferences_seconds="$(at_least_one $((seconds / 10)))"
bmp_seconds="$(at_least_one $((seconds / 2 - seconds / 6 - 2 * (seconds / 10))))"
sheet_seconds="$(at_least_one $((seconds / 3)))"
shortcut_seconds="$(at_least_one $((seconds - seconds / 2 - seconds / 3)))"

# target, corpus folder, seconds, what it fuzzes
targets=(
  "bmp_reader_fuzz bmp $bmp_seconds the BMP reader"
  "palette_file_fuzz palette $palette_seconds the palette file readers"
  "png_reader_fuzz png $png_seconds the PNG reader of Import and Paste"
  "preferences_fuzz preferences $preferences_seconds the preferences read at start-up"
  "sheet_insert_fuzz sheet $sheet_seconds the sheet tool's insert"
  "shortcut_fuzz shortcut $shortcut_seconds the shortcut readers"
)

build=build/fuzz
echo "== build (libFuzzer, clang) =="
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTESSARINE_FUZZ=ON -DTESSARINE_QT=OFF \
      -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF -DTESSARINE_SANITIZE=OFF >/dev/null
cmake --build "$build" -j2 --target bmp_reader_fuzz png_reader_fuzz palette_file_fuzz \
      sheet_insert_fuzz shortcut_fuzz preferences_fuzz

# The fuzzers add what they find to their corpus folders: work on copies so the repository stays
# as it is.
work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failed=0
reports="ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:"
for entry in "${targets[@]}"; do
  read -r target corpus time what <<<"$entry"
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp "fuzz/corpus/$corpus/"* "$work/$target/corpus/"
  echo "== fuzz $what for ${time} s =="
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/$target/artifacts/" -print_final_stats=1 "$work/$target/corpus" \
      >"$work/$target/fuzz.log" 2>&1 || status=$?
  tail -n 25 "$work/$target/fuzz.log"
  if [ "$status" -ne 0 ] || grep -qE "$reports" "$work/$target/fuzz.log"; then
    mkdir -p "$build/artifacts/$target"
    cp -r "$work/$target/artifacts/." "$build/artifacts/$target/" 2>/dev/null || true
    cp "$work/$target/fuzz.log" "$build/artifacts/$target/fuzz.log"
    echo "fuzzing $what found a problem (exit status $status); inputs and log in" \
         "$build/artifacts/$target/" >&2
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "fuzzing passed"
