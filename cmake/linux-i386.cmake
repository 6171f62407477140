# Cross-compile for Linux on i386 with Debian's i686-linux-gnu compiler.
set(TRIPLETTA i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ARCHITETTURA_DEBIAN i386)
set(ARCHITETTURA_QEMU i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-incrociato.cmake)
