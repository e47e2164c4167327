# SPDX-License-Identifier: MIT
# Cross build for s390x, big-endian, with Debian's g++-s390x-linux-gnu. Its programs run, and their tests are run,
# under qemu-user (Debian's qemu-user), with the cross build's C and C++ libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(NP_QEMU NAMES qemu-s390x qemu-s390x-static NO_CMAKE_FIND_ROOT_PATH)
if(NP_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${NP_QEMU};-L;/usr/s390x-linux-gnu")
endif()
