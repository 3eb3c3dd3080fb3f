# Cross-building the Windows program on Debian with the MinGW-w64 compiler of
# the posix thread model (g++-mingw-w64-x86-64-posix: std::thread and
# std::mutex need it):
#   cmake -S . -B build-win -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
# The programs are linked statically (no MinGW runtime DLLs to ship) and run
# on this machine under Wine, which CTest uses to run the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PELMORANT_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PELMORANT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELMORANT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PELMORANT_MINGW_PREFIX}-windres)

# Libraries and headers only from the MinGW tree, programs from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PELMORANT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(PELMORANT_WINE NAMES wine64 wine)
if(PELMORANT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PELMORANT_WINE})
endif()
