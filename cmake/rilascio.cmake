# Every release file of this commit, in one command from the sources'
# folder (cmake -P cmake/rilascio.cmake): the Linux packages of four
# machines, the Windows zips and installers, and the page, each made
# afresh by its workflow preset into pacchetti/, with their SHA256SUMS.
# Every build of one commit makes the same bytes.
cmake_minimum_required(VERSION 3.25)
get_filename_component(sorgenti "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
set(cartella "${sorgenti}/pacchetti")

# Run a command in the sources' folder, or stop saying which failed.
function(esegui)
  list(JOIN ARGN " " comando)
  message(STATUS "rilascio: ${comando}")
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${sorgenti}"
                  RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "rilascio: ${comando}: failed (${esito})")
  endif()
endfunction()

file(REMOVE_RECURSE "${cartella}")
foreach(preset pacchetti-amd64 pacchetti-i386 pacchetti-arm64 pacchetti-armhf
               pacchetti-win32 pacchetti-win64)
  esegui(${CMAKE_COMMAND} --workflow --preset ${preset} --fresh)
endforeach()
# the page's terminal, as package-lock.json pins it
if(NOT EXISTS "${sorgenti}/node_modules/@xterm/xterm")
  esegui(npm ci --no-audit --no-fund)
endif()
esegui(${CMAKE_COMMAND} --workflow --preset pagina --fresh)
file(COPY "${sorgenti}/build-pagina/contasegni.html" DESTINATION "${cartella}")
# what CPack's External generator writes of its files is no release file
file(GLOB descrizioni "${cartella}/*.json")
file(REMOVE ${descrizioni})

# the page beside the packages in SHA256SUMS, as CPack lists those
set(CPACK_PACKAGE_DIRECTORY "${cartella}")
set(CPACK_PACKAGE_FILES "${cartella}/contasegni.html")
include("${CMAKE_CURRENT_LIST_DIR}/somme.cmake")
file(REMOVE_RECURSE "${cartella}/_CPack_Packages") # CPack's own work
file(GLOB fatti RELATIVE "${cartella}" "${cartella}/*")
list(SORT fatti)
list(JOIN fatti "\n  " elenco)
message(STATUS "rilascio: in ${cartella}:\n  ${elenco}")
