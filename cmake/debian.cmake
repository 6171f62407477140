# Run by CPack on what it is about to pack. The Debian package also gets the
# copyright file and the changelog, and its manual page compressed, as
# Debian asks; the other packages are left as the install made them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(radice ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(documenti ${radice}/share/doc/contasegni)
set(manuale ${radice}/share/man/man1/contasegni.1)
file(COPY ${CPACK_CONTASEGNI_DEBIAN}/copyright DESTINATION ${documenti})
# gzip -n: no name or time stamp, so the same sources give the same package
execute_process(COMMAND gzip -9n -c ${CPACK_CONTASEGNI_DEBIAN}/changelog
  OUTPUT_FILE ${documenti}/changelog.gz RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "gzip of the changelog failed")
endif()
execute_process(COMMAND gzip -9nf ${manuale} RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "gzip of the manual page failed")
endif()
