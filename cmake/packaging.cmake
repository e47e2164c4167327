# Installation and packages: a Debian package from the Linux build, a zip from the Windows build.
include(GNUInstallDirs)

set(NAHODNY_PLAYLIST_MAINTAINER "nahodny_playlist developers <maintainers@nahodny-playlist.invalid>"
    CACHE STRING "The packages' maintainer, as \"Name <address>\"")

if(WIN32)
  # A flat folder: the program, an example beside it and a note on how to run it.
  configure_file(packaging/NAVOD.txt ${CMAKE_CURRENT_BINARY_DIR}/NAVOD.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(examples/playlist.txt ${CMAKE_CURRENT_BINARY_DIR}/example/playlist.txt NEWLINE_STYLE CRLF)
  install(TARGETS nahodny_playlist RUNTIME DESTINATION .)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/example/playlist.txt ${CMAKE_CURRENT_BINARY_DIR}/NAVOD.txt
          DESTINATION .)
else()
  install(TARGETS nahodny_playlist RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md examples/playlist.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME nahodny_playlist)
set(CPACK_PACKAGE_VENDOR "nahodny_playlist developers")
set(CPACK_PACKAGE_CONTACT "${NAHODNY_PLAYLIST_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lists the songs of a playlist in random order")
set(CPACK_PACKAGE_DESCRIPTION
    "nahodny_playlist reads a list of songs from playlist.txt in the working
directory, puts them into a random order in which every song occurs once,
lists them on the console and waits for a key.

Nahodny playlist: program precita zoznam pesniciek zo suboru playlist.txt
v pracovnom priecinku, usporiada ich do nahodneho poradia, v ktorom je
kazda pesnicka prave raz, vypise ich na konzolu a pocka na stlacenie
klavesu.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "nahodny_playlist-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  # Debian package names take no underscores.
  set(CPACK_DEBIAN_PACKAGE_NAME nahodny-playlist)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NAHODNY_PLAYLIST_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
