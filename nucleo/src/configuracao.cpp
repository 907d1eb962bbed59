#include "nucleo/configuracao.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "i18n/mensagens.h"
#include "nucleo/arquivoini.h"

namespace nucleo {

namespace {

constexpr char kSecao[] = "Config";

using Valores = std::vector<std::pair<std::string, std::string>>;

const std::string* Procurar(const Valores& valores, std::string_view chave) {
  for (const auto& [k, v] : valores) {
    if (k == chave) return &v;
  }
  return nullptr;
}

}  // namespace

TConfiguracao::TConfiguracao(TLocalConfiguracao local) : local_(std::move(local)) {}

void TConfiguracao::Ler() {
  lidos_.clear();
  std::optional<TArquivoIni> ini(std::in_place, local_.arquivo.toStdString());
  // An installed copy's defaults, while the user has no settings of their own.
  if (!ini->Existia() && !local_.padroes.isEmpty()) {
    ini.reset();
    ini.emplace(local_.padroes.toStdString());
  }
  // A missing key reads as empty, as the askers take it.
  for (const std::string_view chave : kChaves) lidos_.emplace_back(chave, ini->LerTexto(kSecao, chave, ""));
}

std::string TConfiguracao::Texto(std::string_view chave, std::string_view padrao) const {
  if (const std::string* v = Procurar(definidos_, chave)) return *v;
  if (const std::string* v = Procurar(lidos_, chave)) return *v;
  return std::string(padrao);
}

void TConfiguracao::Definir(std::string_view chave, std::string valor) {
  for (auto& [k, v] : definidos_) {
    if (k == chave) {
      v = std::move(valor);
      return;
    }
  }
  definidos_.emplace_back(std::string(chave), std::move(valor));
}

void TConfiguracao::Gravar() {
  const std::string caminho = local_.arquivo.toStdString();
  std::optional<TArquivoIni> ini;
  try {
    ini.emplace(caminho);
  } catch (const TErroArquivo& erro) {
    throw TErroArquivo(i18n::mensagens::sfcreateerror, caminho, erro.Causa());
  }
  for (const auto& [chave, valor] : definidos_) ini->EscreverTexto(kSecao, chave, valor);
  QDir().mkpath(QFileInfo(local_.arquivo).absolutePath());
  ini->Gravar();
}

void TConfiguracao::GravarSePossivel() {
  try {
    Gravar();
  } catch (const std::exception&) {
    // Reported by the close, which writes the same values again.
  }
}

}  // namespace nucleo
