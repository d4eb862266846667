#!/usr/bin/env bash
# Builds the Debian package and leaves it in dist/:
#   bash scripts/package.sh        ->  dist/tessarine_<version>_<arch>.deb
# Install it with: sudo apt install ./dist/tessarine_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build/package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF >/dev/null
cmake --build "$build" -j2
rm -rf "$build/deb"
(cd "$build" && cpack -G DEB -B deb)
mkdir -p dist
rm -f dist/tessarine_*.deb
cp "$build"/deb/tessarine_*.deb dist/
for deb in dist/tessarine_*.deb; do
  echo "built $deb"
  dpkg-deb -f "$deb" Package Version Architecture Depends
done
