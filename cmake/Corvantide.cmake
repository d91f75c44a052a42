# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by every folder of the project.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
if(CMAKE_CROSSCOMPILING)
  # Debian ships GoogleTest built for the build machine only, and its
  # sources: a cross build compiles them for the target.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
else()
  find_package(GTest REQUIRED)
endif()
if(CORVANTIDE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# libusb-1.0 carries the libusb links. Debian has no Windows build of it; the
# Windows build has one when scripts/build-windows-libraries.sh made it, and
# goes without it otherwise: its updater then reaches the unit through the
# driver link only.
if(WIN32)
  pkg_check_modules(LIBUSB IMPORTED_TARGET libusb-1.0)
  if(NOT LIBUSB_FOUND)
    message(NOTICE "libusb-1.0 for Windows not found: the libusb link (and the macOS-style link's "
                   "USB access) is left out of this build; the updater reaches units through the "
                   "driver link only.")
  endif()
else()
  pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
endif()

# Tests whose labels name something this platform does not have (umockdev:
# the kernel's USB interface emulated; posix: FIFOs, links, device files) are
# not built.
set(CORVANTIDE_UNAVAILABLE_LABELS)
if(WIN32)
  list(APPEND CORVANTIDE_UNAVAILABLE_LABELS umockdev posix)
endif()

add_library(corvantide_warnings INTERFACE)
target_compile_options(corvantide_warnings INTERFACE -Wall -Wextra -Wnon-virtual-dtor $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(CORVANTIDE_WERROR)
  target_compile_options(corvantide_warnings INTERFACE -Werror)
endif()
# With a sanitizer GCC finds members of libstdc++'s own types (std::optional,
# std::function inside <regex>) "may be used uninitialized" where they are
# not; its manual warns that sanitizers raise such false positives. The
# sanitizer builds leave that one warning to the others.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  target_compile_options(corvantide_warnings INTERFACE -Wno-maybe-uninitialized)
endif()

# Whether a folder is built: the windows' folders (a path part "gui", or a
# name with "gui" between underscores, as tests/manager/gui/browser) only with
# CORVANTIDE_GUI.
#
# The Windows build leaves out the macOS-style window, which Windows users do
# not get, and the windows' component tests, which run on Linux; its windows
# are tested whole, under Wine (tests/packaging/windows_gui).
set(CORVANTIDE_WINDOWS_LEFT_OUT updater_mac/gui tests/gui tests/window_events tests/updater_app/gui tests/updater_win/gui
    tests/updater_mac/gui tests/manager/gui/browser tests/manager/gui)
function(_corvantide_folder_wanted dir out)
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(NOT CORVANTIDE_GUI AND dir MATCHES "(^|/|_)gui(/|_|$)")
    set(${out} FALSE PARENT_SCOPE)
  elseif(WIN32 AND path IN_LIST CORVANTIDE_WINDOWS_LEFT_OUT)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(corvantide_add_folders)
  foreach(dir IN LISTS ARGN)
    _corvantide_folder_wanted(${dir} wanted)
    if(wanted AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(corvantide_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    _corvantide_folder_wanted(${child} wanted)
    if(wanted AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# corvantide_add_library(NAME name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# The library's include root is the repository root, so headers are included
# as "package/DatFile.h", "engine/UpdateEngine.h", ...
# Sources of one platform carry its name at the end: NAME_windows.cpp is
# compiled for Windows only, NAME_posix.cpp everywhere else (they live in a
# native/ folder beside the sources that share them).
function(corvantide_platform_sources out)
  if(WIN32)
    list(FILTER ARGN EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER ARGN EXCLUDE REGEX "_windows\\.(cpp|rc)$")
  endif()
  set(${out} ${ARGN} PARENT_SCOPE)
endfunction()

function(corvantide_add_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  corvantide_platform_sources(sources ${ARG_SOURCES})
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS} corvantide_warnings)
endfunction()

# Runs a test program under umockdev's preload library, for tests that reach
# emulated devices. ASan insists on coming first among preloaded libraries;
# umockdev's does not replace the allocator, so that check is switched off.
# TSan cannot see GLib's locking inside umockdev; its reports from there are
# suppressed.
set(CORVANTIDE_UMOCKDEV_WRAPPER env ASAN_OPTIONS=verify_asan_link_order=0
    TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/usb/umockdev.tsan.supp umockdev-wrapper)

# corvantide_add_gtest(NAME name SOURCES ... LIBS ... [LABELS unit] [WRAPPER cmd...]
#                      [DEFINITIONS ...] [DEPENDS target...])
# Registers every test of the executable with CTest under the given labels,
# unless a label is in CORVANTIDE_UNAVAILABLE_LABELS.
function(corvantide_add_gtest)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;WRAPPER;DEFINITIONS;DEPENDS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  foreach(label IN LISTS ARG_LABELS)
    if(label IN_LIST CORVANTIDE_UNAVAILABLE_LABELS)
      return()
    endif()
  endforeach()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main corvantide_warnings)
  target_compile_definitions(${ARG_NAME} PRIVATE ${ARG_DEFINITIONS})
  if(ARG_DEPENDS)
    add_dependencies(${ARG_NAME} ${ARG_DEPENDS})
  endif()
  # Tests wait for posted messages by running the message loop.
  corvantide_juce_program(TARGET ${ARG_NAME} MODAL_LOOPS)
  # gtest_discover_tests runs the discovery and every test through the
  # target's emulator, which is how a wrapper such as umockdev-wrapper is put
  # in front of the program.
  if(ARG_WRAPPER)
    set_target_properties(${ARG_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_WRAPPER}")
  endif()
  # Under Wine a program's first start may wait for the Wine prefix.
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_PREFIX "${ARG_NAME}."
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# corvantide_add_benchmark(NAME name SOURCES ... LIBS ...)
function(corvantide_add_benchmark)
  if(NOT CORVANTIDE_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark corvantide_warnings)
  # Like the tests, benchmarks run the message loop themselves.
  corvantide_juce_program(TARGET ${ARG_NAME} MODAL_LOOPS)
endfunction()

# corvantide_add_fuzzer(NAME name SOURCES ... LIBS ... CORPUS dir)
# With CORVANTIDE_FUZZ the target is a libFuzzer binary (scripts/fuzz.sh runs
# it for long). Otherwise it links a small driver that replays the seed
# corpus and a fixed number of mutations of it, which CTest runs as a smoke
# test under the label "fuzz".
function(corvantide_add_fuzzer)
  cmake_parse_arguments(ARG "" "NAME;CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} corvantide_warnings)
  # The same settings as the tests, so that both share one JUCE runtime.
  corvantide_juce_program(TARGET ${ARG_NAME} MODAL_LOOPS)
  # scripts/fuzz.sh reads from here where the target's seeds are.
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-seeds/${ARG_NAME} "${ARG_CORPUS}\n")
  if(CORVANTIDE_FUZZ)
    target_compile_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE corvantide_fuzz_driver)
    add_test(NAME ${ARG_NAME}.smoke COMMAND ${ARG_NAME} -runs=${ARG_RUNS} ${ARG_CORPUS})
    set_tests_properties(${ARG_NAME}.smoke PROPERTIES LABELS fuzz TIMEOUT 300)
  endif()
endfunction()

# corvantide_on_a_screen(TEST): a window test runs a screen, the program,
# often a simulated unit and text recognition, and waits on them with
# timeouts. At most one such test per two processors runs at once, so that
# each keeps its share of a small machine: the tests take one of that many
# locks in turn (other tests run beside them).
cmake_host_system_information(RESULT _corvantide_cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR CORVANTIDE_SCREENS "${_corvantide_cores} / 2")
if(CORVANTIDE_SCREENS LESS 1)
  set(CORVANTIDE_SCREENS 1)
endif()
function(corvantide_on_a_screen test)
  get_property(taken GLOBAL PROPERTY CORVANTIDE_SCREENS_TAKEN)
  if(NOT taken)
    set(taken 0)
  endif()
  math(EXPR screen "${taken} % ${CORVANTIDE_SCREENS}")
  set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK screen${screen})
  math(EXPR taken "${taken} + 1")
  set_property(GLOBAL PROPERTY CORVANTIDE_SCREENS_TAKEN ${taken})
endfunction()
