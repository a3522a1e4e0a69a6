#!/usr/bin/env bash
# Plays the card's sound through Etheron on the Wine bench for MINUTES
# (default 10) with a busy loop on every core, and reports the speakers'
# gaps and the program's own figures from its About box (underruns since
# start, the capture's dropped blocks). The loops are this script's own,
# started before the play and stopped after it, also when it fails.
#   scripts/bench-busy.sh [minutes]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
minutes=${1:-10}
bash scripts/install-deps.sh
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/windows -j 6 --target playback_bench >/dev/null
loops=()
stop_loops() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  scripts/wine-bench build/windows/wine-bench stop >/dev/null 2>&1 || true
}
trap stop_loops EXIT
for _ in $(seq "$(nproc)"); do
  ( while :; do :; done ) &
  loops+=("$!")
done
echo "== ${#loops[@]} busy loops, $minutes min of play"
scripts/wine-run build/windows/wine-bench build/windows/benchmarks/broadcast/playback_bench.exe --play "$minutes"
