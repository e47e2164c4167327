# SPDX-License-Identifier: MIT
# Run by CPack after it has installed the project into the Debian package's tree: adds the package's lintian
# overrides, which only the package needs.
set(np_ciel ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides)
file(MAKE_DIRECTORY ${np_ciel})
file(COPY_FILE ${CPACK_NP_LINTIAN_OVERRIDES} ${np_ciel}/${CPACK_NP_DEB_BALIK})
file(CHMOD ${np_ciel}/${CPACK_NP_DEB_BALIK} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
