# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags (what dpkg-buildflags gives with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all) for the programs built for Linux.
# Every such build links them: a relocation table resolved at start and then
# read-only (position-independent executables are the compiler's default).
# With CORVANTIDE_HARDENING (on; the test preset, built over and over, leaves
# it out and the install tests check what it has) the code is also
# compiled with checked buffer functions and stack protection: the default
# preset's RelWithDebInfo (-O2 -g) with these is what Debian builds a package
# with, and scripts/package.sh builds it. Sanitizer and fuzz builds bring
# their own instrumentation; the Windows cross build links with another
# linker.
if(WIN32 OR CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR CORVANTIDE_FUZZ)
  return()
endif()

add_link_options(LINKER:-z,relro LINKER:-z,now)
option(CORVANTIDE_HARDENING "Compile with _FORTIFY_SOURCE and the stack protector" ON)
if(CORVANTIDE_HARDENING)
  # Glibc checks buffers only in optimised code, and warns without it.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2> -fstack-protector-strong -Wformat
    -Werror=format-security)
endif()
