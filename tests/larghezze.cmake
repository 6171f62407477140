# Makes the table of widths again from Debian's unicode-data with
# cmake/larghezze.awk, and compares it with src/larghezze.cpp.
set(dati /usr/share/unicode)
if(NOT EXISTS ${dati}/DerivedAge.txt)
  message("[  SKIPPED ] ${dati} has no Unicode data (Debian package unicode-data)")
  return()
endif()
if(NOT MAWK)
  message("[  SKIPPED ] mawk not found (Debian package mawk)")
  return()
endif()
execute_process(
  COMMAND ${MAWK} -v versione=12.1 -f ${SORGENTI}/cmake/larghezze.awk
          ${dati}/DerivedAge.txt ${dati}/UnicodeData.txt
          ${dati}/EastAsianWidth.txt
  OUTPUT_FILE ${CARTELLA}/larghezze.cpp RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${esito}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                        ${CARTELLA}/larghezze.cpp ${SORGENTI}/src/larghezze.cpp
                RESULT_VARIABLE diverso)
if(NOT diverso EQUAL 0)
  message(FATAL_ERROR "src/larghezze.cpp is not what cmake/larghezze.awk "
                      "makes from ${dati}: made again in ${CARTELLA}")
endif()
message("src/larghezze.cpp is what cmake/larghezze.awk makes")
