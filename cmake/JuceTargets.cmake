# SPDX-License-Identifier: GPL-3.0-or-later
# JUCE comes from Debian's juce-modules-source.
#
# JUCE's settings (JUCE_STANDALONE_APPLICATION, JUCE_MODAL_LOOPS_PERMITTED,
# ...) belong to the final program, and every module must be compiled with
# the settings of the program it ends up in. So:
#
# - Libraries link JUCE groups (corvantide_juce_headless, _midi, _gui,
#   _audio_plugin below). A group gives its modules' include paths and
#   module-availability definitions, and nothing else: no setting, no source.
# - Every final program calls corvantide_juce_program(), which chooses its
#   settings. Programs without a JUCE build of their own (command-line tools,
#   tests, benchmarks, fuzz targets, the updater windows) link static JUCE
#   runtimes: one per settings set and group, made on demand, in which each
#   module is compiled once and which every program of those settings shares.
#   A plug-in lets JUCE compile the modules in its own shared code.
# - A group carries the consuming program's choice to the program's sources
#   and puts the right runtime on its link line, right after the libraries
#   that need it; a library never knows which program it is part of.
if(CMAKE_CROSSCOMPILING)
  # JUCE's CMake package lives on the build machine, outside the target's
  # root; its modules are sources and compile for any target.
  file(GLOB juce_package_roots /usr/lib/*/cmake)
  find_package(JUCE CONFIG REQUIRED PATHS ${juce_package_roots} NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(JUCE CONFIG REQUIRED)
endif()

# Compiling the modules ourselves needs two names that JUCE's CMake package
# keeps for itself: the global property _juce_module_names (every module it
# added) and each module target's INTERFACE_JUCE_MODULE_SOURCES (the files
# that compile it). Known to work with JUCE 7.0.5 (Debian's 7.0.5+ds); a
# JUCE that renamed either stops here with a message instead of building
# programs without their modules.
function(_corvantide_check_juce_internals)
  set(fault)
  get_property(known GLOBAL PROPERTY _juce_module_names)
  foreach(module juce_core juce_events juce_gui_basics juce_audio_utils)
    if(NOT module IN_LIST known)
      set(fault "its global property _juce_module_names does not list ${module}")
      break()
    endif()
  endforeach()
  if(NOT fault)
    foreach(module IN LISTS known)
      get_target_property(sources ${module} INTERFACE_JUCE_MODULE_SOURCES)
      if(NOT sources)
        set(fault "its module ${module} has no INTERFACE_JUCE_MODULE_SOURCES")
        break()
      endif()
    endforeach()
  endif()
  if(fault)
    message(FATAL_ERROR "JUCE ${JUCE_VERSION} (${JUCE_DIR}) is not laid out as "
      "cmake/JuceTargets.cmake expects: ${fault}. The file compiles JUCE's "
      "modules from those internal names of JUCE's CMake package, which are known "
      "to work in JUCE 7.0.5; use that version or adapt the file to this one.")
  endif()
endfunction()
_corvantide_check_juce_internals()

# Wherever JUCE is compiled. Debian's JUCE is debundled: without the first
# four, linking fails (no curl, webkit, FLAC or Ogg Vorbis is built in).
set(CORVANTIDE_JUCE_COMMON_SETTINGS
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_ALSA=1
  JUCE_JACK=0)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  # A debug JUCE writes its version and every X error it ignores (atoms that
  # a screen without a window manager lacks) to standard error, where the
  # window tests take any line for a fault. Its assertions still print.
  list(APPEND CORVANTIDE_JUCE_COMMON_SETTINGS JUCE_DISABLE_JUCE_VERSION_PRINTING=1 JUCE_DEBUG_XERRORS=0)
endif()
if(WIN32)
  # The Windows build has MIDI ports (the multimedia functions) and no audio.
  list(APPEND CORVANTIDE_JUCE_COMMON_SETTINGS JUCE_ASIO=0 JUCE_WASAPI=0 JUCE_DIRECTSOUND=0)
endif()

# JUCE's image readers over the system's libpng and libjpeg: Debian's own on
# Linux, the ones scripts/build-windows-libraries.sh builds on Windows.
add_library(corvantide_juce_image_libraries INTERFACE)
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  target_link_libraries(corvantide_juce_image_libraries INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
elseif(WIN32 AND CORVANTIDE_WINDOWS_LIBRARIES)
  list(APPEND CORVANTIDE_JUCE_COMMON_SETTINGS JUCE_INCLUDE_PNGLIB_CODE=0 JUCE_INCLUDE_JPEGLIB_CODE=0)
  # jpeglib.h's wrapper comes first (see the file).
  target_include_directories(corvantide_juce_image_libraries SYSTEM INTERFACE
    ${CMAKE_CURRENT_LIST_DIR}/windows-include ${CORVANTIDE_WINDOWS_LIBRARIES}/include)
  target_link_libraries(corvantide_juce_image_libraries INTERFACE
    ${CORVANTIDE_WINDOWS_LIBRARIES}/lib/libpng16.a ${CORVANTIDE_WINDOWS_LIBRARIES}/lib/libjpeg.a z)
endif()

# The module itself and every module it depends on.
function(_corvantide_juce_module_closure out)
  get_property(known GLOBAL PROPERTY _juce_module_names)
  set(closure)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending module)
    string(REGEX REPLACE "^juce::" "" module "${module}")
    if(NOT module IN_LIST known OR module IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${module})
    get_target_property(dependencies ${module} INTERFACE_LINK_LIBRARIES)
    if(dependencies)
      list(APPEND pending ${dependencies})
    endif()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

set(CORVANTIDE_JUCE_GROUPS)

# corvantide_add_juce_group(NAME name MODULES ... [BUILDS_ON group ...])
# The group holds MODULES and the modules they depend on that its BUILDS_ON
# groups do not hold already.
function(corvantide_add_juce_group)
  cmake_parse_arguments(ARG "" "NAME" "MODULES;BUILDS_ON" ${ARGN})
  _corvantide_juce_module_closure(modules ${ARG_MODULES})
  foreach(base IN LISTS ARG_BUILDS_ON)
    get_target_property(base_closure ${base} CORVANTIDE_JUCE_CLOSURE)
    list(REMOVE_ITEM modules ${base_closure})
  endforeach()
  _corvantide_juce_module_closure(closure ${ARG_MODULES})

  add_library(${ARG_NAME} INTERFACE)
  foreach(module IN LISTS modules)
    target_include_directories(${ARG_NAME} SYSTEM INTERFACE
      $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${ARG_NAME} INTERFACE
      $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  # $<TARGET_PROPERTY:prop> without a target reads the program being built:
  # its settings reach its own sources, and its runtime joins its link. A
  # library built on its own has neither.
  set(runtime "$<TARGET_PROPERTY:CORVANTIDE_JUCE_RUNTIME>")
  target_compile_definitions(${ARG_NAME} INTERFACE $<TARGET_PROPERTY:CORVANTIDE_JUCE_SETTINGS>)
  target_link_libraries(${ARG_NAME} INTERFACE ${ARG_BUILDS_ON}
    "$<$<BOOL:${runtime}>:corvantide_juce_runtime_${runtime}_${ARG_NAME}>")
  set_target_properties(${ARG_NAME} PROPERTIES
    CORVANTIDE_JUCE_MODULES "${modules}"
    CORVANTIDE_JUCE_CLOSURE "${closure}"
    CORVANTIDE_JUCE_BUILDS_ON "${ARG_BUILDS_ON}")
  set(CORVANTIDE_JUCE_GROUPS ${CORVANTIDE_JUCE_GROUPS} ${ARG_NAME} PARENT_SCOPE)
endfunction()

# Files, zip, streams, strings, threads, timers, posted messages, MD5.
corvantide_add_juce_group(NAME corvantide_juce_headless
  MODULES juce_core juce_events juce_cryptography)
# The system's MIDI ports (juce_audio_devices over ALSA on Linux, over the
# multimedia functions on Windows).
corvantide_add_juce_group(NAME corvantide_juce_midi
  MODULES juce_audio_devices
  BUILDS_ON corvantide_juce_headless)
# Windows, components, graphics.
corvantide_add_juce_group(NAME corvantide_juce_gui
  MODULES juce_gui_basics
  BUILDS_ON corvantide_juce_headless)
# An audio processor and its editor, and what JUCE's standalone host needs.
corvantide_add_juce_group(NAME corvantide_juce_audio_plugin
  MODULES juce_audio_utils
  BUILDS_ON corvantide_juce_midi corvantide_juce_gui)

# The runtimes of one settings set: for each group, a static library that
# compiles the group's own modules and links the runtimes of the groups it
# builds on. Made for the first program that chooses the settings; a runtime
# is built only when some program links it.
function(_corvantide_juce_runtimes name settings)
  if(TARGET corvantide_juce_runtime_${name}_corvantide_juce_headless)
    return()
  endif()
  get_property(known GLOBAL PROPERTY _juce_module_names)
  foreach(group IN LISTS CORVANTIDE_JUCE_GROUPS)
    set(runtime corvantide_juce_runtime_${name}_${group})
    add_library(${runtime} STATIC EXCLUDE_FROM_ALL)
    get_target_property(modules ${group} CORVANTIDE_JUCE_MODULES)
    foreach(module IN LISTS modules)
      get_target_property(sources ${module} INTERFACE_JUCE_MODULE_SOURCES)
      target_sources(${runtime} PRIVATE ${sources})
      # What the module links besides other modules: system libraries.
      get_target_property(dependencies ${module} INTERFACE_LINK_LIBRARIES)
      foreach(dependency IN LISTS dependencies)
        string(REGEX REPLACE "^juce::" "" bare "${dependency}")
        if(dependencies AND NOT bare IN_LIST known)
          target_link_libraries(${runtime} PUBLIC ${dependency})
        endif()
      endforeach()
      if(module STREQUAL juce_graphics)
        target_link_libraries(${runtime} PUBLIC corvantide_juce_image_libraries)
      endif()
    endforeach()
    get_target_property(bases ${group} CORVANTIDE_JUCE_BUILDS_ON)
    list(TRANSFORM bases PREPEND corvantide_juce_runtime_${name}_)
    # Without JUCE's recommended flags: in a debug build they add -O0 to the
    # runtime and to every program that links it, after the preset's -O1.
    # The build type alone chooses the optimisation.
    target_link_libraries(${runtime} PRIVATE ${group} PUBLIC ${bases})
    target_compile_definitions(${runtime} PRIVATE ${settings})
    set_target_properties(${runtime} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endforeach()
endfunction()

# corvantide_juce_program(TARGET target [GUI | PLUGIN] [MODAL_LOOPS])
#
# Chooses the JUCE settings of a final program.
#   (default)    a command-line program, a test, a benchmark or a fuzz target;
#   GUI          a juce_add_gui_app window; modal loops are never permitted
#                (windows ask asynchronously), and the program's own sources
#                use the window group;
#   PLUGIN       a juce_add_plugin target: JUCE compiles every group's modules
#                in its shared code, with the standalone setting it gives each
#                format; the plug-in's own classes live in a library;
#   MODAL_LOOPS  the program runs the message loop itself
#                (MessageManager::runDispatchLoopUntil).
# Windowed programs land in the bin folder with the others.
function(corvantide_juce_program)
  cmake_parse_arguments(ARG "GUI;PLUGIN;MODAL_LOOPS" "TARGET" "" ${ARGN})
  if(ARG_PLUGIN)
    set(modules)
    foreach(group IN LISTS CORVANTIDE_JUCE_GROUPS)
      get_target_property(group_modules ${group} CORVANTIDE_JUCE_MODULES)
      list(APPEND modules ${group_modules})
    endforeach()
    list(TRANSFORM modules PREPEND juce::)
    target_link_libraries(${ARG_TARGET} PRIVATE ${modules} corvantide_juce_image_libraries)
    # Public, as JUCE makes the plug-in's own settings: the format wrappers
    # (the standalone host) are compiled in targets of their own.
    target_compile_definitions(${ARG_TARGET} PUBLIC ${CORVANTIDE_JUCE_COMMON_SETTINGS})
    # The libraries' JUCE symbols are in the shared code, which comes before
    # them on the link line: it is their runtime too.
    foreach(group IN LISTS CORVANTIDE_JUCE_GROUPS)
      add_library(corvantide_juce_runtime_${ARG_TARGET}_${group} INTERFACE)
      target_link_libraries(corvantide_juce_runtime_${ARG_TARGET}_${group} INTERFACE ${ARG_TARGET})
    endforeach()
    get_target_property(wrappers ${ARG_TARGET} JUCE_ACTIVE_PLUGIN_TARGETS)
    foreach(wrapper IN LISTS wrappers)
      set_target_properties(${wrapper} PROPERTIES
        CORVANTIDE_JUCE_RUNTIME ${ARG_TARGET}
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    endforeach()
    return()
  endif()

  set(name console)
  set(settings ${CORVANTIDE_JUCE_COMMON_SETTINGS} JUCE_STANDALONE_APPLICATION=1)
  if(ARG_GUI)
    if(ARG_MODAL_LOOPS)
      message(FATAL_ERROR "corvantide_juce_program(${ARG_TARGET}): windows ask asynchronously, without modal loops")
    endif()
    set(name gui)
    target_link_libraries(${ARG_TARGET} PRIVATE corvantide_juce_gui)
    set_target_properties(${ARG_TARGET} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  endif()
  if(ARG_MODAL_LOOPS)
    string(APPEND name _modal_loops)
    list(APPEND settings JUCE_MODAL_LOOPS_PERMITTED=1)
  endif()
  _corvantide_juce_runtimes(${name} "${settings}")
  set_target_properties(${ARG_TARGET} PROPERTIES
    CORVANTIDE_JUCE_RUNTIME ${name}
    CORVANTIDE_JUCE_SETTINGS "${settings}")
endfunction()
