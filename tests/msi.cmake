cmake_minimum_required(VERSION 3.19)
# The Windows Installer package of one Windows build, made by CPack and
# installed under wine64 in a prefix of its own, as a school's IT deploys
# it: silently, into Program Files, with its shortcut and its entry in
# Add/Remove Programs; the installed program run on piped data; upgraded,
# refused as a downgrade, installed again at the same version, and removed
# leaving nothing. Run with -DBIT=32|64 -DCOSTRUZIONE=<the Windows build>
# -DCARTELLA=<scratch folder> -DVERSIONE=... -DCPACK=... -DWINE=<wine64>
# -DSERVER=<wineserver>. Without wixl, msitools, faketime or wine it says
# SALTATO and why.
find_program(WIXL wixl)
find_program(MSIINFO msiinfo)
find_program(FAKETIME faketime)
if(NOT WIXL OR NOT MSIINFO OR NOT FAKETIME)
  message("SALTATO: Debian's wixl, msitools and faketime are not all "
          "installed: no Windows Installer package is made")
  return()
endif()
if(NOT EXISTS ${WINE})
  message("SALTATO: ${WINE} is not installed: the package is not tried")
  return()
endif()
file(REMOVE_RECURSE ${CARTELLA})
file(MAKE_DIRECTORY ${CARTELLA})
set(ENV{WINEPREFIX} ${CARTELLA}/prefisso)
set(ENV{WINEDEBUG} -all)
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

# What the prefix's own wine server says, kept apart from the commands'.
set(registro_server ${CARTELLA}/wineserver.log)

# Stop the check with a message, in one or more pieces, and the prefix's
# server with it, after what it said.
function(errore)
  list(JOIN ARGV "" testo)
  if(EXISTS ${registro_server})
    file(READ ${registro_server} detto)
    string(APPEND testo "\nthe wine server said: '${detto}'")
    execute_process(COMMAND ${SERVER} -k)
  endif()
  message(FATAL_ERROR "${testo}")
endfunction()

# Run a command; its output in uscita and its status in stato.
function(esegui)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE esito
    OUTPUT_VARIABLE testo ERROR_VARIABLE testo)
  set(uscita "${testo}" PARENT_SCOPE)
  set(stato "${esito}" PARENT_SCOPE)
endfunction()

# The package CPack makes, and the same files as another version's.
esegui(${CPACK} -G External --config ${COSTRUZIONE}/CPackConfig.cmake
       -B ${CARTELLA}/pacchetti)
set(nome contasegni-${VERSIONE}-win${BIT})
set(pacchetto ${CARTELLA}/pacchetti/${nome}.msi)
if(NOT stato EQUAL 0 OR NOT EXISTS ${pacchetto})
  errore("cpack made no ${nome}.msi (${stato}):\n${uscita}")
