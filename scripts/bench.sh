#!/usr/bin/env bash
# Builds and runs every benchmark: the native ones (Google Benchmark, an
# optimised build without sanitizers) and the Windows ones under Wine.
#   scripts/bench.sh [name-filter]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
filter=${1:-}
bash scripts/install-deps.sh
cmake -S . -B build/bench-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DETHERON_SANITIZE=OFF >/dev/null
cmake --build build/bench-native -j "$(nproc)" >/dev/null
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/windows -j "$(nproc)" >/dev/null
trap 'scripts/wine-bench build/windows/wine-bench stop >/dev/null 2>&1 || true' EXIT
shopt -s nullglob
for exe in build/bench-native/benchmarks/*/*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  [[ -z "$filter" || "$exe" == *"$filter"* ]] || continue
  echo "== $exe"
  "$exe"
done
for exe in build/windows/benchmarks/*/*.exe; do
  [[ -z "$filter" || "$exe" == *"$filter"* ]] || continue
  echo "== $exe (Wine)"
  scripts/wine-run build/windows/wine-bench "$exe"
done
