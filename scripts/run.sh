#!/usr/bin/env bash
# Builds the program and runs the radio on the simulated card: installs what
# is missing, builds build/windows (Release), lays out build/run with the
# program, the card, the skins and a ready settings file, starts it on
# $DISPLAY (or, with none, on the bench's virtual display), saves a
# screenshot and waits until the panel closes. The broadcaster plays the
# simulated card's sound into the bench's sink (the radio's line input) from
# the start until the panel closes; where the session has a sound server of
# its own, the sink is also forwarded there, so that you hear the radio.
#   scripts/run.sh [SCREENSHOT.png]     (default build/run/etheron.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
shot=${1:-$root/build/run/etheron.png}
case "$shot" in /*) ;; *) shot="$PWD/$shot" ;; esac

build=${ETHERON_BUILD_DIR:-build/windows}  # another build tree, for trying changes
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build "$build" --target Etheron hwiodrv broadcaster

run=$root/build/run
mkdir -p "$run"
cp "$build/panel/win/Etheron.exe" "$build/sim/hwiodrv.dll" "$build/tools/broadcaster/broadcaster.exe" "$run/"
rm -rf "$run/skins" && cp -r skins "$run/skins" && rm -rf "$run/skins/art"
# A settings file of the user's own is kept from one run to the next.
if [ ! -f "$run/Etheron.ini" ]; then
  printf '%s\r\n' \
    '[Etheron]' 'Skin=Graphite' 'Channel=1' 'Stereo=1' \
    'Tuner=AverMedia TV-Phone' 'TVCard=AverMedia TV-Phone' \
    '[Channels]' 'K1=10290 ; Europa+' 'K2=10470 ; Rock Line' 'K3=10650 ; Sunrise FM' \
    'K4=9850 ; Dance Wave' 'K5=7010 ; Jazz Line' 'K6=9520 ; Retro Gold' \
    '[AverMedia TV-Phone]' \
    'I2C=0xC2' 'StepSize1=0x8A' 'StepSize2=0x8C' 'StepSize3=0x8E' 'SS_FM=1' 'SS_FL=0' 'SS_FH=2' 'SS_FU=2' \
    'Mono=0xA7' 'Stereo=0xA5' 'UHF=0x30' 'VHFH=0x90' 'VHFL=0xA0' 'FM1=6400' 'FL1=7700' 'FM2=9000' \
    'FL2=11000' 'FH=19500' 'FU=46325' 'FU2=80000' \
    'UseRemote=0' 'OutEn=0xF' 'OutMask=0x0' 'aMux0=0x4' 'aMux1=0x0' 'aMux2=0x0' 'aMute=0x2' 'aMask=0xF' \
    'vMux0=0x40' 'vMux1=0x60' 'vMux2=0x20' 'vMask=0x60' 'Delay=10' >"$run/Etheron.ini"
fi

bench=$root/$build/wine-bench
mkdir -p "$bench"
user_display=${DISPLAY:-}
user_pulse=${PULSE_SERVER:-}
user_cookie=${PULSE_COOKIE:-${HOME:-/root}/.config/pulse/cookie}
user_socket=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/pulse/native
[ -z "$user_pulse" ] && [ -S "$user_socket" ] && user_pulse=unix:$user_socket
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

# The session's own sound server hears the bench's sink through a tunnel;
# the sink's monitor stays the radio's line input.
modules=()
if [ -n "$user_pulse" ] && [ "$user_pulse" != "$PULSE_SERVER" ]; then
  cookie=()
  [ -f "$user_cookie" ] && cookie=("cookie=$user_cookie")
  if tunnel=$(pactl load-module module-tunnel-sink "server=$user_pulse" sink_name=etheron_user \
    sink_properties=device.description=EtheronToSession "${cookie[@]}" 2>/dev/null); then
    modules+=("$tunnel")
    loop=$(pactl load-module module-loopback source=etheron_null.monitor sink=etheron_user latency_msec=250) &&
      modules+=("$loop")
    pactl set-default-sink etheron_null
    echo "the radio plays on $user_pulse too"
  else
    echo "run: cannot reach the sound server $user_pulse; the radio plays on the bench only" >&2
  fi
fi
(cd "$run" && exec wine broadcaster.exe >/dev/null) &
broadcaster=$!
on_exit() {
  kill "$broadcaster" 2>/dev/null || true
  for m in "${modules[@]}"; do pactl unload-module "$m" 2>/dev/null || true; done
}
trap on_exit EXIT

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
