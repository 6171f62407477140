# Run by CPack before each package is made: an archive (.tar.gz, .zip) is
# unpacked wherever its user likes, which the install must know to name a
# folder in the manual page.
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  set(ENV{CONTASEGNI_ARCHIVIO} 1)
else()
  unset(ENV{CONTASEGNI_ARCHIVIO})
endif()

# A .tar.gz only with the program linked statically (the packages'
# presets); a .zip unpacks into a folder of its own, named as it is.
if(CPACK_GENERATOR STREQUAL "TGZ" AND NOT CPACK_CONTASEGNI_STATICO)
  message(FATAL_ERROR
          "a .tar.gz holds the program linked statically: make it with "
          "cmake --workflow --preset pacchetti-amd64 (or -i386, -arm64, "
          "-armhf)")
endif()
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "External")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF) # the installer's files as they are
endif()

# The time every package stores for its files: SOURCE_DATE_EPOCH when the
# builder sets it, else the last commit's, so that every build of one
# commit makes the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS "${CPACK_CONTASEGNI_SORGENTE}/.git")
  find_program(CONTASEGNI_GIT git)
  if(CONTASEGNI_GIT)
    execute_process(COMMAND ${CONTASEGNI_GIT} log -1 --format=%ct
                    WORKING_DIRECTORY "${CPACK_CONTASEGNI_SORGENTE}"
                    OUTPUT_VARIABLE epoca OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE esito ERROR_QUIET)
    if(esito EQUAL 0 AND epoca MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} "${epoca}")
    endif()
  endif()
endif()
