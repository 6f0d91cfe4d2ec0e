#!/usr/bin/env bash
# Sets up a fresh machine and runs every test:
#   1. installs the missing Debian packages, and checks the sources' form (scripts/lint.sh),
#   2. builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. starts a private Firebird server on loopback and an Xvfb display,
#   4. runs the whole suite, then the concurrency tests again under ThreadSanitizer, then
#      every fuzz target for 15 seconds,
#   5. cross-builds the Windows tests with MinGW-w64 and runs them under Wine
#      (scripts/windows-test.sh; the 32-bit set only where 32-bit programs can run),
#   6. builds the Debian package and checks it (installed and removed again as root),
#   7. as root: makes one real run as an ordinary user with a home closed to others,
#   8. stops the server, the display and Wine, whatever happened.
# Runs as root or as an ordinary user who has the packages already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

"$root/scripts/setup.sh"

# Form first: it takes seconds, and its findings are reported with the rest.
lint_status=0
"$root/scripts/lint.sh" || lint_status=1

configure() { # configure DIR SANITIZERS [CMAKE ARGS...]
  local dir=$1 sanitizers=$2
  shift 2
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRARUDUZ_SANITIZE="$sanitizers" "$@" >/dev/null
}

# Everything (benchmarks included, so that they keep compiling) under ASan+UBSan;
# under ThreadSanitizer only the executables that hold concurrency tests.
configure "$root/build/asan" "address,undefined"
cmake --build "$root/build/asan" -j "$jobs"
configure "$root/build/tsan" "thread" -DRARUDUZ_BUILD_BENCH=OFF
mapfile -t tsan_targets < <(grep -v '^$' "$root/build/tsan/concurrency-tests.txt")
if ((${#tsan_targets[@]})); then
  cmake --build "$root/build/tsan" -j "$jobs" --target "${tsan_targets[@]}"
fi

# intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 misreads some dynamic TLS
# blocks as old glibc headers, and its leak checker then crashes at exit now and
# then ("Tracer caught signal 11") although nothing leaked.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:second_deadlock_stack=1:halt_on_error=1"
export ARTIFACTS_DIR="$root/artifacts"
mkdir -p "$ARTIFACTS_DIR"

# shellcheck source=scripts/services.sh
source "$root/scripts/services.sh"
trap stop_test_services EXIT
start_test_services

status=$lint_status
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" || status=1
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" -L concurrency || status=1
# The Windows build under Wine, on this run's display (MinGW has no sanitizers: those stay Linux's).
JOBS=$jobs "$root/scripts/windows-test.sh" || status=1
JOBS=$jobs "$root/scripts/package-test.sh" || status=1
if ((EUID == 0)); then
  "$root/scripts/user-run.sh" "$root/build/asan/bin/RaruduzUZ" || status=1
else
  echo "Skipped the run as an ordinary user: it needs root to make that user (this run is one already)."
fi

# --- Fuzzing: every libFuzzer target of tests/fuzz for 15 s under ASan+UBSan (clang build) ---
"$root/scripts/fuzz.sh" 15 || status=1
# --- end of fuzzing ---

if ((status)); then
  echo "Some tests FAILED"
else
  echo "All tests passed"
fi
exit $status
