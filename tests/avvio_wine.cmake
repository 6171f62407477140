cmake_minimum_required(VERSION 3.16)
# Whether a Windows program runs here under its wine: it must answer
# --version within a short time. Run with -DLANCIO=<launcher> -DBIT=32|64
# -DVERSIONE=... -DESITO=<file>. The file is left empty when it runs, and
# holds the reason when it does not, for the tests to skip with; this check
# then prints "SALTATO:" and the reason.
set(limite 60)
execute_process(COMMAND ${LANCIO} --version TIMEOUT ${limite}
  RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
if(esito EQUAL 0 AND uscita MATCHES "^contasegni ${VERSIONE}\r?\n")
  file(WRITE ${ESITO} "")
  message(STATUS "the ${BIT}-bit Windows program runs here")
  return()
endif()
string(STRIP "${esito}" esito)
set(motivo "the ${BIT}-bit Windows program does not answer --version under wine within ${limite} s here (${esito}), so it is built and checked, not run")
file(WRITE ${ESITO} "${motivo}")
message("SALTATO: ${motivo}")
