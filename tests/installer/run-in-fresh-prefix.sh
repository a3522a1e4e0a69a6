#!/usr/bin/env bash
# Runs the installer tests in a prefix of the bench of their own
# (prefix-installer), made anew for every run, as a machine that never had
# Etheron: the other prefixes have the program's registry value and settings
# already.
#   run-in-fresh-prefix.sh BENCH_DIR PORTABLE_ZIP PORTABLE_DIR TEST_EXE [ARGS...]
set -uo pipefail
bench=$1 zip=$2 portable=$3 exe=$4
shift 4
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
name=installer

( export WINE_BENCH_PREFIX=$name
  source "$scripts/wine-bench-env.sh"
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  rm -rf "$WINEPREFIX" "$bench/${WINEPREFIX##*/}.server.pid" )
# The zip unpacked as a user would, into a folder of its own.
rm -rf "$portable" "$portable.tmp"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable.tmp" && mv "$portable.tmp"/*/* "$portable/" && rm -rf "$portable.tmp" || exit 1

exec "$scripts/wine-run" "$bench" --prefix "$name" "$exe" "$@"
