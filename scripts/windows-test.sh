#!/usr/bin/env bash
# Builds the Windows tests and runs them under Wine, as part of the test
# command or alone:
#   1. cross-builds every 64-bit test and the 32-bit set, and packs the programs
#      of each in a zip and an installer (scripts/windows-build.sh),
#   2. starts the private Wine prefix and its one wineserver (scripts/wine.sh),
#      and an Xvfb display when there is none,
#   3. runs the 64-bit suite, then the 32-bit set where 32-bit Windows programs
#      can run here (otherwise says why and skips it), then checks both zips
#      (scripts/windows-zip-test.sh) and both installers, installing and
#      removing each whose programs run here in a prefix of its own
#      (scripts/windows-installer-test.sh),
#   4. stops Wine (and a display it started), whatever happened.
# Exits 1 when a test fails; says how long each part took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

started=$SECONDS
"$root/scripts/windows-build.sh" x86_64
built64=$SECONDS
"$root/scripts/windows-build.sh" i686 --win32-set
built32=$SECONDS

# shellcheck source=scripts/services.sh
source "$root/scripts/services.sh"
started_display=""
trap 'stop_wine; if [[ -n "$started_display" ]]; then stop_xvfb; fi' EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  start_xvfb
  started_display=1
fi
start_wine

status=0
ctest --test-dir "$root/build/windows/x86_64" --output-on-failure -j "$jobs" || status=1
ran64=$SECONDS
if reason=$(wine_runs_win32_programs 2>&1); then
  ctest --test-dir "$root/build/windows/i686" --output-on-failure -j "$jobs" -L win32 || status=1
else
  echo "Skipped the 32-bit Windows tests: $reason."
fi
ran32=$SECONDS
"$root/scripts/windows-zip-test.sh" || status=1
checked_packages=$SECONDS
"$root/scripts/windows-installer-test.sh" || status=1

echo "Windows part: $((SECONDS - started)) s (64-bit build $((built64 - started)) s," \
  "32-bit build $((built32 - built64)) s, 64-bit tests $((ran64 - built32)) s," \
  "32-bit tests $((ran32 - ran64)) s, installers $((SECONDS - checked_packages)) s)"
exit $status
