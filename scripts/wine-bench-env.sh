# Shared by wine-run and wine-bench: where the bench lives and how each piece
# is started. Expects $bench (absolute path of the bench folder).

export WINEDEBUG=${WINEDEBUG:--all}
# No Gecko or Mono installer dialogs when a prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The bench's sockets live in a short folder of their own, one per bench
# folder, since a Unix socket's name holds at most 107 bytes and a checkout
# may lie at any depth (Xvfb's and the wineservers' sockets are under /tmp
# already).
bench_runtime=${TMPDIR:-/tmp}/etheron-$(id -u)-$(printf %s "$bench" | sha1sum | cut -c1-16)
if [ "$(printf %s "$bench_runtime/native" | LC_ALL=C wc -c)" -gt 107 ]; then
  echo "wine-bench: the socket path $bench_runtime/native is longer than 107 bytes (set TMPDIR shorter)" >&2
  return 1
fi
export XDG_RUNTIME_DIR=$bench_runtime
export PULSE_SERVER="unix:$bench_runtime/native"
export PULSE_COOKIE="$bench_runtime/cookie"
# WINE_BENCH_PREFIX=NAME gives a test a prefix of its own (prefix-NAME): its
# own wineserver, so its own desktop, foreground, named objects and registry.
# Both together: a prefix of its own on the virtual display, which a name
# x11-NAME always is: a test's discovery runs without the display setting
# its cases get, and the first run to use a prefix makes it for good.
case ${WINE_BENCH_PREFIX:-} in
  x11-*) export WINE_BENCH_DISPLAY=x11 ;;
esac
if [ -n "${WINE_BENCH_PREFIX:-}" ]; then
  export WINEPREFIX="$bench/prefix-$WINE_BENCH_PREFIX"
  [ "${WINE_BENCH_DISPLAY:-null}" = x11 ] || unset DISPLAY
elif [ "${WINE_BENCH_DISPLAY:-null}" = x11 ]; then
  export WINEPREFIX="$bench/prefix-x11"
else
  export WINEPREFIX="$bench/prefix"
  unset DISPLAY
fi
# How long a server of the bench may take to answer on a loaded machine.
bench_bound=${WINE_BENCH_BOUND:-30}

# bench_poll SECONDS COMMAND...: true as soon as COMMAND is.
bench_poll() {
  local until=$(($(date +%s) + $1))
  shift
  while :; do
    "$@" && return 0
    [ "$(date +%s)" -ge "$until" ] && return 1
    sleep 0.05
  done
}

bench_locked() { # bench_locked NAME COMMAND...
  local lockfd
  exec {lockfd}>"$bench/$1.lock"
  flock "$lockfd"
  shift
  BENCH_LOCK_FD=$lockfd "$@"
  local rc=$?
  flock -u "$lockfd"
  exec {lockfd}>&-
  return $rc
}

# Starts a long-lived process with no inherited descriptors: a daemon that
# kept a test's output pipe (or a lock) open would make CTest wait for it.
#   bench_daemon PIDFILE LOGFILE COMMAND...
bench_daemon() {
  local pidfile=$1 log=$2
  shift 2
  (
    for fd in /proc/self/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-" 2>/dev/null
    done
    exec setsid "$@" </dev/null >>"$log" 2>&1
  ) &
  echo $! >"$pidfile"
}

bench_alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

# bench_end PIDFILE: ends the process the file names, by force when it does
# not end within the bound, and removes the file.
bench_end() {
  local pid
  if bench_alive "$1"; then
    pid=$(cat "$1")
    kill "$pid" 2>/dev/null
    bench_poll "$bench_bound" bench_gone "$pid" || kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$1"
}
bench_gone() { ! kill -0 "$1" 2>/dev/null; }

bench_pulse_up() { pactl info >/dev/null 2>&1; }

# The line (etheron_null), the speakers (etheron_speakers, the default sink),
# and etheron_unheard, where the tests that do not hold the sound bench play
# (PULSE_SINK, cmake/EtheronTesting.cmake): a radio started by any test plays
# the line, and the speakers must carry only what the test recording them plays.
bench_start_pulse() {
  bench_pulse_up && return 0
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  cat >"$bench/pulse.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/native
load-module module-null-sink sink_name=etheron_null sink_properties=device.description=EtheronNull
load-module module-null-sink sink_name=etheron_speakers sink_properties=device.description=EtheronSpeakers
load-module module-null-sink sink_name=etheron_unheard sink_properties=device.description=EtheronUnheard
set-default-sink etheron_speakers
set-default-source etheron_null.monitor
PA
  HOME="$bench" bench_daemon "$bench/pulse.pid" "$bench/pulse.log" pulseaudio --system=no \
    --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes -n -F "$bench/pulse.pa"
  bench_poll "$bench_bound" bench_pulse_up && return 0
  echo "wine-bench: PulseAudio did not start within $bench_bound s (see $bench/pulse.log)" >&2
  bench_end "$bench/pulse.pid"
  return 1
}
bench_ensure_pulse() { bench_pulse_up || bench_locked pulse bench_start_pulse; }

