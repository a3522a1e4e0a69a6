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
  # The first run starts from the settings file the installer ships.
  [ -f "$run_dir/Etheron.ini" ] || cp resources/Etheron.ini "$run_dir/Etheron.ini"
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
