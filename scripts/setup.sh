#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing.
# Safe to run again: it does nothing when everything is there, and then needs
# no rights at all. Installing needs root: as another user it uses sudo when
# that may be used, and otherwise says what to install and fails.
# Then, where root may be had, wine32:i386 for the 32-bit Windows tests: it
# needs Debian's i386 architecture, which only root can add. Without it those
# tests are skipped with a message, and nothing fails here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

installed() { # installed PACKAGE
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Sets as_root to the command prefix that runs as root; false when none may be used.
find_root() {
  as_root=()
  ((EUID == 0)) && return 0
  if command -v sudo >/dev/null 2>&1 && sudo -n -v 2>/dev/null || { [[ -t 0 ]] && command -v sudo >/dev/null 2>&1 && sudo -v; }; then
    as_root=(sudo)
    return 0
  fi
  return 1
}

install_wine32() {
  installed wine32:i386 && return 0
  # Optional: asks for no password.
  as_root=()
  if ((EUID != 0)) && command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
  elif ((EUID != 0)); then
    echo "wine32:i386 is not installed, and adding it needs root: the 32-bit Windows tests will be skipped."
    return 0
  fi
  echo "Installing: wine32:i386"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  "${as_root[@]}" apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine32:i386 ||
    echo "wine32:i386 could not be installed: the 32-bit Windows tests will be skipped."
}

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  installed "$pkg" || missing+=("$pkg")
done <"$here/packages.txt"

if ((${#missing[@]} == 0)); then
  install_wine32
  exit 0
fi

if ! find_root; then
  cat >&2 <<MSG
These Debian packages are missing, and installing them needs root:
  ${missing[*]}
Ask an administrator to install them, for example with
  apt-get install --no-install-recommends ${missing[*]}
then run this command again.
MSG
  exit 1
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
# The server package must not ask for a password or start its own service here.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_wine32
