#!/usr/bin/env bash
# Makes one real run of the program as an ordinary desktop user, as the
# checks of scripts/test.sh and scripts/package-test.sh need it. Root only.
#
#   user-run.sh PROGRAM
#
# The user raruduz-user (made when missing, with a home closed to others,
# mode 0700, as Debian makes homes) gets a copy of this checkout in its home;
# a PROGRAM outside /usr is copied beside it. As that user, with no other
# rights, scripts/demo-run-check.sh then starts its own display and demo
# database, runs the program, confirms, and checks the commit. The log is
# looked for where the program keeps it for that user: beside a copy, in
# ~/.local/state/raruduz/ for an installed program. The copy is removed on
# every way out; the user stays for the next run.
# Root only reads here: every file in that user's home is made, changed and
# removed with the user's own rights, so that nothing the user may have put
# there (a link in place of a folder, say) can turn root's hand elsewhere.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
readonly user=raruduz-user

die() {
  echo "user-run: $*" >&2
  exit 1
}

(($# == 1)) || die "usage: user-run.sh PROGRAM"
((EUID == 0)) || die "needs root, to make the user and hand it the checkout"
program=$(readlink -f "$1")
[[ -x $program ]] || die "$1 is not a program"

if ! id "$user" >/dev/null 2>&1; then
  useradd --create-home --shell /bin/bash "$user"
fi
home=$(getent passwd "$user" | cut -d: -f6)
[[ $home == /* && -d $home && ! -L $home && $(stat -c %U -- "$home") == "$user" ]] ||
  die "the home of $user, $home, is not a folder of that user's own"
work="$home/raruduz-check"

# Runs a command as the user, from / (root's current folder may be closed to it).
as_user() {
  (cd / && runuser -u "$user" -- "$@")
}

as_user chmod 0700 "$home"

cleanup() {
  # The user's demo server may still run when the check failed half-way.
  as_user test -d "$work" && as_user "$work/scripts/demo-db.sh" stop >/dev/null 2>&1
  as_user rm -rf -- "$work" "$home/.local/state/raruduz"
}
trap cleanup EXIT
cleanup

# The checkout's own files, without builds and services: root packs them, the
# user unpacks them.
as_user mkdir -m 0700 -- "$work"
git -C "$root" ls-files -z | (cd "$root" && tar --null -T - -cf -) | as_user tar -C "$work" -xf -
if [[ $program == /usr/* ]]; then
  run_program=$program
  log="$home/.local/state/raruduz/RaruduzUZ.log"
else
  # shellcheck disable=SC2016  # expanded by that shell
  as_user sh -c 'cat >"$1" && chmod 0755 "$1"' sh "$work/RaruduzUZ" <"$program"
  run_program="$work/RaruduzUZ"
  log="$work/RaruduzUZ.log"
fi

echo "user-run: one run of $program as $user (home $home, mode $(stat -c %a "$home"))"
runuser -u "$user" -- env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" USER="$user" LANG=C.UTF-8 \
  ASAN_OPTIONS="detect_leaks=0:intercept_tls_get_addr=0" \
  "$work/scripts/demo-run-check.sh" "$run_program" "$log"
[[ ! -e $log ]] || [[ $(stat -c %U "$log") == "$user" ]] || die "the log $log does not belong to $user"
