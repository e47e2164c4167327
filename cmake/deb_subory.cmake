# SPDX-License-Identifier: MIT
# Run by CPack after it has installed the project into the Debian package's tree: puts in the package's own files,
# which an installation into a prefix does not get. The machine-readable copyright and the Debian changelog stand
# for LICENSE and CHANGELOG.md, and the package's README names them; the lintian override is the package's alone.
# Then every entry of the tree gets its mode by rule, whatever the umask of the build: folders and programs 0755,
# every other file 0644.
include(${CPACK_NP_ZDROJE}/cmake/dokumenty.cmake)
set(np_koren ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
np_cely_priecinok(np_dokumenty "${CPACK_PACKAGING_INSTALL_PREFIX}" "${CPACK_NP_DOCDIR}")
file(REMOVE ${np_koren}${np_dokumenty}/LICENSE ${np_koren}${np_dokumenty}/CHANGELOG.md)
foreach(subor copyright changelog.gz)
  file(COPY_FILE ${CPACK_NP_BALENIE}/${subor} ${np_koren}${np_dokumenty}/${subor})
endforeach()
np_urob_readme(${CPACK_NP_ZDROJE}/packaging/README.instalacia.md ${np_koren}${np_dokumenty}/README.md
               "${np_dokumenty}" ON "${CPACK_NP_VERZIA}")
file(MAKE_DIRECTORY ${np_koren}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides)
file(COPY_FILE ${CPACK_NP_ZDROJE}/packaging/lintian-overrides
     ${np_koren}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides/${CPACK_DEBIAN_PACKAGE_NAME})

file(GLOB_RECURSE np_polozky LIST_DIRECTORIES true ${np_koren}/*)
foreach(polozka ${np_polozky})
  if(IS_DIRECTORY ${polozka} OR polozka MATCHES "/bin/[^/]+$")
    file(CHMOD ${polozka} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                      WORLD_EXECUTE)
  else()
    file(CHMOD ${polozka} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
