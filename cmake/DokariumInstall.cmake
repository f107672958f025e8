# Installing the program (cmake --install build --prefix PREFIX):
#   PREFIX/<libdir>/dokarium/   the executable and what it finds beside it: the
#                               template database, LANG/, the user guide
#   PREFIX/bin/dokarium         a symbolic link to that executable (the program
#                               resolves it and finds its folder)
#   PREFIX/share/applications/dokarium.desktop, an icon, and the MIME type of
#   .dkf archives, so a file manager opens an archive with the program.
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

install(FILES ${desktop_sources}/dokarium.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_sources}/dokarium.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop_sources}/dokarium-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME dokarium.xml)

# The databases are made after every file is in place.
install(CODE "set(dokarium_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    if(IS_ABSOLUTE "${dokarium_datadir}")
      set(data "${dokarium_datadir}")
    else()
      set(data "${CMAKE_INSTALL_PREFIX}/${dokarium_datadir}")
    endif()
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
