# Run by CPack on what it is about to pack, for every kind of package: the
# folders and the programs get rwxr-xr-x, every other file rw-r--r--,
# whatever the umask of the install was, so that a package made twice
# holds the same bytes.
file(GLOB_RECURSE voci LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(eseguibile OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
foreach(voce IN LISTS voci)
  if(IS_DIRECTORY "${voce}" OR voce MATCHES "/bin/contasegni$|\\.exe$")
    file(CHMOD "${voce}" PERMISSIONS ${eseguibile})
  else()
    file(CHMOD "${voce}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
                                     WORLD_READ)
  endif()
endforeach()
