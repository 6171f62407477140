# What an install puts where, and the packages made of it: a .tar.gz and a
# Debian package on Linux, a .zip on Windows.
include(GNUInstallDirs)

install(TARGETS contasegni RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(WIN32)
  # Windows users get the documents with Windows line ends.
  configure_file(README.md ${CMAKE_BINARY_DIR}/README.md @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/README.md ${CMAKE_BINARY_DIR}/LICENSE.txt
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  configure_file(doc/contasegni.1.in ${CMAKE_BINARY_DIR}/contasegni.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/contasegni.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME contasegni)
set(CPACK_PACKAGE_VENDOR "gli autori di contasegni")
set(CPACK_PACKAGE_CONTACT
    "gli autori di contasegni <contasegni@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "conta le x e le y maggiori, minori e uguali a zero")
set(CPACK_PACKAGE_DESCRIPTION
    "Un piccolo programma per console, in italiano: si inseriscono delle
coppie (x, y) di numeri reali, alla tastiera o da un file, e il programma
dice quante x e quante y sono maggiori, minori e uguali a zero.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME contasegni-${PROJECT_VERSION}-win64)
  else()
    set(CPACK_PACKAGE_FILE_NAME contasegni-${PROJECT_VERSION}-win32)
  endif()
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # What Debian asks of a package beyond the install: the copyright file, a
  # compressed changelog and manual page; added to the Debian package only.
  configure_file(cmake/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright
                 @ONLY)
  configure_file(cmake/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
                 @ONLY)
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian.cmake)
  set(CPACK_CONTASEGNI_DEBIAN ${CMAKE_BINARY_DIR}/debian)
endif()
include(CPack)
