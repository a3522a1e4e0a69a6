#!/usr/bin/env bash
# Records a station through the plug-in into a WAV file: builds what is
# missing, then the player host plays the address from the run folder the
# radio of scripts/run.sh uses (its card, its settings file), on the same
# simulated card, for the given time, with the broadcaster on the air (the
# radio's, when it runs). A box of the plug-in is printed and
# fails the recording; nothing waits for a window nobody sees. A recording
# whose broadcaster went off the air, or whose file is silent, fails too.
#   scripts/record.sh ADDRESS OUT.wav SECONDS
#   e.g. scripts/record.sh "fm://10290 Europa+" out.wav 5
# ADDRESS may also be a playlist file (M3U or PLS): each entry in turn, each
# for SECONDS.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -ne 3 ] || ! [[ $3 =~ ^[0-9]+$ ]] || [ "$3" -eq 0 ]; then
  echo "usage: scripts/record.sh ADDRESS OUT.wav SECONDS   (e.g. \"fm://10290 Europa+\" out.wav 5)" >&2
  exit 2
fi
address=$1
out=$2
seconds=$3
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
# A playlist is read by the player host from the run folder: name it whole.
if [ -f "$address" ]; then
  address="Z:$(cd "$(dirname "$address")" && pwd)/$(basename "$address")"
fi
cd "$root"

# wav_has_sound FILE — true when a 16-bit sample after the "data" chunk's
# header stands above a thousandth of full scale.
wav_has_sound() {
  local at
  at=$(grep -abo data "$1" | head -n 1 | cut -d: -f1)
  [ -n "$at" ] || return 1
  # awk's own answer: od is cut off as soon as a loud sample is seen.
  awk '{ for (i = 1; i <= NF; i++) if ($i > 32 || $i < -32) { loud = 1; exit } } END { exit !loud }' \
    < <(od -An -v -td2 -j $((at + 8)) "$1")
}

# shellcheck source=run-folder.sh
source scripts/run-folder.sh
run_prepare in_etheron player-host >/dev/null
run_bench_up
run_on_air

host=$run_build/tools/player-host/player-host.exe
plugin=$run_build/plugin/win/in_etheron.dll
# From the run folder: the plug-in takes the driver and Etheron.ini from the
# current directory when it holds the driver.
cd "$run_dir"
wine "Z:$host" "Z:$plugin" "$address" "Z:$out" $((seconds * 1000))
# A broadcaster that went off the air during the recording left silence in it.
run_broadcaster_ok
if ! wav_has_sound "$out"; then
  echo "the recording is silent: the line carried nothing (is the broadcaster on the air?)" >&2
  exit 1
fi
echo "recorded: $out"
