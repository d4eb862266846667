#!/usr/bin/env bash
# Unpacks Debian's libpng source (with Debian's patches) into FOLDER, for the Windows build, which
# compiles it with MinGW: Debian has no libpng for MinGW. Uses the machine's own Debian mirrors
# with a private package list of source packages, so the system's apt sources stay as they are.
# Does nothing when FOLDER already holds the source. Prints nothing but errors.
#
#   bash scripts/lib/libpng_source.sh FOLDER
set -euo pipefail
folder="$1"
if [ -f "$folder/png.h" ] && [ -f "$folder/scripts/pnglibconf.h.prebuilt" ]; then
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/download"
: >"$work/empty.list"
# The deb lines of the system's sources, as deb-src lines.
found=0
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$sources" >"$work/parts/$(basename "$sources")"
  found=1
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$work/parts/system.list"
  [ -s "$work/parts/system.list" ] && found=1
fi
if [ "$found" = 0 ]; then
  echo "libpng source: no Debian package sources in /etc/apt to take it from" >&2
  exit 1
fi
apt_options=(-o "Dir::Etc::SourceList=$work/empty.list" -o "Dir::Etc::SourceParts=$work/parts"
             -o "Dir::State::Lists=$work/lists" -o "APT::Sandbox::User=root" -qq)
if ! apt-get "${apt_options[@]}" update >"$work/update.log" 2>&1; then
  cat "$work/update.log" >&2
  echo "libpng source: could not read the source package lists" >&2
  exit 1
fi
# The newest version may be gone from a mirror that keeps only its own suite's: try each suite.
fetched=0
for package in libpng1.6 libpng1.6/bookworm-security libpng1.6/bookworm; do
  rm -f "$work/download/"*
  if (cd "$work/download" && apt-get "${apt_options[@]}" source --download-only "$package") \
       >"$work/source.log" 2>&1; then
    fetched=1
    break
  fi
done
if [ "$fetched" = 0 ]; then
  cat "$work/source.log" >&2
  echo "libpng source: could not download the libpng1.6 source package" >&2
  exit 1
fi
rm -rf "$folder"
mkdir -p "$(dirname "$folder")"
dsc="$(ls "$work/download/"*.dsc)"
dpkg-source --no-check -x "$dsc" "$work/unpacked" >"$work/unpack.log" 2>&1 ||
  { cat "$work/unpack.log" >&2; exit 1; }
mv "$work/unpacked" "$folder"
