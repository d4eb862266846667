#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. With --windows, those
# of the Windows build instead: the MinGW-w64 cross compiler, zlib for it, GoogleTest's source,
# Wine with its own fonts (the dialog face) to run the tests, the virtual display the window tests
# and the program's smoke run use, and what unpacks libpng's source.
set -euo pipefail

if [ "${1:-}" = --windows ]; then
  packages=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
            googletest wine wine64 fonts-wine dpkg-dev ca-certificates xvfb xauth openbox xdotool
            imagemagick x11-utils)
else
  packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev libpng-dev qt6-base-dev
            qt6-base-dev-tools libgl-dev clang libclang-rt-14-dev xvfb xauth
            clang-format dpkg-dev desktop-file-utils shared-mime-info groff-base imagemagick openbox
            xdotool x11-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
