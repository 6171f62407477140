# The page is put together whole: each part in its marked place, the
# loader inline, and the load it unpacks holding each script and the
# program's WebAssembly in their order, no source map for the browser to
# fetch, a module's one export put on the window; the icon as a data:
# address, the version. Run as:
#   cmake -DSORGENTI=... -DCARTELLA=... -DNODE=... -P this

if(NOT NODE)
  message("SALTATO: no node (Debian's nodejs), which packs the page's load")
  return()
endif()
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
file(WRITE ${c}/caricatore.js "var caricatore = 1;\n")
file(WRITE ${c}/programma.wasm "asm")
execute_process(COMMAND ${CMAKE_COMMAND} -DMODELLO=${SORGENTI}/src/pagina.html
  -DSTILE_TERMINALE=${c}/stile.css -DTERMINALE=${c}/terminale.js
  -DLARGHEZZE=${c}/larghezze.js -DPROGRAMMA=${c}/programma.js
  -DWASM=${c}/programma.wasm -DSCRIPT_PAGINA=${c}/pagina.js
  -DCARICATORE=${c}/caricatore.js -DNODE=${NODE}
  -DICONA=${c}/icona.svg -DVERSIONE=9.8.7
  -DUSCITA=${c}/pagina.html
  -P ${SORGENTI}/cmake/pagina_in_un_file.cmake RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the page was not put together: ${esito}")
endif()
# a module that exports more than one name cannot stand for one
execute_process(COMMAND ${CMAKE_COMMAND} -DMODELLO=${SORGENTI}/src/pagina.html
  -DSTILE_TERMINALE=${c}/stile.css -DTERMINALE=${c}/esporta_due.js
  -DLARGHEZZE=${c}/larghezze.js -DPROGRAMMA=${c}/programma.js
  -DWASM=${c}/programma.wasm -DSCRIPT_PAGINA=${c}/pagina.js
  -DCARICATORE=${c}/caricatore.js -DNODE=${NODE}
  -DICONA=${c}/icona.svg -DVERSIONE=9.8.7
  -DUSCITA=${c}/rifiutata.html
  -P ${SORGENTI}/cmake/pagina_in_un_file.cmake RESULT_VARIABLE esito
  OUTPUT_QUIET ERROR_QUIET)
if(esito EQUAL 0 OR EXISTS ${c}/rifiutata.html)
  message(FATAL_ERROR "a module exporting two names was put in the page")
endif()
file(READ ${c}/pagina.html pagina)
string(REGEX MATCHALL "</[sS][cC][rR][iI][pP][tT]>" fine_script "${pagina}")
list(LENGTH fine_script quante)
# the model's own two scripts' ends: the load and its loader
if(NOT quante EQUAL 2)
  message(FATAL_ERROR "${quante} ends of a script in the page, not 2")
endif()
# the load, unpacked as the loader unpacks it
execute_process(COMMAND ${NODE} -e "
  const fs = require('fs');
  const pagina = fs.readFileSync(process.argv[1], 'utf8');
  const carico = pagina.match(/id=\"carico\">([^<]*)</)[1].trim();
  process.stdout.write(require('zlib').inflateRawSync(Buffer.from(carico, 'base64')));
  " ${c}/pagina.html OUTPUT_VARIABLE carico RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the page's load could not be unpacked: ${esito}")
endif()
set(atteso_carico "[[\"programma\",\"script\",11],[\"programma_compilato\",\"wasm\",3],[\"terminale\",\"modulo\",66],[\"larghezze\",\"modulo\",27],[\"pagina\",\"modulo della pagina\",11]]\nvar c = 3;\nasmvar a = '<\\/script><script>alert(1)<\\/SCRIPT>';window.Terminal=a;\nvar b = 2;window.Larghe=b;\nvar d = 4;\n")
if(NOT carico STREQUAL atteso_carico)
  message(FATAL_ERROR "the page's load is:\n${carico}\nnot:\n${atteso_carico}")
endif()
foreach(atteso "var caricatore = 1;" "p { color: red; }"
        "lang=\"it\"" "<title>" "versione 9.8.7 "
        "href=\"data:image/svg+xml;base64,PHN2Zy8+Cg==\""
        "src=\"data:image/svg+xml;base64,PHN2Zy8+Cg==\"")
  string(FIND "${pagina}" "${atteso}" dove)
  if(dove EQUAL -1)
    message(FATAL_ERROR "the page lacks: ${atteso}")
  endif()
endforeach()
foreach(escluso "sourceMappingURL" "/* contasegni-" "export")
  string(FIND "${pagina}${carico}" "${escluso}" dove)
  if(NOT dove EQUAL -1)
    message(FATAL_ERROR "the page still holds: ${escluso}")
  endif()
endforeach()
message("the page put together whole")
