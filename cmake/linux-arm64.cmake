# Cross-compile for Linux on arm64 with Debian's aarch64-linux-gnu compiler.
set(TRIPLETTA aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ARCHITETTURA_DEBIAN arm64)
set(ARCHITETTURA_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-incrociato.cmake)
