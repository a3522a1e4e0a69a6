#!/usr/bin/env bash
# The README's two commands side by side, as a user runs them: the radio of
# scripts/run.sh, then scripts/record.sh recording beside it. Both must
# survive: the recording holds sound and names its station in MHz, the radio
# still runs and closes when asked. The radio starts with its list open, as
# an Escape with the list open left it. A run folder and bench of its own,
# so that a radio the user left running is never touched.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
export ETHERON_RUN_DIR=$root/build/windows/run-check
work=$(mktemp -d)
fail() {
  echo "check-run-commands: $*" >&2
  for log in "$work"/*.log; do [ -f "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }; done
  exit 1
}

# The shipped settings; the skin's file as the program leaves it after an
# Escape with the list open (the layout keeps the program's keys).
mkdir -p "$ETHERON_RUN_DIR/skins/Graphite"
rm -f "$ETHERON_RUN_DIR/Etheron.ini"
printf '[Channels]\r\nHide=0\r\n' >"$ETHERON_RUN_DIR/skins/Graphite/skin.ini"

# This check is a user of the bench too: it lays out the folder and keeps the
# bench up until it has closed the radio.
# shellcheck source=run-folder.sh
source scripts/run-folder.sh
run_prepare in_etheron player-host >/dev/null
run_bench_up
radio=
# Whatever happens, the radio this check started does not outlive it.
close_radio() {
  [ -n "$radio" ] && kill -0 "$radio" 2>/dev/null || return 0
  # taskkill without /f posts WM_CLOSE: a radio that still answers closes.
  (cd "$run_dir" && wine taskkill /im Etheron.exe >/dev/null 2>&1) || true
  bench_poll 60 bench_gone "$radio" && return 0
  echo "check-run-commands: the radio did not close when asked; ending it" >&2
  local child
  for child in $(pgrep -P "$radio"); do kill "$child" 2>/dev/null || true; done
  bench_poll "$bench_bound" bench_gone "$radio" || kill "$radio" 2>/dev/null || true
  return 1
}
trap 'close_radio; run_bench_down' EXIT
grep -q '^nextSkin=' "$run_dir/skins/Graphite/skin.ini" || fail "the skin's file was not laid out"

scripts/run.sh "$work/etheron.png" >"$work/run.log" 2>&1 &
radio=$!
bench_poll 180 test -s "$work/etheron.png" || fail "the radio's panel did not come up"
bench_poll 60 xwininfo -name Channels >/dev/null 2>&1 || fail "the channel list did not open again"

# What the running radio and broadcaster use is never written over: a copy
# over a mapped file crashes the program that maps it.
in_use() { (cd "$run_dir" && stat -c '%n %i %Y' Etheron.exe hwiodrv.dll broadcaster.exe skins/*/*); }
before=$(in_use)
scripts/record.sh "fm://10290 Europa+" "$work/out.wav" 3 >"$work/record.log" 2>&1 ||
  fail "the recording beside the radio failed"
[ "$(in_use)" = "$before" ] || fail "the recording's start wrote over the files of the running radio"
grep -q '^title: Europa+ (102.90 MHz)' "$work/record.log" || fail "the title does not name 102.90 MHz"
kill -0 "$radio" 2>/dev/null || fail "the radio ended while the recording ran"
xwininfo -name Etheron >/dev/null 2>&1 || fail "the radio's panel is gone"

close_radio || fail "the radio did not close when asked"
wait "$radio" || fail "scripts/run.sh failed"
rm -rf "$work"
echo "the radio and a recording beside it: both ran to their end"
