cmake_minimum_required(VERSION 3.16)
# The README's first command, in a copy of the sources as a new user has
# them: it builds the program and runs it (here with no input, so that the
# program shows its screens and ends), and builds nothing else: no test
# and no Windows program. Run with -DSORGENTE=<sources> -DCARTELLA=<scratch>.
file(REMOVE_RECURSE ${CARTELLA})
file(MAKE_DIRECTORY ${CARTELLA})
foreach(voce CMakeLists.txt CMakePresets.json README.md LICENSE src cmake doc
             tests)
  file(COPY ${SORGENTE}/${voce} DESTINATION ${CARTELLA})
endforeach()

file(STRINGS ${SORGENTE}/README.md righe)
list(FIND righe "Compilare e avviare il programma:" dove)
if(dove EQUAL -1)
  message(FATAL_ERROR "the README has no 'Compilare e avviare il programma:'")
endif()
math(EXPR dove "${dove} + 2")
list(GET righe ${dove} comando)
string(STRIP "${comando}" comando)
message(STATUS "the first command: ${comando}")

execute_process(COMMAND sh -c "${comando}" WORKING_DIRECTORY ${CARTELLA}
  INPUT_FILE /dev/null RESULT_VARIABLE esito OUTPUT_VARIABLE uscita
  ERROR_VARIABLE uscita)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the first command failed (${esito}):\n${uscita}")
endif()
string(FIND "${uscita}" "Fine del programma" fine)
if(fine EQUAL -1)
  message(FATAL_ERROR "the first command did not run the program:\n${uscita}")
endif()
# the test programs and the Windows ones, not the files configure wrote
file(GLOB_RECURSE costruiti ${CARTELLA}/build/prove_* ${CARTELLA}/build/*.exe)
list(FILTER costruiti EXCLUDE REGEX "\\.cmake$")
if(costruiti)
  message(FATAL_ERROR "the first command built more than the program: "
                      "${costruiti}")
endif()
file(REMOVE_RECURSE ${CARTELLA})
