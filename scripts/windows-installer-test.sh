#!/usr/bin/env bash
# Checks the Windows installers that scripts/windows-installer.sh made:
#
#   scripts/windows-installer-test.sh [x86_64|i686]...     without one: both
#
# For each architecture: one installer of the build's version in build/windows/, named as the zip
# ("-test" alike), a window program of the architecture that asks for an administrator. Where its
# programs can run here (the 32-bit ones only where 32-bit programs run), in a fresh Wine prefix of
# its own (build/windows/installer-prefix/, removed afterwards), twice:
#   1. /S installs silently: the programs that were built, README.txt, LICENSE.txt and
#      uninstall.exe (nothing else) in Program Files\Raruduz (Program Files (x86) for the 32-bit
#      one), the same files as the zip's; the Start-menu item for RaruduzUZ.exe, or the read-me
#      without it; the entry in the list of programs with its values; the installed raruduz.exe
#      says its version and, although Wine lets every program write under Program Files as
#      Windows lets an elevated one, keeps its log in %LOCALAPPDATA%\Raruduz\ and writes nothing
#      beside itself;
#   2. in the second round, while the installed raruduz.exe runs, the uninstaller says it cannot
#      remove it (status 2) and removes nothing, not even the entry; then, with the program ended,
#      the entry's QuietUninstallString removes the files, the menu item and the entry, and
#      nothing else: the log, the user's and the computer's settings files and, in the second
#      round, a settings file beside the programs (with the folder that holds it) stay; in the
#      first round, without it, the folder goes too.
# Starts and stops the prefix's own wineserver. Exits 1 on a fault.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/wine.sh
source "$root/scripts/wine.sh"
# shellcheck source=scripts/windows-checks.sh
source "$root/scripts/windows-checks.sh"
# shellcheck source=scripts/windows-stage.sh
source "$root/scripts/windows-stage.sh"

failures=0
fail() {
  echo "windows-installer-test: $*" >&2
  failures=$((failures + 1))
}

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Raruduz'

# Runs a Windows program of the prefix (or one of its own commands) with the 64-bit loader, which
# starts programs of either bitness; its output without CR.
wine_program() { # wine_program PROGRAM ARG...
  local loader
  loader=$(wine_loader win64)
  "$loader" "$@" </dev/null 2>/dev/null | tr -d '\r'
}

# The Linux name of a folder that an environment variable of the prefix's programs names.
prefix_folder() { # prefix_folder VARIABLE
  local windows
  windows=$(wine_program cmd /c "echo %$1%")
  wine_program winepath -u "$windows"
}

# The uninstall entry of the registry's view of BITS as NAME=VALUE lines, in UTF-8; empty without it.
uninstall_entry() { # uninstall_entry BITS
  local file
  file=$(mktemp --suffix=.reg)
  if wine_program reg export "$uninstall_key" "$(wine_program winepath -w "$file")" "/reg:$1" /y >/dev/null; then
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | sed -n 's/^"\([A-Za-z]*\)"=/\1=/p'
  fi
  rm -f "$file"
}

# The files of a folder, one name a line, sorted; nothing when it is missing.
folder_files() { # folder_files FOLDER
  if [[ -d $1 ]]; then (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort); fi
}

# Waits up to a minute for the uninstaller, which runs on as a copy of itself after its start
# returns, to have removed the entry (its last step); true when it has.
wait_for_uninstall() { # wait_for_uninstall BITS
  local tries
  for ((tries = 0; tries < 120; tries++)); do
    [[ -z $(uninstall_entry "$1") ]] && return 0
    sleep 0.5
  done
  return 1
}

