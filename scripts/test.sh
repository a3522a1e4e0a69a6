#!/usr/bin/env bash
# Installs what is missing, builds both builds and runs every test: the
# native ones under AddressSanitizer and UBSan, the Windows ones under Wine,
# and the README's radio and recording commands side by side.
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

# bg_phase NAME COMMAND... runs a phase beside the ones that follow, its
# output kept until bg_wait NAME shows it with the phase's own time.
declare -A bg_pid bg_log
bg_phase() {
  bg_log[$1]=$(mktemp)
  phase "$@" >"${bg_log[$1]}" 2>&1 &
  bg_pid[$1]=$!
}
bg_wait() {
  wait "${bg_pid[$1]}"
  local rc=$?
  cat "${bg_log[$1]}"
  rm -f "${bg_log[$1]}"
  return $rc
}

phase "install dependencies" bash scripts/install-deps.sh || exit 1
# Beside the builds: no include or link runs up a floor or sideways between
# rooms of one floor (scripts/layers.rules).
bg_phase "layering check" bash scripts/check-layers.sh

trap 'scripts/wine-bench build/windows/wine-bench stop >/dev/null 2>&1 || true' EXIT

# The Wine bench (its prefixes and servers, and the test slots' copies of
# them) is made while the code builds, so that no test's time limit covers
# making a prefix on a cold machine; the installer's prefix is made anew, a
# machine that never had Etheron.
bench_names=("" app x11 x11-dpi192)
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

# A phase that selects no tests fails (--no-tests=error); one that runs far
# fewer than it used to, as when the labels' include breaks, fails against
# the floor in scripts/test-floor.txt. Both counts go into the summary line.
ctest_phase() { # ctest_phase LABEL ctest-arguments...
  local label=$1 log rc ran floor
  shift
  log=$(mktemp)
  ctest --no-tests=error -j "$jobs" --output-on-failure -L "$label" "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  ran=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
  rm -f "$log"
  floor=$(awk -v l="$label" '$1 == l { print $2 }' scripts/test-floor.txt)
  echo "== $label: ${ran:-0} tests run, floor ${floor:-none}"
  # The floor holds for a whole run, not for one narrowed by arguments.
  if [ "$#" -eq 2 ] && [ -n "$floor" ] && [ "${ran:-0}" -lt "$floor" ]; then
    echo "== $label: ${ran:-0} tests is far below the floor of $floor: is a label's include broken?"
    return 1
  fi
  return $rc
}

bg_wait "layering check" || status=1
# Each fuzzing target briefly on its committed corpus, with a fixed seed,
# beside the tests: one core at a time.
bg_phase "fuzzing (5 s a target)" env FUZZ_SEED=1 bash scripts/fuzz.sh 5
phase "native tests" ctest_phase native --test-dir build/native "$@" || status=1
bench_ready() {
  wait "$bench_pid"
  local rc=$?
  cat build/windows/wine-bench.log
  return $rc
}
phase "wine bench" bench_ready || exit 1
# The README's commands side by side (scripts/run.sh, then scripts/record.sh
# beside it), in a run folder and bench of their own, beside the Wine tests
# as beside a user's; a run narrowed to some tests leaves them out.
if [ "$#" -eq 0 ]; then
  bg_phase "the README's commands side by side" bash scripts/check-run-commands.sh
fi
phase "wine tests" ctest_phase wine --test-dir build/windows "$@" || status=1
if [ "$#" -eq 0 ]; then
  bg_wait "the README's commands side by side" || status=1
fi
bg_wait "fuzzing (5 s a target)" || status=1

echo "== all phases: $(( $(date +%s) - start_all )) s"
exit $status
