# SPDX-License-Identifier: MIT
# Run by CPack once it has made the Windows zip: writes it again with its members in the order of their names,
# dated with the packages' date in UTC, with no owner or group and with modes by rule (cmake/zip_balik.py).
foreach(zip ${CPACK_PACKAGE_FILES})
  execute_process(COMMAND ${CPACK_NP_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/zip_balik.py ${zip} $ENV{SOURCE_DATE_EPOCH}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
