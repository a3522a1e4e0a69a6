# Shared by run.sh and record.sh, the user's own commands: the build they run
# from, the run folder build/run laid out from it, and a Wine bench of the run
# folder's own (build/run/wine-bench: prefix, wineserver, PulseAudio, display)
# that no test ever touches. Sourced with $root set to the checkout.

run_build=${ETHERON_BUILD_DIR:-build/windows}  # another build tree, for trying changes
case "$run_build" in /*) ;; *) run_build=$root/$run_build ;; esac
run_dir=$root/build/run
bench=$run_dir/wine-bench

# run_prepare TARGET... — installs what is missing, builds the targets and
# lays out the run folder: the program, the card, the skins and a ready
# settings file (a settings file of the user's own is kept).
run_prepare() {
  bash scripts/install-deps.sh
  cmake -S . -B "$run_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
  cmake --build "$run_build" --target Etheron hwiodrv "$@"

  mkdir -p "$run_dir"
  cp "$run_build/panel/win/Etheron.exe" "$run_build/sim/hwiodrv.dll" "$run_dir/"
  rm -rf "$run_dir/skins" && cp -r skins "$run_dir/skins" && rm -rf "$run_dir/skins/art"
  if [ ! -f "$run_dir/Etheron.ini" ]; then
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
      'vMux0=0x40' 'vMux1=0x60' 'vMux2=0x20' 'vMask=0x60' 'Delay=10' >"$run_dir/Etheron.ini"
  fi
}

# run_bench_up — the run folder's bench, on the user's display (or, with
# none, on the bench's virtual one); every program started afterwards with
# wine shares the one simulated card.
run_bench_up() {
  mkdir -p "$bench"
  local user_display=${DISPLAY:-}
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
}
