# SPDX-License-Identifier: GPL-3.0-or-later
# A CPack script run on the packages it made, for what CPack cannot write:
# - each package named in CPACK_CORVANTIDE_BUILT_USING ("package=sources")
#   gets a Built-Using field naming the Debian source packages its programs
#   carry code or data of;
# - each -dbgsym package is made as Debian's own are: its md5sums list the
#   files by their place in the package (CPack writes its staging paths),
#   the debug files are data (mode 0644), and its documentation folder is a
#   link to the one of the package it belongs to, as debhelper makes it.
# A package is unpacked and built again with dpkg-deb, owned by root as
# before.

function(_corvantide_rebuild tree deb)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${deb} NAME)
  string(REGEX MATCH "^([^_]+)_" matched ${name})
  set(package ${CMAKE_MATCH_1})
  set(tree ${deb}.tree)

  if(name MATCHES "\\.ddeb$")
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "-dbgsym$" "" owner ${package})
    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK ${owner} ${tree}/usr/share/doc/${package} SYMBOLIC)
    file(GLOB_RECURSE files RELATIVE ${tree} ${tree}/usr/*)
    set(md5sums "")
    foreach(file IN LISTS files)
      if(IS_SYMLINK ${tree}/${file})
        continue()
      endif()
      file(CHMOD ${tree}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      file(MD5 ${tree}/${file} sum)
      string(APPEND md5sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")
    _corvantide_rebuild(${tree} ${deb})
    continue()
  endif()

  foreach(entry IN LISTS CPACK_CORVANTIDE_BUILT_USING)
    string(REGEX MATCH "^([^=]+)=(.*)$" matched "${entry}")
    if(NOT CMAKE_MATCH_1 STREQUAL package)
      continue()
    endif()
    set(sources ${CMAKE_MATCH_2})
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "\nDescription:" "\nBuilt-Using: ${sources}\nDescription:" control "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")
    _corvantide_rebuild(${tree} ${deb})
  endforeach()
endforeach()
