# Settings shared by the MinGW-w64 toolchains (mingw-x86_64.cmake, mingw-i686.cmake), which set
# RARUDUZ_MINGW_TRIPLET and RARUDUZ_WINE_ARCH before they include this file.
#
# Debian's cross-compilers with POSIX threads (g++-mingw-w64-*-posix): std::thread and
# std::mutex work. Everything is linked statically, so that no MinGW run-time DLL has to travel
# with the program. _WIN32_WINNT and WINVER 0x0601 declare no API newer than Windows 7 SP1;
# UNICODE makes the Windows headers' plain names the UTF-16 ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

set(CMAKE_C_COMPILER ${RARUDUZ_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RARUDUZ_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RARUDUZ_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RARUDUZ_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(raruduz_windows_definitions "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601 -DUNICODE -D_UNICODE")
set(CMAKE_C_FLAGS_INIT "${raruduz_windows_definitions}")
set(CMAKE_CXX_FLAGS_INIT "${raruduz_windows_definitions}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the Windows programs under Wine, in the prefix and with the one wineserver that the
# test command starts (scripts/wine.sh).
get_filename_component(raruduz_source_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${raruduz_source_root}/scripts/wine-run.sh;${RARUDUZ_WINE_ARCH}")
