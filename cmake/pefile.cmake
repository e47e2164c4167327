# SPDX-License-Identifier: MIT
# A Python 3 that can read the Windows program (the pefile module, Debian's python3-pefile), for the tests of its
# PE header, resources and notices: the first python3 on the PATH that imports pefile.
include_guard(GLOBAL)

function(np_ma_pefile vysledok python)
  execute_process(COMMAND ${python} -c "import pefile" RESULT_VARIABLE stav OUTPUT_QUIET ERROR_QUIET)
  if(NOT stav EQUAL 0)
    set(${vysledok} FALSE PARENT_SCOPE)
  endif()
endfunction()

find_program(NP_PYTHON_PEFILE NAMES python3 VALIDATOR np_ma_pefile NO_CMAKE_FIND_ROOT_PATH)
if(NOT NP_PYTHON_PEFILE)
  message(FATAL_ERROR "No python3 with the pefile module: apt-get install python3-pefile")
endif()
