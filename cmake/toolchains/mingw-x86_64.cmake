# Cross-builds the 64-bit Windows programs with MinGW-w64 (see mingw-common.cmake).
#   cmake -S . -B build/windows/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake
set(RARUDUZ_MINGW_TRIPLET x86_64-w64-mingw32)
set(RARUDUZ_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
