#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build/fuzz) and runs each for SECONDS seconds (default 60),
# starting from its checked-in corpus in tests/fuzz/corpus/<target>/.
# Prints each target's executions and findings; exits non-zero when a target found a crash, a
# hang, a leak or a broken invariant. The input that did it is kept in artifacts/fuzz/; add it to
# the target's corpus as a regression case once the fault is fixed.
#   Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi
build="$root/build/fuzz"
artifacts="${ARTIFACTS_DIR:-$root/artifacts}/fuzz"
mkdir -p "$build" "$artifacts"

# Runs work on copies of the corpora, so that the inputs they find never land in the checked-in
# ones; the targets' own files (logs) go there too.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/raruduz-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

if ! { cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 &&
  cmake --build "$build" -j "$(nproc)"; } >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log"
  echo "Fuzz targets did not build"
  exit 1
fi

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Runs one target; prints its line of results and returns non-zero on a finding.
run_target() {
  local target=$1 work="$scratch/$1"
  mkdir -p "$work/corpus" "$work/tmp"
  cp "$root/tests/fuzz/corpus/$target/"* "$work/corpus/"
  local outcome=0
  TMPDIR="$work/tmp" "$build/$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$work/corpus" >"$work/log" 2>&1 || outcome=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  if ((outcome == 0)); then
    echo "$target: ${runs:-0} executions, 0 findings"
    return 0
  fi
  tail -n 40 "$work/log"
  local kept
  kept=$(sed -n 's/.*Test unit written to //p' "$work/log")
  echo "$target: ${runs:-?} executions, 1 finding (exit $outcome${kept:+, input kept in $kept})"
  return 1
}

status=0
while read -r target; do
  [[ -n "$target" ]] || continue
  run_target "$target" || status=1
done <"$build/fuzz-targets.txt"

if ((status)); then
  echo "Fuzzing FOUND problems"
else
  echo "Fuzzing found nothing"
fi
exit $status
