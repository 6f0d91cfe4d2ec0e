#!/usr/bin/env bash
# Makes the portable zips of the Windows programs from the cross-built programs
# (scripts/windows-build.sh calls it after each build of raruduz.exe):
#
#   scripts/windows-zip.sh [x86_64|i686]...     without one: every architecture built
#
# build/windows/raruduz-<version>-win64.zip from build/windows/x86_64/, and
# raruduz-<version>-win32.zip from build/windows/i686/, each holding the files of
# scripts/windows-stage.sh: raruduz.exe, RaruduzUZ.exe when it was built, README.txt and
# LICENSE.txt. Until a person has followed the steps of docs/WINDOWS.md ("What Wine cannot show")
# on real Windows, a zip is a test build: its version ends in "-test" and its read-me says so
# first. A zip is written beside its final name and renamed when whole; the zips of earlier
# versions of the same architecture are removed. Prints each zip's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/windows-stage.sh
source "$root/scripts/windows-stage.sh"

make_zip() { # make_zip ARCH
  local arch=$1 stage zip
  stage=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder is this call's own
  trap "rm -rf '$stage'" RETURN
  stage_windows_files "$arch" "$stage" || {
    echo "windows-zip.sh: $arch: nothing to zip" >&2
    return 1
  }
  zip="$root/build/windows/raruduz-$stage_release-$stage_name.zip"
  (cd "$stage" && zip -q -X -D "$stage/new.zip" "${stage_files[@]}")
  rm -f "$root"/build/windows/raruduz-*-"$stage_name".zip
  mv "$stage/new.zip" "$zip"
  echo "$zip"
}

if (($# == 0)); then
  for arch in x86_64 i686; do
    if [[ -f "$root/build/windows/$arch/bin/raruduz.exe" ]]; then set -- "$@" "$arch"; fi
  done
  (($#)) || {
    echo "windows-zip.sh: no raruduz.exe is built yet (scripts/windows-build.sh)" >&2
    exit 1
  }
fi
for arch in "$@"; do
  make_zip "$arch"
done
