# JUCE comes from Debian's juce-modules-source. Its modules are compiled once
# into static libraries here and shared by every target that needs them.
if(CMAKE_CROSSCOMPILING)
  # JUCE's CMake package lives on the build machine, outside the target's
  # root; its modules are sources and compile for any target.
  file(GLOB juce_package_roots /usr/lib/*/cmake)
  find_package(JUCE CONFIG REQUIRED PATHS ${juce_package_roots} NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(JUCE CONFIG REQUIRED)
endif()

set(CORVANTIDE_JUCE_DEFINITIONS
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)

# corvantide_add_juce_library(NAME name MODULES juce_core ...)
function(corvantide_add_juce_library)
  cmake_parse_arguments(ARG "" "NAME" "MODULES" ${ARGN})
  add_library(${ARG_NAME} STATIC)
  set(module_targets)
  foreach(module IN LISTS ARG_MODULES)
    list(APPEND module_targets juce::${module})
  endforeach()
  target_link_libraries(${ARG_NAME}
    PRIVATE ${module_targets}
    PUBLIC juce::juce_recommended_config_flags Threads::Threads ${CMAKE_DL_LIBS})
  target_compile_definitions(${ARG_NAME}
    PUBLIC ${CORVANTIDE_JUCE_DEFINITIONS}
    INTERFACE $<TARGET_PROPERTY:${ARG_NAME},COMPILE_DEFINITIONS>)
  target_include_directories(${ARG_NAME} SYSTEM
    INTERFACE $<TARGET_PROPERTY:${ARG_NAME},INCLUDE_DIRECTORIES>)
  set_target_properties(${ARG_NAME} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# What the headless layers of the manager use: files, zip, streams, strings,
# threads, timers, posted messages, MD5.
corvantide_add_juce_library(NAME corvantide_juce_headless
  MODULES juce_core juce_events juce_cryptography)

# The system's MIDI ports (juce_audio_devices over ALSA on Linux, over the
# multimedia functions on Windows), built on top of the headless modules so
# juce_core is compiled only once.
add_library(corvantide_juce_midi STATIC
  ${JUCE_MODULES_DIR}/juce_audio_basics/juce_audio_basics.cpp
  ${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp)
target_compile_definitions(corvantide_juce_midi PUBLIC
  JUCE_MODULE_AVAILABLE_juce_audio_basics=1 JUCE_MODULE_AVAILABLE_juce_audio_devices=1 JUCE_JACK=0)
if(WIN32)
  target_compile_definitions(corvantide_juce_midi PUBLIC JUCE_ASIO=0 JUCE_WASAPI=0 JUCE_DIRECTSOUND=0)
  target_link_libraries(corvantide_juce_midi PUBLIC corvantide_juce_headless winmm)
else()
  pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
  target_compile_definitions(corvantide_juce_midi PUBLIC JUCE_ALSA=1)
  target_link_libraries(corvantide_juce_midi PUBLIC corvantide_juce_headless PkgConfig::ALSA)
endif()
set_target_properties(corvantide_juce_midi PROPERTIES POSITION_INDEPENDENT_CODE ON)
