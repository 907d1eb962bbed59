# Builds the Debian package as the README tells a packager (a Release build
# of its own without tests and benchmarks, then `cpack -G DEB`), and checks
# it: lintian without an error or a warning, the manual pages, copyright and
# changelog inside, and a binary that hardening-check passes and that has no
# RPATH or RUNPATH.

function(executar descricao)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${descricao} failed (${rc}):\n${saida}")
  endif()
  set(saida "${saida}" PARENT_SCOPE)
endfunction()

string(TIMESTAMP inicio "%s")
set(opcoes -DCMAKE_BUILD_TYPE=Release -DRECIBO_TESTS=OFF -DRECIBO_BENCH=OFF
  "-DCMAKE_CXX_COMPILER=${COMPILADOR_CXX}" "-DCMAKE_C_COMPILER=${COMPILADOR_C}")
if(LANCADOR_CXX)
  list(APPEND opcoes "-DCMAKE_CXX_COMPILER_LAUNCHER=${LANCADOR_CXX}")
endif()
if(LANCADOR_C)
  list(APPEND opcoes "-DCMAKE_C_COMPILER_LAUNCHER=${LANCADOR_C}")
endif()
executar("configure" "${CMAKE_COMMAND}" -S "${FONTE}" -B "${PASTA}" -G "${GERADOR_CMAKE}" ${opcoes})
executar("build" "${CMAKE_COMMAND}" --build "${PASTA}")
file(GLOB antigos "${PASTA}/*.deb")
if(antigos)
  file(REMOVE ${antigos})
endif()
execute_process(COMMAND "${CPACK}" -G DEB WORKING_DIRECTORY "${PASTA}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${saida}")
endif()
file(GLOB deb "${PASTA}/quarvel-recibo_${VERSAO}_*.deb")
list(LENGTH deb n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one package quarvel-recibo_${VERSAO}_*.deb, found: ${deb}\n${saida}")
endif()
string(TIMESTAMP fim "%s")
math(EXPR segundos "${fim} - ${inicio}")
message("built ${deb} in ${segundos} s")

set(falhas)

# lintian: any error or warning fails; the informational tags are shown.
execute_process(COMMAND "${LINTIAN}" --display-info --fail-on error,warning "${deb}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE relatorio ERROR_VARIABLE erros)
message("lintian:\n${relatorio}${erros}")
if(NOT rc EQUAL 0 OR relatorio MATCHES "(^|\n)[EW]: ")
  list(APPEND falhas "lintian (${rc}) reports errors or warnings")
endif()

# What the package holds.
executar("dpkg-deb -c" "${DPKG_DEB}" -c "${deb}")
foreach(f usr/bin/quarvel-recibo
          usr/share/man/man1/quarvel-recibo.1.gz
          usr/share/man/pt_BR/man1/quarvel-recibo.1.gz
          usr/share/doc/quarvel-recibo/copyright
          usr/share/doc/quarvel-recibo/changelog.gz)
  if(NOT saida MATCHES " \\./${f}\n")
    list(APPEND falhas "not in the package: /${f}")
  endif()
endforeach()
# The book on a server's module, in the program's own folder of libraries.
if(NOT saida MATCHES " \\./usr/lib/([^/\n]+/)?quarvel-recibo/modulos/recibo-livropg\\.so\n")
  list(APPEND falhas "not in the package: the server's module recibo-livropg.so")
endif()
# Printing's module, beside it.
if(NOT saida MATCHES " \\./usr/lib/([^/\n]+/)?quarvel-recibo/modulos/recibo-impressora\\.so\n")
  list(APPEND falhas "not in the package: the printing module recibo-impressora.so")
endif()
# The window's and the command-line jobs' modules, which the program loads.
foreach(modulo recibo-janela recibo-trabalhos)
  if(NOT saida MATCHES " \\./usr/lib/([^/\n]+/)?quarvel-recibo/modulos/${modulo}\\.so\n")
    list(APPEND falhas "not in the package: the module ${modulo}.so")
  endif()
endforeach()

# The control fields: the SQL drivers Qt loads as plugins, which no library
# dependency brings in.
foreach(campo Depends Recommends)
  executar("dpkg-deb -f ${campo}" "${DPKG_DEB}" -f "${deb}" ${campo})
  string(REGEX REPLACE "[ \n]" "" "${campo}" "${saida}")
endforeach()
string(REPLACE "," ";" Depends "${Depends}")
string(REPLACE "," ";" Recommends "${Recommends}")
list(FIND Depends "libqt6sql6-sqlite" sqlite)
list(FIND Recommends "libqt6sql6-psql" psqlRecomendado)
list(FIND Depends "libqt6sql6-psql" psqlExigido)
if(sqlite EQUAL -1)
  list(APPEND falhas "Depends does not name libqt6sql6-sqlite: ${Depends}")
endif()
if(psqlRecomendado EQUAL -1)
  list(APPEND falhas "Recommends does not name libqt6sql6-psql: ${Recommends}")
endif()
list(FIND Recommends "xdg-utils" xdgRecomendado)
if(xdgRecomendado EQUAL -1)
  list(APPEND falhas "Recommends does not name xdg-utils (the mail program's door): ${Recommends}")
endif()
if(NOT psqlExigido EQUAL -1)
  list(APPEND falhas "Depends names libqt6sql6-psql, which a single desk does without: ${Depends}")
endif()
# The letterhead's SVG renderer, with or without a version.
if(NOT "${Depends}" MATCHES "(^|;)libqt6svg6(\\(|;|$)")
  list(APPEND falhas "Depends does not name libqt6svg6: ${Depends}")
endif()

# The binary as installed.
set(raiz "${PASTA}/conteudo-deb")
file(REMOVE_RECURSE "${raiz}")
executar("dpkg-deb -x" "${DPKG_DEB}" -x "${deb}" "${raiz}")
set(binario "${raiz}/usr/bin/quarvel-recibo")
# Without the control-flow (CET) check: the C start files of Debian 12's
# glibc carry no IBT/SHSTK marks, so no program linked there has them (Debian's
# own binaries fail that line too), and Debian 12's dpkg-buildflags do not ask
# for -fcf-protection.
execute_process(COMMAND "${HARDENING_CHECK}" --nocfprotection "${binario}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE relatorio ERROR_VARIABLE relatorio)
message("hardening-check:\n${relatorio}")
if(NOT rc EQUAL 0)
  list(APPEND falhas "hardening-check (${rc})")
endif()
file(READ_ELF "${binario}" RPATH rpath RUNPATH runpath CAPTURE_ERROR erro)
if(erro)
  list(APPEND falhas "reading the binary: ${erro}")
elseif(rpath OR runpath)
  list(APPEND falhas "the installed binary keeps RPATH '${rpath}' RUNPATH '${runpath}'")
endif()

if(falhas)
  list(JOIN falhas "\n  " falhas)
  message(FATAL_ERROR "the package ${deb}:\n  ${falhas}")
endif()
