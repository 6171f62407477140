# Make the page with its own preset, as the README says, for its cases in
# the browsers; skipped, saying why, where emscripten or the terminal from
# npm is missing. Run as: cmake -DSORGENTI=... -P this

if(POLICY CMP0109)
  cmake_policy(SET CMP0109 NEW) # a program found must be one that runs
endif()
find_program(EMCC emcc)
if(NOT EMCC)
  message("[  SKIPPED ] emscripten not found (Debian package emscripten)")
  return()
endif()
if(NOT EXISTS ${SORGENTI}/node_modules/@xterm/xterm/lib/xterm.mjs)
  message("[  SKIPPED ] the page's terminal is not installed: run \"npm ci\"")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --workflow --preset pagina
                WORKING_DIRECTORY ${SORGENTI} RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "cmake --workflow --preset pagina failed: ${esito}")
endif()
file(SIZE ${SORGENTI}/build-pagina/contasegni.html byte)
message("the page: ${byte} bytes")
