#!/usr/bin/env bash
# Makes one real restoration run, as a person would, and checks that it was
# committed: starts an Xvfb display and the demo station database of its own,
# starts PROGRAM on it, presses "Выполнить", answers "ОК" in the confirmation
# and in the box that says the rows were saved, and compares the rows of TIDELOG before and after with the count the log
# reports. Stops the display, the program and the server on every way out.
#
#   demo-run-check.sh PROGRAM LOG
#     PROGRAM  the program to run (a built RaruduzUZ, or /usr/bin/RaruduzUZ)
#     LOG      where that program writes RaruduzUZ.log
#
# Needs no rights beyond the user's own; the Debian packages must be there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
readonly database='C:\TULVO\DataBase\TULVOBASE.GDB'
readonly main_title='TULVO$'

die() {
  echo "demo-run-check: $*" >&2
  exit 1
}

(($# == 2)) || die "usage: demo-run-check.sh PROGRAM LOG"
program=$1
log=$2
[[ -x $program ]] || die "$program is not a program"

program_pid=""
# shellcheck source=scripts/services.sh
source "$here/services.sh"
# Ends a child: asked first, then killed when it has not ended within 10 s.
end_child() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  [[ -n $program_pid ]] && end_child "$program_pid"
  "$here/demo-db.sh" stop >/dev/null || true
  stop_xvfb
  return 0
}
trap cleanup EXIT

# The number of rows in TIDELOG of the demo database.
# shellcheck disable=SC2153  # FB_TEST_HOST and FB_TEST_PORT come from the demo server's env.sh
tidelog_rows() {
  ISC_USER=SYSDBA ISC_PASSWORD=$FB_TEST_PASSWORD isql-fb -q \
    "$FB_TEST_HOST/$FB_TEST_PORT:$database" <<<"SELECT COUNT(*) FROM TIDELOG;" | awk 'NF { n = $1 } END { print n }'
}

# Waits up to SECONDS for a window whose title matches PATTERN; prints its id.
wait_window() {
  local pattern=$1 seconds=$2 id
  for ((i = 0; i < seconds * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1) || true
    [[ -n $id ]] && echo "$id" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for the log to hold TEXT (the log is in Windows-1251).
wait_log() {
  local text=$1 seconds=$2
  for ((i = 0; i < seconds * 10; i++)); do
    [[ -f $log ]] && iconv -f CP1251 -t UTF-8 "$log" | grep -qF "$text" && return 0
    sleep 0.1
  done
  return 1
}

press() { # press WINDOW KEY
  xdotool windowfocus --sync "$1" key "$2"
}

start_xvfb >/dev/null
"$here/demo-db.sh" start >/dev/null
# Read as data (services.sh brings the reader): the file is never run.
load_server_env "$root/build/demo-firebird/env.sh"
before=$(tidelog_rows)

"$program" >/dev/null 2>&1 &
program_pid=$!
main=$(wait_window "$main_title" 60) || die "the main window did not appear"
if [[ $FB_TEST_PORT != 3050 ]]; then
  xdotool windowfocus --sync "$main" mousemove --window "$main" 290 81 click 1 key ctrl+a BackSpace type "$FB_TEST_PORT"
fi
press "$main" Return
# The confirmation is the one box whose title ends in "!".
box=$(wait_window '!$' 300) || die "no confirmation box appeared"
press "$box" Return
wait_log "Данные сохранены в базе данных" 60 || die "the log does not say the rows were saved: $log"
# After the commit a box says how many rows were saved.
saved=$(wait_window '^Сообщение$' 60) || die "no box says the rows were saved"
press "$saved" Return

found=$(iconv -f CP1251 -t UTF-8 "$log" | sed -n 's/.*Обнаружено \([0-9]*\) незафиксированных отливов.*/\1/p' | tail -n 1)
after=$(tidelog_rows)
[[ -n $found && $found -gt 0 ]] || die "the log names no restored rows"
((after - before == found)) || die "the log reports $found restored rows, but TIDELOG grew by $((after - before))"
echo "demo-run-check: $found rows restored and committed by $program as $(id -un); log $log"