bench_start_xvfb() {
  if [ -s "$bench/xvfb.display" ] && bench_alive "$bench/xvfb.pid"; then
    return 0
  fi
  rm -f "$bench/xvfb.display"
  bench_daemon "$bench/xvfb.pid" "$bench/xvfb.log" sh -c \
    'exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$0"' "$bench/xvfb.display"
  bench_poll "$bench_bound" test -s "$bench/xvfb.display" && return 0
  echo "wine-bench: Xvfb did not start within $bench_bound s (see $bench/xvfb.log)" >&2
  bench_end "$bench/xvfb.pid"
  return 1
}
bench_ensure_xvfb() {
  bench_locked xvfb bench_start_xvfb
  export DISPLAY=":$(cat "$bench/xvfb.display")"
}

bench_make_prefix() {
  [ -f "$WINEPREFIX/.bench-ready" ] && return 0
  rm -rf "$WINEPREFIX"
  # Ready only once every step worked: a prefix whose first boot failed
  # would be reused broken by every later run.
  local rc=0
  WINEARCH=win32 wineboot -i >"$WINEPREFIX.boot.log" 2>&1 || rc=$?
  wineserver -w
  if [ $rc -ne 0 ]; then
    echo "wine-bench: wineboot failed for $WINEPREFIX (exit $rc, see $WINEPREFIX.boot.log)" >&2
    return 1
  fi
  if [ "${WINE_BENCH_DISPLAY:-null}" != x11 ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || rc=$?
  fi
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f >/dev/null 2>&1 || rc=$?
  wineserver -w
  if [ $rc -ne 0 ]; then
    echo "wine-bench: the display and audio drivers of $WINEPREFIX could not be set" >&2
    return 1
  fi
  touch "$WINEPREFIX/.bench-ready"
}
# A wineserver works in its server folder, where it makes its socket once up.
bench_server_up() { test -S "/proc/$(cat "$1")/cwd/socket"; }
# One persistent wineserver per prefix, started detached, and Wine's own
# background processes started once by a warm-up run with no descriptors of
# ours: every later start is quick and leaves nothing behind holding a pipe.
bench_start_server() {
  local name=${WINEPREFIX##*/}
  bench_alive "$bench/$name.server.pid" && return 0
  bench_daemon "$bench/$name.server.pid" "$bench/$name.server.log" wineserver -f -p
  if ! bench_poll "$bench_bound" bench_server_up "$bench/$name.server.pid"; then
    echo "wine-bench: the wineserver of $name did not start within $bench_bound s (see $bench/$name.server.log)" >&2
    bench_end "$bench/$name.server.pid"
    return 1
  fi
  ( for fd in /proc/self/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-" 2>/dev/null
    done
    exec timeout $((bench_bound * 4)) wine cmd /c exit </dev/null >/dev/null 2>&1 ) || true
}
bench_ensure_prefix() {
  local name=${WINEPREFIX##*/}
  if [ ! -f "$WINEPREFIX/.bench-ready" ]; then
    bench_locked "$name" bench_make_prefix
  fi
  bench_alive "$bench/$name.server.pid" || bench_locked "$name.server" bench_start_server
}

# Everything the tests need, made before they start: the sound server, the
# display, and each named prefix (made side by side) with its server.
#   bench_start_all PREFIX_NAME...   ("" is the default prefix, x11 the display's)
bench_start_all() {
  bench_ensure_pulse || return 1
  bench_ensure_xvfb || return 1
  local name pids=() rc=0
  for name in "$@"; do
    ( case $name in
        "") unset WINE_BENCH_PREFIX WINE_BENCH_DISPLAY ;;
        x11) unset WINE_BENCH_PREFIX; export WINE_BENCH_DISPLAY=x11 ;;
        x11-*) export WINE_BENCH_DISPLAY=x11 WINE_BENCH_PREFIX=$name ;;
        *) unset WINE_BENCH_DISPLAY; export WINE_BENCH_PREFIX=$name ;;
      esac
      source "$here/wine-bench-env.sh"
      [ "${WINE_BENCH_DISPLAY:-}" = x11 ] && export DISPLAY=":$(cat "$bench/xvfb.display")"
      bench_ensure_prefix ) &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  return $rc
}

# bench_renew_all NAME...: each prefix-NAME deleted and made again.
bench_renew_all() {
  local name p
  for name in "$@"; do
    p=$bench/prefix-$name
    if [ -d "$p" ]; then WINEPREFIX="$p" wineserver -k 2>/dev/null || true; fi
    bench_poll "$bench_bound" bench_server_gone "$bench/prefix-$name.server.pid" || true
    rm -rf "$p" "$bench/prefix-$name.server.pid"
  done
  bench_start_all "$@"
}
bench_server_gone() { ! bench_alive "$1"; }

bench_stop_all() {
  for p in "$bench"/prefix*/; do
    p=${p%/}
    [ -d "$p" ] && WINEPREFIX="$p" wineserver -k 2>/dev/null || true
    rm -f "$bench/${p##*/}.server.pid"
  done
  bench_end "$bench/xvfb.pid"
  bench_end "$bench/pulse.pid"
  rm -f "$bench/xvfb.display"
  # A server started some other way still answers on the bench's socket.
  bench_pulse_up && pactl exit >/dev/null 2>&1
  rm -rf "$bench_runtime"
  return 0
}
