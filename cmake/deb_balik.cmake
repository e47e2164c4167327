# SPDX-License-Identifier: MIT
# Run by CPack once it has made the Debian package: writes it again with what CPack takes from the machine that
# builds it set by rule. Its Installed-Size is counted from the sizes of the files it holds (each in KiB, rounded
# up, and 1 for each folder, as dpkg-gencontrol counts them), not from the blocks that the build's file system
# gives its folders; its members' headers carry the packages' date, owner 0 and mode 0644, whatever the umask.
set(np_praca ${CPACK_TOPLEVEL_DIRECTORY}/np_deb_balik)
foreach(balik ${CPACK_PACKAGE_FILES})
  file(REMOVE_RECURSE ${np_praca})
  file(MAKE_DIRECTORY ${np_praca}/data ${np_praca}/control)
  execute_process(COMMAND ${CPACK_NP_CMAKE} -E tar xf ${balik} WORKING_DIRECTORY ${np_praca}
                  COMMAND_ERROR_IS_FATAL ANY)
  foreach(cast data control)
    execute_process(COMMAND ${CPACK_NP_CMAKE} -E tar xf ../${cast}.tar.gz WORKING_DIRECTORY ${np_praca}/${cast}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  set(np_kib 0)
  file(GLOB_RECURSE np_polozky LIST_DIRECTORIES true ${np_praca}/data/*)
  foreach(polozka ${np_polozky})
    if(IS_DIRECTORY ${polozka})
      math(EXPR np_kib "${np_kib} + 1")
    else()
      file(SIZE ${polozka} np_velkost)
      math(EXPR np_kib "${np_kib} + (${np_velkost} + 1023) / 1024")
    endif()
  endforeach()
  file(READ ${np_praca}/control/control np_control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${np_kib}\n" np_control "${np_control}")
  file(WRITE ${np_praca}/control/control "${np_control}")
  file(REMOVE ${np_praca}/control.tar.gz)
  execute_process(COMMAND ${CPACK_NP_TAR} --format=gnu --owner=root:0 --group=root:0 --mtime=@$ENV{SOURCE_DATE_EPOCH}
                          --mode=u=rw,go=r -cf - ./control ./md5sums
                  COMMAND ${CPACK_NP_GZIP} -9n
                  WORKING_DIRECTORY ${np_praca}/control OUTPUT_FILE ${np_praca}/control.tar.gz
                  COMMAND_ERROR_IS_FATAL ANY)

  # The ar archive, each member after a header of 60 bytes (name, date, owner, group, mode in octal, size) and
  # padded to an even size with a line end.
  file(WRITE ${np_praca}/ar "!<arch>\n")
  file(WRITE ${np_praca}/pad "\n")
  set(np_casti ${np_praca}/ar)
  foreach(clen debian-binary control.tar.gz data.tar.gz)
    file(SIZE ${np_praca}/${clen} np_velkost)
    set(np_hlavicka "")
    foreach(pole "${clen}|16" "$ENV{SOURCE_DATE_EPOCH}|12" "0|6" "0|6" "100644|8" "${np_velkost}|10")
      string(REPLACE "|" ";" pole "${pole}")
      list(GET pole 0 np_hodnota)
      list(GET pole 1 np_sirka)
      string(LENGTH "${np_hodnota}" np_dlzka)
      math(EXPR np_medzery "${np_sirka} - ${np_dlzka}")
      string(REPEAT " " ${np_medzery} np_vypln)
      string(APPEND np_hlavicka "${np_hodnota}${np_vypln}")
    endforeach()
    file(WRITE ${np_praca}/${clen}.hlavicka "${np_hlavicka}`\n")
    list(APPEND np_casti ${np_praca}/${clen}.hlavicka ${np_praca}/${clen})
    math(EXPR np_neparne "${np_velkost} % 2")
    if(np_neparne)
      list(APPEND np_casti ${np_praca}/pad)
    endif()
  endforeach()
  execute_process(COMMAND ${CPACK_NP_CMAKE} -E cat ${np_casti} OUTPUT_FILE ${balik} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
