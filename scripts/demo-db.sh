#!/usr/bin/env bash
# Starts or stops the demo station database: a private Firebird server in
# build/demo-firebird on 127.0.0.1, port 3050 when it is free (else the next
# free port), the program's built-in default password (firebird-server.sh's
# default, whatever FB_SERVER_PASSWORD says), serving a freshly generated station
# database under the alias C:\TULVO\DataBase\TULVOBASE.GDB, so that the
# program's default inputs reach it.
#   demo-db.sh start   (a new demo database every time; prints the port)
#   demo-db.sh stop
# After start, build/demo-firebird/env.sh holds FB_TEST_PORT and the rest (read
# it with load_server_env of scripts/server-env.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/server-env.sh
source "$here/server-env.sh"
root="$(dirname "$here")/build/demo-firebird"
readonly alias_name='C:\TULVO\DataBase\TULVOBASE.GDB'
readonly demo_file=TULVOBASE.GDB

port_in_use() {
  [[ -n $(ss -Hltn "sport = :$1" 2>/dev/null) ]]
}

start_demo() {
  local port=3050 args=()
  if "$here/firebird-server.sh" status "$root" >/dev/null 2>&1; then
    : # running already: keep its port, renew the database
  else
    while port_in_use "$port"; do port=$((port + 1)); done
    args=(--port "$port")
  fi
  env -u FB_SERVER_PASSWORD "$here/firebird-server.sh" start "$root" "${args[@]}" \
    --alias "$alias_name=$("$here/firebird-server.sh" dbdir "$root")/$demo_file"
  load_server_env "$root/env.sh"
  # Large enough that the run takes a few seconds, so the progress window and
  # its cancel button can be seen and tried.
  echo "Building the demo station database (150,000 events, a few seconds)..."
  "$here/make-station-db.sh" --replace --controllers 8 --other-version 5 --events 150000 \
    --operators 20 --cars 60 --missing 2 --unmapped 0.5 --seed 20110725 "$demo_file" >/dev/null
  echo "Demo station database: $FB_TEST_HOST/$FB_TEST_PORT:$alias_name"
  if [[ $FB_TEST_PORT != 3050 ]]; then
    echo "Port 3050 is taken by another program, so the demo server listens on port $FB_TEST_PORT."
  fi
}

case ${1:-} in
start) start_demo ;;
stop) "$here/firebird-server.sh" stop "$root" ;;
*)
  echo "usage: demo-db.sh start|stop" >&2
  exit 2
  ;;
esac
