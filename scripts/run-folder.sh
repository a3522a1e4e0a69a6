# Shared by run.sh and record.sh, the user's own commands: the build they run
# from, the run folder build/run laid out from it, and a Wine bench of the run
# folder's own (build/run/wine-bench: prefix, wineserver, PulseAudio, display)
# that no test ever touches. Sourced with $root set to the checkout.

run_build=${ETHERON_BUILD_DIR:-build/windows}  # another build tree, for trying changes
case "$run_build" in /*) ;; *) run_build=$root/$run_build ;; esac
# Another run folder, with a bench of its own (the test run's check of these
# commands, away from a radio the user left running).
run_dir=${ETHERON_RUN_DIR:-$root/build/run}
bench=$run_dir/wine-bench
# The session's own sound server, before the bench's settings replace it.
run_user_pulse=${PULSE_SERVER:-}
run_user_cookie=${PULSE_COOKIE:-${HOME:-/root}/.config/pulse/cookie}
run_user_socket=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/pulse/native
[ -z "$run_user_pulse" ] && [ -S "$run_user_socket" ] && run_user_pulse=unix:$run_user_socket

# run_prepare TARGET... — installs what is missing and builds the targets;
# run_bench_up lays out the run folder from them. A tree already configured
# is left to the build's own check: configuring it again would rewrite the
# test lists that a test run beside it is reading.
run_prepare() {
  bash scripts/install-deps.sh
  [ -f "$run_build/build.ninja" ] ||
    cmake -S . -B "$run_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
  cmake --build "$run_build" --target Etheron hwiodrv broadcaster "$@"
}

# run_lay_out — the run folder from the build: the program, the card, the
# broadcaster, the skins and a ready settings file (a settings file of the
# user's own is kept, and so is what the program wrote into the skins' files:
# the panel's and the list's places, whether the list stays open).
run_lay_out() {
  mkdir -p "$run_dir"
  local f skin
  for f in "$run_build/app/Etheron.exe" "$run_build/sim/hwiodrv.dll" \
    "$run_build/tools/broadcaster/broadcaster.exe"; do
    run_install "$f" "$run_dir/${f##*/}"
  done
  for skin in skins/*/; do
    skin=${skin%/}
    [ "${skin##*/}" = art ] && continue
    mkdir -p "$run_dir/$skin"
    for f in "$skin"/*; do
      if [ "${f##*/}" = skin.ini ] && [ -f "$run_dir/$f" ]; then
        run_keep_skin_state "$f" "$run_dir/$f"
      else
        run_install "$f" "$run_dir/$f"
      fi
    done
  done
  # The first run starts from the settings file the installer ships.
  [ -f "$run_dir/Etheron.ini" ] || cp app/resources/Etheron.ini "$run_dir/Etheron.ini"
}

# run_install FROM TO — TO becomes a copy of FROM by a rename, unless it is
# one already: a copy over it would rewrite the very file a running program
# has mapped (its code, its driver), where a rename leaves it that file.
run_install() {
  cmp -s "$1" "$2" && return 0
  cp "$1" "$2.$$.new" && mv -f "$2.$$.new" "$2"
}

# run_keep_skin_state SKIN.INI RUN-COPY — the run folder's copy of a skin's
# file becomes the checkout's, with the keys the program writes there kept
# from the copy: "xy" and "wh" of any section, "Hide" of "Channels".
run_keep_skin_state() {
  awk -v kept="$2" '
    function key(line) { sub(/=.*/, "", line); gsub(/^[ \t]+|[ \t]+$/, "", line); return tolower(line) }
    function ours(section, k) { return k == "xy" || k == "wh" || (k == "hide" && section == "[channels]") }
    function flush(section,   k) {
      for (k in value) if (index(k, section SUBSEP) == 1 && !(k in done)) { print value[k] eol; done[k] = 1 }
    }
    BEGIN {
      section = ""
      while ((getline line < kept) > 0) {
        sub(/\r$/, "", line)
        if (line ~ /^\[.*\]/) { header = line; sub(/\].*/, "]", header); section = tolower(header); named[section] = header; continue }
        if (index(line, "=") && ours(section, key(line))) value[section SUBSEP key(line)] = line
      }
      section = ""; eol = "\r"
    }
    {
      line = $0
      if (!sub(/\r$/, "", line)) eol = ""
      if (line ~ /^\[.*\]/) {
        flush(section)
        seen[section] = 1
        section = tolower(line); sub(/\].*/, "]", section)
        print $0
        next
      }
      k = section SUBSEP key(line)
      if (index(line, "=") && (k in value)) { print value[k] eol; done[k] = 1; next }
      print $0
    }
    END {
      flush(section)
      seen[section] = 1
      for (k in value) {
        split(k, part, SUBSEP)
        if (!(part[1] in seen)) { print named[part[1]] eol; seen[part[1]] = 1; flush(part[1]) }
      }
    }' "$1" >"$2.$$.new" && mv -f "$2.$$.new" "$2"
}

