#!/usr/bin/env bash
# Builds the fuzzing targets (clang, libFuzzer, ASan and UBSan) and runs each
# for a given time on its committed corpus; new inputs go to the build tree,
# findings to build/fuzz/findings/TARGET/.
#   scripts/fuzz.sh [SECONDS [TARGET...]]   default 60 s each, every target
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings channels stream_address skin station_lists rig_lines rds)

CC=clang CXX=clang++ cmake -S fuzz -B build/fuzz -G Ninja >/dev/null || exit 1
cmake --build build/fuzz -j "$(nproc)" >/dev/null || exit 1

status=0
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t findings=build/fuzz/findings/$t
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  log=build/fuzz/$t.log
  build/fuzz/fuzz_"$t" -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  execs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -ao '[0-9]*$')
  cov=$(grep -ao 'cov: [0-9]*' "$log" | tail -1 | grep -ao '[0-9]*')
  ft=$(grep -ao 'ft: [0-9]*' "$log" | tail -1 | grep -ao '[0-9]*')
  found=$(find "$findings" -type f | wc -l)
  echo "fuzz $t: ${seconds} s, ${execs:-?} executions, coverage ${cov:-?} edges, ${ft:-?} features, $found findings$([ $rc -ne 0 ] && echo " (exit $rc, see $log)")"
  [ $rc -ne 0 ] && status=1
done
exit $status
