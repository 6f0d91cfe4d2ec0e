#!/usr/bin/env bash
# Cross-builds the Windows build with Debian's MinGW-w64 compilers (posix
# threads, linked statically) into build/windows/<arch>/, and packs the programs
# in a zip (scripts/windows-zip.sh) and an installer (scripts/windows-installer.sh):
#
#   scripts/windows-build.sh [x86_64|i686] [--win32-set | TARGET...]
#
# Without an architecture both are built, each with everything it has (the
# platform layers, the logger, the console program and their tests; i686 only
# where its compiler is installed), and both zips and installers are made:
# build/windows/raruduz-<version>-win64.zip and -win32.zip,
# raruduz-<version>-win64-setup.exe and -win32-setup.exe (the installers when
# makensis is installed). With one, TARGETs limit the build to those, and
# --win32-set to the test programs of the smaller set that the 32-bit build runs
# (WIN32_SET in tests/CMakeLists.txt) and both programs; the zip and installer
# are made when raruduz.exe was among what was built, with RaruduzUZ.exe when
# that is built. The code is optimised with
# -O1, which builds fast and runs the tests fast under Wine; ccache is used when
# it is installed. Prints the build folder of each architecture, each zip and
# each installer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

build_arch() { # build_arch ARCH [--win32-set | TARGET...]
  local arch=$1 dir="$root/build/windows/$1" targets
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O1 -DCMAKE_CXX_FLAGS_RELEASE=-O1 \
    "${launcher[@]}" >/dev/null
  if [[ ${1:-} == --win32-set ]]; then
    mapfile -t targets < <(grep -v '^$' "$dir/win32-tests.txt")
    # With both programs, so that the 32-bit zip and installer hold what the 64-bit ones hold.
    set -- "${targets[@]}" raruduz RaruduzUZ
  fi
  if (($#)); then
    cmake --build "$dir" -j "$jobs" --target "$@"
  else
    cmake --build "$dir" -j "$jobs"
  fi
  echo "Windows $arch build: $dir"
  # The 32-bit set's console tests run the program: it is built with them.
  if ((!$#)) || [[ " $* " == *" raruduz "* || " $* " == *" console_program_tests "* ]]; then
    "$root/scripts/windows-zip.sh" "$arch"
    if command -v makensis >/dev/null 2>&1; then
      "$root/scripts/windows-installer.sh" "$arch"
    else
      echo "No installer: makensis is missing (the package nsis)"
    fi
  fi
}

case ${1:-} in
x86_64 | i686)
  build_arch "$@"
  ;;
"")
  build_arch x86_64
  if command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1; then
    build_arch i686
  else
    echo "No 32-bit build: the compiler i686-w64-mingw32-g++-posix is missing (g++-mingw-w64-i686-posix)"
  fi
  ;;
*)
  echo "usage: scripts/windows-build.sh [x86_64|i686] [--win32-set | TARGET...]" >&2
  exit 2
  ;;
esac
