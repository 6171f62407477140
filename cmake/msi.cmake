# The Windows Installer package of a Windows build, made by Debian's wixl
# from the files CPack staged (CPack's External generator runs this).
# Per machine, into Program Files (Program Files (x86) for 32 bits), with
# a Start-menu shortcut that opens the program in a console in Documents,
# an entry in Add/Remove Programs, and upgrades: one UpgradeCode for each
# architecture, and a ProductCode made from the version and the
# architecture, so that a newer version replaces an older one, an older one
# is refused, and two builds of one version are one product. The folder
# chosen (INSTALLDIR) is kept in the registry and found again by an
# upgrade.
# It reads the package configuration's variables (CPACK_*), so a test can
# include it after that configuration to make another version's package.

set(versione ${CPACK_PACKAGE_VERSION})
if(CPACK_CONTASEGNI_BIT EQUAL 64)
  set(architettura x64)
  set(programmi ProgramFiles64Folder)
  set(a64 yes)
else()
  set(architettura x86)
  set(programmi ProgramFilesFolder)
  set(a64 no)
endif()

# The same GUID for the same name, ever: from the program's own namespace.
set(spazio 6f1c0a52-3d7e-4b9a-9f2c-5e8d1b7a4c30)
function(guid variabile nome)
  string(UUID valore NAMESPACE ${spazio} NAME "${nome}" TYPE SHA1 UPPER)
  set(${variabile} ${valore} PARENT_SCOPE)
endfunction()
guid(prodotto "prodotto ${architettura} ${versione}")
guid(aggiornamento "aggiornamento ${architettura}")
guid(componente_programma "programma ${architettura}")
guid(componente_collegamento "collegamento ${architettura}")

# wixl takes the files by paths relative to where it runs: beside the
# staged folder, with the icon copied there
get_filename_component(lavoro ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
get_filename_component(file ${CPACK_TEMPORARY_DIRECTORY} NAME)
file(COPY ${CPACK_CONTASEGNI_ICONA} DESTINATION ${lavoro})
get_filename_component(icona ${CPACK_CONTASEGNI_ICONA} NAME)
# The package's own code (a new one for any other content), and the time
# it stores: its files' and its summary's are SOURCE_DATE_EPOCH, which
# the package configuration sets, so that every build of one commit makes
# the same bytes. wixl takes the summary's from the clock: faketime gives
# it that time, in UTC.
set(nel_pacchetto ${file}/contasegni.exe ${file}/LEGGIMI.txt
    ${file}/LICENSE.txt ${icona}) # relative to ${lavoro}
set(contenuto "${versione} ${architettura}")
foreach(f ${nel_pacchetto})
  file(SHA256 ${lavoro}/${f} somma)
  string(APPEND contenuto " ${somma}")
endforeach()
guid(codice_pacchetto "pacchetto ${contenuto}")
set(con_l_ora "")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND CPACK_CONTASEGNI_FAKETIME)
  execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${nel_pacchetto}
                  WORKING_DIRECTORY ${lavoro} RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "touch could not date the files of the package")
  endif()
  string(TIMESTAMP ora "%Y-%m-%d %H:%M:%S" UTC)
  # (-f: the clock stands still, so that no second passes while it writes)
  set(con_l_ora ${CMAKE_COMMAND} -E env TZ=UTC ${CPACK_CONTASEGNI_FAKETIME}
                -f "${ora}")
endif()
set(chiave "Software\\contasegni")
file(WRITE ${lavoro}/contasegni.wxs
"<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"${prodotto}\" Name=\"contasegni\" Language=\"1040\"
           Version=\"${versione}\" Manufacturer=\"${CPACK_PACKAGE_VENDOR}\"
           UpgradeCode=\"${aggiornamento}\">
    <Package InstallerVersion=\"500\" Compressed=\"yes\"
             InstallScope=\"perMachine\"
             Description=\"contasegni ${versione}\"
             Comments=\"${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\"/>
    <Media Id=\"1\" Cabinet=\"contasegni.cab\" EmbedCab=\"yes\"/>
    <MajorUpgrade DowngradeErrorMessage=\"Sul computer c'e' gia' una versione piu' recente di contasegni.\"/>
    <Property Id=\"INSTALLDIR\">
      <RegistrySearch Id=\"CartellaRicordata\" Root=\"HKLM\" Key=\"${chiave}\"
                      Name=\"InstallDir\" Type=\"raw\" Win64=\"${a64}\"/>
    </Property>
    <Property Id=\"ARPPRODUCTICON\" Value=\"contasegni.ico\"/>
    <Icon Id=\"contasegni.ico\" SourceFile=\"${icona}\"/>
    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
      <Directory Id=\"${programmi}\">
        <Directory Id=\"INSTALLDIR\" Name=\"contasegni\">
          <Component Id=\"Programma\" Guid=\"${componente_programma}\" Win64=\"${a64}\">
            <File Id=\"contasegni.exe\" Name=\"contasegni.exe\" Source=\"${file}/contasegni.exe\" KeyPath=\"yes\"/>
            <File Id=\"LEGGIMI.txt\" Name=\"LEGGIMI.txt\" Source=\"${file}/LEGGIMI.txt\"/>
            <File Id=\"LICENSE.txt\" Name=\"LICENSE.txt\" Source=\"${file}/LICENSE.txt\"/>
          </Component>
        </Directory>
      </Directory>
      <Directory Id=\"ProgramMenuFolder\">
        <Component Id=\"Collegamento\" Guid=\"${componente_collegamento}\" Win64=\"${a64}\">
          <Shortcut Id=\"MenuStart\" Name=\"contasegni\"
                    Description=\"${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\"
                    Target=\"[INSTALLDIR]contasegni.exe\"
                    WorkingDirectory=\"PersonalFolder\" Icon=\"contasegni.ico\"/>
          <RegistryValue Root=\"HKLM\" Key=\"${chiave}\" Name=\"InstallDir\"
                         Type=\"string\" Value=\"[INSTALLDIR]\" KeyPath=\"yes\"/>
        </Component>
      </Directory>
      <Directory Id=\"PersonalFolder\"/>
    </Directory>
    <CustomAction Id=\"CartellaNellElenco\" Property=\"ARPINSTALLLOCATION\"
                  Value=\"[INSTALLDIR]\"/>
    <InstallExecuteSequence>
      <Custom Action=\"CartellaNellElenco\" After=\"CostFinalize\"/>
    </InstallExecuteSequence>
    <Feature Id=\"Programma\" Level=\"1\">
      <ComponentRef Id=\"Programma\"/>
      <ComponentRef Id=\"Collegamento\"/>
    </Feature>
  </Product>
</Wix>
")

set(pacchetto ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
execute_process(COMMAND ${con_l_ora} ${CPACK_CONTASEGNI_WIXL} -a ${architettura}
                        -o ${pacchetto} contasegni.wxs
                WORKING_DIRECTORY ${lavoro} RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "wixl could not make ${pacchetto}")
endif()
# wixl gives every package a random code of its own: the code made above
# instead, with the same summary, at the same time
if(CPACK_CONTASEGNI_BIT EQUAL 64)
  set(modello "x64;1033")
else()
  set(modello "Intel;1033")
endif()
execute_process(COMMAND ${con_l_ora} ${CPACK_CONTASEGNI_MSIBUILD} ${pacchetto}
                        -s "contasegni ${versione}" "${CPACK_PACKAGE_VENDOR}"
                        "${modello}" "{${codice_pacchetto}}"
                RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "msibuild could not give ${pacchetto} its code")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${pacchetto})
