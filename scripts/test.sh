#!/usr/bin/env bash
# Checks the source levels and the formatting, builds everything with warnings as errors and runs
# every test, then runs them again in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# then fuzzes the file readers for a while; last, cross-compiles for Windows and runs those tests
# under Wine (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
# Each part says when it starts, in seconds since the start, to show where the time goes.
started=$SECONDS
part() { echo "== $1 ($((SECONDS - started)) s) =="; }

part "layering and formatting"
bash scripts/check_layering.sh
bash scripts/check_format.sh

part "build (warnings as errors)"
# Optimised as a release is, without debug information (a fifth of the compile time): failures
# here are read from the tests' messages; the sanitizer build below keeps its debug information.
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DTESSARINE_WERROR=ON >/dev/null
cmake --build build/ci -j2
part "tests"
ctest --test-dir build/ci --output-on-failure -j2

part "build (address and undefined-behaviour sanitizers)"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTESSARINE_WERROR=ON -DTESSARINE_SANITIZE=ON \
      -DTESSARINE_BENCH=OFF >/dev/null
cmake --build build/asan -j2
part "tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j2

if [ -f fuzz/CMakeLists.txt ]; then
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
fi

part "install, package and screenshot checks"
bash scripts/check_install.sh build/ci
bash scripts/screenshot.sh --check build/ci/tessarine
bash scripts/check_window_place.sh build/ci/tessarine
bash scripts/check_menu_escape.sh build/ci/tessarine
bash scripts/check_view_zoom.sh build/ci/tessarine

part "Windows: cross-compiled tests under Wine"
bash scripts/test-windows.sh build/win32
part "all passed"
