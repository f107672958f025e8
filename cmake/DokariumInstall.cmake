# Installing the program (cmake --install build --prefix PREFIX):
#   PREFIX/<libdir>/dokarium/   the executable and what it finds beside it: the
#                               template database, LANG/, the user guide
#   PREFIX/bin/dokarium         a symbolic link to that executable (the program
#                               resolves it and finds its folder)
#   PREFIX/share/applications/dokarium.desktop, an icon, and the MIME type of
#   .dkf archives, so a file manager opens an archive with the program. The
#   desktop entry runs PREFIX/bin/dokarium by its full path: a desktop skips
#   an entry whose program is not on PATH, and the bin/ of a prefix of the
#   user's choice seldom is.
# Installing into a live prefix (no DESTDIR) then brings that prefix's shared
# MIME database and its desktop entries' MIME cache up to date, where the
# tools are there; a staged install (DESTDIR, packaging) leaves that to the
# package's triggers.
include(GNUInstallDirs)

set(DOKARIUM_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/dokarium)
set(desktop_sources ${CMAKE_SOURCE_DIR}/resources/desktop)

install(TARGETS dokarium RUNTIME DESTINATION ${DOKARIUM_INSTALL_PROGRAM_DIR})
install(FILES ${DOKARIUM_OUTPUT_DIR}/baza.temp ${DOKARIUM_OUTPUT_DIR}/dk.pdf DESTINATION ${DOKARIUM_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${DOKARIUM_OUTPUT_DIR}/LANG DESTINATION ${DOKARIUM_INSTALL_PROGRAM_DIR})

file(RELATIVE_PATH program_from_bin /${CMAKE_INSTALL_BINDIR} /${DOKARIUM_INSTALL_PROGRAM_DIR}/dokarium)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK \"${program_from_bin}\" \"\${bin}/dokarium\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/dokarium -> ${program_from_bin}\")
")


# The desktop entry is written at install time, when the prefix is known
# (cmake --install --prefix), with the final prefix's path also in a staged
# install (DESTDIR).
install(CODE "
  set(dokarium_desktop_template \"${desktop_sources}/dokarium.desktop.in\")
  set(dokarium_bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(dokarium_datadir \"${CMAKE_INSTALL_DATADIR}\")
")
install(CODE [[
  if(IS_ABSOLUTE "${dokarium_datadir}")
    set(data "${dokarium_datadir}")
  else()
    set(data "${CMAKE_INSTALL_PREFIX}/${dokarium_datadir}")
  endif()
  if(IS_ABSOLUTE "${dokarium_bindir}")
    set(command "${dokarium_bindir}/dokarium")
  else()
    set(command "${CMAKE_INSTALL_PREFIX}/${dokarium_bindir}/dokarium")
  endif()
  if(command MATCHES "[\t\r\n]")
    message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a line break or tab: ${command}")
  endif()
  # Exec: a path with a character the entry's command line reserves is
  # quoted, with each ", `, $ and backslash escaped by a backslash.
  set(exec "${command}")
  if(exec MATCHES "[ \"'\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  # Then as any value of the entry: each backslash doubled; and a per cent
  # sign, which would start a field code, doubled.
  string(REPLACE "\\" "\\\\" DOKARIUM_EXEC "${exec}")
  string(REPLACE "%" "%%" DOKARIUM_EXEC "${DOKARIUM_EXEC}")
  string(REPLACE "\\" "\\\\" DOKARIUM_TRY_EXEC "${command}")
  set(entry "$ENV{DESTDIR}${data}/applications/dokarium.desktop")
  message(STATUS "Installing: ${entry} (runs ${command})")
  file(READ "${dokarium_desktop_template}" text)
  string(CONFIGURE "${text}" text @ONLY)
  file(WRITE "${entry}" "${text}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
]])
install(FILES ${desktop_sources}/dokarium.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop_sources}/dokarium-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME dokarium.xml)

# The databases are made after every file is in place.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    foreach(update IN ITEMS "update-mime-database;${data}/mime" "update-desktop-database;-q;${data}/applications")
      list(GET update 0 tool)
      list(REMOVE_AT update 0)
      find_program(tool_path ${tool})
      if(tool_path)
        list(JOIN update " " arguments)
        message(STATUS "Updating: ${tool} ${arguments}")
        execute_process(COMMAND ${tool_path} ${update} RESULT_VARIABLE failed)
        if(failed)
          message(WARNING "${tool} failed (${failed}); run it by hand for .dkf files to open with the program")
        endif()
      else()
        message(STATUS "Not found: ${tool}; .dkf files open with the program once it has run")
      endif()
      unset(tool_path CACHE)
      unset(tool_path)
    endforeach()
  endif()
]])
