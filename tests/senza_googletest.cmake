cmake_minimum_required(VERSION 3.16)
# The first build of a machine without GoogleTest, with it hidden: the
# program configures, builds and runs, the configure step names the package,
# and the test run fails, naming it, instead of passing with no test.
# Run with -DSORGENTE=... -DCARTELLA=... -DCTEST=...
file(REMOVE_RECURSE ${CARTELLA})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SORGENTE} -B ${CARTELLA}
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  RESULT_VARIABLE esito OUTPUT_VARIABLE configurazione ERROR_VARIABLE errori)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "configure failed:\n${configurazione}${errori}")
endif()
if(NOT configurazione MATCHES "GoogleTest not found \\(Debian package libgtest-dev\\)")
  message(FATAL_ERROR "configure does not name the package:\n${configurazione}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${CARTELLA} -j2
  RESULT_VARIABLE esito OUTPUT_VARIABLE costruzione ERROR_VARIABLE costruzione)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the program does not build:\n${costruzione}")
endif()
file(WRITE ${CARTELLA}/ingresso.txt "i\n1\n2 -3\nf\n")
execute_process(COMMAND ${CARTELLA}/contasegni
  INPUT_FILE ${CARTELLA}/ingresso.txt RESULT_VARIABLE esito
  OUTPUT_VARIABLE uscita)
if(NOT esito EQUAL 0 OR NOT uscita MATCHES "Fine del programma")
  message(FATAL_ERROR "the program built without tests does not run (${esito})")
endif()
execute_process(COMMAND ${CTEST} --test-dir ${CARTELLA} --output-on-failure
  RESULT_VARIABLE esito OUTPUT_VARIABLE prove ERROR_VARIABLE prove)
if(esito EQUAL 0)
  message(FATAL_ERROR "the tests passed without GoogleTest:\n${prove}")
endif()
if(NOT prove MATCHES "libgtest-dev")
  message(FATAL_ERROR "the failed test run does not name the package:\n${prove}")
endif()
file(REMOVE_RECURSE ${CARTELLA})