# run_bench_up — the run folder's bench, on the user's display (or, with
# none, on the bench's virtual one); every program started afterwards with
# wine shares the one simulated card. The command joins the bench's users;
# the last one to leave stops the broadcaster, the wineserver, PulseAudio
# and Xvfb, so that a radio closed beside a recording leaves it on the air.
run_bench_up() {
  mkdir -p "$bench"
  local user_display=${DISPLAY:-}
  export WINE_BENCH_DISPLAY=x11
  # shellcheck source=wine-bench-env.sh
  source scripts/wine-bench-env.sh
  run_air_modules=()
  trap run_bench_down EXIT
  trap 'exit 130' INT TERM HUP
  bench_locked users run_join
  bench_ensure_pulse
  if [ -n "$user_display" ]; then
    export DISPLAY=$user_display
  else
    bench_ensure_xvfb
  fi
  bench_ensure_prefix
  export ETHERON_SIM_CARD=EtheronRun
}
# The first of the bench's users lays out the run folder; the others find
# it laid out and in use (a radio beside a recording), and change nothing.
run_join() {
  mkdir -p "$bench/users"
  run_others_running || run_lay_out || return 1
  : >"$bench/users/$$"
}
run_others_running() {
  local user
  for user in "$bench"/users/*; do
    [ -e "$user" ] && kill -0 "${user##*/}" 2>/dev/null && return 0
  done
  return 1
}
run_bench_down() {
  local m
  for m in "${run_air_modules[@]}"; do pactl unload-module "$m" 2>/dev/null || true; done
  bench_locked users run_leave
}
run_leave() {
  rm -f "$bench/users/$$"
  local user
  for user in "$bench"/users/*; do
    [ -e "$user" ] || continue
    kill -0 "${user##*/}" 2>/dev/null && return 0
    rm -f "$user"  # a command that was killed before it could leave
  done
  run_stop_broadcaster
  bench_stop_all
}

# The broadcaster is asked to stop (it then closes its device and leaves
# the card unlocked); one that does not within the bound is ended.
run_stop_broadcaster() {
  bench_alive "$bench/broadcaster.pid" || return 0
  (cd "$run_dir" && wine broadcaster.exe --stop >/dev/null 2>&1) || true
  bench_poll "$bench_bound" bench_gone "$(cat "$bench/broadcaster.pid")" ||
    echo "the broadcaster did not stop when asked; ending it" >&2
  bench_end "$bench/broadcaster.pid"
}

# run_broadcaster_ok — false, with the broadcaster's last words, when the
# broadcaster of the run folder has ended by itself (its device failed).
run_broadcaster_ok() {
  bench_alive "$bench/broadcaster.pid" && return 0
  echo "the broadcaster went off the air:" >&2
  tail -n 5 "$bench/broadcaster.log" >&2
  return 1
}

# run_on_air — after run_bench_up: the broadcaster plays the run folder's
# card into the bench's line (etheron_null, whose monitor is the radio's
# line input), unless one already does (a radio of run.sh with a recording
# of record.sh beside it). Where the session has a sound server of its own,
# the bench's speakers (etheron_speakers, where the radio plays what it
# hears) are forwarded there, so that the user hears the radio as it plays
# it; the line itself is not, or the station would sound twice.
run_on_air() {
  if [ -n "$run_user_pulse" ] && [ "$run_user_pulse" != "$PULSE_SERVER" ] &&
    ! pactl list short sinks 2>/dev/null | grep -q etheron_user; then
    local cookie=() tunnel loop
    [ -f "$run_user_cookie" ] && cookie=("cookie=$run_user_cookie")
    if tunnel=$(pactl load-module module-tunnel-sink "server=$run_user_pulse" sink_name=etheron_user \
      sink_properties=device.description=EtheronToSession "${cookie[@]}" 2>/dev/null); then
      run_air_modules+=("$tunnel")
      loop=$(pactl load-module module-loopback source=etheron_speakers.monitor sink=etheron_user \
        latency_msec=250) && run_air_modules+=("$loop")
      pactl set-default-sink etheron_speakers
      echo "the radio plays on $run_user_pulse too"
    else
      echo "cannot reach the sound server $run_user_pulse; the radio plays on the bench only" >&2
    fi
  fi
  bench_locked broadcaster run_start_broadcaster
}
run_air_settled() { grep -q "on the air" "$bench/broadcaster.log" || ! bench_alive "$bench/broadcaster.pid"; }
run_start_broadcaster() {
  bench_alive "$bench/broadcaster.pid" && return 0
  : >"$bench/broadcaster.log"
  # Detached, so that it outlives the command that started it while another
  # command still uses the bench.
  (cd "$run_dir" && bench_daemon "$bench/broadcaster.pid" "$bench/broadcaster.log" wine broadcaster.exe)
  # On the air once its output device is open.
  bench_poll "$bench_bound" run_air_settled
  grep -q "on the air" "$bench/broadcaster.log" && bench_alive "$bench/broadcaster.pid" && return 0
  echo "the broadcaster is not on the air (see $bench/broadcaster.log)" >&2
  bench_end "$bench/broadcaster.pid"
  return 1
}
