# The program as one web page: built by emscripten into JavaScript and
# WebAssembly, then put into one HTML file with the terminal from npm
# (node_modules, made by "npm ci") and the page's own script, packed and
# compressed by node, so that the file opened from disk runs with no server
# and no network, and arrives quickly over a slow one.

# Reads block until the page has keys: the program's stack is set aside
# meanwhile (Asyncify), and every indirect call may be on that way.
target_link_options(contasegni PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=aspetta_la_pagina -sMODULARIZE -sEXPORT_NAME=creaContasegni
  -sENVIRONMENT=web -sFILESYSTEM=0 -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH)

set(XTERM ${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm)
# the widths of today's Unicode, where an emoji takes two columns, as the
# program's line editor counts them; both as minified modules, the
# smaller builds
set(LARGHEZZE
    ${PROJECT_SOURCE_DIR}/node_modules/@xterm/addon-unicode11/lib/addon-unicode11.mjs)
if(NOT EXISTS ${XTERM}/lib/xterm.mjs OR NOT EXISTS ${LARGHEZZE})
  message(FATAL_ERROR
    "The page's terminal is missing: run \"npm ci\" in ${PROJECT_SOURCE_DIR}")
endif()

# node packs the page's load (emscripten's own runs on it)
find_program(NODE NAMES nodejs node REQUIRED)

set(PAGINA ${CMAKE_BINARY_DIR}/contasegni.html)
add_custom_command(OUTPUT ${PAGINA}
  COMMAND ${CMAKE_COMMAND}
          -DMODELLO=${PROJECT_SOURCE_DIR}/src/pagina.html
          -DSTILE_TERMINALE=${XTERM}/css/xterm.css
          -DTERMINALE=${XTERM}/lib/xterm.mjs
          -DLARGHEZZE=${LARGHEZZE}
          -DPROGRAMMA=$<TARGET_FILE:contasegni>
          -DWASM=$<TARGET_FILE_DIR:contasegni>/contasegni.wasm
          -DSCRIPT_PAGINA=${PROJECT_SOURCE_DIR}/src/pagina.js
          -DCARICATORE=${PROJECT_SOURCE_DIR}/src/caricatore.js
          -DNODE=${NODE}
          -DICONA=${PROJECT_SOURCE_DIR}/doc/contasegni.svg
          -DVERSIONE=${PROJECT_VERSION}
          -DUSCITA=${PAGINA}
          -P ${PROJECT_SOURCE_DIR}/cmake/pagina_in_un_file.cmake
  DEPENDS contasegni src/pagina.html src/pagina.js src/caricatore.js
          cmake/pagina_in_un_file.cmake cmake/carico.mjs ${XTERM}/lib/xterm.mjs ${LARGHEZZE}
          doc/contasegni.svg
          ${XTERM}/css/xterm.css
  COMMENT "The page: contasegni.html")
add_custom_target(pagina ALL DEPENDS ${PAGINA})
