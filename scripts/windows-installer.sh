#!/usr/bin/env bash
# Makes the Windows installers with NSIS (makensis, Debian's nsis) from the cross-built programs
# (scripts/windows-build.sh calls it after each build of raruduz.exe):
#
#   scripts/windows-installer.sh [x86_64|i686]...     without one: every architecture built
#
# build/windows/raruduz-<version>-win64-setup.exe from build/windows/x86_64/, and
# raruduz-<version>-win32-setup.exe from build/windows/i686/, from packaging/windows/raruduz.nsi
# with the files of scripts/windows-stage.sh (the same as the zips: raruduz.exe, RaruduzUZ.exe when
# it was built, README.txt, LICENSE.txt) and the programs' icon. The version ends in "-test" as the
# zips' does. An installer is written beside its final name and renamed when whole; the installers
# of earlier versions of the same architecture are removed. Prints each installer's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/windows-stage.sh
source "$root/scripts/windows-stage.sh"

command -v makensis >/dev/null 2>&1 || {
  echo "windows-installer.sh: makensis is missing (the package nsis)" >&2
  exit 1
}
# The publisher, as the programs' version resources name it.
publisher=$(sed -n 's/^set(RARUDUZ_PUBLISHER "\(.*\)")$/\1/p' "$root/app/win/ProgramResources.cmake")

make_installer() { # make_installer ARCH
  local arch=$1 stage installer log
  stage=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder is this call's own
  trap "rm -rf '$stage'" RETURN
  mkdir "$stage/files"
  stage_windows_files "$arch" "$stage/files" || {
    echo "windows-installer.sh: $arch: nothing to install" >&2
    return 1
  }
  installer="$root/build/windows/raruduz-$stage_release-$stage_name-setup.exe"
  log="$stage/makensis.log"
  # -INPUTCHARSET: the script is UTF-8 (without a byte order mark); -V2: warnings and errors only.
  if ! makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$stage/files" -DARCH="$stage_name" -DVERSION="$stage_version" \
    -DDISPLAY_VERSION="$stage_release" -DPUBLISHER="$publisher" -DICON="$root/app/win/raruduz.ico" \
    -DOUTFILE="$stage/new-setup.exe" "$root/packaging/windows/raruduz.nsi" >"$log" 2>&1; then
    cat "$log" >&2
    echo "windows-installer.sh: makensis failed for $arch" >&2
    return 1
  fi
  rm -f "$root"/build/windows/raruduz-*-"$stage_name"-setup.exe
  mv "$stage/new-setup.exe" "$installer"
  echo "$installer"
}

if (($# == 0)); then
  for arch in x86_64 i686; do
    if [[ -f "$root/build/windows/$arch/bin/raruduz.exe" ]]; then set -- "$@" "$arch"; fi
  done
  (($#)) || {
    echo "windows-installer.sh: no raruduz.exe is built yet (scripts/windows-build.sh)" >&2
    exit 1
  }
fi
for arch in "$@"; do
  make_installer "$arch"
done
