# Put the page together: the model's marked places take the terminal's
# styles, the icon, the version, the loader, and the load it unpacks: the
# terminal's modules, the program's script and its WebAssembly, and the
# page's script, packed and compressed by node (carico.mjs beside this).
# Run as: cmake -DMODELLO=... -DSTILE_TERMINALE=... -DTERMINALE=...
#               -DLARGHEZZE=... -DPROGRAMMA=... -DWASM=... -DSCRIPT_PAGINA=...
#               -DCARICATORE=... -DICONA=... -DVERSIONE=... -DNODE=...
#               -DUSCITA=... -P this

# A script as it may stand inside <script>: no end tag in it, and no
# reference to a source map, which the browser would go and fetch.
function(script_in_linea file variabile)
  file(READ ${file} testo)
  string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*" "" testo "${testo}")
  string(REGEX REPLACE "</([sS][cC][rR][iI][pP][tT])" "<\\\\/\\1" testo
                       "${testo}")
  set(${variabile} "${testo}" PARENT_SCOPE)
endfunction()

# A module as it may stand inline, where nothing can import from it: what
# it exports (one name) is put on the page's window instead.
function(modulo_in_linea file variabile)
  script_in_linea(${file} testo)
  string(REGEX MATCH "export ?{([A-Za-z0-9_$]+) as ([A-Za-z0-9_$]+)};?[ \n]*$"
               esportato "${testo}")
  if(NOT esportato)
    message(FATAL_ERROR "${file} does not end by exporting one name")
  endif()
  string(REGEX REPLACE "export ?{([A-Za-z0-9_$]+) as ([A-Za-z0-9_$]+)};?[ \n]*$"
                       "window.\\2=\\1;\n" testo "${testo}")
  set(${variabile} "${testo}" PARENT_SCOPE)
endfunction()

file(READ ${MODELLO} pagina)
file(READ ${ICONA} icona HEX)
# the icon as a data: address, its bytes in base64 as the browser reads it
string(LENGTH "${icona}" cifre)
set(alfabeto "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
set(base64 "")
set(i 0)
while(i LESS cifre)
  set(gruppo 0)
  set(quanti 0)
  foreach(k 0 1 2)
    math(EXPR gruppo "${gruppo} << 8")
    math(EXPR pos "${i} + ${k} * 2")
    if(pos LESS cifre)
      string(SUBSTRING "${icona}" ${pos} 2 byte)
      math(EXPR gruppo "${gruppo} + 0x${byte}")
      math(EXPR quanti "${quanti} + 1")
    endif()
  endforeach()
  foreach(k 18 12 6 0)
    math(EXPR indice "(${gruppo} >> ${k}) & 63")
    string(SUBSTRING "${alfabeto}" ${indice} 1 lettera)
    string(APPEND base64 "${lettera}")
  endforeach()
  if(quanti LESS 3)
    math(EXPR via "3 - ${quanti}")
    string(LENGTH "${base64}" n)
    math(EXPR n "${n} - ${via}")
    string(SUBSTRING "${base64}" 0 ${n} base64)
    string(REPEAT "=" ${via} uguali)
    string(APPEND base64 "${uguali}")
  endif()
  math(EXPR i "${i} + 6")
endwhile()
set(icona "data:image/svg+xml;base64,${base64}")
set(versione "${VERSIONE}")
file(READ ${STILE_TERMINALE} stile)
script_in_linea(${CARICATORE} caricatore)

# The load's pieces, in the order they run: each script as its own file.
set(pezzi ${USCITA}.pezzi)
file(REMOVE_RECURSE ${pezzi})
file(MAKE_DIRECTORY ${pezzi})
script_in_linea(${PROGRAMMA} testo)
file(WRITE ${pezzi}/programma.js "${testo}")
modulo_in_linea(${TERMINALE} testo)
file(WRITE ${pezzi}/terminale.js "${testo}")
modulo_in_linea(${LARGHEZZE} testo)
file(WRITE ${pezzi}/larghezze.js "${testo}")
script_in_linea(${SCRIPT_PAGINA} testo)
file(WRITE ${pezzi}/pagina.js "${testo}")
execute_process(
  COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/carico.mjs ${pezzi}/carico.txt
          programma=script=${pezzi}/programma.js
          programma_compilato=wasm=${WASM}
          terminale=modulo=${pezzi}/terminale.js
          larghezze=modulo=${pezzi}/larghezze.js
          "pagina=modulo della pagina=${pezzi}/pagina.js"
  RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the page's load was not packed (${NODE}: ${esito})")
endif()
file(READ ${pezzi}/carico.txt carico)
file(REMOVE_RECURSE ${pezzi})

foreach(parte stile carico caricatore icona versione)
  set(segno_stile "/* contasegni-stile-terminale */")
  set(segno_carico "/* contasegni-carico */")
  set(segno_caricatore "/* contasegni-caricatore */")
  set(segno_icona "/* contasegni-icona */")
  set(segno_versione "/* contasegni-versione */")
  string(FIND "${pagina}" "${segno_${parte}}" dove)
  if(dove EQUAL -1)
    message(FATAL_ERROR "${MODELLO} has no place marked ${segno_${parte}}")
  endif()
  string(REPLACE "${segno_${parte}}" "${${parte}}" pagina "${pagina}")
endforeach()
file(WRITE ${USCITA} "${pagina}")
