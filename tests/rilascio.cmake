cmake_minimum_required(VERSION 3.16)
# What a user installs: run with
# -DPROVA=installa|installa_insieme|pacchetti|deb|zip|manuale,
# -DCOSTRUZIONE=<build folder> -DCARTELLA=<scratch folder> -DVERSIONE=...
# -DCPACK=<cpack>. A check whose tool is missing prints "SALTATO:" and why.
file(REMOVE_RECURSE ${CARTELLA})
file(MAKE_DIRECTORY ${CARTELLA})
file(WRITE ${CARTELLA}/esempio.txt
     "i\n4\n2.5\n-1\n0\n3\n-0.0\n4\n7\n0\nF\n")
set(risultato_esempio
    "\tSono state inserite  - 2 -  X positive\n\n"
    "\tSono state inserite  - 0 -  X negative\n\n"
    "\tSono state inserite  - 2 -  X uguali a zero\n\n\n"
    "\tSono state inserite  - 2 -  Y positive\n\n"
    "\tSono state inserite  - 1 -  Y negative\n\n"
    "\tSono state inserite  - 1 -  Y uguali a zero\n\n\n\n")
string(CONCAT risultato_esempio ${risultato_esempio})

# Stop the check with a message.
function(errore testo)
  message(FATAL_ERROR "${testo}")
endfunction()

# Run a command; its output in uscita, failing unless it exits 0.
function(esegui)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE esito
    OUTPUT_VARIABLE testo ERROR_VARIABLE testo)
  if(NOT esito EQUAL 0)
    errore("${ARGN} failed (${esito}):\n${testo}")
  endif()
  set(uscita "${testo}" PARENT_SCOPE)
endfunction()

# The program at the given path, on the worked example with piped input.
function(prova_programma programma)
  execute_process(COMMAND ${programma} INPUT_FILE ${CARTELLA}/esempio.txt
    RESULT_VARIABLE esito OUTPUT_VARIABLE testo)
  string(FIND "${testo}" "${risultato_esempio}" dove)
  if(NOT esito EQUAL 0 OR dove EQUAL -1)
    errore("${programma} on the worked example (${esito}):\n${testo}")
  endif()
  esegui(${programma} --version)
  if(NOT uscita MATCHES "^contasegni ${VERSIONE}\n")
    errore("${programma} --version says:\n${uscita}")
  endif()
endfunction()

# SHA256SUMS in the folder lists each file named, with the right sum, as
# sha256sum -c reads it, and no file the folder lacks.
function(somme_verificate cartella)
  if(NOT EXISTS ${cartella}/SHA256SUMS)
    errore("no SHA256SUMS beside the packages in ${cartella}")
  endif()
  file(STRINGS ${cartella}/SHA256SUMS righe)
  foreach(nome ${ARGN})
    file(SHA256 ${cartella}/${nome} somma)
    if(NOT "${somma}  ${nome}" IN_LIST righe)
      errore("SHA256SUMS lacks ${somma}  ${nome}:\n${righe}")
    endif()
  endforeach()
  foreach(riga ${righe})
    string(REGEX REPLACE "^[0-9a-f]+  " "" nome "${riga}")
    if(NOT EXISTS ${cartella}/${nome})
      errore("SHA256SUMS lists ${nome}, which is not there")
    endif()
  endforeach()
endfunction()

# The manual page at the given path names this documents' folder.
function(cartella_nel_manuale manuale cartella)
  file(READ ${manuale} testo)
  string(FIND "${testo}" ".IR ${cartella} )," dove)
  if(dove EQUAL -1)
    errore("${manuale} does not name ${cartella}:\n${testo}")
  endif()
endfunction()

# Every line feed of a file comes after a carriage return, and there is one.
function(fini_riga_windows file)
  file(READ ${file} testo HEX)
  string(REGEX REPLACE "(..)" "\\1 " byte "${testo}")
  string(REGEX MATCHALL "0a " lf "${byte}")
  string(REGEX MATCHALL "0d 0a " crlf "${byte}")
  list(LENGTH lf quanti_lf)
  list(LENGTH crlf quanti_crlf)
  if(quanti_lf EQUAL 0 OR NOT quanti_lf EQUAL quanti_crlf)
    errore("${file} has no Windows line ends")
  endif()
endfunction()

# A folder of its own, under this check's, from which to install: the
# build's install script, with the install manifest that every install
# writes lying there, so that two installs at once never write one file
# (a package, made in the build, writes the build's: those checks hold a
# lock). Its path in copia.
function(installazione_propria nome)
  set(cartella ${CARTELLA}/${nome})
  set(manifesto "/\${CMAKE_INSTALL_MANIFEST}\"")
  file(READ ${COSTRUZIONE}/cmake_install.cmake script)
  string(REPLACE "\"${COSTRUZIONE}${manifesto}" "\"${cartella}${manifesto}"
    proprio "${script}")
  if(proprio STREQUAL script)
    errore("${COSTRUZIONE}/cmake_install.cmake names its manifest otherwise")
  endif()
  file(WRITE ${cartella}/cmake_install.cmake "${proprio}")
  set(copia ${cartella} PARENT_SCOPE)
