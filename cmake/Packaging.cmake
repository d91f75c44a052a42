# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages of the installed tree, made by CPack (scripts/package.sh).
#
# Each install component is a package of its own: corvantide-flash (the
# command-line updater and the udev rule that opens the USB device to the
# user at the seat), corvantide-updater (the two update windows and the
# firmware file type; it depends on corvantide-flash for the rule) and
# corvantide-manager (the manager, corvantide-manager-cli, the bank and
# backup file types, the factory-digest list). Someone who updates firmware
# from a terminal gets no X library; one who only keeps patches gets no
# device rule and no USB library. The package corvantide installs all three.
# Each package with programs has a -dbgsym package beside it with their
# debug information, found by build id.
#
# Include this after every folder, so that every install() is known.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvantide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Corvantide developers")
set(CPACK_PACKAGE_CONTACT "The Corvantide developers <developers@corvantide.invalid>")
# The homepage the AppStream metainfo names too.
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CORVANTIDE_HOMEPAGE})
set(CPACK_COMPONENTS_ALL flash updater manager suite)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The programs keep their symbols until CPack moves their debug information
# into the -dbgsym packages and strips them; before that, the compilers'
# version notes (.comment) go (cmake/StripComments.cmake).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/StripComments.cmake)

set(CPACK_DEBIAN_FLASH_PACKAGE_NAME corvantide-flash)
set(CPACK_COMPONENT_FLASH_DESCRIPTION
  "command-line firmware updater for the Corvantide synthesizer
Writes a firmware package into a Corvantide synthesizer in its update mode,
over USB, from a terminal: checks that the package fits the connected
edition, then writes every component with checksums and a progress report;
also inspects and builds packages. Includes the udev rule that lets the
user at the machine reach the instrument without root.")

set(CPACK_DEBIAN_UPDATER_PACKAGE_NAME corvantide-updater)
set(CPACK_DEBIAN_UPDATER_PACKAGE_DEPENDS "corvantide-flash (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_UPDATER_DESCRIPTION
  "firmware updater windows for the Corvantide synthesizer
Writes a firmware package into a Corvantide synthesizer in its update mode,
over USB, from a window: checks that the package fits the connected
edition, then writes every component with checksums and a progress report.
Includes the updater window and its macOS-style twin.")

set(CPACK_DEBIAN_MANAGER_PACKAGE_NAME corvantide-manager)
set(CPACK_COMPONENT_MANAGER_DESCRIPTION
  "patch librarian for the Corvantide synthesizer
Talks to a Corvantide over MIDI: shows its banks and bank files side by
side, copies, moves, swaps, renames and deletes patches and multis, sends
banks to the instrument and fetches them, and backs up and restores the
whole unit. Includes the manager window and the command-line tool
corvantide-manager-cli.")

set(CPACK_DEBIAN_SUITE_PACKAGE_NAME corvantide)
set(CPACK_DEBIAN_SUITE_PACKAGE_SECTION metapackages)
set(CPACK_DEBIAN_SUITE_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_SUITE_PACKAGE_DEPENDS
  "corvantide-flash (= ${PROJECT_VERSION}), corvantide-updater (= ${PROJECT_VERSION}), corvantide-manager (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_SUITE_DESCRIPTION
  "companion software for the Corvantide synthesizer
Installs the firmware updater (corvantide-flash and corvantide-updater)
and the patch librarian (corvantide-manager) of the Corvantide
synthesizer.")

# Built-Using names the Debian source packages whose code or data the
# programs carry: JUCE's modules, compiled in, and the embedded fonts.
# (corvantide-flash carries neither). CPack has no such field:
# cmake/FinishDebianPackages.cmake adds it to the packages it made, and
# makes the -dbgsym packages as Debian's are.
function(_corvantide_source_of package out)
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" ${package}
    OUTPUT_VARIABLE source RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR source STREQUAL "")
    message(FATAL_ERROR "${package} is not installed: run scripts/bootstrap.sh")
  endif()
  set(${out} "${source}" PARENT_SCOPE)
endfunction()
_corvantide_source_of(juce-modules-source juce)
_corvantide_source_of(fonts-liberation2 liberation)
_corvantide_source_of(fonts-open-sans open_sans)
set(CPACK_CORVANTIDE_BUILT_USING
  "corvantide-updater=${juce}, ${liberation}"
  "corvantide-manager=${juce}, ${open_sans}")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/FinishDebianPackages.cmake)

# JUCE opens the X11 libraries at run time, where dpkg-shlibdeps cannot see
# them: the packages with windows name them (JUCE needs the first two, and
# does without the others: cursors, screens, their sizes, and the screen
# saver it holds off), and a font for JUCE's default typeface.
get_property(windowed GLOBAL PROPERTY CORVANTIDE_WINDOWED_COMPONENTS)
list(REMOVE_DUPLICATES windowed)
foreach(component IN LISTS windowed)
  string(TOUPPER ${component} upper)
  set(depends "libx11-6, libxext6")
  if(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS)
    string(PREPEND depends "${CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS}, ")
  endif()
  set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS ${depends})
  set(CPACK_DEBIAN_${upper}_PACKAGE_RECOMMENDS "libxcursor1, libxinerama1, libxrandr2, libxss1, fonts-dejavu-core")
endforeach()

# Every package carries the copyright file and the changelog Debian asks
# for; they are not part of a plain cmake --install. The changelog's one
# entry is the project's version and release date.
execute_process(COMMAND date -R -u -d "${CORVANTIDE_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE CORVANTIDE_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(changelog ${CMAKE_BINARY_DIR}/packaging/debian/changelog)
configure_file(${CORVANTIDE_PACKAGING_DIR}/debian/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${CORVANTIDE_GZIP} -9 -n -f -k ${changelog}
  DEPENDS ${changelog})
add_custom_target(corvantide_debian_changelog ALL DEPENDS ${changelog}.gz)
add_dependencies(corvantide_installables corvantide_debian_changelog)
foreach(component IN ITEMS flash updater manager suite)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${CORVANTIDE_PACKAGING_DIR}/debian/copyright ${changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
  # lintian's overrides, each with the reason lintian is wrong there.
  set(overrides ${CORVANTIDE_PACKAGING_DIR}/debian/${package}.lintian-overrides)
  if(EXISTS ${overrides})
    install(FILES ${overrides} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package}
      COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()

include(CPack)
