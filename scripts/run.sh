#!/usr/bin/env bash
# Shows the program at work on a demo station database:
#   1. installs the missing Debian packages and builds the program,
#   2. starts a private Firebird server on loopback (port 3050 when it is free)
#      with a generated station database that misses some dispensing records,
#      reachable through the program's default inputs,
#   3. opens the program on your display; closing it stops the demo server.
#
#   scripts/run.sh         set up, start the demo and open the program
#   scripts/run.sh stop    stop a demo server left running
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
demo_env="$root/build/demo-firebird/env.sh"

stop_demo() {
  "$root/scripts/demo-db.sh" stop
}

case ${1:-} in
stop)
  stop_demo
  exit 0
  ;;
"") ;;
*)
  echo "usage: scripts/run.sh [stop]" >&2
  exit 2
  ;;
esac

no_display() {
  cat >&2 <<MSG
run.sh: $1
The program is a desktop window and needs a graphical display. Run this from a
desktop session (or over "ssh -X"), so that DISPLAY names a display you can see.
Nothing was started. The tests need no display of yours: scripts/test.sh.
MSG
  exit 1
}

[[ -n ${DISPLAY:-} ]] || no_display "there is no display: DISPLAY is not set."

"$root/scripts/setup.sh"
xdpyinfo >/dev/null 2>&1 || no_display "the display \"$DISPLAY\" cannot be opened."

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DRARUDUZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target RaruduzUZ

trap stop_demo EXIT
"$root/scripts/demo-db.sh" start
# shellcheck source=scripts/server-env.sh
source "$root/scripts/server-env.sh"
load_server_env "$demo_env"

program="$build/app/main/RaruduzUZ"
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
Every step goes to $(dirname "$program")/RaruduzUZ.log.
Close the window to end the demo; its server stops with it.

MSG
"$program"
