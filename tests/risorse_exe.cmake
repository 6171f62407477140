cmake_minimum_required(VERSION 3.16)
# Check a Windows executable's resources: its version as Explorer shows
# it (ProductName, FileDescription, FileVersion and ProductVersion from the
# project, the licence's copyright line) and its icon, every size of
# doc/contasegni.ico. Run with -DEXE=... -DVERSIONE=... -DSORGENTE=...;
# without icoutils (wrestool, icotool) it says SALTATO for the icon.
function(errore testo)
  message(FATAL_ERROR "${EXE}: ${testo}")
endfunction()

# The strings of the resources, UTF-16 as Windows keeps them, a line each.
execute_process(COMMAND strings -e l ${EXE} OUTPUT_VARIABLE testo
                RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  errore("strings -e l cannot read it")
endif()
file(STRINGS ${SORGENTE}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
foreach(coppia "ProductName\ncontasegni\n"
               "FileDescription\ncontasegni - conta le x e le y"
               "FileVersion\n${VERSIONE}\n" "ProductVersion\n${VERSIONE}\n"
               "LegalCopyright\n${copyright}\n")
  string(FIND "${testo}" "${coppia}" dove)
  if(dove EQUAL -1)
    string(REPLACE "\n" " = " leggibile "${coppia}")
    errore("its version resource lacks ${leggibile}")
  endif()
endforeach()

find_program(WRESTOOL wrestool)
find_program(ICOTOOL icotool)
if(NOT WRESTOOL OR NOT ICOTOOL)
  message("SALTATO: icoutils is not installed; the version was checked, "
          "the icon was not")
  return()
endif()
get_filename_component(cartella ${EXE} DIRECTORY)
set(icona ${cartella}/icona-letta.ico)
execute_process(COMMAND ${WRESTOOL} -x --type=group_icon -o ${icona} ${EXE}
                RESULT_VARIABLE esito)
if(NOT esito EQUAL 0 OR NOT EXISTS ${icona})
  errore("it holds no icon")
endif()
execute_process(COMMAND ${ICOTOOL} -l ${icona} OUTPUT_VARIABLE letta)
execute_process(COMMAND ${ICOTOOL} -l ${SORGENTE}/doc/contasegni.ico
                OUTPUT_VARIABLE attesa)
file(REMOVE ${icona})
if(NOT letta STREQUAL attesa OR NOT letta MATCHES "--width=256")
  errore("its icon holds\n${letta}\nnot\n${attesa}")
endif()
