#!/usr/bin/env bash
# Cross-compiles for 64-bit Windows with MinGW-w64 what builds there today (every level below the
# desktop implementation, the scripted platform, the sheet tool and their tests), installing what
# it needs first. Each .exe is linked statically and runs without DLLs beside it.
#
#   bash scripts/build-windows.sh [BUILD_FOLDER [CMAKE_OPTIONS...]]    (default build/win32)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --windows

build="${1:-build/win32}"
shift || true
# Debian has no libpng for MinGW: its source package is unpacked once and built with the rest.
libpng="$PWD/build/win32-deps/libpng"
bash scripts/lib/libpng_source.sh "$libpng"

# -O1 without debug information: the tests' build is about compile time (it is checked on two
# cores after the Linux builds); the options given after the folder override these.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1 -DTESSARINE_WERROR=ON \
      -DTESSARINE_LIBPNG_SOURCE="$libpng" "$@" >/dev/null
cmake --build "$build" -j2