check_entry() { # check_entry NAME BITS WINDOWS_FOLDER MAIN_PROGRAM RELEASE
  local name=$1 bits=$2 folder=$3 main=$4 release=$5 entry field value size
  entry=$(uninstall_entry "$bits")
  local -A expected=(
    [DisplayName]="\"Raruduz ($bits-разрядная)\""
    [DisplayVersion]="\"$release\""
    [Publisher]="\"$(sed -n 's/^set(RARUDUZ_PUBLISHER "\(.*\)")$/\1/p' "$root/app/win/ProgramResources.cmake")\""
    [InstallLocation]="\"${folder//\\/\\\\}\""
    [UninstallString]="\"\\\"${folder//\\/\\\\}\\\\uninstall.exe\\\"\""
    [QuietUninstallString]="\"\\\"${folder//\\/\\\\}\\\\uninstall.exe\\\" /S\""
    [DisplayIcon]="\"\\\"${folder//\\/\\\\}\\\\$main\\\",0\""
    [NoModify]=dword:00000001
    [NoRepair]=dword:00000001
  )
  for field in "${!expected[@]}"; do
    value=$(sed -n "s/^$field=//p" <<<"$entry")
    [[ $value == "${expected[$field]}" ]] || fail "$name: the entry's $field is '$value', not '${expected[$field]}'"
  done
  size=$(sed -n 's/^EstimatedSize=dword://p' <<<"$entry")
  ((16#${size:-0} > 0)) || fail "$name: the entry has no EstimatedSize"
}

# While the installed raruduz.exe runs (waiting for a password on a terminal of its own), the
# uninstaller cannot remove it: it says so and removes nothing, not even the entry.
check_running_program_stays() { # check_running_program_stays NAME BITS FOLDER UNINSTALLER
  local name=$1 bits=$2 folder=$3 uninstaller=$4 before loader input sleeper program status=0 tries
  before=$(folder_files "$folder")
  loader=$(wine_loader win64)
  # The terminal's input stays open, and empty, while the sleeper lives.
  input=$(mktemp -u)
  mkfifo "$input"
  sleep 600 >"$input" 2>/dev/null &
  sleeper=$!
  script -qfc "'$loader' '$folder/raruduz.exe' check --ask-password 'C:\station.fdb'" /dev/null <"$input" \
    >"$input.out" 2>&1 &
  program=$!
  for ((tries = 0; tries < 60; tries++)); do
    grep -q 'Пароль' "$input.out" && break
    sleep 0.5
  done
  grep -q 'Пароль' "$input.out" || fail "$name: the installed raruduz.exe did not ask for the password"
  # _?= runs the uninstaller where it lies and waits for it; it takes the rest of the command line,
  # unquoted, which cmd passes as it stands.
  wine_program cmd /c "cd /d ${uninstaller%\\*} && uninstall.exe /S _?=${uninstaller%\\*}" >/dev/null || status=$?
  ((status == 2)) || fail "$name: the uninstaller ended with status $status, not 2, while raruduz.exe was running"
  [[ $(folder_files "$folder") == "$before" ]] ||
    fail "$name: the uninstaller removed $(comm -23 <(echo "$before") <(folder_files "$folder") | tr '\n' ' ')while raruduz.exe was running"
  [[ -n $(uninstall_entry "$bits") ]] || fail "$name: the uninstaller removed the entry while raruduz.exe was running"
  wine_program taskkill /F /IM raruduz.exe >/dev/null || true
  kill "$sleeper" "$program" 2>/dev/null || true
  wait "$sleeper" "$program" 2>/dev/null || true
  rm -f "$input" "$input.out"
}

# One round of installing and removing; BESIDE=yes puts a settings file beside the programs.
install_round() { # install_round NAME BITS INSTALLER STAGE BESIDE
  local name=$1 bits=$2 installer=$3 stage=$4 beside=$5 programs windows_folder folder menu main link
  local local_app_data app_data program_data expected before said log quiet file
  if [[ $bits == 64 ]]; then programs=$(prefix_folder ProgramFiles); else programs=$(prefix_folder 'ProgramFiles(x86)'); fi
  folder="$programs/Raruduz"
  windows_folder=$(wine_program winepath -w "$folder")
  menu="$(prefix_folder ProgramData)/Microsoft/Windows/Start Menu/Programs"
  local_app_data=$(prefix_folder LOCALAPPDATA)
  app_data=$(prefix_folder APPDATA)
  program_data=$(prefix_folder ProgramData)

  wine_program "$installer" /S >/dev/null || fail "$name: the silent installation failed"
  expected=$( (folder_files "$stage" && echo uninstall.exe) | LC_ALL=C sort)
  [[ $(folder_files "$folder") == "$expected" ]] ||
    fail "$name: $windows_folder holds $(folder_files "$folder" | tr '\n' ' '), not $(tr '\n' ' ' <<<"$expected")"
  for file in $(folder_files "$stage"); do
    cmp -s "$stage/$file" "$folder/$file" || fail "$name: the installed $file is not the built one"
  done
  if [[ -f "$stage/RaruduzUZ.exe" ]]; then
    main=RaruduzUZ.exe link="$menu/Raruduz ($bits-разрядная).lnk"
  else
    main=raruduz.exe link="$menu/Raruduz ($bits-разрядная) - описание.lnk"
  fi
  if [[ ! -f $link ]]; then
    fail "$name: no Start-menu item $(basename "$link")"
  elif [[ $main == RaruduzUZ.exe ]]; then
    strings -a "$link" | grep -Fxq "$windows_folder\\RaruduzUZ.exe" || fail "$name: the menu item does not start RaruduzUZ.exe"
  else
    strings -a "$link" | grep -Fxq "$windows_folder\\README.txt" || fail "$name: the menu item does not open README.txt"
  fi
  check_entry "$name" "$bits" "$windows_folder" "$main" "$stage_release"

  # The installed program, run as an elevated one would be (Wine lets it write beside itself).
  said=$(wine_program "$folder/raruduz.exe" --version)
  [[ $said == "raruduz $stage_version" ]] || fail "$name: the installed raruduz.exe --version said '$said'"
  log="$local_app_data/Raruduz/RaruduzUZ.log"
  said=$(wine_program "$folder/raruduz.exe" --help)
  [[ $said == *"Лог: $(wine_program winepath -w "$log")"* ]] ||
    fail "$name: the installed raruduz.exe does not name its log in %LOCALAPPDATA%\\Raruduz\\"
  rm -f "$log"
  before=$(folder_files "$folder")
  # Without a Firebird client the check fails at once; its log line is written all the same.
  wine_program "$folder/raruduz.exe" check --quiet --host 127.0.0.1 --port 1 'C:\station.fdb' >/dev/null || true
  [[ -s $log ]] || fail "$name: the installed raruduz.exe wrote no log in %LOCALAPPDATA%\\Raruduz\\"
  [[ $(folder_files "$folder") == "$before" ]] || fail "$name: the installed raruduz.exe wrote beside itself"

  # What is not the installer's: the log, the settings of the user and of the computer, and
  # (BESIDE) a settings file an administrator put beside the programs.
  mkdir -p "$app_data/Raruduz" "$program_data/Raruduz"
  echo "DefaultDatabasePassword=user" >"$app_data/Raruduz/RaruduzUZ.ini"
  echo "DefaultDatabasePassword=computer" >"$program_data/Raruduz/RaruduzUZ.ini"
  if [[ $beside == yes ]]; then echo "DefaultDatabasePassword=beside" >"$folder/RaruduzUZ.ini"; fi

  quiet=$(sed -n 's/^QuietUninstallString="\\"\(.*\)\\" \/S"$/\1/p' <<<"$(uninstall_entry "$bits")")
  quiet=${quiet//\\\\/\\}
  if [[ $beside == yes ]]; then check_running_program_stays "$name" "$bits" "$folder" "$quiet"; fi
  wine_program "$quiet" /S >/dev/null || fail "$name: the silent uninstallation ($quiet /S) failed"
  wait_for_uninstall "$bits" || fail "$name: the uninstaller left the entry in the list of programs"
  if [[ $beside == yes ]]; then
    [[ $(folder_files "$folder") == RaruduzUZ.ini ]] ||
      fail "$name: after the uninstallation $windows_folder holds $(folder_files "$folder" | tr '\n' ' '), not the settings file alone"
  else
    [[ ! -e $folder ]] || fail "$name: the uninstaller left $windows_folder: $(folder_files "$folder" | tr '\n' ' ')"
  fi
  [[ ! -e $link ]] || fail "$name: the uninstaller left the menu item"
  [[ -s $log ]] || fail "$name: the uninstaller removed the log"
  [[ -f "$app_data/Raruduz/RaruduzUZ.ini" && -f "$program_data/Raruduz/RaruduzUZ.ini" ]] ||
    fail "$name: the uninstaller removed a settings file"
  rm -rf "$folder"
}

check_installer() { # check_installer ARCH
  local arch=$1 installers installer kind stage failed_before=$failures
  windows_arch_names "$arch"
  windows_versions "$arch"
  mapfile -t installers < <(find "$root/build/windows" -maxdepth 1 -name "raruduz-*-$stage_name-setup.exe")
  installer="$root/build/windows/raruduz-$stage_release-$stage_name-setup.exe"
  if [[ ${installers[*]} != "$installer" ]]; then
    fail "$stage_name: build/windows holds ${installers[*]:-no installer}, not $(basename "$installer") alone"
    return
  fi
  case $stage_name in
  win64) kind="PE32+ executable (GUI) x86-64" ;;
  win32) kind="PE32 executable (GUI) Intel 80386" ;;
  esac
  [[ $(file -b "$installer") == "$kind"* ]] || fail "$stage_name: the installer is not a $kind: $(file -b "$installer")"
  grep -aq 'level="requireAdministrator"' "$installer" || fail "$stage_name: the installer does not ask for an administrator"
  if [[ $stage_name == win32 ]] && ! reason=$(wine_runs_win32_programs 2>&1); then
    echo "windows-installer-test: the 32-bit installer is not run: $reason"
    return
  fi

  stage=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder is this call's own
  trap "rm -rf '$stage'" RETURN
  stage_windows_files "$arch" "$stage" || {
    fail "$stage_name: the built files cannot be staged"
    return
  }
  (
    export RARUDUZ_WINE_PREFIX="$root/build/windows/installer-prefix"
    rm -rf "$RARUDUZ_WINE_PREFIX"
    trap 'stop_wine; rm -rf "$RARUDUZ_WINE_PREFIX"' EXIT
    start_wine >/dev/null
    install_round "$stage_name" "$stage_bits" "$installer" "$stage" no
    install_round "$stage_name" "$stage_bits" "$installer" "$stage" yes
    exit $((failures > failed_before))
  ) || failures=$((failures + 1))
  if ((failures == failed_before)); then echo "windows-installer-test: $(basename "$installer") is right"; fi
}

(($#)) || set -- x86_64 i686
for arch in "$@"; do
  check_installer "$arch"
done
((failures == 0)) || exit 1
