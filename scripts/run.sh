#!/usr/bin/env bash
# Shows the programs at work on a demo station database:
#   1. installs the missing Debian packages and builds both programs into
#      build/release/bin/ (the window RaruduzUZ and the console program raruduz,
#      side by side, so that they share one log there),
#   2. starts a private Firebird server on loopback (port 3050 when it is free)
#      with a generated station database that misses some dispensing records,
#      reachable through the programs' default inputs,
#   3. opens the window on your display, or runs the console program in this
#      terminal; the demo server stops when the window closes or the console
#      program ends.
#
#   scripts/run.sh                            set up, start the demo and open the window
#   scripts/run.sh console [COMMAND [ARGS]]   the same with the console program, no display
#                                             needed: raruduz COMMAND --port PORT ARGS,
#                                             COMMAND check (the default) or restore
#   scripts/run.sh stop                       stop a demo server left running
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
bin="$build/bin"
demo_env="$root/build/demo-firebird/env.sh"

stop_demo() {
  "$root/scripts/demo-db.sh" stop
}

no_display() {
  cat >&2 <<MSG
run.sh: $1
The program is a desktop window and needs a graphical display. Run this from a
desktop session (or over "ssh -X"), so that DISPLAY names a display you can see.
Nothing was started. Without a display, "scripts/run.sh console" shows the
console program; the tests need no display of yours: scripts/test.sh.
MSG
  exit 1
}

build_programs() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DRARUDUZ_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target RaruduzUZ raruduz
}

start_demo() {
  trap stop_demo EXIT
  "$root/scripts/demo-db.sh" start
  # The server's settings are read as data, never run.
  # shellcheck source=scripts/server-env.sh
  source "$root/scripts/server-env.sh"
  load_server_env "$demo_env"
}

run_window() {
  [[ -n ${DISPLAY:-} ]] || no_display "there is no display: DISPLAY is not set."
  "$root/scripts/setup.sh"
  xdpyinfo >/dev/null 2>&1 || no_display "the display \"$DISPLAY\" cannot be opened."
  build_programs
  start_demo
  cat <<MSG

The demo station database is served on 127.0.0.1, port $FB_TEST_PORT.
In the window "Исправление базы данных TULVO":
MSG
  if [[ $FB_TEST_PORT != 3050 ]]; then
    echo "  - port 3050 was taken: type $FB_TEST_PORT into the box \"Порт\";"
  fi
  cat <<MSG
  - leave the other boxes as they are and press "Выполнить" (or Enter);
  - the progress window counts the checked events; Esc there cancels;
  - the last box tells how many dispensing records will be restored:
    "ОК" saves them, "Отмена" leaves the database unchanged.
While the window is open, the console program beside it reaches the same
server from another terminal:
  $bin/raruduz check --port $FB_TEST_PORT
Both write $bin/RaruduzUZ.log (Windows-1251: iconv -f cp1251 to read it).
Close the window to end the demo; its server stops with it.

MSG
  "$bin/RaruduzUZ"
}

run_console() {
  local command=${1:-check}
  (($# == 0)) || shift
  "$root/scripts/setup.sh"
  build_programs
  start_demo
  echo
  echo "\$ $bin/raruduz $command --port $FB_TEST_PORT $*"
  local status=0
  "$bin/raruduz" "$command" --port "$FB_TEST_PORT" "$@" || status=$?
  echo
  echo "raruduz ended with status $status (raruduz --help lists them). Its log, shared with the"
  echo "window: $bin/RaruduzUZ.log (Windows-1251: iconv -f cp1251 to read it)."
  return "$status"
}

case ${1:-} in
stop)
  stop_demo
  ;;
console)
  shift
  run_console "$@"
  ;;
"")
  run_window
  ;;
*)
  echo "usage: scripts/run.sh [console [check|restore [ARGS...]] | stop]" >&2
  exit 2
  ;;
esac
