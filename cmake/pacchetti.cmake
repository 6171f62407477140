# What an install puts where, and the packages made of it: a .tar.gz and a
# Debian package on Linux, a .zip on Windows.
include(GNUInstallDirs)

if(WIN32)
  # A Windows user unpacks the program with a plain-text guide and the
  # licence beside it, with Windows line ends; the guide keeps its UTF-8
  # byte-order mark, so that Notepad shows its accents.
  install(TARGETS contasegni RUNTIME DESTINATION .)
  configure_file(doc/LEGGIMI.txt ${CMAKE_BINARY_DIR}/LEGGIMI.txt @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/LEGGIMI.txt ${CMAKE_BINARY_DIR}/LICENSE.txt
          DESTINATION .)
else()
  install(TARGETS contasegni RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET contasegni_statico)
    # an archive's program in its place, linked statically; the other is
    # removed first, or one built in the same second would be kept
    install(CODE "
      if(DEFINED ENV{CONTASEGNI_ARCHIVIO})
        file(REMOVE
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/contasegni\")
        file(INSTALL \"$<TARGET_FILE:contasegni_statico>\"
             DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
             RENAME contasegni FILE_PERMISSIONS OWNER_READ OWNER_WRITE
             OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        # stripped as install(TARGETS) strips the other one
        if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_STRIP}\"
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/contasegni\"
            RESULT_VARIABLE esito)
          if(NOT esito EQUAL 0)
            message(FATAL_ERROR \"${CMAKE_STRIP} failed: \${esito}\")
          endif()
        endif()
      endif()
    ")
  endif()
  # The manual page names the documents' folder: in the build, the one of
  # the configured prefix (for man -l); installed, the one of the prefix it
  # is installed under, made by each install straight into its place, so
  # that installs from one build can run side by side. An archive is
  # unpacked anywhere: its page names the folder from where it is unpacked.
  set(CARTELLA_DOCUMENTI ${CMAKE_INSTALL_FULL_DOCDIR})
  configure_file(doc/contasegni.1.in ${CMAKE_BINARY_DIR}/contasegni.1 @ONLY)
  install(CODE "
    set(PROJECT_VERSION ${PROJECT_VERSION})
    set(CARTELLA_DOCUMENTI \"${CMAKE_INSTALL_DOCDIR}\")
    if(NOT IS_ABSOLUTE \"\${CARTELLA_DOCUMENTI}\" AND
       NOT DEFINED ENV{CONTASEGNI_ARCHIVIO})
      set(CARTELLA_DOCUMENTI
          \"\${CMAKE_INSTALL_PREFIX}/\${CARTELLA_DOCUMENTI}\")
    endif()
    set(manuali \"${CMAKE_INSTALL_MANDIR}/man1\")
    if(NOT IS_ABSOLUTE \"\${manuali}\")
      set(manuali \"\${CMAKE_INSTALL_PREFIX}/\${manuali}\")
    endif()
    set(manuale \"\$ENV{DESTDIR}\${manuali}/contasegni.1\")
    message(STATUS \"Installing: \${manuale}\")
    configure_file(${PROJECT_SOURCE_DIR}/doc/contasegni.1.in
                   \"\${manuale}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${manuale}\")
  ")
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # A place in the desktop's menu, which also opens a file of data
  # ("Open with"), and the program's icon; the program runs in a terminal
  # there. The data files have a type of their own (text, named
  # *.contasegni), so that the program is never the default for other
  # text, nor a mailcap handler of it. The desktop refreshes its caches of
  # all three by itself (Debian's triggers of desktop-file-utils,
  # shared-mime-info and hicolor-icon-theme).
  install(FILES doc/contasegni.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES doc/contasegni-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME contasegni.xml)
  install(FILES doc/contasegni.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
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
    set(CPACK_CONTASEGNI_BIT 64)
  else()
    set(CPACK_CONTASEGNI_BIT 32)
  endif()
  set(CPACK_PACKAGE_FILE_NAME
      contasegni-${PROJECT_VERSION}-win${CPACK_CONTASEGNI_BIT})
  # and, where Debian's wixl, msitools and faketime are installed, the
  # Windows Installer package that a school's IT deploys
  find_program(CONTASEGNI_WIXL wixl)
  find_program(CONTASEGNI_MSIBUILD msibuild)
  find_program(CONTASEGNI_FAKETIME faketime)
  if(CONTASEGNI_WIXL AND CONTASEGNI_MSIBUILD AND CONTASEGNI_FAKETIME)
    list(APPEND CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/msi.cmake)
    set(CPACK_CONTASEGNI_WIXL ${CONTASEGNI_WIXL})
    set(CPACK_CONTASEGNI_FAKETIME ${CONTASEGNI_FAKETIME})
    set(CPACK_CONTASEGNI_MSIBUILD ${CONTASEGNI_MSIBUILD})
    set(CPACK_CONTASEGNI_ICONA ${PROJECT_SOURCE_DIR}/doc/contasegni.ico)
  endif()
else()
  # A .tar.gz holds the program linked statically, or it is not made: one
  # linked to this system's libraries would not run on an older one.
  if(TARGET contasegni_statico)
    set(CPACK_GENERATOR TGZ DEB)
    set(CPACK_CONTASEGNI_STATICO ON)
  else()
    set(CPACK_GENERATOR DEB)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  if(CONTASEGNI_ARCHITETTURA_DEBIAN)
    # built for another machine: the packages name it
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CONTASEGNI_ARCHITETTURA_DEBIAN})
    set(CPACK_PACKAGE_FILE_NAME
        contasegni-${PROJECT_VERSION}-Linux-${CONTASEGNI_ARCHITETTURA_DEBIAN})
  endif()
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
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian.cmake)
  set(CPACK_CONTASEGNI_DEBIAN ${CMAKE_BINARY_DIR}/debian)
endif()
# The same modes in every package, whatever the umask.
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/modi_fissi.cmake)
# Tells the install which kind of package it is made for, and the time
# the packages store.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/generatore.cmake)
set(CPACK_CONTASEGNI_SORGENTE ${PROJECT_SOURCE_DIR})
# The Linux archives in a fixed form, then the packages' SHA256SUMS beside
# them.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/archivi_fissi.cmake
                             ${PROJECT_SOURCE_DIR}/cmake/somme.cmake)
include(CPack)
