# SPDX-License-Identifier: MIT
# Installation and packages: a Debian package from the Linux build, a zip from the Windows build.
# Debian package names take no underscores; the documentation folder is named after the package, unless the one who
# builds names another (-DCMAKE_INSTALL_DOCDIR=...). It is set before GNUInstallDirs reads it, so that
# CMAKE_INSTALL_FULL_DOCDIR is that folder too.
set(NP_DEB_BALIK nahodny-playlist)
if(NOT WIN32 AND NOT CMAKE_INSTALL_DOCDIR)
  if(CMAKE_INSTALL_DATAROOTDIR)
    set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${NP_DEB_BALIK})
  else()
    set(CMAKE_INSTALL_DOCDIR share/doc/${NP_DEB_BALIK})
  endif()
endif()
include(GNUInstallDirs)

set(NAHODNY_PLAYLIST_MAINTAINER "nahodny_playlist developers <maintainers@nahodny-playlist.invalid>"
    CACHE STRING "The packages' maintainer, as \"Name <address>\"")
set(NP_BALENIE ${CMAKE_CURRENT_BINARY_DIR}/balenie)

# The Debian changelog names the version it releases first: it must be this one.
file(STRINGS packaging/changelog.Debian.in NP_PRVY_RIADOK LIMIT_COUNT 1)
if(NOT NP_PRVY_RIADOK MATCHES "^${NP_DEB_BALIK} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.Debian.in does not start with version ${PROJECT_VERSION}")
endif()

