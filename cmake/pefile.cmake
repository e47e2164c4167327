# SPDX-License-Identifier: MIT
# A Python 3 that can read the Windows program (the pefile module, Debian's python3-pefile), for the tests of its
# PE header, resources and notices: the first python3 on the PATH that imports pefile. Only those tests need it:
# without it the build configures as usual, and each of them fails, saying what is missing.
include_guard(GLOBAL)

function(np_ma_pefile vysledok python)
  execute_process(COMMAND ${python} -c "import pefile" RESULT_VARIABLE stav OUTPUT_QUIET ERROR_QUIET)
  if(NOT stav EQUAL 0)
    set(${vysledok} FALSE PARENT_SCOPE)
  endif()
endfunction()

find_program(NP_PYTHON_PEFILE NAMES python3 VALIDATOR np_ma_pefile NO_CMAKE_FIND_ROOT_PATH)
if(NOT NP_PYTHON_PEFILE)
  message(STATUS "No python3 with the pefile module: the tests that read the Windows program will fail "
                 "(apt-get install python3-pefile)")
endif()

# Adds the test `nazov` that runs the Python script `skript` with the arguments that follow.
function(np_test_pefile nazov skript)
  if(NP_PYTHON_PEFILE)
    add_test(NAME ${nazov} COMMAND ${NP_PYTHON_PEFILE} ${skript} ${ARGN})
  else()
    add_test(NAME ${nazov} COMMAND ${CMAKE_COMMAND}
             "-DNP_CHYBA=this test reads the Windows program with Python's pefile module, which is not installed: apt-get install python3-pefile"
             -P ${PROJECT_SOURCE_DIR}/cmake/zlyhaj.cmake)
  endif()
endfunction()
