# SPDX-License-Identifier: GPL-3.0-or-later
# Installation: the programs, their data files, and what a Linux desktop
# needs to offer them (menu entries, icons, file types, AppStream metainfo,
# man pages). A program's CMakeLists calls corvantide_install_program;
# packaging/ holds the files installed here; cmake/Packaging.cmake turns the
# installed tree into Debian packages with CPack.
#
# Every file belongs to one install component, "flash" (the command-line
# updater and the udev rule), "updater" (the update windows) or "manager",
# which become the Debian packages.

include(GNUInstallDirs)

set(CORVANTIDE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(CORVANTIDE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/corvantide)
# The way from an installed program's folder to its data files, compiled
# into program/ProgramFiles.cpp: the tree finds its data wherever it is
# installed, and no path of the build tree is compiled in.
file(RELATIVE_PATH CORVANTIDE_DATA_FROM_BINDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CORVANTIDE_INSTALL_DATADIR})

find_program(CORVANTIDE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(CORVANTIDE_GZIP gzip REQUIRED)

# Builds everything that is installed and nothing else (scripts/package.sh).
add_custom_target(corvantide_installables)

# corvantide_add_data_file(FILE COMPONENT component)
# A data file of the programs: copied beside them in the build tree
# (build/bin), installed to share/corvantide/. Programs find it with
# FindDataFile (program/ProgramFiles.h).
function(corvantide_add_data_file file)
  cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name} COPYONLY)
  install(FILES ${file} DESTINATION ${CORVANTIDE_INSTALL_DATADIR} COMPONENT ${ARG_COMPONENT})
endfunction()

# corvantide_install_program(TARGET target COMPONENT flash|updater|manager [NAME name] [APP_ID id])
# Installs the program to bin/ under its output name (NAME gives it where
# that is a generator expression, as JUCE's targets have) and its man page
# packaging/man/NAME.1 (every program has one; @PROJECT_VERSION@ in it is
# filled in). A windowed program gives its desktop id: then its menu entry
# packaging/applications/ID.desktop, its icon packaging/icons/ID.svg (and a
# 256-pixel PNG drawn from it at build time) and, where one exists, its
# AppStream metainfo packaging/metainfo/ID.metainfo.xml.in are installed too.
# The program and its id are recorded for the tests in tests/packaging/.
function(corvantide_install_program)
  cmake_parse_arguments(ARG "" "TARGET;COMPONENT;NAME;APP_ID" "" ${ARGN})
  set(name ${ARG_NAME})
  if(NOT name)
    get_target_property(name ${ARG_TARGET} OUTPUT_NAME)
  endif()
  if(NOT name)
    set(name ${ARG_TARGET})
  endif()
  if(name MATCHES "\\$<")
    message(FATAL_ERROR "${ARG_TARGET}'s output name is a generator expression: give its NAME")
  endif()
  install(TARGETS ${ARG_TARGET} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${ARG_COMPONENT})

  set(out ${CMAKE_BINARY_DIR}/packaging)
  set(page ${CORVANTIDE_PACKAGING_DIR}/man/${name}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${name} has no man page: write packaging/man/${name}.1")
  endif()
  configure_file(${page} ${out}/man/${name}.1 @ONLY)
  # Man pages are installed compressed, as Debian's policy asks.
  add_custom_command(OUTPUT ${out}/man/${name}.1.gz
    COMMAND ${CORVANTIDE_GZIP} -9 -n -f -k ${out}/man/${name}.1
    DEPENDS ${out}/man/${name}.1
    COMMENT "Compressing the man page of ${name}")
  set(generated ${out}/man/${name}.1.gz)
  install(FILES ${out}/man/${name}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${ARG_COMPONENT})
  set_property(GLOBAL APPEND PROPERTY CORVANTIDE_INSTALLED_PROGRAMS ${name})

  if(ARG_APP_ID)
    set(id ${ARG_APP_ID})
    install(FILES ${CORVANTIDE_PACKAGING_DIR}/applications/${id}.desktop
      DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${ARG_COMPONENT})
    set(svg ${CORVANTIDE_PACKAGING_DIR}/icons/${id}.svg)
    install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT ${ARG_COMPONENT})
    add_custom_command(OUTPUT ${out}/icons/256x256/${id}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/icons/256x256
      COMMAND ${CORVANTIDE_RSVG_CONVERT} --width 256 --height 256 --output ${out}/icons/256x256/${id}.png ${svg}
      DEPENDS ${svg}
      COMMENT "Drawing the 256-pixel icon of ${name}")
    list(APPEND generated ${out}/icons/256x256/${id}.png)
    install(FILES ${out}/icons/256x256/${id}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT ${ARG_COMPONENT})
    set(metainfo ${CORVANTIDE_PACKAGING_DIR}/metainfo/${id}.metainfo.xml.in)
    if(EXISTS ${metainfo})
      configure_file(${metainfo} ${out}/metainfo/${id}.metainfo.xml @ONLY)
      install(FILES ${out}/metainfo/${id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${ARG_COMPONENT})
    endif()
    set_property(GLOBAL APPEND PROPERTY CORVANTIDE_APP_IDS ${id})
    set_property(GLOBAL APPEND PROPERTY CORVANTIDE_WINDOWED_COMPONENTS ${ARG_COMPONENT})
  endif()
  add_custom_target(${name}_install_files ALL DEPENDS ${generated})
  add_dependencies(corvantide_installables ${ARG_TARGET} ${name}_install_files)
endfunction()
