# Run by CPack once it has made its packages, before it puts them in their
# folder: each Linux archive is packed again in a fixed form, so that a
# package made twice, by any user under any umask, holds the same bytes.
# - A .deb is an ar archive whose members CPack writes with the modes of
#   the umask: packed again in ar's deterministic mode (owner 0, mode 644,
#   time 0), in the same order.
# - A .tar.gz holds its files with the owner of whoever made it: packed
#   again by name, owned by root, with fixed modes, at SOURCE_DATE_EPOCH,
#   gzip without a name or a time.

# Run a command of the packing in a folder, or stop saying which failed.
function(esegui_o_ferma cartella)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${cartella}"
                  RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "${ARGN}: failed (${esito})")
  endif()
endfunction()

# A folder of its own to unpack a package into.
function(cartella_di_lavoro pacchetto variabile)
  set(lavoro "${pacchetto}.membri")
  file(REMOVE_RECURSE "${lavoro}")
  file(MAKE_DIRECTORY "${lavoro}")
  set(${variabile} "${lavoro}" PARENT_SCOPE)
endfunction()

foreach(pacchetto IN LISTS CPACK_PACKAGE_FILES)
  if(pacchetto MATCHES "\\.deb$")
    find_program(CONTASEGNI_AR ar REQUIRED)
    cartella_di_lavoro("${pacchetto}" lavoro)
    execute_process(COMMAND ${CONTASEGNI_AR} t "${pacchetto}"
                    OUTPUT_VARIABLE membri)
    string(REPLACE "\n" ";" membri "${membri}")
    list(REMOVE_ITEM membri "")
    if(NOT membri)
      message(FATAL_ERROR "ar finds no member in ${pacchetto}")
    endif()
    esegui_o_ferma("${lavoro}" ${CONTASEGNI_AR} x "${pacchetto}")
    file(REMOVE "${pacchetto}")
    esegui_o_ferma("${lavoro}" ${CONTASEGNI_AR} rcD "${pacchetto}" ${membri})
    file(REMOVE_RECURSE "${lavoro}")
  elseif(pacchetto MATCHES "\\.tar\\.gz$")
    find_program(CONTASEGNI_TAR tar REQUIRED)
    find_program(CONTASEGNI_GZIP gzip REQUIRED)
    cartella_di_lavoro("${pacchetto}" lavoro)
    esegui_o_ferma("${lavoro}" ${CONTASEGNI_TAR} -xpzf "${pacchetto}")
    file(GLOB cima RELATIVE "${lavoro}" "${lavoro}/*")
    set(tempo "$ENV{SOURCE_DATE_EPOCH}")
    if(tempo STREQUAL "")
      set(tempo 0)
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
              ${CONTASEGNI_TAR} --sort=name --format=gnu --owner=0 --group=0
              --numeric-owner --mode=u+rwX,go=rX --mtime=@${tempo}
              -C "${lavoro}" -cf - ${cima}
      COMMAND ${CONTASEGNI_GZIP} -9n
      OUTPUT_FILE "${pacchetto}.nuovo" RESULTS_VARIABLE esiti)
    if(NOT esiti STREQUAL "0;0")
      message(FATAL_ERROR "tar could not pack ${pacchetto} again (${esiti})")
    endif()
    file(RENAME "${pacchetto}.nuovo" "${pacchetto}")
    file(REMOVE_RECURSE "${lavoro}")
  endif()
endforeach()
