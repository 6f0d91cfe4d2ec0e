#!/usr/bin/env bash
# Checks the sources' form: every C++ file against .clang-format (the one
# source of formatting truth), every shell script with shellcheck. Changes
# nothing; prints what to mend and exits 1 when something is off.
#   scripts/lint.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

status=0
mapfile -d '' sources < <(find app bench logger platform progress tests \
  \( -name '*.cpp' -o -name '*.h' \) -type f -print0 | sort -z)
echo "clang-format: ${#sources[@]} C++ files"
clang-format --dry-run --Werror "${sources[@]}" || {
  echo "Reformat with: clang-format -i <file>" >&2
  status=1
}

scripts=(scripts/*.sh tests/scripts/*.sh .ci/run)
echo "shellcheck: ${#scripts[@]} scripts"
shellcheck --external-sources "${scripts[@]}" || status=1

exit $status
