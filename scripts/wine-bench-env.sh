# Shared by wine-run and wine-bench: where the bench lives and how each piece
# is started. Expects $bench (absolute path of the bench folder).

export WINEDEBUG=${WINEDEBUG:--all}
# No Gecko or Mono installer dialogs when a prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Slots: a test that needs a program prefix or a sound bench alone is handed
# a slot of its own by CTest (RESOURCE_GROUPS, cmake/EtheronTesting.cmake)
# and finds it here; WINE_BENCH_SLOT chooses one by hand. Slot K holds its
# default and named prefixes in prefixes-K (slot 0: the bench's own) and its
# PulseAudio, sinks and mixer in sound-K; the bench's own PulseAudio serves
# the tests that hold no slot, whose programs may play and move a volume
# too. An installer slot K is the installer's prefix in prefixes-K alone
# (WINE_BENCH_PREFIX_SLOT by hand). The display and its prefixes are the
# bench's one.
bench_slot=${WINE_BENCH_SLOT:-${CTEST_RESOURCE_GROUP_0_BENCH:-}}
bench_slot=${bench_slot#id:}
bench_slot=${bench_slot%%,*}
bench_prefix_slot=${WINE_BENCH_PREFIX_SLOT:-${bench_slot:-${CTEST_RESOURCE_GROUP_0_INSTALLER:-}}}
bench_prefix_slot=${bench_prefix_slot#id:}
bench_prefix_slot=${bench_prefix_slot%%,*}
bench_prefixes=$bench
bench_sound=$bench
[ "${bench_prefix_slot:-0}" = 0 ] || bench_prefixes=$bench/prefixes-$bench_prefix_slot
[ -z "$bench_slot" ] || bench_sound=$bench/sound-$bench_slot
# How many slots a test run has: a third of the cores, at most
# four (past that the machine, not the chains, sets the pace).
bench_slot_count() {
  local n=$(($(nproc) / 3))
  [ "$n" -gt 4 ] && n=4
  [ "$n" -lt 1 ] && n=1
  echo "${WINE_BENCH_SLOTS:-$n}"
}

# A sound bench's sockets live in a short folder of their own, one per
# sound folder, since a Unix socket's name holds at most 107 bytes and a
# checkout may lie at any depth (Xvfb's and the wineservers' sockets are
# under /tmp already).
bench_runtime_of() { echo "${TMPDIR:-/tmp}/etheron-$(id -u)-$(printf %s "$1" | sha1sum | cut -c1-16)"; }
bench_runtime=$(bench_runtime_of "$bench_sound")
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
  if [ "${WINE_BENCH_DISPLAY:-null}" = x11 ]; then
    export WINEPREFIX="$bench/prefix-$WINE_BENCH_PREFIX"
  else
    export WINEPREFIX="$bench_prefixes/prefix-$WINE_BENCH_PREFIX"
    unset DISPLAY
  fi
elif [ "${WINE_BENCH_DISPLAY:-null}" = x11 ]; then
  export WINEPREFIX="$bench/prefix-x11"
else
  export WINEPREFIX="$bench_prefixes/prefix"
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

bench_start_pulse() {
  bench_pulse_up && return 0
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$bench_sound"
  cat >"$bench_sound/pulse.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/native
load-module module-null-sink sink_name=etheron_null sink_properties=device.description=EtheronNull
load-module module-null-sink sink_name=etheron_speakers sink_properties=device.description=EtheronSpeakers
set-default-sink etheron_speakers
set-default-source etheron_null.monitor
PA
  HOME="$bench_sound" bench_daemon "$bench_sound/pulse.pid" "$bench_sound/pulse.log" pulseaudio --system=no \
    --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes -n -F "$bench_sound/pulse.pa"
  if bench_poll "$bench_bound" bench_pulse_up; then
    bench_keep_sinks_quick
    return 0
  fi
  echo "wine-bench: PulseAudio did not start within $bench_bound s (see $bench_sound/pulse.log)" >&2
  bench_end "$bench_sound/pulse.pid"
  return 1
}
# A null sink that no stream asks for less renders in blocks of 2 s, so a
# capture newly started on its monitor (each entry the player plays opens
# its line anew) waited up to 2 s for its first sound. One recording of each
# monitor kept running asks for 50 ms blocks; streams asking for less still
# get less.
bench_keep_sinks_quick() {
  local sink
  for sink in etheron_null etheron_speakers; do
    bench_daemon "$bench_sound/keep-$sink.pid" "$bench_sound/keep-$sink.log" \
      sh -c 'exec parec --latency-msec=50 --raw -d "$0" --client-name=etheron-bench >/dev/null' "$sink.monitor"
  done
}
bench_ensure_pulse() {
  bench_pulse_up && return 0
  mkdir -p "$bench_sound" && bench_locked "$(bench_rel "$bench_sound/pulse")" bench_start_pulse
}
# bench_rel PATH: PATH inside the bench folder, as bench_locked names a lock.
bench_rel() { local r=${1#"$bench"}; r=${r#/}; echo "${r:-.}"; }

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
  # A slot's prefix is a copy of the bench's own of that name once that is
  # made: a second boot from nothing would cost as much as the first.
  local origin=$bench/${WINEPREFIX##*/}
  if [ "$origin" != "$WINEPREFIX" ] && [ -f "$origin/.bench-ready" ]; then
    rm -rf "$WINEPREFIX.copy"
    if bench_copy_prefix "$origin" "$WINEPREFIX.copy" && mv "$WINEPREFIX.copy" "$WINEPREFIX"; then
      return 0
    fi
    echo "wine-bench: $origin could not be copied to $WINEPREFIX; making it anew" >&2
    rm -rf "$WINEPREFIX.copy" "$WINEPREFIX"
  fi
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
# bench_copy_prefix FROM TO: Wine's own programs and libraries (580 MB of a
# prefix's 590) are shared as hard links, since nothing writes over them;
# every other file (the registry, the .ini files, the users' folders) is a
# copy of its own.
bench_copy_prefix() {
  cp -al "$1" "$2" || return 1
  local f
  find "$2" -type f ! \( -path "$2/drive_c/windows/*" \( -iname '*.dll' -o -iname '*.exe' \
    -o -iname '*.drv' -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' \
    -o -iname '*.tlb' -o -iname '*.ax' -o -iname '*.ds' -o -iname '*.nls' -o -iname '*.ttf' \
    -o -iname '*.fon' \) \) -print0 |
    while IFS= read -r -d '' f; do
      cp -p "$f" "$f.own" && mv -f "$f.own" "$f" || exit 1
    done
}
# A wineserver works in its server folder, where it makes its socket once up.
bench_server_up() { test -S "/proc/$(cat "$1")/cwd/socket"; }
# One persistent wineserver per prefix, started detached, and Wine's own
# background processes started once by a warm-up run with no descriptors of
# ours: every later start is quick and leaves nothing behind holding a pipe.
bench_start_server() {
  local server=$WINEPREFIX.server
  bench_alive "$server.pid" && return 0
  bench_daemon "$server.pid" "$server.log" wineserver -f -p
  if ! bench_poll "$bench_bound" bench_server_up "$server.pid"; then
    echo "wine-bench: the wineserver of $WINEPREFIX did not start within $bench_bound s (see $server.log)" >&2
    bench_end "$server.pid"
    return 1
  fi
  ( for fd in /proc/self/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-" 2>/dev/null
    done
    exec timeout $((bench_bound * 4)) wine cmd /c exit </dev/null >/dev/null 2>&1 ) || true
}
bench_ensure_prefix() {
  local name
  name=$(bench_rel "$WINEPREFIX")
  if [ ! -f "$WINEPREFIX/.bench-ready" ]; then
    mkdir -p "${WINEPREFIX%/*}"
    bench_locked "$name" bench_make_prefix
  fi
  bench_alive "$WINEPREFIX.server.pid" || bench_locked "$name.server" bench_start_server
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

# bench_start_slots PREFIX_NAME...: each slot's sound server and copies of
# the named prefixes (the display's are the bench's one), after
# bench_start_all made the bench's own.
bench_start_slots() {
  local k name names=() pids=() rc=0
  for name in "$@"; do
    case $name in x11 | x11-*) ;; *) names+=("$name") ;; esac
  done
  for ((k = 0; k < $(bench_slot_count); k++)); do
    ( export WINE_BENCH_SLOT=$k
      source "$here/wine-bench-env.sh"
      bench_start_all "${names[@]}" ) &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  return $rc
}

# bench_slot_resources FILE: CTest's resource file of the slots (JSON).
bench_slot_resources() {
  local k ids="" n
  n=$(bench_slot_count)
  for ((k = 0; k < n; k++)); do
    ids+="${ids:+,}{\"id\":\"$k\",\"slots\":1}"
  done
  printf '{"version":{"major":1,"minor":0},"local":[{"bench":[%s],"installer":[%s]}]}\n' "$ids" "$ids" >"$1.$$"
  mv -f "$1.$$" "$1"
}

# bench_renew_all NAME...: each prefix-NAME deleted and made again, and so
# are the slots' copies of it.
bench_renew_all() {
  local name p k
  for name in "$@"; do
    for p in "$bench/prefix-$name" "$bench"/prefixes-*/prefix-"$name"; do
      if [ -d "$p" ]; then WINEPREFIX="$p" wineserver -k 2>/dev/null || true; fi
      bench_poll "$bench_bound" bench_server_gone "$p.server.pid" || true
      rm -rf "$p" "$p.server.pid"
    done
  done
  bench_start_all "$@" || return 1
  for ((k = 1; k < $(bench_slot_count); k++)); do
    ( export WINE_BENCH_PREFIX_SLOT=$k
      source "$here/wine-bench-env.sh"
      bench_start_all "$@" ) || return 1
  done
}
bench_server_gone() { ! bench_alive "$1"; }

bench_stop_all() {
  local p
  for p in "$bench"/prefix*/ "$bench"/prefixes-*/prefix*/; do
    p=${p%/}
    [ -d "$p" ] && WINEPREFIX="$p" wineserver -k 2>/dev/null || true
    rm -f "$p.server.pid"
  done
  bench_end "$bench/xvfb.pid"
  rm -f "$bench/xvfb.display"
  for p in "$bench" "$bench"/sound-*/; do
    [ -d "$p" ] && bench_stop_sound "${p%/}"
  done
  return 0
}
bench_stop_sound() { # bench_stop_sound FOLDER: the sound server of a slot
  local runtime
  runtime=$(bench_runtime_of "$1")
  bench_end "$1/keep-etheron_null.pid"
  bench_end "$1/keep-etheron_speakers.pid"
  bench_end "$1/pulse.pid"
  # A server started some other way still answers on the bench's socket.
  PULSE_SERVER="unix:$runtime/native" PULSE_COOKIE="$runtime/cookie" pactl info >/dev/null 2>&1 &&
    PULSE_SERVER="unix:$runtime/native" PULSE_COOKIE="$runtime/cookie" pactl exit >/dev/null 2>&1
  rm -rf "$runtime"
}
