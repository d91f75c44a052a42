# SPDX-License-Identifier: GPL-3.0-or-later
# A CPack script run on the staged packages before they are made: the
# programs lose their .comment section (the compilers' version notes, which
# Debian's packages do not carry), as dh_strip's --remove-section=.comment
# does. Their debug information is moved out afterwards.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND objcopy --remove-section=.comment ${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