# The date that the packages' entries and the Windows program's header carry, so that two builds of the same
# sources give the same bytes, from a clone and from an export (`git archive`) alike: SOURCE_DATE_EPOCH as the
# build is configured, else the date of the Debian changelog's first entry, the release's (a new entry configures
# the build again).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(NP_EPOCHA "$ENV{SOURCE_DATE_EPOCH}")
else()
  # " -- Name <address>  Wed, 16 Dec 2026 06:00:00 +0000", in UTC: the days since 1970 by the civil calendar.
  file(STRINGS packaging/changelog.Debian.in np_podpis REGEX "^ -- " LIMIT_COUNT 1)
  set(np_mesiace Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT np_podpis MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) \\+0000$")
    message(FATAL_ERROR "packaging/changelog.Debian.in: no date in UTC on its first entry's last line")
  endif()
  set(np_d ${CMAKE_MATCH_1})
  set(np_r ${CMAKE_MATCH_3})
  math(EXPR np_sekundy "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  list(FIND np_mesiace ${CMAKE_MATCH_2} np_m)
  # The year taken from March, so that the leap day comes last (np_m counts months from March, 0 to 11).
  if(np_m LESS 2)
    math(EXPR np_r "${np_r} - 1")
    math(EXPR np_m "${np_m} + 10")
  else()
    math(EXPR np_m "${np_m} - 2")
  endif()
  math(EXPR np_era "${np_r} / 400")
  math(EXPR np_roky "${np_r} - ${np_era} * 400")
  math(EXPR np_den_roka "(153 * ${np_m} + 2) / 5 + ${np_d} - 1")
  math(EXPR np_dni
       "${np_era} * 146097 + ${np_roky} * 365 + ${np_roky} / 4 - ${np_roky} / 100 + ${np_den_roka} - 719468")
  math(EXPR NP_EPOCHA "${np_dni} * 86400 + ${np_sekundy}")
endif()
# CPack, and the strip of an installation (which dates the Windows program's header again), take it from their
# environment: unless the packaging or the installation sets one of its own, they get this one.
configure_file(cmake/cpack_epocha.cmake.in ${PROJECT_BINARY_DIR}/cpack_epocha.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_epocha.cmake)
install(CODE "include(\"${PROJECT_BINARY_DIR}/cpack_epocha.cmake\")")

# A file compressed as Debian wants it: the most, and no name or time stamp inside, so that it is the same
# on every build.
find_program(NP_GZIP gzip)
function(np_gzip vstup vystup)
  add_custom_command(OUTPUT ${vystup}
    COMMAND ${NP_GZIP} -9n -c ${vstup} > ${vystup}
    DEPENDS ${vstup}
    VERBATIM)
endfunction()

# The part of `text` from `od` to the end of the `odsekov`-th paragraph that starts at or after `po` (paragraphs
# end at an empty line, the last one at the end of its line), with its last line end; empty if either is not there.
function(np_cast_textu vysledok text od po odsekov)
  set(${vysledok} "" PARENT_SCOPE)
  string(FIND "${text}" "${od}" zaciatok)
  if(zaciatok EQUAL -1)
    return()
  endif()
  string(SUBSTRING "${text}" ${zaciatok} -1 text)
  string(FIND "${text}" "${po}" koniec)
  if(koniec EQUAL -1)
    return()
  endif()
  foreach(k RANGE 1 ${odsekov})
    string(SUBSTRING "${text}" ${koniec} -1 zvysok)
    string(REGEX MATCH "^[^\n]*(\n[^\n]+)*\n" odsek "${zvysok}")
    string(LENGTH "${odsek}" dlzka)
    math(EXPR koniec "${koniec} + ${dlzka} + 1")
  endforeach()
  math(EXPR koniec "${koniec} - 1")
  string(SUBSTRING "${text}" 0 ${koniec} text)
  set(${vysledok} "${text}" PARENT_SCOPE)
endfunction()

if(WIN32)
  # One folder (the zip puts it in a folder of the zip's own name): the program, an example beside it, a note on
  # how to run it, the licence, the notices of the runtime code that the statically linked program carries and
  # the changelog, every text with the line ends of Windows.
  configure_file(packaging/NAVOD.txt ${NP_BALENIE}/NAVOD.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(examples/playlist.txt ${NP_BALENIE}/playlist.txt COPYONLY)
  configure_file(LICENSE ${NP_BALENIE}/LICENSE.txt NEWLINE_STYLE CRLF)
  # The notices name the versions of MinGW-w64 (from its headers) and of GCC that built the program.
  find_file(NP_MINGW_MAC _mingw_mac.h REQUIRED)
  file(STRINGS ${NP_MINGW_MAC} NP_MINGW_CISLA REGEX "^#define __MINGW64_VERSION_(MAJOR|MINOR|BUGFIX) ")
  string(REGEX REPLACE "#define __MINGW64_VERSION_[A-Z]+ " "" NP_MINGW_VERZIA "${NP_MINGW_CISLA}")
  string(REPLACE ";" "." NP_MINGW_VERZIA "${NP_MINGW_VERZIA}")
  string(REGEX MATCH "^[0-9]+" NP_GCC_VERZIA "${CMAKE_CXX_COMPILER_VERSION}")
  # GCC's statement of its copyright and its Runtime Library Exception, in the words of Debian's copyright file of
  # the GCC that the cross compiler is built from (its major version is the compiler's; the cross compiler's own
  # base package repeats an older GCC's file): the statement, less Debian's paragraph on where its systems keep
  # the GPL, and the exception, whole.
  find_file(NP_GCC_COPYRIGHT copyright PATHS /usr/share/doc/gcc-${NP_GCC_VERZIA}-base NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NP_GCC_COPYRIGHT})
  file(READ ${NP_GCC_COPYRIGHT} NP_GCC_TEXT)
  # The statement: from "GCC is Copyright" to the end of the list of the libraries under the exception (the
  # paragraph after the one that introduces it).
  np_cast_textu(NP_GCC_VYHLASENIE "${NP_GCC_TEXT}" "GCC is Copyright" "runtime libraries are licensed" 2)
  string(REGEX REPLACE "\nOn Debian GNU/Linux systems, [^\n]*(\n[^\n]+)*\n" "" NP_GCC_VYHLASENIE
         "${NP_GCC_VYHLASENIE}")
  np_cast_textu(NP_GCC_VYNIMKA "${NP_GCC_TEXT}" "GCC RUNTIME LIBRARY EXCEPTION"
                "requirements of the license of GCC." 1)
  if(NOT NP_GCC_VYHLASENIE OR NOT NP_GCC_VYNIMKA OR NP_GCC_VYHLASENIE MATCHES "Debian")
    message(FATAL_ERROR "${NP_GCC_COPYRIGHT}: GCC's statement or its Runtime Library Exception not found")
  endif()
  # configure_file gives the lines of the template CR LF, not those of a value put into one.
  foreach(cast NP_GCC_VYHLASENIE NP_GCC_VYNIMKA)
    string(REGEX REPLACE "\n$" "" ${cast} "${${cast}}")
    string(REPLACE "\n" "\r\n" ${cast} "${${cast}}")
  endforeach()
  configure_file(packaging/LICENSE-THIRD-PARTY.txt ${NP_BALENIE}/LICENSE-THIRD-PARTY.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(CHANGELOG.md ${NP_BALENIE}/CHANGELOG.txt NEWLINE_STYLE CRLF)
  file(READ ${NP_BALENIE}/playlist.txt NP_PRIKLAD)
  string(REGEX REPLACE "\r?\n" "\r\n" NP_PRIKLAD "${NP_PRIKLAD}")
  file(WRITE ${NP_BALENIE}/playlist.txt "${NP_PRIKLAD}")
  # The linker dates the program's header with SOURCE_DATE_EPOCH: it gets the packages' date.
  set_property(TARGET nahodny_playlist PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env
                                                                    SOURCE_DATE_EPOCH=${NP_EPOCHA})
  install(TARGETS nahodny_playlist RUNTIME DESTINATION .)
  install(FILES ${NP_BALENIE}/playlist.txt ${NP_BALENIE}/NAVOD.txt ${NP_BALENIE}/LICENSE.txt
                ${NP_BALENIE}/LICENSE-THIRD-PARTY.txt ${NP_BALENIE}/CHANGELOG.txt DESTINATION .)
else()
  # The copyright file in Debian's machine-readable form, made from LICENSE: its text, each line indented by
  # one blank and an empty line written as " .".
  file(READ LICENSE NP_LICENCIA)
  string(REGEX REPLACE "^MIT License\n\n" "" NP_LICENCIA "${NP_LICENCIA}")
  string(REGEX REPLACE "\n$" "" NP_LICENCIA "${NP_LICENCIA}")
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" NP_NOSITEL "${NP_LICENCIA}")
  set(NP_NOSITEL "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^Copyright \\(c\\) [^\n]*\n\n" "" NP_LICENCIA "${NP_LICENCIA}")
  string(REPLACE "\n\n" "\n.\n" NP_LICENCIA "${NP_LICENCIA}")
  string(REPLACE "\n" "\n " NP_LICENCIA "${NP_LICENCIA}")
  file(WRITE ${NP_BALENIE}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: nahodny_playlist

Files: *
Copyright: ${NP_NOSITEL}
License: Expat

License: Expat
 ${NP_LICENCIA}
")

  configure_file(packaging/changelog.Debian.in ${NP_BALENIE}/changelog @ONLY)
  np_gzip(${NP_BALENIE}/changelog ${NP_BALENIE}/changelog.gz)
  add_custom_target(balenie ALL DEPENDS ${NP_BALENIE}/changelog.gz)

  # What `cmake --install` puts into a prefix is upstream's alone: the program, its manual pages, the README of
  # what is installed, the changelog, the licence and the example. A distribution makes its own copyright file
  # and changelog from them.
  install(TARGETS nahodny_playlist RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/playlist.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  # The project's README is written for the source tree (building it, its workflows); what is installed gets one
  # of its own, which names only what is installed. It and the manual pages name the folders of the installation,
  # so they are made as it installs, for the prefix it is given.
  install(CODE "set(NP_ZDROJE \"${PROJECT_SOURCE_DIR}\")
set(NP_VERZIA \"${PROJECT_VERSION}\")
set(NP_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
set(NP_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
set(NP_GZIP \"${NP_GZIP}\")")
  install(SCRIPT cmake/instaluj_dokumenty.cmake)
  # The Debian package's own files go into its tree alone, once CPack has installed the project there
  # (cmake/deb_subory.cmake): the machine-readable copyright and the Debian changelog in place of LICENSE and
  # CHANGELOG.md, and a README that names them.
  set(CPACK_NP_BALENIE ${NP_BALENIE})
  set(CPACK_NP_ZDROJE ${PROJECT_SOURCE_DIR})
  set(CPACK_NP_VERZIA ${PROJECT_VERSION})
  set(CPACK_NP_DOCDIR ${CMAKE_INSTALL_DOCDIR})
  find_program(NP_TAR tar REQUIRED)
  set(CPACK_NP_TAR ${NP_TAR})
  set(CPACK_NP_GZIP ${NP_GZIP})
  set(CPACK_NP_CMAKE ${CMAKE_COMMAND})
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_subory.cmake)
  # CPack installs into the package's tree with DESTDIR, for the prefix the package installs into: the installed
  # documents name /usr.
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX /usr)
endif()

set(CPACK_PACKAGE_NAME nahodny_playlist)
set(CPACK_PACKAGE_VENDOR "nahodny_playlist developers")
set(CPACK_PACKAGE_CONTACT "${NAHODNY_PLAYLIST_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${NP_POPIS}")
set(CPACK_PACKAGE_DESCRIPTION
    "nahodny_playlist reads a list of songs from playlist.txt in the working
directory, puts them into a random order in which every song occurs once,
and lists them on standard output. Run at a terminal (standard input and
output both the terminal that controls it), it then waits for a key; with
its input or output redirected (a file, a pipe) or its output on another
terminal it does not.

Nahodny playlist: program precita zoznam pesniciek zo suboru playlist.txt
v pracovnom priecinku, usporiada ich do nahodneho poradia, v ktorom je
kazda pesnicka prave raz, a vypise ich na standardny vystup. Ak su jeho
vstup aj vystup terminal, ktory ho riadi, potom pocka na stlacenie klavesu;
s presmerovanym vstupom alebo vystupom (subor, rura) ani s vystupom na inom
terminali necaka.")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "nahodny_playlist-${PROJECT_VERSION}-win64")
  # Every file under one folder named after the zip, so that "Extract here" puts them together, not among what
  # the folder it is unpacked in already holds.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The zip as written again with its members' order, dates, owner and modes by rule (cmake/zip_balik.py).
  find_program(NP_PYTHON NAMES python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(CPACK_NP_PYTHON ${NP_PYTHON})
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip_balik.cmake)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_NAME ${NP_DEB_BALIK})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NAHODNY_PLAYLIST_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The package as written again with its Installed-Size and its members' headers by rule (cmake/deb_balik.cmake).
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_balik.cmake)
endif()

include(CPack)
