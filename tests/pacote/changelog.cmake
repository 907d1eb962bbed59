# The Debian changelog made from CHANGELOG.md: the project's file gives one
# that dpkg reads without a warning, with this version first; a changelog
# whose first entry is another version, or that is not in the expected form,
# stops the build.

file(REMOVE_RECURSE "${PASTA}")
file(MAKE_DIRECTORY "${PASTA}")

function(gerar entrada versao saida_rc saida_erro)
  execute_process(
    COMMAND "${PYTHON}" "${GERADOR}" changelog "${entrada}" "${PASTA}/changelog.gz"
            --pacote quarvel-recibo --versao "${versao}"
            --mantenedor "Quarvel <suporte@quarvel.example>"
    RESULT_VARIABLE rc ERROR_VARIABLE erro)
  set(${saida_rc} "${rc}" PARENT_SCOPE)
  set(${saida_erro} "${erro}" PARENT_SCOPE)
endfunction()

set(falhas)

# The project's own changelog.
gerar("${CHANGELOG}" "${VERSAO}" rc erro)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "CHANGELOG.md rejected for ${VERSAO}: ${erro}")
endif()
execute_process(COMMAND gzip -dc "${PASTA}/changelog.gz"
  OUTPUT_FILE "${PASTA}/changelog" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "changelog.gz is not gzip")
endif()
foreach(campo Source Version Distribution Maintainer Date)
  execute_process(COMMAND "${PARSECHANGELOG}" -l "${PASTA}/changelog" -S ${campo}
    OUTPUT_VARIABLE valor ERROR_VARIABLE aviso RESULT_VARIABLE rc
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR NOT aviso STREQUAL "")
    list(APPEND falhas "dpkg-parsechangelog on ${campo}: ${rc} ${aviso}")
  endif()
  set(lido_${campo} "${valor}")
endforeach()
if(NOT lido_Source STREQUAL "quarvel-recibo" OR NOT lido_Version STREQUAL "${VERSAO}")
  list(APPEND falhas "first entry: '${lido_Source}' '${lido_Version}', wanted quarvel-recibo ${VERSAO}")
endif()
if(NOT lido_Maintainer STREQUAL "Quarvel <suporte@quarvel.example>")
  list(APPEND falhas "maintainer: '${lido_Maintainer}'")
endif()

# Entries a release must not get through, each with the word of its message.
file(WRITE "${PASTA}/outra.md"
  "# Changelog\n\n## 9.0 - 2026-12-20\n\n- Newer.\n\n## ${VERSAO} - 2026-12-15\n\n- This.\n")
file(WRITE "${PASTA}/sem_data.md" "## ${VERSAO}\n\n- No date.\n")
file(WRITE "${PASTA}/data_ruim.md" "## ${VERSAO} - 2026-02-30\n\n- No such day.\n")
file(WRITE "${PASTA}/vazia.md" "## ${VERSAO} - 2026-12-15\n\nNothing listed.\n")
file(WRITE "${PASTA}/sem_itens.md" "## ${VERSAO} - 2026-12-15\n\n## 1.0 - 2026-01-01\n\n- Old.\n")
file(WRITE "${PASTA}/nenhuma.md" "# Changelog\n\nNothing yet.\n")
foreach(caso "outra.md;first entry is 9.0"
             "sem_data.md;heading"
             "data_ruim.md;day is out of range"
             "vazia.md;expected a '- ' item"
             "sem_itens.md;lists no change"
             "nenhuma.md;no entry")
  list(GET caso 0 arquivo)
  list(GET caso 1 esperado)
  file(REMOVE "${PASTA}/changelog.gz")
  gerar("${PASTA}/${arquivo}" "${VERSAO}" rc erro)
  if(rc EQUAL 0 OR EXISTS "${PASTA}/changelog.gz")
    list(APPEND falhas "${arquivo}: accepted")
  elseif(NOT erro MATCHES "${esperado}")
    list(APPEND falhas "${arquivo}: message '${erro}' lacks '${esperado}'")
  endif()
endforeach()

if(falhas)
  list(JOIN falhas "\n  " falhas)
  message(FATAL_ERROR "changelog:\n  ${falhas}")
endif()
