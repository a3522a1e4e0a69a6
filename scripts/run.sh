#!/usr/bin/env bash
# Builds the program and runs the radio on the simulated card: installs what
# is missing, builds build/windows (Release), lays out build/run with the
# program, the card, the skins and a ready settings file, starts it on
# $DISPLAY (or, with none, on a virtual display), saves a screenshot and
# waits until the panel closes. The broadcaster plays the simulated card's
# sound into the bench's line (the radio's line input) from the start until
# the panel closes; the radio plays it to the bench's speakers, and where
# the session has a sound server of its own, the speakers are forwarded
# there, so that you hear the radio.
# What it started for itself (wineserver, PulseAudio, Xvfb, broadcaster)
# stops when it ends, unless scripts/record.sh still records beside it.
#   scripts/run.sh [--close] [SCREENSHOT.png]     (default build/run/etheron.png)
# --close closes the panel once the screenshot is taken, as its close button
# would (which mutes the card).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
close=0
if [ "${1:-}" = --close ]; then
  close=1
  shift
fi
shot=${1:-$root/build/run/etheron.png}
case "$shot" in /*) ;; *) shot="$PWD/$shot" ;; esac
cd "$root"

# shellcheck source=run-folder.sh
source scripts/run-folder.sh
run_prepare
run_bench_up
run_on_air || echo "the radio runs without the stations' sound" >&2

echo "Etheron on display $DISPLAY (run folder $run_dir)"
(cd "$run_dir" && exec wine Etheron.exe) &
radio=$!
for _ in $(seq 150); do
  xwininfo -name Etheron >/dev/null 2>&1 && break
  kill -0 "$radio" 2>/dev/null || break
  sleep 0.2
done
if xwininfo -name Etheron >/dev/null 2>&1; then
  sleep 1  # the first status timer runs and the panel paints
  id=$(xwininfo -name Etheron | awk '/Window id:/ {print $4}')
  import -window "$id" "$shot" && echo "screenshot: $shot"
fi
# taskkill without /f posts WM_CLOSE: the panel closes as it would for the user.
[ $close = 1 ] && (cd "$run_dir" && wine taskkill /im Etheron.exe >/dev/null 2>&1 || true)
wait "$radio"
run_broadcaster_ok || true
