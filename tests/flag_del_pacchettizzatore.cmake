cmake_minimum_required(VERSION 3.16)
# A packager's build: the distribution's flags define _FORTIFY_SOURCE
# themselves (level 3), warnings are errors, and the program still builds.
# Run with -DSORGENTE=<sources> -DCARTELLA=<scratch>.
file(REMOVE_RECURSE ${CARTELLA})
set(flag "-Werror -O2 -Wp,-D_FORTIFY_SOURCE=3")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "CXXFLAGS=${flag}"
          ${CMAKE_COMMAND} -S ${SORGENTE} -B ${CARTELLA}
          -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
if(esito EQUAL 0)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${CARTELLA} --target contasegni -j2
    RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
endif()
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "CXXFLAGS='${flag}': the build failed:\n${uscita}")
endif()
file(REMOVE_RECURSE ${CARTELLA})
