#!/usr/bin/env bash
# Tests the Debian package:
#   1. builds it (scripts/package.sh) and runs lintian on it; an error of lintian fails the test;
#   2. only as root, since they change the machine (otherwise skipped with a message):
#      installs it with dpkg -i, checks the installed menu entry, AppStream metainfo and manual
#      pages, runs the installed programs, removes the package and checks that none of its files is
#      left. A trap removes the package whatever happens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
package=raruduz
metainfo=/usr/share/metainfo/org.example.raruduz.metainfo.xml
manuals=(/usr/share/man/man1/RaruduzUZ.1.gz /usr/share/man/man1/raruduz.1.gz)

fail() {
  echo "package-test: $*" >&2
  exit 1
}

# The package's state in dpkg's database: "installed", "unpacked", ...; "not-installed" when absent.
package_state() {
  local state
  state=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  echo "${state:-not-installed}"
}

remove_package() {
  if [[ $(package_state) != not-installed ]]; then
    echo "Removing $package"
    dpkg -r "$package" >/dev/null
  fi
}

# The paths of the package's files and folders, as absolute paths.
package_paths() {
  dpkg-deb --fsys-tarfile "$1" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^$'
}

check_installed_files() {
  echo "desktop-file-validate"
  desktop-file-validate /usr/share/applications/raruduz.desktop
  echo "appstreamcli validate"
  appstreamcli validate --no-net "$metainfo"
  echo "man --warnings"
  local warnings manual
  for manual in "${manuals[@]}"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "the manual page $manual has warnings:"$'\n'"$warnings"
  done
}

# The installed program answers without a display, and an installed copy logs to the user's state
# folder, not beside itself under /usr.
check_installed_program() {
  local home version help console_version console_help
  home=$(mktemp -d)
  version=$(env -i PATH=/usr/bin HOME="$home" RaruduzUZ --version)
  help=$(env -i PATH=/usr/bin HOME="$home" RaruduzUZ --help)
  console_version=$(env -i PATH=/usr/bin HOME="$home" raruduz --version)
  console_help=$(env -i PATH=/usr/bin HOME="$home" raruduz --help)
  rm -rf "$home"
  [[ $version == "RaruduzUZ "* ]] || fail "RaruduzUZ --version printed: $version"
  [[ $console_version == "raruduz "* ]] || fail "raruduz --version printed: $console_version"
  grep -qxF "Лог:       $home/.local/state/raruduz/RaruduzUZ.log" <<<"$help" ||
    fail "RaruduzUZ --help does not name the state folder's log:"$'\n'"$help"
  grep -qxF "Лог: $home/.local/state/raruduz/RaruduzUZ.log" <<<"$console_help" ||
    fail "raruduz --help does not name the window's log:"$'\n'"$console_help"
}

# >>> Hook for the CI's ordinary user: runs /usr/bin/RaruduzUZ as that user (0700 home) under
# Xvfb against the test server, makes one run and confirms it; the rows must be committed and the
# log must appear in that user's ~/.local/state/raruduz/. scripts/user-run.sh, the runner for
# ordinary users, does the work; without it this step is skipped.
run_installed_as_user() {
  local runner="$root/scripts/user-run.sh"
  if [[ ! -x $runner ]]; then
    echo "package-test: no $runner; skipped the run of the installed program as an ordinary user"
    return 0
  fi
  "$runner" /usr/bin/RaruduzUZ
}
# <<<

deb=$("$root/scripts/package.sh")
echo "Package: $deb"
echo "lintian"
lintian --fail-on error --display-info "$deb"

if [[ $(id -u) -ne 0 ]]; then
  echo "package-test: not root; skipped installing the package and checking the installed files"
  exit 0
fi
[[ $(package_state) == not-installed ]] ||
  fail "$package is on this machine already ($(package_state)); remove it first: dpkg -r $package"

# What the package brings that the machine did not have: all of it must go again with the package.
mapfile -t brought < <(package_paths "$deb" | while read -r path; do
  [[ -e $path || -L $path ]] || echo "$path"
done)

trap remove_package EXIT
trap 'exit 130' INT TERM HUP
echo "dpkg -i $deb"
dpkg -i "$deb" >/dev/null
check_installed_files
check_installed_program
run_installed_as_user

remove_package
left=()
for path in "${brought[@]}"; do
  [[ -e $path || -L $path ]] && left+=("$path")
done
((${#left[@]} == 0)) || fail "dpkg -r $package left behind: ${left[*]}"
echo "Package tests passed"
