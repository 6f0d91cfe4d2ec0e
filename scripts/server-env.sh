# shellcheck shell=bash
# The client settings file (env.sh) of a private Firebird server of firebird-server.sh: written
# with server_env_line, read back as data with load_server_env, never run as a script, so that
# nothing in such a file (a command substitution, a second command) is ever executed.
#
#   server_env_line NAME VALUE   prints the line that sets NAME to VALUE
#   load_server_env FILE         sets and exports the settings of FILE (see below); on any line it
#                                does not know, it says which and fails, setting nothing
#
# The file is a plain file of the user's own that nobody else may write; its lines are blank, a
# comment (#...), or "[export ]NAME=VALUE" for the names below, each at most once, VALUE either
# single-quoted (a quote inside as '\'') or made of letters, digits and . _ / : @ % + , = - only.
# FB_TEST_ROOT may be missing, the others not. A value is never read across a line break.

# The settings, and the form each value must have.
declare -gA _server_env_forms=(
  [FB_TEST_HOST]='^[A-Za-z0-9.:-]+$'
  [FB_TEST_PORT]='^[0-9]{1,5}$'
  [FB_TEST_PASSWORD]='^.*$'
  [FB_TEST_DBDIR]='^/.*$'
  [FB_TEST_ROOT]='^/.*$'
)

server_env_line() { # server_env_line NAME VALUE
  local quoted=${2//\'/\'\\\'\'}
  printf "export %s='%s'\n" "$1" "$quoted"
}

# The value a VALUE part of a line stands for, printed; fails for any other form.
_server_env_value() {
  local raw=$1 inner
  if [[ $raw =~ ^[A-Za-z0-9_./:@%+,=-]*$ ]]; then
    printf '%s' "$raw"
    return 0
  fi
  ((${#raw} >= 2)) && [[ $raw == \'*\' ]] || return 1
  inner=${raw:1:${#raw}-2}
  # Once every '\' is taken out, no quote may be left: it would end the quoted text.
  [[ ${inner//"'\\''"/} != *\'* ]] || return 1
  printf '%s' "${inner//"'\\''"/\'}"
}

_server_env_refuse() {
  echo "server-env: $1: $2; the file is not read" >&2
  return 1
}

load_server_env() { # load_server_env FILE
  local file=$1 line number=0 name value lines=()
  local -A values=()
  [[ -f $file && ! -L $file ]] || _server_env_refuse "$file" "not a plain file" || return 1
  [[ $(stat -c %u -- "$file") == "$EUID" ]] || _server_env_refuse "$file" "it belongs to another user" || return 1
  (((8#$(stat -c %a -- "$file") & 8#022) == 0)) ||
    _server_env_refuse "$file" "the group or others may write to it" || return 1
  mapfile -t lines <"$file" || _server_env_refuse "$file" "it cannot be read" || return 1
  for line in "${lines[@]}"; do
    number=$((number + 1))
    [[ -z $line || $line == \#* ]] && continue
    [[ $line =~ ^(export\ )?([A-Z_]+)=(.*)$ && -n ${_server_env_forms[${BASH_REMATCH[2]}]:-} ]] ||
      _server_env_refuse "$file" "line $number is not a setting of the server" || return 1
    name=${BASH_REMATCH[2]}
    value=$(_server_env_value "${BASH_REMATCH[3]}") &&
      [[ $value =~ ${_server_env_forms[$name]} ]] &&
      { [[ $name != FB_TEST_PORT ]] || ((10#$value >= 1 && 10#$value <= 65535)); } ||
      _server_env_refuse "$file" "line $number: $name has a value of another form" || return 1
    [[ -z ${values[$name]+set} ]] || _server_env_refuse "$file" "line $number: $name is set twice" || return 1
    values[$name]=$value
  done
  for name in FB_TEST_HOST FB_TEST_PORT FB_TEST_PASSWORD FB_TEST_DBDIR; do
    [[ -n ${values[$name]+set} ]] || _server_env_refuse "$file" "$name is missing" || return 1
  done
  for name in "${!values[@]}"; do
    printf -v "$name" '%s' "${values[$name]}"
    export "${name?}"
  done
}
