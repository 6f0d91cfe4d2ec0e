#!/usr/bin/env bash
# Checks the zips of the Windows programs that scripts/windows-zip.sh made:
#
#   scripts/windows-zip-test.sh [x86_64|i686]...     without one: both
#
# For each architecture: one zip of the build's version in build/windows/, holding exactly
# raruduz.exe, README.txt, LICENSE.txt and, when the build made it, RaruduzUZ.exe (a window program
# of the architecture with its icon and version); raruduz.exe is a console program of the
# architecture with its manifest (asInvoker), its icon and its version resource, and under Wine it
# says its version; the read-me is UTF-8 with a byte order mark and CR LF line ends, names
# fbclient.dll of Firebird 3 or later of the program's bitness and where the log goes, and says
# "test build" exactly when the zip's name does; the licence is packaging/copyright. Runs the
# programs in the Wine of scripts/windows-test.sh, or starts Wine itself; a 32-bit program is run
# only where 32-bit programs run. Exits 1 on a fault.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/wine.sh
source "$root/scripts/wine.sh"
# shellcheck source=scripts/windows-checks.sh
source "$root/scripts/windows-checks.sh"

failures=0
fail() {
  echo "windows-zip-test: $*" >&2
  failures=$((failures + 1))
}

check_program() { # check_program NAME FILE VERSION
  local name=$1 program=$2 version=$3 kind said
  case $name in
  win64) kind="PE32+ executable (console) x86-64" ;;
  win32) kind="PE32 executable (console) Intel 80386" ;;
  esac
  [[ $(file -b "$program") == "$kind"* ]] || fail "$name: raruduz.exe is not a $kind: $(file -b "$program")"
  grep -aq 'level="asInvoker"' "$program" || fail "$name: raruduz.exe has no asInvoker manifest"
  check_program_resources "$name" "$program" raruduz "$version"
  if [[ $name == win32 ]] && ! reason=$(wine_runs_win32_programs 2>&1); then
    echo "windows-zip-test: the 32-bit raruduz.exe is not run: $reason"
    return
  fi
  said=$("$root/scripts/wine-run.sh" "$name" "$program" --version | tr -d '\r') ||
    fail "$name: raruduz.exe --version failed"
  [[ $said == "raruduz $version" ]] || fail "$name: raruduz.exe --version said '$said', not 'raruduz $version'"
}

check_window_program() { # check_window_program NAME FILE VERSION
  local name=$1 program=$2 version=$3 kind
  case $name in
  win64) kind="PE32+ executable (GUI) x86-64" ;;
  win32) kind="PE32 executable (GUI) Intel 80386" ;;
  esac
  [[ $(file -b "$program") == "$kind"* ]] || fail "$name: RaruduzUZ.exe is not a $kind: $(file -b "$program")"
  check_program_resources "$name" "$program" RaruduzUZ "$version"
}

check_readme() { # check_readme NAME FILE BITS TEST_BUILD
  local name=$1 readme=$2 bits=$3 test_build=$4 text phrase
  [[ $(head -c 3 "$readme" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "$name: README.txt has no byte order mark"
  iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "$name: README.txt is not UTF-8"
  if grep -q $'[^\r]$\|^$' "$readme"; then fail "$name: README.txt has a line without CR LF"; fi
  text=$(tr -d '\r' <"$readme")
  for phrase in fbclient.dll "Firebird 3 или новее" "$bits-разрядн" "RaruduzUZ.log" "%LOCALAPPDATA%\\Raruduz\\" \
    "Windows 7 SP1"; do
    [[ $text == *"$phrase"* ]] || fail "$name: README.txt does not say '$phrase'"
  done
  [[ $text != *@*@* ]] || fail "$name: README.txt has a placeholder left"
  if [[ $test_build == yes && $text != *"ТЕСТОВАЯ СБОРКА"* ]]; then
    fail "$name: a test build's README.txt does not say so"
  elif [[ $test_build == no && $text == *"ТЕСТОВАЯ СБОРКА"* ]]; then
    fail "$name: README.txt says test build, the zip's name does not"
  fi
}

check_zip() { # check_zip ARCH
  local arch=$1 dir="$root/build/windows/$1" name bits version zips zip test_build files expected unpacked
  local failed_before=$failures
  case $arch in
  x86_64) name=win64 bits=64 ;;
  i686) name=win32 bits=32 ;;
  esac
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$dir/CMakeCache.txt")
  mapfile -t zips < <(find "$root/build/windows" -maxdepth 1 -name "raruduz-*-$name.zip")
  if ((${#zips[@]} != 1)); then
    fail "$name: ${#zips[@]} zips in build/windows, not one: ${zips[*]}"
    return
  fi
  zip=${zips[0]}
  case $(basename "$zip") in
  "raruduz-$version-$name.zip") test_build=no ;;
  "raruduz-$version-test-$name.zip") test_build=yes ;;
  *)
    fail "$name: $(basename "$zip") is not named for version $version"
    return
    ;;
  esac
  # The window program where the build made it.
  expected="LICENSE.txt README.txt raruduz.exe "
  if [[ -f "$dir/bin/RaruduzUZ.exe" ]]; then expected="LICENSE.txt README.txt RaruduzUZ.exe raruduz.exe "; fi
  files=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
  [[ $files == "$expected" ]] || fail "$name: the zip holds $files, not $expected"
  unpacked=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder is this call's own
  trap "rm -rf '$unpacked'" RETURN
  unzip -q "$zip" -d "$unpacked"
  check_program "$name" "$unpacked/raruduz.exe" "$version"
  if [[ -f "$unpacked/RaruduzUZ.exe" ]]; then check_window_program "$name" "$unpacked/RaruduzUZ.exe" "$version"; fi
  check_readme "$name" "$unpacked/README.txt" "$bits" "$test_build"
  cmp -s <(tr -d '\r' <"$unpacked/LICENSE.txt" | sed '1s/^\xef\xbb\xbf//') "$root/packaging/copyright" ||
    fail "$name: LICENSE.txt is not packaging/copyright"
  if ((failures == failed_before)); then echo "windows-zip-test: $(basename "$zip") is right"; fi
}

if [[ -z ${RARUDUZ_WINE_READY:-} ]]; then
  trap stop_wine EXIT
  start_wine
fi
(($#)) || set -- x86_64 i686
for arch in "$@"; do
  check_zip "$arch"
done
((failures == 0)) || exit 1