endfunction()

# What the desktop makes of an installed share folder, with its own
# tools, as Debian's triggers run them: the data files (*.contasegni) are
# text of a type of their own, which the program's entry opens; the entry
# names no other type, so that it is never the default for other text,
# nor a mailcap handler of it.
function(tipo_dei_dati share)
  find_program(MIME update-mime-database)
  find_program(DESKTOP update-desktop-database)
  if(NOT MIME OR NOT DESKTOP)
    message("SALTATO: shared-mime-info or desktop-file-utils is not "
            "installed; the data files' type was not tried")
    return()
  endif()
  set(mime ${CARTELLA}/mime)
  file(COPY ${share}/mime/packages/contasegni.xml
       DESTINATION ${mime}/packages)
  esegui(${MIME} ${mime})
  file(READ ${mime}/globs globs)
  file(READ ${mime}/subclasses sottoclassi)
  contiene("${globs}\n${sottoclassi}" "\ntext/x-contasegni:*.contasegni\n"
           "text/x-contasegni text/plain\n")
  esegui(${DESKTOP} ${share}/applications)
  file(READ ${share}/applications/mimeinfo.cache tipi)
  string(REGEX MATCHALL "\n[^=\n]+=[^\n]*contasegni.desktop" aperti
         "${tipi}")
  if(NOT aperti STREQUAL "\ntext/x-contasegni=contasegni.desktop")
    errore("the entry opens:${aperti}")
  endif()
endfunction()

# Every name in the list appears in the text.
function(contiene testo)
  foreach(nome ${ARGN})
    string(FIND "${testo}" "${nome}" dove)
    if(dove EQUAL -1)
      errore("${nome} is missing from:\n${testo}")
    endif()
  endforeach()
endfunction()

if(PROVA STREQUAL "installa")
  installazione_propria(costruzione)
endif()

