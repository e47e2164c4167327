# SPDX-License-Identifier: MIT
# The installed documents that name the folder they are installed into, made from their templates once that folder
# is known: at the installation (cmake/instaluj_dokumenty.cmake) and, for the Debian package's README, when CPack
# puts the package's own files in (cmake/deb_subory.cmake).

# The absolute folder that `priecinok` (a GNUInstallDirs folder as configured, relative to `prefix` unless
# absolute) stands for.
function(np_cely_priecinok vysledok prefix priecinok)
  if(IS_ABSOLUTE "${priecinok}")
    set(${vysledok} "${priecinok}" PARENT_SCOPE)
  else()
    set(${vysledok} "${prefix}/${priecinok}" PARENT_SCOPE)
  endif()
endfunction()

# Writes to `ciel` the README of an installation of version `verzia` whose documentation folder is `dokumenty`
# (absolute), from the template `sablona`. With `balik` true it is the Debian package's, which holds the package's
# copyright file and changelog in place of upstream's and whose version dpkg shows.
function(np_urob_readme sablona ciel dokumenty balik verzia)
  set(PROJECT_VERSION "${verzia}")
  set(NP_PRIECINOK_DOKUMENTOV "${dokumenty}")
  if(balik)
    string(CONCAT NP_DOKUMENTY "- `changelog.gz`: the changes of each release (`zless changelog.gz`);\n"
                                "- `copyright`: the licence (MIT).")
    set(NP_VERZIA_UKAZE "`dpkg-query -W nahodny-playlist` does")
  else()
    set(NP_DOKUMENTY "- `CHANGELOG.md`: the changes of each release;\n- `LICENSE`: the licence (MIT).")
    set(NP_VERZIA_UKAZE "the heading of this file does, as does the manual page's last line")
  endif()
  configure_file("${sablona}" "${ciel}" @ONLY)
  file(CHMOD "${ciel}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
