# SPDX-License-Identifier: MIT
# Installation and packages: a Debian package from the Linux build, a zip from the Windows build.
include(GNUInstallDirs)

set(NAHODNY_PLAYLIST_MAINTAINER "nahodny_playlist developers <maintainers@nahodny-playlist.invalid>"
    CACHE STRING "The packages' maintainer, as \"Name <address>\"")
# Debian package names take no underscores; the documentation folder is named after the package.
set(NP_DEB_BALIK nahodny-playlist)
set(NP_BALENIE ${CMAKE_CURRENT_BINARY_DIR}/balenie)

# The Debian changelog names the version it releases first: it must be this one.
file(STRINGS packaging/changelog.Debian.in NP_PRVY_RIADOK LIMIT_COUNT 1)
if(NOT NP_PRVY_RIADOK MATCHES "^${NP_DEB_BALIK} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.Debian.in does not start with version ${PROJECT_VERSION}")
endif()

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
  install(TARGETS nahodny_playlist RUNTIME DESTINATION .)
  install(FILES ${NP_BALENIE}/playlist.txt ${NP_BALENIE}/NAVOD.txt ${NP_BALENIE}/LICENSE.txt
                ${NP_BALENIE}/LICENSE-THIRD-PARTY.txt ${NP_BALENIE}/CHANGELOG.txt DESTINATION .)
else()
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${NP_DEB_BALIK})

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
  # The manual pages carry the version of this project.
  foreach(stranka nahodny_playlist.1 sk/nahodny_playlist.1)
    configure_file(man/${stranka}.in ${NP_BALENIE}/man/${stranka} @ONLY)
    np_gzip(${NP_BALENIE}/man/${stranka} ${NP_BALENIE}/man/${stranka}.gz)
  endforeach()
  file(MAKE_DIRECTORY ${NP_BALENIE}/man/sk)
  add_custom_target(balenie ALL
    DEPENDS ${NP_BALENIE}/changelog.gz ${NP_BALENIE}/man/nahodny_playlist.1.gz
            ${NP_BALENIE}/man/sk/nahodny_playlist.1.gz)

  install(TARGETS nahodny_playlist RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The project's README is written for the source tree (building it, its workflows); what is installed gets one
  # of its own, which names only what is installed.
  configure_file(packaging/README.instalacia.md ${NP_BALENIE}/README.md @ONLY)
  install(FILES ${NP_BALENIE}/README.md ${NP_BALENIE}/copyright ${NP_BALENIE}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/playlist.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  install(FILES ${NP_BALENIE}/man/nahodny_playlist.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${NP_BALENIE}/man/sk/nahodny_playlist.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/sk/man1)
  # The lintian override is for the Debian package alone, not for an installation into a prefix: CPack puts it
  # into the package's tree once the project is installed there.
  set(CPACK_NP_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
  set(CPACK_NP_DEB_BALIK ${NP_DEB_BALIK})
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/lintian_overrides.cmake)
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
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_NAME ${NP_DEB_BALIK})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NAHODNY_PLAYLIST_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Directories as Debian has them: 0755 and owned by root, whatever the umask of the build.
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

include(CPack)
