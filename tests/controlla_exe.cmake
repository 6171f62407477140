cmake_minimum_required(VERSION 3.16)
# Check a Windows executable: its format, that its header holds no time of
# its build, and that it needs no DLL beyond the system's. Run with
# -DOBJDUMP=... -DEXE=... -DFORMATO=...
execute_process(COMMAND ${OBJDUMP} -p ${EXE}
  OUTPUT_VARIABLE intestazioni RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${EXE}")
endif()
if(NOT intestazioni MATCHES "file format ${FORMATO}")
  message(FATAL_ERROR "${EXE} is not ${FORMATO}")
endif()
# (objdump shows the time in the local zone: 0 is 1970, at most a day
# away from its first day)
string(REGEX MATCH "Time/Date[ \t]+([^\n]+)" data "${intestazioni}")
if(NOT CMAKE_MATCH_1 MATCHES "19(69|70)$")
  message(FATAL_ERROR "${EXE} holds the time it was linked: ${data}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" dll "${intestazioni}")
if(NOT dll)
  message(FATAL_ERROR "${EXE} imports no DLL at all")
endif()
set(sistema "kernel32.dll" "msvcrt.dll" "user32.dll" "advapi32.dll" "shell32.dll"
            "ucrtbase.dll")
foreach(riga IN LISTS dll)
  string(REPLACE "DLL Name: " "" nome "${riga}")
  string(STRIP "${nome}" nome)
  string(TOLOWER "${nome}" nome)
  if(NOT nome IN_LIST sistema AND NOT nome MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${EXE} needs ${nome}, which Windows does not have")
  endif()
  message(STATUS "${EXE}: ${nome}")
endforeach()
