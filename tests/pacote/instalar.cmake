# Installs the package built by pacote.lintian with apt-get, checks that the
# program and `man quarvel-recibo` (English and Brazilian Portuguese) are
# there, and removes it again, leaving the machine as it was. Runs only as
# root where RECIBO_TESTE_INSTALACAO=1, and never over a copy the machine
# already has installed.

# dpkg's states of a package that is (partly) on the machine.
set(instalado " (installed|config-files|half-installed|half-configured|unpacked|triggers-awaited|triggers-pending)$")

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0" OR NOT "$ENV{RECIBO_TESTE_INSTALACAO}" STREQUAL "1")
  message("SKIP: installs into the system only as root with RECIBO_TESTE_INSTALACAO=1 (CI)")
  return()
endif()
execute_process(COMMAND dpkg-query -W -f=\${Status} quarvel-recibo
  OUTPUT_VARIABLE estado ERROR_QUIET)
if(estado MATCHES "${instalado}")
  message("SKIP: quarvel-recibo is already on this machine (${estado}); it is left alone")
  return()
endif()
file(GLOB deb "${PASTA}/quarvel-recibo_${VERSAO}_*.deb")
if(NOT deb)
  message(FATAL_ERROR "no package in ${PASTA}")
endif()

set(ENV{DEBIAN_FRONTEND} noninteractive)
set(apt apt-get -y -q -o DPkg::Lock::Timeout=300)
execute_process(COMMAND ${apt} install --no-install-recommends "${deb}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
message("apt-get install:\n${saida}")

set(falhas)
if(NOT rc EQUAL 0)
  list(APPEND falhas "apt-get install failed (${rc})")
else()
  if(NOT EXISTS /usr/bin/quarvel-recibo)
    list(APPEND falhas "/usr/bin/quarvel-recibo not installed")
  endif()
  # The installed launcher finds its modules in the installed folder: a job
  # on no book is refused by the jobs' module, with its own message.
  set(ENV{RECIBO_PASTA_MODULOS} "")
  set(casa "${PASTA}/casa-instalada")
  file(REMOVE_RECURSE "${casa}")
  file(MAKE_DIRECTORY "${casa}")
  set(ENV{HOME} "${casa}")
  execute_process(COMMAND /usr/bin/quarvel-recibo --exportar-csv "${casa}/recibos.csv"
    RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE erro)
  if(NOT rc EQUAL 1 OR NOT erro MATCHES "^Não há livro de recibos em ")
    list(APPEND falhas "the installed program's job (${rc}): ${erro}")
  endif()
  # Some minimal images tell dpkg to leave out every manual page.
  file(GLOB excluidos /etc/dpkg/dpkg.cfg.d/*)
  set(sem_manuais FALSE)
  foreach(f IN LISTS excluidos)
    file(STRINGS "${f}" linhas REGEX "^path-exclude.*/usr/share/man")
    if(linhas)
      set(sem_manuais TRUE)
    endif()
  endforeach()
  if(sem_manuais)
    message("dpkg excludes /usr/share/man here: the manual pages are not checked")
  else()
    set(ENV{MANWIDTH} 80)
    set(ENV{LC_ALL} C)
    foreach(caso "en;NAME;quarvel-recibo - fill in and print"
                 "pt_BR;NOME;quarvel-recibo - preenche e imprime")
      list(GET caso 0 idioma)
      list(GET caso 1 secao)
      list(GET caso 2 linha)
      execute_process(COMMAND man -L ${idioma} -P cat quarvel-recibo
        RESULT_VARIABLE rc OUTPUT_VARIABLE pagina ERROR_VARIABLE erro)
      if(NOT rc EQUAL 0 OR NOT pagina MATCHES "\n${secao}\n +${linha}")
        list(APPEND falhas "man -L ${idioma} quarvel-recibo (${rc}): ${erro}\n${pagina}")
      endif()
    endforeach()
  endif()
endif()

execute_process(COMMAND ${apt} remove quarvel-recibo
  RESULT_VARIABLE rc OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
message("apt-get remove:\n${saida}")
execute_process(COMMAND dpkg-query -W -f=\${Status} quarvel-recibo
  OUTPUT_VARIABLE estado ERROR_QUIET)
if(NOT rc EQUAL 0 OR estado MATCHES "${instalado}"
   OR EXISTS /usr/bin/quarvel-recibo OR EXISTS /usr/share/doc/quarvel-recibo)
  list(APPEND falhas "apt-get remove (${rc}) left '${estado}' behind")
endif()

if(falhas)
  list(JOIN falhas "\n  " falhas)
  message(FATAL_ERROR "installing the package:\n  ${falhas}")
endif()
