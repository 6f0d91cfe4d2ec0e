#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing.
# Safe to run again: it does nothing when everything is there, and then needs
# no rights at all. Installing needs root: as another user it uses sudo when
# that may be used, and otherwise says what to install and fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done <"$here/packages.txt"

((${#missing[@]})) || exit 0

as_root=()
if ((EUID != 0)); then
  if command -v sudo >/dev/null 2>&1 && sudo -n -v 2>/dev/null || { [[ -t 0 ]] && command -v sudo >/dev/null 2>&1 && sudo -v; }; then
    as_root=(sudo)
  else
    cat >&2 <<MSG
These Debian packages are missing, and installing them needs root:
  ${missing[*]}
Ask an administrator to install them, for example with
  apt-get install --no-install-recommends ${missing[*]}
then run this command again.
MSG
    exit 1
  fi
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
# The server package must not ask for a password or start its own service here.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
