# Cross-compile for Linux on armhf with Debian's arm-linux-gnueabihf compiler.
set(TRIPLETTA arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ARCHITETTURA_DEBIAN armhf)
set(ARCHITETTURA_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-incrociato.cmake)
