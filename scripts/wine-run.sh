#!/usr/bin/env bash
# Runs a Windows program under the private Wine that scripts/wine.sh started:
# ctest's emulator for the cross-built tests (cmake/toolchains/).
#   wine-run.sh win64|win32 PROGRAM [ARGUMENTS...]
# It starts no wineserver of its own: one started here would hold ctest's
# pipe. Without the test command's Wine it says so and fails.
set -euo pipefail
# shellcheck source=scripts/wine.sh
source "$(dirname "$0")/wine.sh"

arch=${1:?usage: wine-run.sh win64|win32 PROGRAM [ARGUMENTS...]}
shift
if [[ -z "${RARUDUZ_WINE_READY:-}" || -z "${WINEPREFIX:-}" ]]; then
  echo "wine-run.sh: Wine is not started; run the Windows tests with scripts/windows-test.sh" >&2
  exit 1
fi
if [[ $arch == win32 ]] && ! wine_runs_win32_programs; then
  exit 1
fi
loader=$(wine_loader "$arch")
exec "$loader" "$@"
