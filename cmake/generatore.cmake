# Run by CPack before each package is made: an archive (.tar.gz, .zip) is
# unpacked wherever its user likes, which the install must know to name a
# folder in the manual page.
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  set(ENV{CONTASEGNI_ARCHIVIO} 1)
else()
  unset(ENV{CONTASEGNI_ARCHIVIO})
endif()
