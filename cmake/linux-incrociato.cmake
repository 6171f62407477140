# Cross-compile for Linux on another machine with Debian's cross compiler;
# the including toolchain file sets TRIPLETTA (the GNU triplet, such as
# aarch64-linux-gnu), CMAKE_SYSTEM_PROCESSOR, ARCHITETTURA_DEBIAN (arm64)
# and ARCHITETTURA_QEMU (aarch64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TRIPLETTA}-gcc)
set(CMAKE_CXX_COMPILER ${TRIPLETTA}-g++)
# The packages name the machine as Debian does.
set(CONTASEGNI_ARCHITETTURA_DEBIAN ${ARCHITETTURA_DEBIAN}
    CACHE STRING "The Debian architecture the packages are for")
# What is built for that machine runs here under qemu in user mode: the
# tests, and the listing of their cases at build time. Its libraries are
# the system's for that architecture where Debian has them (multiarch: a
# fork under qemu works only with those), and otherwise the cross
# compiler's own, under /usr/${TRIPLETTA}, where qemu is told to look.
find_program(QEMU_${ARCHITETTURA_QEMU} qemu-${ARCHITETTURA_QEMU}-static)
if(QEMU_${ARCHITETTURA_QEMU})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_${ARCHITETTURA_QEMU}})
  if(NOT EXISTS /usr/lib/${TRIPLETTA}/libstdc++.so.6)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L /usr/${TRIPLETTA})
  endif()
endif()
# Libraries and headers for that machine only; programs of this one.
set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLETTA})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
