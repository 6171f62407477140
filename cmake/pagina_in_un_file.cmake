# Put the page together: the model's marked places take the terminal's
# styles and script, the program and the page's script, each whole.
# Run as: cmake -DMODELLO=... -DSTILE_TERMINALE=... -DTERMINALE=...
#               -DLARGHEZZE=... -DPROGRAMMA=... -DSCRIPT_PAGINA=...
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

file(READ ${MODELLO} pagina)
file(READ ${STILE_TERMINALE} stile)
script_in_linea(${TERMINALE} terminale)
script_in_linea(${LARGHEZZE} larghezze)
script_in_linea(${PROGRAMMA} programma)
script_in_linea(${SCRIPT_PAGINA} script)
foreach(parte stile terminale larghezze programma script)
  set(segno_stile "/* contasegni-stile-terminale */")
  set(segno_terminale "/* contasegni-terminale */")
  set(segno_larghezze "/* contasegni-larghezze */")
  set(segno_programma "/* contasegni-programma */")
  set(segno_script "/* contasegni-pagina */")
  string(FIND "${pagina}" "${segno_${parte}}" dove)
  if(dove EQUAL -1)
    message(FATAL_ERROR "${MODELLO} has no place marked ${segno_${parte}}")
  endif()
  string(REPLACE "${segno_${parte}}" "${${parte}}" pagina "${pagina}")
endforeach()
file(WRITE ${USCITA} "${pagina}")