if(PROVA STREQUAL "installa")
  esegui(${CMAKE_COMMAND} --install ${copia} --prefix ${CARTELLA}/p)
  foreach(file bin/contasegni share/man/man1/contasegni.1
               share/doc/contasegni/README.md share/doc/contasegni/LICENSE
               share/applications/contasegni.desktop
               share/mime/packages/contasegni.xml
               share/icons/hicolor/scalable/apps/contasegni.svg)
    if(NOT EXISTS ${CARTELLA}/p/${file})
      errore("the install has no ${file}")
    endif()
  endforeach()
  prova_programma(${CARTELLA}/p/bin/contasegni)
  cartella_nel_manuale(${CARTELLA}/p/share/man/man1/contasegni.1
                       ${CARTELLA}/p/share/doc/contasegni)
  # the menu entry runs the program in a terminal, on the file it is asked
  # to open (as the command line's FILE), with its icon; and is valid
  file(READ ${CARTELLA}/p/share/applications/contasegni.desktop voce)
  contiene("${voce}" "\nExec=contasegni %f\n" "\nTerminal=true\n"
    "\nMimeType=text/x-contasegni;\n" "\nIcon=contasegni\n"
    "\nCategories=Education;")
  file(READ ${CARTELLA}/p/share/icons/hicolor/scalable/apps/contasegni.svg
       icona)
  contiene("${icona}" "<svg" "viewBox=")
  # what the entry's Exec line starts, with a file: the program on it
  string(REGEX MATCH "\nExec=([^\n]*)" riga "${voce}")
  string(REPLACE "%f" "${CARTELLA}/esempio.txt" comando "${CMAKE_MATCH_1}")
  separate_arguments(comando UNIX_COMMAND "${comando}")
  list(POP_FRONT comando programma)
  execute_process(COMMAND ${CARTELLA}/p/bin/${programma} ${comando}
    RESULT_VARIABLE esito OUTPUT_VARIABLE testo)
  string(FIND "${testo}" "${risultato_esempio}" dove)
  if(NOT esito EQUAL 0 OR dove EQUAL -1)
    errore("the entry's Exec line on a file (${esito}):\n${testo}")
  endif()
  file(COPY ${CARTELLA}/p/share/applications/contasegni.desktop
       DESTINATION ${CARTELLA})
  # the README's uninstall, word for word but for this install's prefix
  # and manifest: nothing is left under the prefix, not even a folder
  file(READ ${SORGENTE}/README.md leggimi)
  if(NOT leggimi MATCHES "\n    P=~/\\.local\n    ([^\n]+)\n")
    errore("the README has no uninstall for a prefix")
  endif()
  set(comando "${CMAKE_MATCH_1}")
  string(REPLACE "build/install_manifest.txt" "${copia}/install_manifest.txt"
         comando "${comando}")
  execute_process(COMMAND sh -c "P=${CARTELLA}/p; ${comando}"
                  RESULT_VARIABLE esito ERROR_VARIABLE testo)
  if(NOT esito EQUAL 0)
    errore("the README's uninstall failed (${esito}):\n${testo}")
  endif()
  file(GLOB_RECURSE rimasti LIST_DIRECTORIES true ${CARTELLA}/p/*)
  if(rimasti OR NOT IS_DIRECTORY ${CARTELLA}/p)
    errore("the README's uninstall leaves behind: ${rimasti}")
  endif()
  find_program(VALIDA desktop-file-validate)
  if(NOT VALIDA)
    message("SALTATO: desktop-file-validate is not installed; the menu "
            "entry was checked without it")
    return()
  endif()
  esegui(${VALIDA} ${CARTELLA}/contasegni.desktop)
  if(NOT uscita STREQUAL "")
    errore("desktop-file-validate warns:\n${uscita}")
  endif()

elseif(PROVA STREQUAL "installa_insieme")
  # Two installs from one build at once, to two prefixes, forty times: each
  # manual page names its own prefix's folder.
  installazione_propria(costruzione-a)
  set(copia_a ${copia})
  installazione_propria(costruzione-b)
  foreach(volta RANGE 1 40)
    file(REMOVE_RECURSE ${CARTELLA}/a ${CARTELLA}/b)
    # the commands of one execute_process run at once; the first one's
    # output would go to the second, which reads none
    set(zitto "\"$0\" --install \"$1\" --prefix \"$2\" >/dev/null")
    execute_process(
      COMMAND sh -c "${zitto}" ${CMAKE_COMMAND} ${copia_a} ${CARTELLA}/a
      COMMAND sh -c "${zitto}" ${CMAKE_COMMAND} ${copia} ${CARTELLA}/b
      RESULTS_VARIABLE esiti OUTPUT_QUIET ERROR_VARIABLE errori)
    if(NOT esiti STREQUAL "0;0")
      errore("two installs at once failed (${esiti}):\n${errori}")
    endif()
    foreach(prefisso a b)
      cartella_nel_manuale(${CARTELLA}/${prefisso}/share/man/man1/contasegni.1
                           ${CARTELLA}/${prefisso}/share/doc/contasegni)
    endforeach()
  endforeach()

elseif(PROVA STREQUAL "pacchetti")
  # A build of the system's own makes the .deb alone, with its checksum:
  # a .tar.gz of a program linked to this system's libraries would fail on
  # an older one, so it is refused, naming the command that makes it.
  esegui(${CPACK} --config ${COSTRUZIONE}/CPackConfig.cmake -B ${CARTELLA})
  file(GLOB fatti RELATIVE ${CARTELLA} ${CARTELLA}/*.tar.gz ${CARTELLA}/*.deb)
  if(NOT fatti MATCHES "^contasegni_${VERSIONE}_[a-z0-9]+\\.deb$")
    errore("cpack in a build of the system's own made: ${fatti}")
  endif()
  somme_verificate(${CARTELLA} ${fatti})
  execute_process(COMMAND ${CPACK} -G TGZ
                          --config ${COSTRUZIONE}/CPackConfig.cmake
                          -B ${CARTELLA}/tgz
                  RESULT_VARIABLE esito OUTPUT_VARIABLE testo
                  ERROR_VARIABLE testo)
  file(GLOB fatti ${CARTELLA}/tgz/*.tar.gz)
  # (CMake folds the message's lines)
  if(esito EQUAL 0 OR fatti OR NOT testo MATCHES "--preset[ \n]+pacchetti-amd64")
    errore("cpack -G TGZ in a build of the system's own (${esito}, ${fatti}):\n${testo}")
  endif()

elseif(PROVA STREQUAL "deb")
  find_program(DPKG_DEB dpkg-deb)
  find_program(DPKG dpkg)
  if(NOT DPKG_DEB OR NOT DPKG)
    message("SALTATO: dpkg-deb is not installed")
    return()
  endif()
  esegui(${CPACK} -G DEB --config ${COSTRUZIONE}/CPackConfig.cmake
         -B ${CARTELLA})
  esegui(${DPKG} --print-architecture)
  string(STRIP "${uscita}" architettura)
  set(deb ${CARTELLA}/contasegni_${VERSIONE}_${architettura}.deb)
  esegui(${DPKG_DEB} -f ${deb})
  contiene("${uscita}" "Package: contasegni\n" "Version: ${VERSIONE}\n"
    "Section: utils\n" "Maintainer: gli autori di contasegni <"
    "Depends: libc6 (>= " "Description: conta le x e le y")
  esegui(${DPKG_DEB} -c ${deb})
  contiene("${uscita}" " ./usr/bin/contasegni\n"
    " ./usr/share/mime/packages/contasegni.xml\n"
    " ./usr/share/man/man1/contasegni.1.gz\n"
    " ./usr/share/doc/contasegni/README.md\n"
    " ./usr/share/doc/contasegni/LICENSE\n"
    " ./usr/share/doc/contasegni/copyright\n"
    " ./usr/share/doc/contasegni/changelog.gz\n"
    " ./usr/share/applications/contasegni.desktop\n"
    " ./usr/share/icons/hicolor/scalable/apps/contasegni.svg\n")
  esegui(${DPKG_DEB} -x ${deb} ${CARTELLA}/x)
  prova_programma(${CARTELLA}/x/usr/bin/contasegni)
  tipo_dei_dati(${CARTELLA}/x/usr/share)
  esegui(gzip -dk ${CARTELLA}/x/usr/share/man/man1/contasegni.1.gz)
  cartella_nel_manuale(${CARTELLA}/x/usr/share/man/man1/contasegni.1
                       /usr/share/doc/contasegni)
  find_program(LINTIAN lintian)
  if(NOT LINTIAN)
    message("SALTATO: lintian is not installed; the package was checked "
            "without it")
    return()
  endif()
  esegui(${LINTIAN} --fail-on error,warning ${deb})
  message("${uscita}")

elseif(PROVA STREQUAL "zip")
  foreach(bit 32 64)
    set(nome contasegni-${VERSIONE}-win${bit})
    esegui(${CPACK} -G ZIP --config ${COSTRUZIONE${bit}}/CPackConfig.cmake
           -B ${CARTELLA})
    esegui(${CMAKE_COMMAND} -E tar tf ${CARTELLA}/${nome}.zip)
    # the three files in one folder named as the zip, which unzipped in
    # Downloads keeps them apart from the rest
    string(REPLACE "\n" ";" voci "${uscita}")
    list(FILTER voci EXCLUDE REGEX "(^|/)$")
    list(SORT voci)
    if(NOT voci STREQUAL
       "${nome}/LEGGIMI.txt;${nome}/LICENSE.txt;${nome}/contasegni.exe")
      errore("${nome}.zip holds:\n${uscita}")
    endif()
    somme_verificate(${CARTELLA} ${nome}.zip)
    set(x ${CARTELLA}/x${bit})
    file(MAKE_DIRECTORY ${x})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${CARTELLA}/${nome}.zip
      WORKING_DIRECTORY ${x})
    set(x ${x}/${nome})
    fini_riga_windows(${x}/LEGGIMI.txt)
    fini_riga_windows(${x}/LICENSE.txt)
    # UTF-8 with a byte-order mark, so that Notepad shows the accents
    file(READ ${x}/LEGGIMI.txt inizio LIMIT 3 HEX)
    if(NOT inizio STREQUAL "efbbbf")
      errore("LEGGIMI.txt in ${nome}.zip starts with ${inizio}, not the mark")
    endif()
    file(READ ${x}/LEGGIMI.txt testo) # line ends read as \n
    contiene("${testo}" "contasegni ${VERSIONE}\n" "Ctrl-Z"
      "contasegni dati.txt" "trascina"
      "contasegni < dati.txt" "type dati.txt | contasegni"
      "Get-Content dati.txt | .\\contasegni.exe" "virgola" "zero" "/?"
      "msiexec /i contasegni-${VERSIONE}-win64.msi /qn" "INSTALLDIR="
      "Dettagli")
  endforeach()

elseif(PROVA STREQUAL "manuale")
  find_program(GROFF groff)
  if(NOT GROFF)
    message("SALTATO: groff is not installed")
    return()
  endif()
  execute_process(COMMAND ${GROFF} -man -ww -z ${COSTRUZIONE}/contasegni.1
    RESULT_VARIABLE esito OUTPUT_VARIABLE testo ERROR_VARIABLE testo)
  if(NOT esito EQUAL 0 OR NOT testo STREQUAL "")
    errore("groff -man -ww -z warns (${esito}):\n${testo}")
  endif()
  # no word broken with a hyphen at the end of a line, at any usual width
  foreach(larghezza 60 65 70 78)
    execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou -rLL=${larghezza}n
      ${COSTRUZIONE}/contasegni.1 OUTPUT_VARIABLE testo)
    # a hyphen (U+2010, as groff writes it) after a letter ends no line
    if(testo MATCHES "[A-Za-z]‐\n")
      errore("the manual page breaks a word at width ${larghezza}:\n${testo}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${CARTELLA})
