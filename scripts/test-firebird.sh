#!/usr/bin/env bash
# Starts or stops the private Firebird server the tests use.
#   test-firebird.sh start|stop|status
# Its root is $FB_TEST_ROOT (default build/test-firebird); after start,
# "$FB_TEST_ROOT/env.sh" holds FB_TEST_HOST, FB_TEST_PORT, FB_TEST_PASSWORD
# and FB_TEST_DBDIR for the database tests (load_server_env of
# scripts/server-env.sh reads it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=${FB_TEST_ROOT:-$(dirname "$here")/build/test-firebird}

case ${1:-} in
start | stop | status) exec "$here/firebird-server.sh" "$1" "$root" ;;
*)
  echo "usage: test-firebird.sh start|stop|status" >&2
  exit 2
  ;;
esac
