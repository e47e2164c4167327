# SPDX-License-Identifier: MIT
# Run by `cmake --install` (and by CPack's installation into a package's tree): installs the README of what is
# installed and the manual pages, each naming the documentation folder of this installation, whatever prefix it is
# given (`--prefix`, CPack's /usr). The installation sets NP_ZDROJE (the sources), NP_VERZIA, NP_DOCDIR and
# NP_MANDIR (as configured) and NP_GZIP before it runs this.
include(${NP_ZDROJE}/cmake/dokumenty.cmake)
np_cely_priecinok(np_dokumenty "${CMAKE_INSTALL_PREFIX}" "${NP_DOCDIR}")
np_cely_priecinok(np_manualy "${CMAKE_INSTALL_PREFIX}" "${NP_MANDIR}")

# A file written here, under DESTDIR, as install(FILES) would install it.
function(np_zaznamenaj subor)
  message(STATUS "Installing: ${subor}")
  file(CHMOD "${subor}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${subor}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "$ENV{DESTDIR}${np_dokumenty}")
np_urob_readme(${NP_ZDROJE}/packaging/README.instalacia.md "$ENV{DESTDIR}${np_dokumenty}/README.md" "${np_dokumenty}"
               OFF "${NP_VERZIA}")
np_zaznamenaj("$ENV{DESTDIR}${np_dokumenty}/README.md")

# The manual pages, compressed as Debian wants them (the most, no name or time stamp inside). In roff a hyphen of
# a path is written \- and a backslash \e.
string(REPLACE "\\" "\\e" NP_PRIECINOK_DOKUMENTOV "${np_dokumenty}")
string(REPLACE "-" "\\-" NP_PRIECINOK_DOKUMENTOV "${NP_PRIECINOK_DOKUMENTOV}")
set(PROJECT_VERSION "${NP_VERZIA}")
foreach(stranka "man/nahodny_playlist.1.in|man1" "man/sk/nahodny_playlist.1.in|sk/man1")
  string(REPLACE "|" ";" stranka "${stranka}")
  list(GET stranka 0 np_sablona)
  list(GET stranka 1 np_priecinok)
  set(np_ciel "$ENV{DESTDIR}${np_manualy}/${np_priecinok}/nahodny_playlist.1")
  configure_file(${NP_ZDROJE}/${np_sablona} "${np_ciel}" @ONLY)
  execute_process(COMMAND ${NP_GZIP} -9n -c "${np_ciel}" OUTPUT_FILE "${np_ciel}.gz" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${np_ciel}")
  np_zaznamenaj("${np_ciel}.gz")
endforeach()
