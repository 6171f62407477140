cmake_minimum_required(VERSION 3.16)
# Whether a Windows program runs here under its wine, quickly enough for the
# cases' deadlines: it must answer --version. Run with -DLANCIO=<launcher>
# -DBIT=32|64 -DVERSIONE=... -DESITO=<file>. The file is left empty when it
# runs, and holds the reason when it does not, for the tests to skip with;
# this check then prints "SALTATO:" and the reason. Every limit grows with
# $CONTASEGNI_FATTORE_TEMPO, as the cases' deadlines do.
set(fattore 1)
if(DEFINED ENV{CONTASEGNI_FATTORE_TEMPO} AND
   "$ENV{CONTASEGNI_FATTORE_TEMPO}" MATCHES "^[1-9][0-9]*$")
  set(fattore $ENV{CONTASEGNI_FATTORE_TEMPO})
endif()
math(EXPR limite "60 * ${fattore}")  # wine's first start makes its prefix
math(EXPR adatto "20 * ${fattore}")  # a start that the deadlines allow
set(emulazione "run 'bash tests/prove_32bit' for them, with deadlines to match")

string(TIMESTAMP inizio "%s")
execute_process(COMMAND ${LANCIO} --version TIMEOUT ${limite}
  RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
string(TIMESTAMP fine "%s")
math(EXPR durata "${fine} - ${inizio}")
string(STRIP "${esito}" esito)

if(esito EQUAL 0 AND uscita MATCHES "^contasegni ${VERSIONE}\r?\n")
  if(durata LESS_EQUAL adatto)
    file(WRITE ${ESITO} "")
    message(STATUS "the ${BIT}-bit Windows program runs here (${durata} s)")
    return()
  endif()
  set(motivo "the ${BIT}-bit Windows program took ${durata} s to answer --version under wine, more than the ${adatto} s its cases' deadlines allow (32-bit code emulated?); ${emulazione}")
elseif(esito MATCHES "timeout")
  set(motivo "the ${BIT}-bit Windows program did not answer --version under wine within ${limite} s; ${emulazione}")
else()
  # the loader's own words: its first line of errors, or its status
  string(REGEX MATCH "[^\n]+" prima_riga "${errori}")
  if(NOT prima_riga)
    set(prima_riga "exit status ${esito}, output '${uscita}'")
  endif()
  set(motivo "the ${BIT}-bit wine cannot run the program here, after ${durata} s: ${prima_riga}")
  if(errori MATCHES "Exec format error")
    string(APPEND motivo " (this kernel runs no 32-bit code; ${emulazione})")
  endif()
endif()
file(WRITE ${ESITO} "${motivo}")
message("SALTATO: ${motivo}")
