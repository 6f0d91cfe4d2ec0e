#!/usr/bin/env bash
# What scripts/firebird-server.sh, and the scripts that read the env.sh it
# writes, do with files and folders that another user may have planted: each is
# refused and named, or left as it was, and nothing in them is ever run.
# Cases that need another user's files or the instance folder in /var/tmp run
# as root only and say so otherwise.
#   planted-files-test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
readonly server="$scripts/firebird-server.sh"
readonly other_user=nobody
# shellcheck source=scripts/server-env.sh
source "$scripts/server-env.sh"

scratch=$(mktemp -d)
chmod 0755 "$scratch"
homes=() # instance folders in /var/tmp that the cases made
failures=0

cleanup() {
  local h pid
  set +e
  for h in "${homes[@]}"; do
    # Stops a server that a refusal that failed would have started.
    if [[ -f $h/fb/server.pid && ! -L $h/fb/server.pid ]]; then
      pid=$(tr -cd 0-9 <"$h/fb/server.pid" | head -c 10)
      [[ -n $pid ]] && kill "$pid" 2>/dev/null && sleep 1
    fi
    rm -rf --one-file-system -- "$h"
  done
  rm -rf --one-file-system -- "$scratch"
}
trap cleanup EXIT

pass() { echo "ok: $1"; }
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}
skip() { echo "SKIPPED: $1"; }

# Runs a command that must fail with a message holding TEXT.
expect_refused() { # expect_refused CASE TEXT COMMAND...
  local name=$1 text=$2 out
  shift 2
  if out=$("$@" 2>&1); then
    fail "$name: not refused: $out"
  elif [[ $out != *"$text"* ]]; then
    fail "$name: refused without naming $text: $out"
  else
    pass "$name"
  fi
}

# The instance folder of ROOT (ROOT itself unless root).
instance_of() {
  dirname "$("$server" dbdir "$1")"
}

# Sets root to a fresh ROOT for one case; its instance folder is removed at the end.
fresh_root() {
  root="$scratch/$1"
  if ((EUID == 0)); then homes+=("$(instance_of "$root")"); fi
}

# A folder with one file in it, which a case must leave as it is.
victim_folder() {
  mkdir -p "$scratch/victim-$1"
  echo "victim's content" >"$scratch/victim-$1/kept"
  echo "$scratch/victim-$1"
}

victim_intact() { # victim_intact CASE FOLDER
  if [[ $(ls -A "$2") == kept && $(<"$2/kept") == "victim's content" ]]; then
    pass "$1: what the link led to is as it was"
  else
    fail "$1: what the link led to was changed: $(ls -A "$2")"
  fi
}

# --- env.sh is read as data ---

env_lines() {
  server_env_line FB_TEST_HOST 127.0.0.1
  server_env_line FB_TEST_PORT 3051
  server_env_line FB_TEST_PASSWORD "$1"
  server_env_line FB_TEST_DBDIR /var/tmp/x/db
}

load_in_shell() { # load_in_shell FILE: prints the port and password it sets
  bash -c 'source "$1" && load_server_env "$2" && printf "%s|%s" "$FB_TEST_PORT" "$FB_TEST_PASSWORD"' - \
    "$scripts/server-env.sh" "$1"
}

odd_password=$'it\'s $(touch '"$scratch"'/pwned) `touch '"$scratch"'/pwned` "; touch x; \\ end'
env_lines "$odd_password" >"$scratch/good.sh"
chmod 0600 "$scratch/good.sh"
if [[ $(load_in_shell "$scratch/good.sh") == "3051|$odd_password" ]]; then
  pass "a password of quotes, substitutions and backslashes comes back as it was written"
else
  fail "the password came back as: $(load_in_shell "$scratch/good.sh" 2>&1)"
fi

# shellcheck disable=SC2016  # the substitutions are the content of the lines
hostile_lines=(
  'FB_TEST_PORT=$(touch '"$scratch"'/pwned)'
  'export FB_TEST_HOST=`touch '"$scratch"'/pwned`'
  "export FB_TEST_PASSWORD='x'; touch $scratch/pwned; ''"
  "touch $scratch/pwned"
  'export PATH=/tmp'
  'export FB_TEST_PORT=70000'
)
for line in "${hostile_lines[@]}"; do
  { env_lines secret && echo "$line"; } >"$scratch/hostile.sh"
  chmod 0600 "$scratch/hostile.sh"
  expect_refused "env.sh line [$line]" "hostile.sh" load_in_shell "$scratch/hostile.sh"
  expect_refused "make-station-db.sh --env with [$line]" "hostile.sh" \
    env -u FB_TEST_HOST -u FB_TEST_PORT -u FB_TEST_PASSWORD -u FB_TEST_DBDIR \
    "$scripts/make-station-db.sh" --env "$scratch/hostile.sh" x.fdb
