#!/usr/bin/env bash
# Builds the program when needed and starts it; arguments are passed on (a file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF \
      -DTESSARINE_BENCH=OFF >/dev/null
cmake --build build/release -j2 --target tessarine tessarine-sheet
exec build/release/tessarine "$@"