endif()
string(REGEX REPLACE "[0-9]+$" "" radice ${VERSIONE})
string(REGEX MATCH "[0-9]+$" ultima ${VERSIONE})
math(EXPR ultima "${ultima} + 1")
set(nuova ${radice}${ultima})
file(GLOB staged ${CARTELLA}/pacchetti/_CPack_Packages/*/External/${nome})
# Another version's package from the same files, by the same script with
# the build's own package configuration, as CPack runs it.
function(pacchetto_di versione)
  include(${COSTRUZIONE}/CPackConfig.cmake)
  set(CPACK_TEMPORARY_DIRECTORY ${staged})
  set(CPACK_PACKAGE_VERSION ${versione})
  set(CPACK_PACKAGE_DIRECTORY ${CARTELLA})
  set(CPACK_PACKAGE_FILE_NAME contasegni-${versione}-win${BIT})
  include(${CPACK_EXTERNAL_PACKAGE_SCRIPT})
endfunction()

# The package's tables: the shortcut in the Start menu, opening the program
# in Documents; the folder, Program Files of its architecture.
esegui(${MSIINFO} export ${pacchetto} Shortcut)
if(NOT uscita MATCHES "\tProgramMenuFolder\tcontasegni\t[^\n]*\\[INSTALLDIR\\]contasegni.exe\t[^\n]*\tPersonalFolder")
  errore("the Start menu's shortcut is not as it should be:\n${uscita}")
endif()
if(BIT EQUAL 64)
  set(programmi "Program Files")
  set(cartella_programmi ProgramFiles64Folder)
else()
  set(programmi "Program Files (x86)")
  set(cartella_programmi ProgramFilesFolder)
endif()
esegui(${MSIINFO} export ${pacchetto} Directory)
if(NOT uscita MATCHES "INSTALLDIR\t${cartella_programmi}\tcontasegni")
  errore("the program does not go into ${programmi}:\n${uscita}")
endif()

# A prefix of this check's own, made now.
esegui(${WINE} wineboot --init)
if(NOT stato EQUAL 0)
  errore("wine could not make its prefix (${stato}):\n${uscita}")
endif()
# One server for the whole check, which never shuts down between its
# commands: a command started as an idle server shuts down could be ended
# by it. It ends with the check (-k).
execute_process(COMMAND ${SERVER} -w)
execute_process(COMMAND ${SERVER} -p RESULT_VARIABLE stato
  OUTPUT_QUIET ERROR_FILE ${registro_server})
if(NOT stato EQUAL 0)
  errore("no wine server of the check's own (${stato})")
endif()
# Its services, started now, live as long as it: they hold a file, not
# the pipes a command's output is read from to their end.
execute_process(COMMAND ${WINE} wineboot RESULT_VARIABLE stato
  OUTPUT_FILE ${CARTELLA}/servizi.log ERROR_FILE ${CARTELLA}/servizi.log)
if(NOT stato EQUAL 0)
  errore("wine's services did not start (${stato})")
endif()
set(c ${CARTELLA}/prefisso/drive_c)
# a 32-bit package's keys are in the registry's 32-bit view
set(vista /reg:${BIT})
set(elenco "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall")

# Install or remove silently, as IT does; the status in stato.
function(msiexec_stato azione file)
  file(TO_NATIVE_PATH "${file}" finestre)
  esegui(${WINE} msiexec ${azione} "Z:${finestre}" /qn ${ARGN})
  set(stato "${stato}" PARENT_SCOPE)
endfunction()

# The same, which must succeed.
function(msiexec azione file)
  msiexec_stato(${azione} ${file} ${ARGN})
  if(NOT stato EQUAL 0)
    get_filename_component(nome ${file} NAME)
    errore("msiexec ${azione} ${nome} /qn ${ARGN} failed (${stato})")
  endif()
endfunction()

# A key the registry always has, read with reg's options: its output. A
# failed read is no empty key.
function(leggi_chiave chiave)
  esegui(${WINE} reg query ${chiave} ${ARGN} ${vista})
  if(NOT stato EQUAL 0)
    errore("reg query ${chiave} ${ARGN} failed (${stato}): '${uscita}'")
  endif()
  set(uscita "${uscita}" PARENT_SCOPE)
endfunction()

# The entries of Add/Remove Programs, all their values, in voci; how many
# in quante.
function(entrate)
  leggi_chiave(${elenco} /s)
  string(REGEX MATCHALL "Uninstall\\\\{" trovate "${uscita}")
  list(LENGTH trovate n)
  set(voci "${uscita}" PARENT_SCOPE)
  set(quante ${n} PARENT_SCOPE)
endfunction()

# Installed: the files in their folder, the shortcut, and one entry of
# this version, publisher and place.
function(installato versione cartella_windows)
  string(REPLACE "C:\\" "" relativa "${cartella_windows}")
  string(REPLACE "\\" "/" relativa "${relativa}")
  foreach(f contasegni.exe LEGGIMI.txt LICENSE.txt)
    if(NOT EXISTS "${c}/${relativa}/${f}")
      errore("${f} is not in ${cartella_windows}")
    endif()
  endforeach()
  # in all users' Start menu on Windows; wine puts it in the user's
  file(GLOB_RECURSE collegamenti "${c}/contasegni.lnk")
  if(NOT collegamenti MATCHES "/Start Menu/Programs/contasegni.lnk")
    errore("the Start menu has no shortcut")
  endif()
  entrate()
  set(mancano ${quante})
  foreach(valore "DisplayName    REG_SZ    contasegni\n"
                 "DisplayVersion    REG_SZ    ${versione}\n"
                 "Publisher    REG_SZ    gli autori di contasegni\n"
                 "InstallLocation    REG_SZ    ${cartella_windows}\n")
    string(FIND "${voci}" "${valore}" dove)
    if(dove EQUAL -1)
      set(mancano "${mancano}, without ${valore}")
    endif()
  endforeach()
  if(NOT mancano STREQUAL "1")
    errore("Add/Remove Programs, for ${versione} in ${cartella_windows}, "
           "holds ${mancano} entries:\n${voci}")
  endif()
endfunction()

# Removed: no file, folder, shortcut, entry or key of the program.
function(niente_resta)
  file(GLOB_RECURSE resti "${c}/*contasegni*")
  file(GLOB cartelle LIST_DIRECTORIES true "${c}/${programmi}/contasegni"
       "${c}/Scuola/*")
  entrate()
  leggi_chiave("HKLM\\Software")
  string(FIND "${uscita}" "\\Software\\contasegni" chiave)
  if(resti OR cartelle OR NOT quante EQUAL 0 OR NOT chiave EQUAL -1)
    errore("the uninstall left: ${resti} ${cartelle}, ${quante} entries, "
           "keys of HKLM\\Software: ${uscita}")
  endif()
endfunction()

# The first install, where the package puts it.
msiexec(/i ${pacchetto})
installato(${VERSIONE} "C:\\${programmi}\\contasegni\\")
if(BIT EQUAL 64)
  # the installed program on the worked example
  file(WRITE ${CARTELLA}/esempio.txt "i\n4\n2.5\n-1\n0\n3\n-0.0\n4\n7\n0\nF\n")
  execute_process(COMMAND ${WINE} "C:\\${programmi}\\contasegni\\contasegni.exe"
    INPUT_FILE ${CARTELLA}/esempio.txt OUTPUT_VARIABLE testo
    RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0 OR NOT testo MATCHES
     "Sono state inserite  - 2 -  X positive.*- 1 -  Y uguali a zero")
    errore("the installed program on the worked example (${esito}):\n${testo}")
  endif()
endif()
msiexec(/x ${pacchetto})
niente_resta()

if(BIT EQUAL 64)
  # A folder of IT's choice, kept by the upgrade; an older version refused;
  # the same version made again, one entry still.
  set(scelta "C:\\Scuola\\contasegni\\")
  msiexec(/i ${pacchetto} "INSTALLDIR=${scelta}")
  installato(${VERSIONE} "${scelta}")
  pacchetto_di(${nuova})
  msiexec(/i ${CARTELLA}/contasegni-${nuova}-win${BIT}.msi)
  installato(${nuova} "${scelta}")
  msiexec_stato(/i ${pacchetto})
  if(stato EQUAL 0)
    errore("${VERSIONE} was installed over ${nuova}")
  endif()
  installato(${nuova} "${scelta}")
  pacchetto_di(${nuova})
  msiexec(/i ${CARTELLA}/contasegni-${nuova}-win${BIT}.msi)
  installato(${nuova} "${scelta}")
  msiexec(/x ${CARTELLA}/contasegni-${nuova}-win${BIT}.msi)
  niente_resta()
endif()

esegui(${SERVER} -k)
file(REMOVE_RECURSE ${CARTELLA})
