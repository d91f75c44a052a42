# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages of the installed tree, made by CPack (scripts/package.sh).
#
# The two applications share nothing, so each install component is a
# package of its own: corvantide-updater (the updaters, corvantide-flash,
# the firmware file type and the udev rule that opens the USB device to the
# logged-in user) and corvantide-manager (the manager, corvantide-manager-cli,
# the bank and backup file types, the factory-digest list). A user who only
# keeps patches gets no device rule and no USB library; one who only updates
# firmware gets no MIDI librarian. The package corvantide installs both.
#
# Include this after every folder, so that every install() is known.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvantide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Corvantide developers")
set(CPACK_PACKAGE_CONTACT "The Corvantide developers <developers@corvantide.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL updater manager suite)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_UPDATER_PACKAGE_NAME corvantide-updater)
set(CPACK_COMPONENT_UPDATER_DESCRIPTION
  "firmware updater for the Corvantide synthesizer
Writes a firmware package into a Corvantide synthesizer in its update mode,
over USB: checks that the package fits the connected edition, then writes
every component with checksums and a progress report. Includes the updater
window, its macOS-style twin, the command-line tool corvantide-flash, and a
udev rule that lets the logged-in user reach the instrument without root.")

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
set(CPACK_DEBIAN_SUITE_PACKAGE_DEPENDS
  "corvantide-updater (= ${PROJECT_VERSION}), corvantide-manager (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_SUITE_DESCRIPTION
  "companion software for the Corvantide synthesizer
Installs the firmware updater (corvantide-updater) and the patch librarian
(corvantide-manager) of the Corvantide synthesizer.")

# JUCE opens the X11 libraries at run time, where dpkg-shlibdeps cannot see
# them: the packages with windows name them (JUCE needs the first two, and
# does without the others), and a font for JUCE's default typeface.
get_property(windowed GLOBAL PROPERTY CORVANTIDE_WINDOWED_COMPONENTS)
list(REMOVE_DUPLICATES windowed)
foreach(component IN LISTS windowed)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "libx11-6, libxext6")
  set(CPACK_DEBIAN_${upper}_PACKAGE_RECOMMENDS "libxcursor1, libxinerama1, libxrandr2, libxrender1, fonts-dejavu-core")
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
foreach(component IN ITEMS updater manager suite)
  string(TOUPPER ${component} upper)
  install(FILES ${CORVANTIDE_PACKAGING_DIR}/debian/copyright ${changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
