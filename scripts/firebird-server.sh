#!/usr/bin/env bash
# Runs a private Firebird 3 server on loopback, apart from the machine's own
# server and its configuration.
#
#   firebird-server.sh start  ROOT [--port N] [--password P] [--alias NAME=PATH]...
#   firebird-server.sh stop   ROOT
#   firebird-server.sh status ROOT
#   firebird-server.sh dbdir  ROOT
#   firebird-server.sh remove ROOT   (stops it; removes its folders, databases and env.sh)
#
# ROOT holds everything of the instance:
#   ROOT/env.sh  exports FB_TEST_HOST, FB_TEST_PORT, FB_TEST_PASSWORD,
#                FB_TEST_DBDIR and FB_TEST_ROOT for clients (mode 600); read
#                it with load_server_env of scripts/server-env.sh, which takes
#                it as data and never runs it;
#   ROOT/fb/     the server's own root (configuration, its own security
#                database, lock and temporary folders, firebird.log);
#   ROOT/db/     where databases may be created; kept between runs;
#   ROOT/.lock   held while the instance starts or stops.
# The server runs as the invoking user, who needs no other rights. Run as
# root, it runs as the user firebird instead, and fb/, db/ and .lock lie in
# /var/tmp/raruduz-firebird-<id>/, which that user can reach wherever ROOT is
# (a checkout in a home closed to others included); `dbdir ROOT` prints
# where db/ is.
# ROOT must be a real folder (no link) of the invoking user that neither group
# nor others may write, and so must the folder in /var/tmp, which may belong to
# root or to firebird; a folder left there otherwise (planted by another user,
# a link) is refused and named, never used. Nothing is opened through a link:
# what root removes or makes there goes through the checked folder itself.
# --port defaults to the first free port from 3051; --password (the SYSDBA
# password) defaults to $FB_SERVER_PASSWORD when set, which keeps it off the
# command line, else to the program's built-in default database password
# (the line of app/settings/BuiltInDatabasePassword.txt). An alias NAME may be a Windows path, so that
# "C:\DB\X.GDB" names a local database file.
set -euo pipefail

readonly FB_LIB=/usr/lib/x86_64-linux-gnu/firebird/3.0
readonly FB_SERVER=/usr/sbin/firebird
readonly FB_ISQL=/usr/bin/isql-fb
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The program's build reads the same file, so that the two defaults never part.
readonly BUILT_IN_PASSWORD_FILE="$here/../app/settings/BuiltInDatabasePassword.txt"
# shellcheck source=scripts/server-env.sh
source "$here/server-env.sh"

die() {
  echo "firebird-server: $*" >&2
  exit 1
}

usage() {
  sed -n '5,9p' "$0" | sed 's/^# *//' >&2
  exit 2
}

# Runs a command as the server's user with the instance's environment only. The server turns
# a database's UTF-8 file name into its locale's character set: under the POSIX locale it
# refuses Cyrillic names, so it runs under C.UTF-8, which glibc carries built in.
as_server() {
  local env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$fb" LANG=C.UTF-8
    FIREBIRD="$fb" FIREBIRD_LOCK="$fb/lock" FIREBIRD_TMP="$fb/tmp")
  if ((EUID == 0)); then
    setpriv --reuid=firebird --regid=firebird --init-groups "${env[@]}" "$@"
  else
    "${env[@]}" "$@"
  fi
}

# Writes standard input into FILE as the server's user, readable by that user
# and its group only.
server_write() { # server_write FILE
  # shellcheck disable=SC2016  # expanded by that shell
  as_server sh -c 'umask 027 && cat >"$1"' sh "$1"
}

# Where the instance keeps its server folder and databases (see the top).
instance_home() {
  if ((EUID != 0)); then
    echo "$root"
    return 0
  fi
  echo "/var/tmp/raruduz-firebird-$(printf '%s' "$root" | md5sum | cut -c1-12)"
}

# The users who may own the instance's folder: root or the server's user when
# run as root (the folder lies in /var/tmp, where every user may make one),
# else the invoking user.
instance_owners() {
  if ((EUID == 0)); then echo "0 $(id -u firebird)"; else echo "$EUID"; fi
}

