#!/usr/bin/env bash
# Builds everything in Release and writes what a Windows user downloads into
# dist/: Etheron-<version>-setup.exe (NSIS) and Etheron-<version>-portable.zip.
# The version is the one in the program's version resource
# (app/resources/Etheron.rc, "ProductVersion").
#   scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build=${ETHERON_BUILD_DIR:-build/windows}
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
# The shipped programs and libraries, and the two files made of them.
cmake --build "$build" -j "$(nproc)" --target dist

version=$(sed -n 's/^ETHERON_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
mkdir -p dist
for f in "Etheron-$version-setup.exe" "Etheron-$version-portable.zip"; do
  cp "$build/dist/$f" dist/
  echo "dist/$f ($(stat -c %s "dist/$f") bytes)"
done
