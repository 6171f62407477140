# The page is put together whole: each part in its marked place, no end
# tag of a script inside a script, no source map for the browser to
# fetch. Run as: cmake -DSORGENTI=... -DCARTELLA=... -P this

set(c ${CARTELLA})
file(MAKE_DIRECTORY ${c})
file(WRITE ${c}/stile.css "p { color: red; }\n")
file(WRITE ${c}/terminale.js
     "var a = '</script><script>alert(1)</SCRIPT>';\n//# sourceMappingURL=terminale.js.map\n")
file(WRITE ${c}/larghezze.js "var b = 2;\n//# sourceMappingURL=larghezze.js.map\n")
file(WRITE ${c}/programma.js "var c = 3;\n")
file(WRITE ${c}/pagina.js "var d = 4;\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DMODELLO=${SORGENTI}/src/pagina.html
  -DSTILE_TERMINALE=${c}/stile.css -DTERMINALE=${c}/terminale.js
  -DLARGHEZZE=${c}/larghezze.js -DPROGRAMMA=${c}/programma.js
  -DSCRIPT_PAGINA=${c}/pagina.js -DUSCITA=${c}/pagina.html
  -P ${SORGENTI}/cmake/pagina_in_un_file.cmake RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the page was not put together: ${esito}")
endif()
file(READ ${c}/pagina.html pagina)
string(REGEX MATCHALL "</[sS][cC][rR][iI][pP][tT]>" fine_script "${pagina}")
list(LENGTH fine_script quante)
# the model's own four scripts' ends, and none from inside them
if(NOT quante EQUAL 4)
  message(FATAL_ERROR "${quante} ends of a script in the page, not 4")
endif()
foreach(atteso "var a = '<\\/script><script>alert(1)<\\/SCRIPT>';" "var b = 2;"
        "var c = 3;" "var d = 4;" "p { color: red; }" "lang=\"it\"" "<title>")
  string(FIND "${pagina}" "${atteso}" dove)
  if(dove EQUAL -1)
    message(FATAL_ERROR "the page lacks: ${atteso}")
  endif()
endforeach()
foreach(escluso "sourceMappingURL" "/* contasegni-")
  string(FIND "${pagina}" "${escluso}" dove)
  if(NOT dove EQUAL -1)
    message(FATAL_ERROR "the page still holds: ${escluso}")
  endif()
endforeach()
message("the page put together whole")
