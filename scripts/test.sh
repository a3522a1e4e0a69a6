#!/usr/bin/env bash
# Installs what is missing, builds both builds and runs every test: the
# native ones under AddressSanitizer and UBSan, the Windows ones under Wine.
#   scripts/test.sh [ctest arguments...]   e.g. scripts/test.sh -R Profile
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc)
status=0
start_all=$(date +%s)

phase() { # phase NAME COMMAND...
  local t0 t1 rc
  t0=$(date +%s)
  echo "== $1"
  "${@:2}"
  rc=$?
  t1=$(date +%s)
  echo "== $1: $((t1 - t0)) s$([ $rc -ne 0 ] && echo ", exit $rc")"
  return $rc
}

phase "install dependencies" bash scripts/install-deps.sh || exit 1

trap 'scripts/wine-bench build/windows/wine-bench stop >/dev/null 2>&1 || true' EXIT

# The Wine bench (its prefixes and servers) is made while the code builds,
# so that no test's time limit covers making a prefix on a cold machine; the
# installer's prefix is made anew, a machine that never had Etheron.
bench_names=("" app x11)
mkdir -p build/windows
{ bash scripts/wine-bench build/windows/wine-bench start "${bench_names[@]}" & started=$!
  bash scripts/wine-bench build/windows/wine-bench fresh installer && wait $started; } \
  >build/windows/wine-bench.log 2>&1 &
bench_pid=$!

phase "configure and build (native, sanitizers)" bash -c "
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug -DETHERON_SANITIZE=ON >/dev/null &&
  cmake --build build/native -j $jobs" || exit 1
phase "configure and build (windows)" bash -c "
  cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null &&
  cmake --build build/windows -j $jobs" || exit 1

phase "native tests" ctest --test-dir build/native -j "$jobs" --output-on-failure -L native "$@" || status=1
# Each fuzzing target briefly on its committed corpus, with a fixed seed.
phase "fuzzing (5 s a target)" env FUZZ_SEED=1 bash scripts/fuzz.sh 5 || status=1
bench_ready() {
  wait "$bench_pid"
  local rc=$?
  cat build/windows/wine-bench.log
  return $rc
}
phase "wine bench" bench_ready || exit 1
phase "wine tests" ctest --test-dir build/windows -j "$jobs" --output-on-failure -L wine "$@" || status=1

echo "== all phases: $(( $(date +%s) - start_all )) s"
exit $status
