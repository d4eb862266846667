#!/usr/bin/env bash
# Writes src/resources/tessarine.ico, the icon of tessarine.exe, from the icon's one source,
# src/resources/icon.cpp. Run it after changing the picture there and commit the .ico; the
# Windows tests check that the two still agree.
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -Isrc tools/icon_ico.cpp src/resources/icon.cpp -o "$work/icon_ico"
"$work/icon_ico" src/resources/tessarine.ico
echo "src/resources/tessarine.ico"
