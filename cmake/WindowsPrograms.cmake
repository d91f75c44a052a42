# SPDX-License-Identifier: GPL-3.0-or-later
# What a program needs to be a Windows program: resources (icon, manifest,
# version) and, for the programs users get, a stripped copy beside the whole
# one.
#
# corvantide_windows_program(TARGET target NAME name DESCRIPTION text ICON svg)
# Gives the program its icon (drawn from the SVG at 16 to 256 pixels), its
# application manifest (common controls 6, per-monitor DPI aware, as the
# invoking user) and its version resource. The program in bin/ is stripped;
# the whole one, with its symbols for crash analysis, is in bin/unstripped/.
# Does nothing outside Windows.
if(NOT WIN32)
  function(corvantide_windows_program)
  endfunction()
  return()
endif()

enable_language(RC)
find_program(CORVANTIDE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(CORVANTIDE_IMAGEMAGICK_CONVERT convert REQUIRED)
find_program(CORVANTIDE_MINGW_STRIP ${CORVANTIDE_MINGW_TRIPLE}-strip REQUIRED)

function(_corvantide_windows_icon svg out)
  get_filename_component(stem ${svg} NAME_WE)
  set(folder ${CMAKE_BINARY_DIR}/windows-icons)
  set(ico ${folder}/${stem}.ico)
  if(NOT TARGET corvantide_icon_${stem})
    add_custom_command(OUTPUT ${ico}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CORVANTIDE_RSVG_CONVERT} -w 256 -h 256 -o ${folder}/${stem}-256.png ${svg}
      COMMAND ${CORVANTIDE_IMAGEMAGICK_CONVERT} ${folder}/${stem}-256.png -define icon:auto-resize=256,64,48,32,24,16 ${ico}
      DEPENDS ${svg}
      VERBATIM)
    add_custom_target(corvantide_icon_${stem} DEPENDS ${ico})
  endif()
  set(${out} ${ico} PARENT_SCOPE)
endfunction()

function(corvantide_windows_program)
  cmake_parse_arguments(ARG "" "TARGET;NAME;DESCRIPTION;ICON" "" ${ARGN})
  _corvantide_windows_icon(${ARG_ICON} icon)
  set(name ${ARG_NAME})
  set(description ${ARG_DESCRIPTION})
  set(version_dots ${PROJECT_VERSION}.0)
  string(REPLACE "." "," version_commas ${version_dots})
  set(folder ${CMAKE_BINARY_DIR}/windows-resources/${name})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.manifest.in ${folder}/${name}.manifest @ONLY)
  set(manifest ${folder}/${name}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.rc.in ${folder}/${name}.rc @ONLY)
  set_source_files_properties(${folder}/${name}.rc PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")

  # JUCE's own resource file would give a second version resource.
  get_target_property(sources ${ARG_TARGET} SOURCES)
  list(FILTER sources EXCLUDE REGEX "/resources\\.rc$")
  set_property(TARGET ${ARG_TARGET} PROPERTY SOURCES ${sources})
  target_sources(${ARG_TARGET} PRIVATE ${folder}/${name}.rc)
  get_filename_component(stem ${ARG_ICON} NAME_WE)
  add_dependencies(${ARG_TARGET} corvantide_icon_${stem})

  set(unstripped ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/unstripped)
  add_custom_command(TARGET ${ARG_TARGET} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${unstripped}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${ARG_TARGET}> ${unstripped}/
    COMMAND ${CORVANTIDE_MINGW_STRIP} --strip-all $<TARGET_FILE:${ARG_TARGET}>
    VERBATIM)
endfunction()
