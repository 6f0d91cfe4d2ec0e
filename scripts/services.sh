# shellcheck shell=bash
# Starts and stops the services the tests need: a private Firebird server on
# loopback and an Xvfb display; for the Windows tests, the private Wine of
# scripts/wine.sh (start_wine, stop_wine). Sourced by scripts/test.sh and
# scripts/windows-test.sh; exports what the tests read (DISPLAY, the FB_TEST_*
# variables of scripts/test-firebird.sh, WINEPREFIX).

_services_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/wine.sh
source "$_services_root/scripts/wine.sh"
# shellcheck source=scripts/server-env.sh
source "$_services_root/scripts/server-env.sh"
_xvfb_pid=""

start_xvfb() {
  local n
  for n in $(seq 90 120); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    # -noreset: without it the server resets whenever its last client leaves and
    # refuses the connections that arrive meanwhile.
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    _xvfb_pid=$!
    for _ in $(seq 50); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        echo "Xvfb display $DISPLAY"
        return 0
      fi
      kill -0 "$_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$_xvfb_pid" 2>/dev/null || true
    _xvfb_pid=""
  done
  echo "Could not start an Xvfb display" >&2
  return 1
}

# Stops the display start_xvfb started, if any.
stop_xvfb() {
  [[ -n "$_xvfb_pid" ]] || return 0
  kill "$_xvfb_pid" 2>/dev/null || true
  wait "$_xvfb_pid" 2>/dev/null || true
  _xvfb_pid=""
}

start_test_services() {
  start_xvfb
  export FB_TEST_ROOT="${FB_TEST_ROOT:-$_services_root/build/test-firebird}"
  "$_services_root/scripts/test-firebird.sh" start
  # Read as data: the file is never run.
  load_server_env "$FB_TEST_ROOT/env.sh"
}

stop_test_services() {
  stop_wine
  if [[ -n "${FB_TEST_ROOT:-}" ]]; then
    "$_services_root/scripts/test-firebird.sh" stop || true
  fi
  stop_xvfb
}
