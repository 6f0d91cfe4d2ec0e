#!/usr/bin/env bash
# Creates a station database through a running Firebird server and fills it
# with generated data (the same seed gives the same data).
#
#   make-station-db.sh [options] DATABASE
#     DATABASE            the file as the server sees it; a bare name is put in $FB_TEST_DBDIR
#     --controllers N     controllers (default 8)
#     --events N          events of all controllers together (default 20000)
#     --operators N       operators (default 25)
#     --cars N            cars (default 60)
#     --missing PCT       share of dispensings without their TIDELOG row, in percent (default 2)
#     --unmapped PCT      share of events whose operator number has no USERNUMBERS row (default 1)
#     --other-version K   every K-th controller has version 1 instead of 2; 0: none (default 4)
#     --seed N            (default 1)
#     --replace           drop the database first when it exists
#     --env FILE          read the settings of FILE (an env.sh of firebird-server.sh) first
#
# The server is reached through FB_TEST_HOST, FB_TEST_PORT and FB_TEST_PASSWORD
# (as firebird-server.sh's env.sh sets them). Prints what it generated,
# including how many dispensings the repair will find to restore.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/server-env.sh
source "$here/server-env.sh"

die() {
  echo "make-station-db: $*" >&2
  exit 1
}

usage() {
  sed -n '5,17p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

whole() { # whole NAME VALUE MAX: checks a whole number option
  [[ $2 =~ ^[0-9]{1,10}$ ]] || die "$1 needs a whole number from 0 to $3"
  ((10#$2 <= $3)) || die "$1 needs a whole number from 0 to $3"
  echo $((10#$2))
}

percent_to_ppm() { # percent_to_ppm NAME VALUE: "2.5" -> 25000
  [[ $2 =~ ^([0-9]{1,3})(\.([0-9]{1,4}))?$ ]] || die "$1 needs a percentage such as 2 or 0.25"
  local whole_part=${BASH_REMATCH[1]} fraction=${BASH_REMATCH[3]}
  fraction=$(printf '%-4s' "$fraction" | tr ' ' 0)
  local ppm=$((10#$whole_part * 10000 + 10#$fraction))
  ((ppm <= 1000000)) || die "$1 cannot exceed 100"
  echo "$ppm"
}

controllers=8 events=20000 operators=25 cars=60 seed=1 other_version=4
missing_ppm=20000 unmapped_ppm=10000 replace=0 database=""
while (($#)); do
  case $1 in
  --controllers) controllers=$(whole "$1" "${2:-}" 100000); shift 2 ;;
  --events) events=$(whole "$1" "${2:-}" 100000000); shift 2 ;;
  --operators) operators=$(whole "$1" "${2:-}" 90000); shift 2 ;;
  --cars) cars=$(whole "$1" "${2:-}" 1000000); shift 2 ;;
  --missing) missing_ppm=$(percent_to_ppm "$1" "${2:-}"); shift 2 ;;
  --unmapped) unmapped_ppm=$(percent_to_ppm "$1" "${2:-}"); shift 2 ;;
  --other-version) other_version=$(whole "$1" "${2:-}" 100000); shift 2 ;;
  --seed) seed=$(whole "$1" "${2:-}" 2000000000); shift 2 ;;
  --replace) replace=1; shift ;;
  --env)
    [[ -n ${2:-} ]] || die "--env needs a file"
    # Read as data: the file is never run.
    load_server_env "$2" || die "cannot read the settings of $2"
    shift 2
    ;;
  -*) usage ;;
  *)
    [[ -z $database ]] || usage
    database=$1
    shift
    ;;
  esac
done
[[ -n $database ]] || usage
((controllers > 0 && operators > 0 && cars > 0)) || die "controllers, operators and cars must be at least 1"
for v in FB_TEST_HOST FB_TEST_PORT FB_TEST_PASSWORD; do
  [[ -n ${!v:-} ]] || die "$v is not set: start a server with firebird-server.sh and pass its env.sh with --env"
done
if [[ $database != */* ]]; then
  [[ -n ${FB_TEST_DBDIR:-} ]] || die "FB_TEST_DBDIR is not set, so give DATABASE as a full path"
  database="$FB_TEST_DBDIR/$database"
fi
[[ $database != *[\'$'\n']* ]] || die "the database path must not hold quotes or line breaks"
[[ $FB_TEST_HOST =~ ^[A-Za-z0-9._-]+$ && $FB_TEST_PORT =~ ^[0-9]+$ ]] || die "bad FB_TEST_HOST or FB_TEST_PORT"

target="$FB_TEST_HOST/$FB_TEST_PORT:$database"
export ISC_USER=SYSDBA ISC_PASSWORD="$FB_TEST_PASSWORD"

isql() { # runs the SQL on stdin; fails with isql's messages
  local out
  # isql drops the Cyrillic letters of its input under a locale that is not UTF-8 (POSIX, as a
  # login without LANG has it): the scripts are UTF-8.
  if ! out=$(LC_ALL=C.UTF-8 isql-fb -q -b -ch UTF8 2>&1); then
    echo "$out" >&2
    return 1
  fi
  printf '%s\n' "$out"
}

if ((replace)); then
  # A database that is not there is fine; any other failure shows up at creation.
  printf "CONNECT '%s';\nDROP DATABASE;\n" "$target" | isql >/dev/null 2>&1 || true
fi

started=$(date +%s%N)
printf "CREATE DATABASE '%s' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251;\n" "$target" | isql >/dev/null ||
  die "could not create $target (when it exists, --replace builds it anew)"
# Generated data need no write to disk on every commit: much faster to build.
fbsvcmgr "$FB_TEST_HOST/$FB_TEST_PORT:service_mgr" action_properties dbname "$database" \
  prp_write_mode prp_wm_async || die "could not switch $target to asynchronous writes"
{
  printf "CONNECT '%s';\n" "$target"
  cat "$here/station-schema.sql"
  sed -e "s/@CONTROLLERS@/$controllers/g" -e "s/@EVENTS@/$events/g" \
    -e "s/@OPERATORS@/$operators/g" -e "s/@CARS@/$cars/g" \
    -e "s/@MISSING_PPM@/$missing_ppm/g" -e "s/@UNMAPPED_PPM@/$unmapped_ppm/g" \
    -e "s/@OTHER_VERSION_EVERY@/$other_version/g" -e "s/@SEED@/$seed/g" \
    "$here/station-fill.sql"
} | isql || die "could not build $target"
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
printf 'Built %s in %d.%03d s\n' "$target" $((elapsed_ms / 1000)) $((elapsed_ms % 1000))
