# Shared by wine-run and wine-bench: where the bench lives and how each piece
# is started. Expects $bench (absolute path of the bench folder).

export WINEDEBUG=${WINEDEBUG:--all}
# No Gecko or Mono installer dialogs when a prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export XDG_RUNTIME_DIR="$bench/pulse-runtime"
export PULSE_SERVER="unix:$bench/pulse-runtime/native"
export PULSE_COOKIE="$bench/pulse-runtime/cookie"
if [ "${WINE_BENCH_DISPLAY:-null}" = x11 ]; then
  export WINEPREFIX="$bench/prefix-x11"
else
  export WINEPREFIX="$bench/prefix"
  unset DISPLAY
fi

bench_locked() { # bench_locked NAME COMMAND...
  exec {lockfd}>"$bench/$1.lock"
  flock "$lockfd"
  shift
  "$@"
  local rc=$?
  flock -u "$lockfd"
  exec {lockfd}>&-
  return $rc
}

bench_pulse_up() { pactl info >/dev/null 2>&1; }

bench_start_pulse() {
  bench_pulse_up && return 0
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  cat >"$bench/pulse.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/native
load-module module-null-sink sink_name=etheron_null sink_properties=device.description=EtheronNull
set-default-sink etheron_null
set-default-source etheron_null.monitor
PA
  HOME="$bench" pulseaudio --system=no --daemonize=yes --exit-idle-time=-1 \
    --use-pid-file=yes --disable-shm=yes -n -F "$bench/pulse.pa" \
    --log-target=file:"$bench/pulse.log" >/dev/null 2>&1
  for _ in $(seq 50); do bench_pulse_up && return 0; sleep 0.1; done
  echo "wine-bench: PulseAudio did not start (see $bench/pulse.log)" >&2
  return 1
}
bench_ensure_pulse() { bench_pulse_up || bench_locked pulse bench_start_pulse; }

bench_start_xvfb() {
  if [ -s "$bench/xvfb.display" ] && kill -0 "$(cat "$bench/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
    return 0
  fi
  rm -f "$bench/xvfb.display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$bench/xvfb.display" \
    >"$bench/xvfb.log" 2>&1 &
  echo $! >"$bench/xvfb.pid"
  for _ in $(seq 100); do [ -s "$bench/xvfb.display" ] && return 0; sleep 0.05; done
  echo "wine-bench: Xvfb did not start (see $bench/xvfb.log)" >&2
  return 1
}
bench_ensure_xvfb() {
  bench_locked xvfb bench_start_xvfb
  export DISPLAY=":$(cat "$bench/xvfb.display")"
}

bench_make_prefix() {
  [ -f "$WINEPREFIX/.bench-ready" ] && return 0
  rm -rf "$WINEPREFIX"
  WINEARCH=win32 wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  if [ "${WINE_BENCH_DISPLAY:-null}" != x11 ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  fi
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.bench-ready"
}
bench_ensure_prefix() {
  if [ ! -f "$WINEPREFIX/.bench-ready" ]; then
    bench_locked prefix bench_make_prefix
  fi
  # A persistent server makes every later start quick.
  bench_locked server bash -c 'wineserver -p 2>/dev/null || true'
}

bench_stop_all() {
  for p in "$bench/prefix" "$bench/prefix-x11"; do
    [ -d "$p" ] && WINEPREFIX="$p" wineserver -k 2>/dev/null || true
  done
  if [ -f "$bench/xvfb.pid" ]; then
    kill "$(cat "$bench/xvfb.pid")" 2>/dev/null || true
    rm -f "$bench/xvfb.pid" "$bench/xvfb.display"
  fi
  if bench_pulse_up; then
    pactl exit >/dev/null 2>&1 || pkill -f "pulseaudio.*$bench/pulse.pa" || true
  fi
}
