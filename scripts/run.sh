#!/usr/bin/env bash
# Builds the program and runs the radio on the simulated card: installs what
# is missing, builds build/windows (Release), lays out build/run with the
# program, the card, the skins and a ready settings file, starts it on
# $DISPLAY (or, with none, on the bench's virtual display), saves a
# screenshot and waits until the panel closes.
#   scripts/run.sh [SCREENSHOT.png]     (default build/run/etheron.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
shot=${1:-$root/build/run/etheron.png}
case "$shot" in /*) ;; *) shot="$PWD/$shot" ;; esac

build=${ETHERON_BUILD_DIR:-build/windows}  # another build tree, for trying changes
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build "$build" --target Etheron hwiodrv

run=$root/build/run
mkdir -p "$run"
cp "$build/panel/win/Etheron.exe" "$build/sim/hwiodrv.dll" "$run/"
rm -rf "$run/skins" && cp -r skins "$run/skins" && rm -rf "$run/skins/art"
# A settings file of the user's own is kept from one run to the next; the
# first run starts from the one the installer ships.
[ -f "$run/Etheron.ini" ] || cp resources/Etheron.ini "$run/Etheron.ini"

bench=$root/$build/wine-bench
mkdir -p "$bench"
user_display=${DISPLAY:-}
export WINE_BENCH_DISPLAY=x11
# shellcheck source=wine-bench-env.sh
source scripts/wine-bench-env.sh
bench_ensure_pulse
if [ -n "$user_display" ]; then
  export DISPLAY=$user_display
else
  bench_ensure_xvfb
fi
bench_ensure_prefix
export ETHERON_SIM_CARD=EtheronRun

echo "Etheron on display $DISPLAY (run folder $run)"
(cd "$run" && exec wine Etheron.exe) &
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
wait "$radio"
