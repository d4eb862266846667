#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs the BMP reader's fuzzer for SECONDS (default
# 60) on a copy of its seed corpus, under AddressSanitizer and UndefinedBehaviorSanitizer.
# Exits non-zero on any crash, leak or sanitizer report; the input that caused it is kept in
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi

build=build/fuzz
echo "== build (libFuzzer, clang) =="
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTESSARINE_FUZZ=ON -DTESSARINE_QT=OFF \
      -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF -DTESSARINE_SANITIZE=OFF >/dev/null
cmake --build "$build" -j2 --target bmp_reader_fuzz

# The fuzzer adds what it finds to its corpus folder: work on a copy so the repository stays as
# it is.
work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp fuzz/corpus/bmp/* "$work/corpus/"

echo "== fuzz the BMP reader for ${seconds} s =="
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/bmp_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus" \
    >"$work/fuzz.log" 2>&1 || status=$?
tail -n 25 "$work/fuzz.log"

reports="ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:"
if [ "$status" -ne 0 ] || grep -qE "$reports" "$work/fuzz.log"; then
  mkdir -p "$build/artifacts"
  cp -r "$work/artifacts/." "$build/artifacts/" 2>/dev/null || true
  cp "$work/fuzz.log" "$build/artifacts/fuzz.log"
  echo "fuzzing found a problem (exit status $status); inputs and log in $build/artifacts/" >&2
  exit 1
fi
echo "fuzzing passed"
