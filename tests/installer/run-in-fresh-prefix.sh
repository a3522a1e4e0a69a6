#!/usr/bin/env bash
# Runs the installer tests on a bench of their own whose Wine prefix is made
# anew for every run, as a machine that never had Etheron: the prefix of the
# other tests has the program's registry value and settings already.
#   run-in-fresh-prefix.sh BENCH_DIR PORTABLE_ZIP PORTABLE_DIR TEST_EXE [ARGS...]
set -uo pipefail
bench=$1 zip=$2 portable=$3 exe=$4
shift 4
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)

"$scripts/wine-bench" "$bench" stop >/dev/null 2>&1
rm -rf "$bench/prefix"
# The zip unpacked as a user would, into a folder of its own.
rm -rf "$portable" "$portable.tmp"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable.tmp" && mv "$portable.tmp"/*/* "$portable/" && rm -rf "$portable.tmp" || exit 1

# The bench's wineserver and sound server end with the run, also when it is
# stopped from outside.
trap '"$scripts/wine-bench" "$bench" stop >/dev/null 2>&1' EXIT
trap 'exit 143' TERM INT
"$scripts/wine-run" "$bench" "$exe" "$@"
