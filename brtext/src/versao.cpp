// The file version as the platform unit reads it (an ELF note on Linux, the
// VERSIONINFO resource on Windows), and its dotted text.
#include "brtext/versao.h"

#include "plataforma/plataforma.h"

#include <string>

namespace brtext {

namespace {

TVersaoArquivo Versao(const plataforma::TVersaoRecurso& lida) { return {lida.ParteAlta, lida.ParteBaixa}; }

}  // namespace

void LerVersaoArquivo(std::string_view arquivo, TVersaoArquivo& versao) {
  versao = Versao(plataforma::LerVersaoRecurso(arquivo));
}

void LerVersaoPrograma(TVersaoArquivo& versao) { versao = Versao(plataforma::LerVersaoRecursoPrograma()); }

std::string VersaoTexto(const TVersaoArquivo& versao, bool IncluirBuild) {
  std::string s = std::to_string(versao.ParteAlta >> 16) + '.' +
                  std::to_string(versao.ParteAlta & 0xFFFF) + '.' +
                  std::to_string(versao.ParteBaixa >> 16);
  if (IncluirBuild) s += '.' + std::to_string(versao.ParteBaixa & 0xFFFF);
  return s;
}

}  // namespace brtext
