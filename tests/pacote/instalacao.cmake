# Runs `cmake --install` of the build into DESTINO (as DESTDIR) and checks
# that the program, its launcher entry, its metainfo and its icons are where
# a desktop looks for them, and its manual pages, copyright and changelog
# where man and a packager look for them.

file(REMOVE_RECURSE "${DESTINO}")
set(ENV{DESTDIR} "${DESTINO}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIXO}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${saida}")
endif()

set(raiz "${DESTINO}${PREFIXO}")
set(esperados
  "${BINDIR}/quarvel-recibo"
  "${LIBDIR}/quarvel-recibo/modulos/recibo-livropg.so"
  "${LIBDIR}/quarvel-recibo/modulos/recibo-impressora.so"
  "${LIBDIR}/quarvel-recibo/modulos/recibo-janela.so"
  "${LIBDIR}/quarvel-recibo/modulos/recibo-trabalhos.so"
  "${DATADIR}/applications/${APP_ID}.desktop"
  "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
  "${MANDIR}/man1/quarvel-recibo.1.gz"
  "${MANDIR}/pt_BR/man1/quarvel-recibo.1.gz"
  "${DATADIR}/doc/quarvel-recibo/copyright"
  "${DATADIR}/doc/quarvel-recibo/changelog.gz")
foreach(n 16 24 32 48 64 96 128)
  list(APPEND esperados "${DATADIR}/icons/hicolor/${n}x${n}/apps/${APP_ID}.png")
endforeach()

set(faltando)
foreach(f IN LISTS esperados)
  if(NOT EXISTS "${raiz}/${f}")
    list(APPEND faltando "${f}")
  endif()
endforeach()
if(faltando)
  file(GLOB_RECURSE havia RELATIVE "${DESTINO}" "${DESTINO}/*")
  list(JOIN faltando "\n  " faltando)
  list(JOIN havia "\n  " havia)
  message(FATAL_ERROR "not installed:\n  ${faltando}\ninstalled:\n  ${havia}")
endif()

file(READ "${raiz}/${DATADIR}/applications/${APP_ID}.desktop" desktop)
if(NOT desktop MATCHES "\nIcon=${APP_ID}\n" OR NOT desktop MATCHES "\nExec=quarvel-recibo\n")
  message(FATAL_ERROR "the launcher entry does not name the installed icon and program")
endif()

if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${raiz}/${DATADIR}/applications/${APP_ID}.desktop"
    RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate:\n${saida}")
  endif()
endif()
# The metainfo, the launcher entry and the icons checked together, as a
# software centre would read them from the installed tree.
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${raiz}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
  message("${saida}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree failed (${rc})")
  endif()
endif()
message("installed into ${DESTINO}")