done
if [[ -e $scratch/pwned ]]; then fail "a command of an env.sh was run"; else pass "no command of an env.sh was run"; fi

ln -s "$scratch/good.sh" "$scratch/link.sh"
expect_refused "env.sh that is a link" "link.sh" load_in_shell "$scratch/link.sh"
cp "$scratch/good.sh" "$scratch/group.sh"
chmod 0660 "$scratch/group.sh"
expect_refused "env.sh that the group may write" "group.sh" load_in_shell "$scratch/group.sh"
if ((EUID == 0)); then
  cp "$scratch/good.sh" "$scratch/foreign.sh"
  chown "$other_user" "$scratch/foreign.sh"
  expect_refused "env.sh of another user" "foreign.sh" load_in_shell "$scratch/foreign.sh"
else
  skip "env.sh of another user: only root can make one"
fi

# --- ROOT and the instance folder ---

fresh_root linked-root
victim=$(victim_folder linked-root)
ln -s "$victim" "$root"
expect_refused "ROOT that is a link" "$root" "$server" start "$root"
victim_intact "ROOT that is a link" "$victim"
if ((EUID != 0)); then
  expect_refused "ROOT that is a link, removed" "$root" "$server" remove "$root"
  victim_intact "ROOT that is a link, removed" "$victim"
fi

fresh_root group-root
mkdir -m 0775 "$root"
chmod 0775 "$root"
expect_refused "ROOT that the group may write" "$root" "$server" start "$root"

if ((EUID == 0)); then
  fresh_root foreign-root
  mkdir -m 0755 "$root"
  chown "$other_user" "$root"
else
  root=/usr/share # a folder of root's, which an ordinary user cannot make
fi
expect_refused "ROOT of another user" "$root" "$server" start "$root"

# The lock file, planted as a link to a file of the user's: never opened through it.
fresh_root linked-lock
mkdir -m 0755 "$root"
echo "victim's content" >"$scratch/victim-lock"
ln -s "$scratch/victim-lock" "$root/.lock"
home=$root
if ((EUID == 0)); then
  # As root the lock lies in the instance folder; the link in ROOT, where it
  # lay before, must stay untouched too.
  home=$(instance_of "$root")
  mkdir -m 0755 "$home"
  ln -s "$scratch/victim-lock" "$home/.lock"
fi
expect_refused "lock file that is a link" "$home/.lock" "$server" start "$root"
if [[ $(<"$scratch/victim-lock") == "victim's content" ]]; then
  pass "lock file that is a link: the file it led to is as it was"
else
  fail "lock file that is a link: the file it led to was emptied or changed"
fi

if ((EUID == 0)); then
  fresh_root linked-home
  victim=$(victim_folder linked-home)
  home=$(instance_of "$root")
  ln -s "$victim" "$home"
  expect_refused "instance folder that is a link" "$home" "$server" start "$root"
  victim_intact "instance folder that is a link" "$victim"
  expect_refused "instance folder that is a link, stopped" "$home" "$server" stop "$root"
  victim_intact "instance folder that is a link, stopped" "$victim"
  expect_refused "instance folder that is a link, removed" "$home" "$server" remove "$root"
  victim_intact "instance folder that is a link, removed" "$victim"

  fresh_root foreign-home
  home=$(instance_of "$root")
  mkdir -m 0755 "$home"
  chown "$other_user" "$home"
  expect_refused "instance folder of another user" "$home" "$server" start "$root"

  fresh_root group-home
  home=$(instance_of "$root")
  mkdir -m 0775 "$home"
  chmod 0775 "$home"
  expect_refused "instance folder that the group may write" "$home" "$server" start "$root"

  fresh_root linked-fb
  victim=$(victim_folder linked-fb)
  home=$(instance_of "$root")
  mkdir -m 0755 "$home"
  ln -s "$victim" "$home/fb"
  expect_refused "server folder that is a link" "$home/fb" "$server" start "$root"
  victim_intact "server folder that is a link" "$victim"
else
  skip "instance folders in /var/tmp: the script keeps them there as root only"
fi

if ((failures)); then
  echo "$failures case(s) FAILED" >&2
  exit 1
fi
echo "All cases passed"
