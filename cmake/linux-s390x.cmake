# Cross-compile for Linux on s390x with Debian's s390x-linux-gnu compiler.
set(TRIPLETTA s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ARCHITETTURA_DEBIAN s390x)
set(ARCHITETTURA_QEMU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-incrociato.cmake)
