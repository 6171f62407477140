# The page is put together whole: each part in its marked place, no end
# tag of a script inside a script, no source map for the browser to
# fetch, a module's one export put on the window, the icon as a data:
# address, the version. Run as: cmake -DSORGENTI=... -DCARTELLA=... -P this

set(c ${CARTELLA})
file(MAKE_DIRECTORY ${c})
file(WRITE ${c}/stile.css "p { color: red; }\n")
file(WRITE ${c}/terminale.js
     "var a = '</script><script>alert(1)</SCRIPT>';export{a as Terminal};\n//# sourceMappingURL=terminale.js.map\n")
file(WRITE ${c}/larghezze.js "var b = 2;export {b as Larghe};\n//# sourceMappingURL=larghezze.js.map\n")
file(WRITE ${c}/esporta_due.js "var e = 5;export{e as E,e as F};\n")
# an icon whose length is no multiple of three: its base64 ends padded
file(WRITE ${c}/icona.svg "<svg/>\n")
file(WRITE ${c}/programma.js "var c = 3;\n")
file(WRITE ${c}/pagina.js "var d = 4;\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DMODELLO=${SORGENTI}/src/pagina.html
  -DSTILE_TERMINALE=${c}/stile.css -DTERMINALE=${c}/terminale.js
  -DLARGHEZZE=${c}/larghezze.js -DPROGRAMMA=${c}/programma.js
  -DSCRIPT_PAGINA=${c}/pagina.js -DICONA=${c}/icona.svg -DVERSIONE=9.8.7
  -DUSCITA=${c}/pagina.html
  -P ${SORGENTI}/cmake/pagina_in_un_file.cmake RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the page was not put together: ${esito}")
endif()
# a module that exports more than one name cannot stand for one
execute_process(COMMAND ${CMAKE_COMMAND} -DMODELLO=${SORGENTI}/src/pagina.html
  -DSTILE_TERMINALE=${c}/stile.css -DTERMINALE=${c}/esporta_due.js
  -DLARGHEZZE=${c}/larghezze.js -DPROGRAMMA=${c}/programma.js
  -DSCRIPT_PAGINA=${c}/pagina.js -DICONA=${c}/icona.svg -DVERSIONE=9.8.7
  -DUSCITA=${c}/rifiutata.html
  -P ${SORGENTI}/cmake/pagina_in_un_file.cmake RESULT_VARIABLE esito
  OUTPUT_QUIET ERROR_QUIET)
if(esito EQUAL 0 OR EXISTS ${c}/rifiutata.html)
  message(FATAL_ERROR "a module exporting two names was put in the page")
endif()
file(READ ${c}/pagina.html pagina)
string(REGEX MATCHALL "</[sS][cC][rR][iI][pP][tT]>" fine_script "${pagina}")
list(LENGTH fine_script quante)
# the model's own four scripts' ends, and none from inside them
if(NOT quante EQUAL 4)
  message(FATAL_ERROR "${quante} ends of a script in the page, not 4")
endif()
foreach(atteso "var a = '<\\/script><script>alert(1)<\\/SCRIPT>';window.Terminal=a;"
        "var b = 2;window.Larghe=b;" "var c = 3;" "var d = 4;" "p { color: red; }"
        "lang=\"it\"" "<title>" "versione 9.8.7 "
        "href=\"data:image/svg+xml;base64,PHN2Zy8+Cg==\""
        "src=\"data:image/svg+xml;base64,PHN2Zy8+Cg==\"")
  string(FIND "${pagina}" "${atteso}" dove)
  if(dove EQUAL -1)
    message(FATAL_ERROR "the page lacks: ${atteso}")
  endif()
endforeach()
foreach(escluso "sourceMappingURL" "/* contasegni-" "export")
  string(FIND "${pagina}" "${escluso}" dove)
  if(NOT dove EQUAL -1)
    message(FATAL_ERROR "the page still holds: ${escluso}")
  endif()
endforeach()
message("the page put together whole")
