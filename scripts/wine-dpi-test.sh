#!/usr/bin/env bash
# Runs a Windows test program once for each system pixels-per-inch value, each time in a Wine
# prefix of its own whose LogPixels is set to that value: ctest's command for the main window's
# test at 96, 120 and 144 pixels per inch (tests/app/form/CMakeLists.txt).
#
#   wine-dpi-test.sh PREFIX PROGRAM DPI... [-- PROGRAM-ARGUMENTS...]
#
# PREFIX is made with wineboot on the first run (about half a minute) and kept for later runs.
# It is not the test command's shared prefix: the tests that run at the same time there must keep
# 96. Each value gets a fresh wineserver of PREFIX's own, started after the value is written, and
# stopped at the end whatever happened. The program learns the value in RARUDUZ_EXPECTED_DPI. Needs
# an X display (DISPLAY). Fails when any run fails.
set -euo pipefail
# shellcheck source=scripts/wine.sh
source "$(dirname "$0")/wine.sh"

prefix=${1:?usage: wine-dpi-test.sh PREFIX PROGRAM DPI... [-- ARGUMENTS...]}
program=${2:?usage: wine-dpi-test.sh PREFIX PROGRAM DPI... [-- ARGUMENTS...]}
shift 2
dpis=()
while (($#)) && [[ $1 != -- ]]; do
  dpis+=("$1")
  shift
done
[[ ${1:-} == -- ]] && shift
if ((${#dpis[@]} == 0)); then
  echo "wine-dpi-test.sh: no pixels-per-inch value given" >&2
  exit 2
fi
if [[ -z ${DISPLAY:-} ]]; then
  echo "wine-dpi-test.sh: no X display (DISPLAY is unset)" >&2
  exit 1
fi

loader=$(wine_loader win64)
server=$(_wine_program wineserver64 || _wine_program wineserver)
export WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=${WINEDEBUG:--all}
# The shared prefix's state stays with its own wineserver.
unset RARUDUZ_WINE_READY

server_job=""
start_server() {
  # It outlives its last program by 10 s only: should this script be killed (a ctest timeout) before
  # it stops the server, the server ends by itself.
  setsid "$server" -p10 </dev/null >/dev/null 2>&1 &
  server_job=$!
}
stop_server() {
  [[ -n $server_job ]] || return 0
  "$server" -k >/dev/null 2>&1 || true
  "$server" -w >/dev/null 2>&1 || true
  wait "$server_job" 2>/dev/null || true
  server_job=""
}
trap stop_server EXIT

wine_quiet() { "$loader" "$@" </dev/null >/dev/null 2>&1; }

set_dpi() { # set_dpi VALUE: where Wine's graphics driver and the system's settings read it
  wine_quiet reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f &&
    wine_quiet reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
      /v LogPixels /t REG_DWORD /d "$1" /f
}

mkdir -p "$prefix"
# Wine takes only an absolute prefix.
prefix=$(cd "$prefix" && pwd)
export WINEPREFIX=$prefix
status=0
for dpi in "${dpis[@]}"; do
  echo "== $dpi pixels per inch, prefix $prefix"
  start_server
  # Makes the prefix on the first run; boots it on later ones. The display has no window manager.
  if ! wine_quiet wineboot -i ||
    ! wine_quiet reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f ||
    ! set_dpi "$dpi"; then
    echo "Could not set up the Wine prefix $prefix at $dpi pixels per inch" >&2
    exit 1
  fi
  # The value is read when the prefix's programs start: a new server, so nothing of the last one.
  stop_server
  start_server
  if ! RARUDUZ_EXPECTED_DPI=$dpi "$loader" "$program" "$@"; then
    echo "FAILED at $dpi pixels per inch" >&2
    status=1
  fi
  stop_server
done
exit "$status"
