# Writes the installed menu entry, at install time: its Exec line names the
# installed binary under the prefix the install was given, quoted and escaped
# as desktop entries need when that path holds a space or another special
# character. Set before it runs: ZORVANE_DESKTOP_TEMPLATE (the .desktop.in),
# and ZORVANE_DESKTOP_ENTRY and ZORVANE_BINARY, both relative to the prefix.

if(IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
  set(prefix "${CMAKE_INSTALL_PREFIX}")
else()
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
endif()
set(exec "${prefix}/${ZORVANE_BINARY}")
if(exec MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The prefix '${prefix}' holds a line break or a tab, which a menu entry's Exec line cannot.")
endif()
if(exec MATCHES "[ \"'\\\\<>~|&;$*?#()`]")
  # Inside the quotes a backslash, a quote, a backtick and a dollar sign are
  # each escaped by a backslash...
  foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" exec "${exec}")
  endforeach()
  # ...and the value as a whole escapes its backslashes once more.
  string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
endif()
# A percent sign would start a field code.
string(REPLACE "%" "%%" ZORVANE_EXEC "${exec}")

set(entry "$ENV{DESTDIR}${prefix}/${ZORVANE_DESKTOP_ENTRY}")
message(STATUS "Installing: ${entry}")
configure_file("${ZORVANE_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