# Checks that FOLDER is a real folder (not a link) of one of the OWNERS that
# neither group nor others may write; prints its device and inode, by which it
# is entered later. Refuses and names it otherwise.
checked_folder_id() { # checked_folder_id FOLDER "OWNER..."
  local folder=$1 owners=" $2 " owner="" mode=0 id="" type=""
  # Of the entry itself: a link is a link, wherever it points.
  read -r owner mode id type < <(stat -c '%u %a %d:%i %F' -- "$folder" 2>/dev/null) || true
  [[ $type == directory ]] || die "$folder is not a real folder (a link, or no folder at all); remove it"
  [[ $owners == *" $owner "* ]] || die "$folder belongs to another user ($owner); remove it"
  (((8#$mode & 8#022) == 0)) || die "$folder may be written by its group or by others (mode $mode); remove it"
  echo "$id"
}

# Makes FOLDER when it is missing (its parent must exist), checks it and
# enters it: from here on, relative names go through the checked folder, even
# when its name is swapped for something else meanwhile.
enter_checked_folder() { # enter_checked_folder FOLDER "OWNER..."
  local folder=$1 id
  [[ -e $folder || -L $folder ]] || mkdir -m 0755 -- "$folder" 2>/dev/null || true
  id=$(checked_folder_id "$folder" "$2")
  cd -P -- "$folder" || die "cannot enter $folder"
  [[ $(stat -c %d:%i .) == "$id" ]] || die "$folder was replaced while it was checked; remove it"
}

# Holds the instance's lock, .lock in the current (checked) folder: made as a
# new file when missing, never followed when it is a link.
take_instance_lock() {
  [[ -e .lock || -L .lock ]] || (set -C && : >.lock) 2>/dev/null || true
  [[ -f .lock && ! -L .lock ]] || die "$home/.lock is not a plain file; remove it"
  exec 9<.lock
  [[ $(stat -L -c %d:%i /dev/fd/9) == "$(stat -c %d:%i .lock)" ]] || die "$home/.lock was replaced; remove it"
  flock 9
}

port_in_use() {
  [[ -n $(ss -Hltn "sport = :$1" 2>/dev/null) ]]
}

first_free_port() {
  local p
  for ((p = $1; p < $1 + 200; p++)); do
    port_in_use "$p" || {
      echo "$p"
      return 0
    }
  done
  die "no free port from $1 to $((p - 1))"
}

port_answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The pid of the running server of this instance, or nothing.
server_pid() {
  local pid
  # The server's user writes the file: it is read with that user's rights.
  pid=$(as_server head -c 32 "$fb/server.pid" 2>/dev/null) || return 0
  [[ $pid =~ ^[0-9]+$ ]] || return 0
  [[ -r /proc/$pid/cmdline ]] || return 0
  # A recycled pid belongs to another program, or to another instance: the
  # command line names the server, and its environment names its root.
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "^$FB_SERVER " || return 0
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$fb" || return 0
  echo "$pid"
}

# Reads a setting back from env.sh of a running instance, as data.
env_value() {
  (
    load_server_env "$root/env.sh" || die "cannot read the settings of the running server"
    printf '%s' "${!1:-}"
  )
}

# The server's user writes these files: they are read with that user's rights.
show_server_log() {
  local f
  for f in "$fb/server.out" "$fb/firebird.log"; do
    if as_server test -s "$f"; then
      echo "---- $f (last lines) ----" >&2
      as_server tail -n 40 "$f" >&2 || true
    fi
  done
}

sql_quote() { # a text as an SQL string literal
  printf "'%s'" "${1//\'/\'\'}"
}

write_firebird_conf() {
  cat <<EOF
# Private instance of $root; generated by firebird-server.sh.
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
IpcName = raruduz_$(printf '%s' "$root" | md5sum | cut -c1-12)
SecurityDatabase = $fb/security3.fdb
ServerMode = Super
UdfAccess = None
DatabaseAccess = Full
EOF
}

write_databases_conf() {
  local a name path
  echo "# Aliases of the private instance; generated by firebird-server.sh."
  echo "security.db = $fb/security3.fdb"
  echo "{"
  echo "  RemoteAccess = false"
  echo "}"
  for a in "${aliases[@]}"; do
    name=${a%%=*}
    path=${a#*=}
    echo "$name = $path"
  done
}

# Makes a folder in the current (checked) folder for the server's user, or
# checks the one there: a real folder of that user (of the invoking one when
# not root), never a link.
make_server_folder() { # make_server_folder NAME MODE
  local owner=$EUID
  ((EUID != 0)) || owner=$(id -u firebird)
  if [[ ! -e $1 && ! -L $1 ]]; then
    mkdir -m "$2" -- "$1"
    if ((EUID == 0)); then chown -h firebird:firebird -- "$1"; fi
  fi
  [[ -d $1 && ! -L $1 && $(stat -c %u -- "$1") == "$owner" ]] || die "$home/$1 is not the server's folder; remove it"
  as_server chmod "$2" -- "$1"
}

# Builds the server folder afresh (databases stay). Runs in the checked
# instance folder: root removes and makes only entries of that folder, and
# everything inside fb/ and db/ is done with the server user's rights.
prepare_root() {
  local item
  if [[ -L fb ]] || { [[ -e fb ]] && ! as_server grep -qs "generated by firebird-server.sh" fb/firebird.conf; }; then
    die "$fb exists and is not a server folder of this script; remove it or choose another ROOT"
  fi
  # A link inside is removed, not followed; nothing on another file system is touched.
  rm -rf --one-file-system -- fb
  make_server_folder fb 0750
  make_server_folder db 0770
  as_server mkdir -m 0750 fb/lock fb/tmp fb/intl
  # The server resolves its own folders below FIREBIRD: libraries and messages
  # are shared by link, but the character set module must be a real copy or it
  # is not loaded and every character set but NONE is unknown.
  for item in plugins lib UDF firebird.msg; do
    as_server ln -s "$FB_LIB/$item" "fb/$item"
  done
  as_server install -m 0640 "$FB_LIB/intl/libfbintl.so" fb/intl/
  as_server install -m 0640 "$(readlink -f "$FB_LIB/intl/fbintl.conf")" fb/intl/fbintl.conf
  write_firebird_conf | server_write fb/firebird.conf
  write_databases_conf | server_write fb/databases.conf
  as_server install -m 0640 "$(readlink -f "$FB_LIB/plugins.conf")" fb/plugins.conf
  as_server test -w "$dbdir" -a -x "$dbdir" ||
    die "the server's user cannot write to $dbdir (is a parent folder closed to it?)"
}

# Creates the instance's own security database, embedded, with SYSDBA's
# password: the machine's security database is not readable by every user.
create_security_database() {
  local out
  if ! out=$(as_server "$FB_ISQL" -q -b -user SYSDBA 2>&1 <<EOF
CREATE DATABASE $(sql_quote "$fb/security3.fdb");
CREATE OR ALTER USER SYSDBA PASSWORD $(sql_quote "$password") USING PLUGIN Srp;
COMMIT;
EOF
  ); then
    die "could not create the security database $fb/security3.fdb: $out"
  fi
}

# Writes env.sh through the checked ROOT: a new file, never through a link,
# put in place whole.
write_env() {
  (
    enter_checked_folder "$root" "$EUID"
    umask 077
    rm -f -- env.sh.tmp
    {
      echo "# Client settings of the private Firebird server; generated by firebird-server.sh."
      echo "# Read it as data: load_server_env of scripts/server-env.sh."
      server_env_line FB_TEST_HOST 127.0.0.1
      server_env_line FB_TEST_PORT "$port"
      server_env_line FB_TEST_PASSWORD "$password"
      server_env_line FB_TEST_DBDIR "$dbdir"
      server_env_line FB_TEST_ROOT "$root"
    } | (set -C && cat >env.sh.tmp)
    mv -f -- env.sh.tmp env.sh
  )
}

# The port given on the server's command line would make it listen on every
# address; the configuration's RemoteBindAddress keeps it on loopback. Check it.
check_loopback_only() {
  local addresses
  addresses=$(ss -Hltn "sport = :$port" | awk '{print $4}' | sort -u)
  if [[ $addresses != "127.0.0.1:$port" ]]; then
    stop_server
    die "the server listened on ${addresses//$'\n'/, } instead of 127.0.0.1:$port only; stopped it"
  fi
}

launch_server() {
  # The wrapper records the server's own pid before it turns into the server.
  # shellcheck disable=SC2016
  as_server setsid sh -c 'echo $$ > "$FIREBIRD/server.pid"; cd "$FIREBIRD" && exec "$0" >"$FIREBIRD/server.out" 2>&1' \
    "$FB_SERVER" </dev/null >/dev/null 2>&1 9>&- &
  local waited
  for ((waited = 0; waited < 300; waited++)); do
    if [[ -n $(server_pid) ]] && port_answers "$port"; then
      check_loopback_only
      return 0
    fi
    if ((waited > 10)) && [[ -z $(server_pid) ]]; then
      show_server_log
      die "the server stopped while starting on port $port"
    fi
    sleep 0.1
  done
  show_server_log
  stop_server
  die "the server did not answer on port $port within 30 seconds"
}

start_server() {
  local pid
  pid=$(server_pid)
  if [[ -n $pid ]]; then
    local running_port running_password
    running_port=$(env_value FB_TEST_PORT)
    running_password=$(env_value FB_TEST_PASSWORD)
    [[ -z $requested_port || $requested_port == "$running_port" ]] ||
      die "already running on port $running_port; stop it to change the port"
    [[ $password == "$running_password" ]] || die "already running with another password; stop it first"
    port=$running_port
    # The server reads changed aliases on the next attachment.
    write_databases_conf | server_write fb/databases.conf
    echo "Firebird server of $root already running on 127.0.0.1:$port (pid $pid)"
    return 0
  fi
  port=${requested_port:-$(first_free_port 3051)}
  ! port_in_use "$port" || die "port $port is in use by another program"
  prepare_root
  create_security_database
  launch_server
  write_env
  echo "Firebird server of $root running on 127.0.0.1:$port (pid $(server_pid))"
}

stop_server() {
  local pid waited
  pid=$(server_pid)
  if [[ -n $pid ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    for ((waited = 0; waited < 100; waited++)); do
      [[ -d /proc/$pid ]] || break
      sleep 0.1
    done
    if [[ -d /proc/$pid ]]; then
      echo "firebird-server: the server did not stop within 10 seconds; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
      while [[ -d /proc/$pid ]]; do sleep 0.1; done
    fi
    echo "Firebird server of $root stopped"
  fi
  if [[ -d fb && ! -L fb ]]; then as_server rm -f fb/server.pid; fi
  return 0
}

status_server() {
  local pid
  pid=$(server_pid)
  if [[ -n $pid ]]; then
    echo "running on 127.0.0.1:$(env_value FB_TEST_PORT) (pid $pid)"
  else
    echo "stopped"
    return 3
  fi
}

(($# >= 2)) || usage
command=$1
root=$2
shift 2
[[ $root == /* ]] || root="$PWD/$root"
root=${root%/}
[[ -n $root ]] || die "ROOT cannot be /"
home=$(instance_home)
fb="$home/fb"
dbdir="$home/db"
requested_port=""
if [[ -z ${FB_SERVER_PASSWORD:-} ]]; then
  password=$(head -n 1 "$BUILT_IN_PASSWORD_FILE") || die "cannot read $BUILT_IN_PASSWORD_FILE"
else
  password=$FB_SERVER_PASSWORD
fi
[[ $password != *$'\n'* ]] || die "the password must be one line"
aliases=()
while (($#)); do
  case $1 in
  --port)
    [[ ${2:-} =~ ^[0-9]+$ ]] || die "--port needs a number"
    requested_port=$2
    shift 2
    ;;
  --password)
    (($# >= 2)) || die "--password needs a value"
    [[ $2 != *$'\n'* ]] || die "--password must be one line"
    password=$2
    shift 2
    ;;
  --alias)
    [[ ${2:-} == ?*=/?* ]] || die "--alias needs NAME=/absolute/path"
    [[ $2 != *$'\n'* ]] || die "--alias must be one line"
    aliases+=("$2")
    shift 2
    ;;
  *) usage ;;
  esac
done
[[ -x $FB_SERVER && -x $FB_ISQL ]] || die "Firebird 3 is not installed (firebird3.0-server, firebird3.0-utils)"
((EUID != 0)) || id firebird >/dev/null 2>&1 || die "there is no user firebird (install firebird3.0-server)"

case $command in
start)
  mkdir -p -- "$(dirname "$root")"
  (enter_checked_folder "$root" "$EUID")
  enter_checked_folder "$home" "$(instance_owners)"
  take_instance_lock
  start_server
  ;;
stop)
  [[ -e $home || -L $home ]] || exit 0
  enter_checked_folder "$home" "$(instance_owners)"
  take_instance_lock
  stop_server
  ;;
status)
  if [[ -e $home || -L $home ]]; then enter_checked_folder "$home" "$(instance_owners)"; fi
  status_server
  ;;
dbdir) echo "$dbdir" ;;
remove)
  if [[ -e $home || -L $home ]]; then
    enter_checked_folder "$home" "$(instance_owners)"
    take_instance_lock
    stop_server
    # Through the checked folder: a link in it is removed, never followed.
    rm -rf --one-file-system -- fb db .lock
  fi
  if [[ -e $root || -L $root ]]; then
    (enter_checked_folder "$root" "$EUID" && rm -f -- env.sh env.sh.tmp)
  fi
  # Emptied now: what else the folders hold stays, and so do they then.
  cd /
  rmdir -- "$home" 2>/dev/null || true
  rmdir -- "$root" 2>/dev/null || true
  ;;
*) usage ;;
esac
