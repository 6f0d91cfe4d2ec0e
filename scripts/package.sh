#!/usr/bin/env bash
# Builds the Debian package build/package/raruduz_<version>_amd64.deb:
#   1. installs the missing Debian packages,
#   2. builds the program in Release with Debian's hardening flags (no tests, no benchmarks),
#   3. lets CPack make the package, and prints its path (the only output on stdout; the
#      build's progress goes to stderr).
# JOBS sets the number of parallel compile jobs (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/package-build"
out="$root/build/package"
jobs=${JOBS:-$(nproc)}

"$root/scripts/setup.sh" >&2

# The flags Debian builds its own packages with: fortified functions, stack protector,
# read-only relocations, immediate binding.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
CFLAGS=$(dpkg-buildflags --get CFLAGS)
CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS)
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DRARUDUZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" >&2

# CPack works in a folder of its own and leaves only the package in build/package.
rm -rf "$build/cpack"
cpack --config "$build/CPackConfig.cmake" -B "$build/cpack" >/dev/null
mkdir -p "$out"
mapfile -t debs < <(find "$build/cpack" -maxdepth 1 -name 'raruduz_*.deb')
if ((${#debs[@]} != 1)); then
  echo "package.sh: expected one package from CPack, found ${#debs[@]}" >&2
  exit 1
fi
cp "${debs[0]}" "$out/"
echo "$out/$(basename "${debs[0]}")"
