# SPDX-License-Identifier: MIT
# Run by CPack after it has installed the project into the Debian package's tree: puts in the package's own files,
# which an installation into a prefix does not get. The machine-readable copyright and the Debian changelog stand
# for LICENSE and CHANGELOG.md, the package's README names them, and the lintian override is the package's alone.
set(np_koren ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(np_dokumenty ${np_koren}/${CPACK_NP_DOCDIR})
file(REMOVE ${np_dokumenty}/LICENSE ${np_dokumenty}/CHANGELOG.md)
foreach(subor copyright changelog.gz)
  file(COPY_FILE ${CPACK_NP_BALENIE}/${subor} ${np_dokumenty}/${subor})
endforeach()
file(COPY_FILE ${CPACK_NP_BALENIE}/deb/README.md ${np_dokumenty}/README.md)
set(np_prepisy ${np_koren}/share/lintian/overrides)
file(MAKE_DIRECTORY ${np_prepisy})
file(COPY_FILE ${CPACK_NP_LINTIAN_OVERRIDES} ${np_prepisy}/${CPACK_NP_DEB_BALIK})
file(GLOB_RECURSE np_subory ${np_dokumenty}/* ${np_prepisy}/*)
file(CHMOD ${np_subory} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
