# Cross-builds the 32-bit Windows programs with MinGW-w64 (see mingw-common.cmake): a station with
# a 32-bit Firebird client needs them, also on 64-bit Windows.
#   cmake -S . -B build/windows/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
set(RARUDUZ_MINGW_TRIPLET i686-w64-mingw32)
set(RARUDUZ_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
