# shellcheck shell=bash
# The private Wine of the Windows tests: a prefix under build/windows/ made
# without network, and one detached wineserver for a whole test run.
#
#   start_wine    makes the prefix when missing, starts its wineserver and boots
#                 it; exports WINEPREFIX and the settings the programs run with
#   stop_wine     stops that wineserver and every Windows program of the prefix
#   wine_loader ARCH          prints the Wine loader for win64 or win32 programs
#   wine_runs_win32_programs  true when 32-bit Windows programs can run here;
#                             otherwise says why on standard error
#
# Sourced by scripts/services.sh and scripts/wine-run.sh. The wineserver is
# started with setsid and its output on /dev/null, so that it never holds the
# pipe of ctest (which would wait for it) and outlives no test run: stop_wine
# ends it. WINEDLLOVERRIDES keeps Wine from looking for its Mono and Gecko.

_wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
_wine_started=""
_wine_server_job=""

# The file of a Wine program: Debian keeps the loaders in /usr/lib/wine.
_wine_program() { # _wine_program NAME
  if [[ -x /usr/lib/wine/$1 ]]; then
    echo "/usr/lib/wine/$1"
  elif command -v "$1" >/dev/null 2>&1; then
    command -v "$1"
  else
    return 1
  fi
}

wine_loader() { # wine_loader win64|win32
  case $1 in
  win64) _wine_program wine64 ;;
  # With wine32 installed, /usr/lib/wine/wine is the 32-bit loader.
  win32) _wine_program wine ;;
  *)
    echo "wine_loader: no such architecture: $1" >&2
    return 2
    ;;
  esac
}

wine_runs_win32_programs() {
  local loader
  if ! loader=$(wine_loader win32) || [[ $(file -bL "$loader") != *"32-bit"* ]]; then
    echo "no 32-bit Wine loader: the package wine32:i386 is missing (installing it needs root:" \
      "dpkg --add-architecture i386; apt-get update; apt-get install wine32:i386)" >&2
    return 1
  fi
  if ! "$loader" --version >/dev/null 2>&1; then
    echo "the 32-bit Wine loader does not start: this machine's kernel runs no 32-bit programs" >&2
    return 1
  fi
}

# Wine takes a program's user locale from the Linux locale it starts in: the test of a Russian user
# needs ru_RU.UTF-8, compiled into build/windows/locales where the system has none (LOCPATH only adds
# a place to look; the run's own locale stays as it is).
_wine_provide_russian_locale() {
  locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8' && return 0
  local dir="$_wine_root/build/windows/locales"
  if [[ ! -d "$dir/ru_RU.UTF-8" ]]; then
    mkdir -p "$dir"
    # localedef exits non-zero on mere warnings: whether the locale is there decides.
    localedef -i ru_RU -f UTF-8 "$dir/ru_RU.UTF-8" >/dev/null 2>&1 || true
  fi
  if [[ -d "$dir/ru_RU.UTF-8" ]]; then export LOCPATH="$dir"; fi
}

_wine_export_settings() {
  export WINEPREFIX="${RARUDUZ_WINE_PREFIX:-$_wine_root/build/windows/wine-prefix}"
  export WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEDEBUG="${WINEDEBUG:--all}"
}

start_wine() {
  _wine_export_settings
  local server loader
  server=$(_wine_program wineserver64 || _wine_program wineserver) || {
    echo "Wine is missing (the packages wine and wine64)" >&2
    return 1
  }
  loader=$(wine_loader win64) || {
    echo "The 64-bit Wine loader is missing (the package wine64)" >&2
    return 1
  }
  mkdir -p "$WINEPREFIX"
  _wine_provide_russian_locale
  # -p: the server stays up between the programs of the run (a cold start costs seconds each).
  setsid "$server" -p </dev/null >/dev/null 2>&1 &
  _wine_server_job=$!
  _wine_started=1
  # Makes the prefix on the first run; boots it on later ones.
  if ! "$loader" wineboot -i </dev/null >/dev/null 2>&1; then
    echo "Could not boot the Wine prefix $WINEPREFIX" >&2
    stop_wine
    return 1
  fi
  # The test display has no window manager: Wine is not to wait for one (2 s on every window it
  # hides) but to place its windows itself.
  if ! "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1; then
    echo "Could not set up the Wine prefix $WINEPREFIX for a display without a window manager" >&2
    stop_wine
    return 1
  fi
  export RARUDUZ_WINE_READY=1
  echo "Wine prefix $WINEPREFIX"
}

stop_wine() {
  [[ -n "$_wine_started" ]] || return 0
  local server
  server=$(_wine_program wineserver64 || _wine_program wineserver) || return 0
  "$server" -k >/dev/null 2>&1 || true
  "$server" -w >/dev/null 2>&1 || true
  # The server's starter, long since ended, is reaped here.
  wait "$_wine_server_job" 2>/dev/null || true
  _wine_started=""
  unset RARUDUZ_WINE_READY
}
