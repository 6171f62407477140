# Run by CPack once it has made its packages, before it puts them in
# their folder (and by the release's script for the page): SHA256SUMS
# there lists the release files among them (.deb, .tar.gz, .zip, .msi,
# .html) with their sums, beside the release files made before that are
# still there, sorted by name, as sha256sum -c reads it.
set(elenco "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
set(somme "")
if(EXISTS "${elenco}")
  file(STRINGS "${elenco}" somme)
endif()
foreach(pacchetto IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(nome "${pacchetto}" NAME)
  if(NOT nome MATCHES "\\.(deb|tar\\.gz|zip|msi|html)$")
    continue() # the External generator's description of its files
  endif()
  file(SHA256 "${pacchetto}" somma)
  list(FILTER somme EXCLUDE REGEX "^[0-9a-f]+  ${nome}$")
  list(APPEND somme "${somma}  ${nome}")
  list(APPEND nuovi "${nome}")
endforeach()
set(testo "")
foreach(riga IN LISTS somme)
  string(REGEX REPLACE "^[0-9a-f]+  " "" nome "${riga}")
  if(nome IN_LIST nuovi OR EXISTS "${CPACK_PACKAGE_DIRECTORY}/${nome}")
    list(APPEND tenute "${nome}\t${riga}")
  endif()
endforeach()
list(SORT tenute)
foreach(voce IN LISTS tenute)
  string(REGEX REPLACE "^[^\t]*\t" "" riga "${voce}")
  string(APPEND testo "${riga}\n")
endforeach()
file(WRITE "${elenco}" "${testo}")
