# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads).
# Programs are linked statically, so they need no compiler runtime DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CORVANTIDE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CORVANTIDE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVANTIDE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CORVANTIDE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CORVANTIDE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not hand out the build machine's libraries. The Windows
# build's own libraries (scripts/build-windows-libraries.sh) are set here
# rather than after project(): every check that compiles a test program
# reads this file again, and the environment is the whole process's.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CORVANTIDE_WINDOWS_LIBRARIES)
set(ENV{PKG_CONFIG_LIBDIR} /usr/${CORVANTIDE_MINGW_TRIPLE}/lib/pkgconfig)
if(CORVANTIDE_WINDOWS_LIBRARIES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CORVANTIDE_WINDOWS_LIBRARIES})
  set(ENV{PKG_CONFIG_LIBDIR} "${CORVANTIDE_WINDOWS_LIBRARIES}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest runs the programs, and the test discovery, under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
