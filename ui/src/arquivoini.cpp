#include "ui/arquivoini.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "i18n/mensagens.h"

namespace ui {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Blanks and control characters around names and values are not part of them.
std::string_view Aparar(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
  return s;
}

bool IguaisSemCaixaASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto minuscula = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    if (minuscula(static_cast<unsigned char>(a[i])) != minuscula(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool EhComentario(std::string_view aparada) {
  return !aparada.empty() && (aparada.front() == ';' || aparada.front() == '#');
}

// The section name of a line "[name]", or nothing.
bool NomeSecao(std::string_view linha, std::string_view& nome) {
  std::string_view s = Aparar(linha);
  if (s.size() < 2 || s.front() != '[' || s.back() != ']') return false;
  nome = Aparar(s.substr(1, s.size() - 2));
  return true;
}

// Key and raw value of a line "key=value", or nothing.
bool ChaveValor(std::string_view linha, std::string_view& chave, std::string_view& valor) {
  std::string_view s = Aparar(linha);
  if (s.empty() || EhComentario(s)) return false;
  auto igual = s.find('=');
  if (igual == std::string_view::npos) return false;
  chave = Aparar(s.substr(0, igual));
  valor = Aparar(s.substr(igual + 1));
  return true;
}

}  // namespace

TArquivoIni::TArquivoIni(std::string caminho) : caminho_(std::move(caminho)) {
  const QString nome = QString::fromStdString(caminho_);
  if (!QFileInfo::exists(nome) && !QFileInfo(nome).isSymLink()) return;
  QFile arquivo(nome);
  if (!arquivo.open(QIODevice::ReadOnly)) {
    throw i18n::ErroExecucao(i18n::Formatar(i18n::mensagens::sfopenerror.Texto(), {caminho_}));
  }
  const QByteArray dados = arquivo.readAll();
  if (arquivo.error() != QFileDevice::NoError) {
    throw i18n::ErroExecucao(i18n::Formatar(i18n::mensagens::sfopenerror.Texto(), {caminho_}));
  }
  std::string_view resto(dados.constData(), static_cast<std::size_t>(dados.size()));
  if (resto.starts_with(kBom)) {
    bom_ = true;
    resto.remove_prefix(kBom.size());
  }
  while (!resto.empty()) {
    auto fim = resto.find('\n');
    std::string_view linha = resto.substr(0, fim);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    linhas_.push_back({std::string(linha)});
    if (fim == std::string_view::npos) break;
    resto.remove_prefix(fim + 1);
  }
}

int TArquivoIni::LinhaDaSecao(std::string_view secao) const {
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    std::string_view nome;
    if (NomeSecao(linhas_[i].texto, nome) && IguaisSemCaixaASCII(nome, secao))
      return static_cast<int>(i);
  }
  return -1;
}

int TArquivoIni::LinhaDaChave(int linhaSecao, std::string_view chave) const {
  for (std::size_t i = static_cast<std::size_t>(linhaSecao) + 1; i < linhas_.size(); ++i) {
    std::string_view nome, valor;
    if (NomeSecao(linhas_[i].texto, nome)) break;
    if (ChaveValor(linhas_[i].texto, nome, valor) && IguaisSemCaixaASCII(nome, chave))
      return static_cast<int>(i);
  }
  return -1;
}

std::string TArquivoIni::LerTexto(std::string_view secao, std::string_view chave,
                                  std::string_view padrao) const {
  const int s = LinhaDaSecao(secao);
  if (s < 0) return std::string(padrao);
  const int k = LinhaDaChave(s, chave);
  if (k < 0) return std::string(padrao);
  std::string_view nome, valor;
  ChaveValor(linhas_[static_cast<std::size_t>(k)].texto, nome, valor);
  if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') &&
      valor.back() == valor.front()) {
    valor = valor.substr(1, valor.size() - 2);
  }
  return std::string(valor);
}

void TArquivoIni::EscreverTexto(std::string_view secao, std::string_view chave,
                                std::string_view valor) {
  int s = LinhaDaSecao(secao);
  if (s < 0) {
    linhas_.push_back({"[" + std::string(secao) + "]"});
    s = static_cast<int>(linhas_.size()) - 1;
  }
  if (const int k = LinhaDaChave(s, chave); k >= 0) {
    // Keeps the key as the file spells it.
    std::string_view nome, antigo;
    ChaveValor(linhas_[static_cast<std::size_t>(k)].texto, nome, antigo);
    linhas_[static_cast<std::size_t>(k)].texto = std::string(nome) + "=" + std::string(valor);
    return;
  }
  // After the last non-blank line of the section.
  std::size_t depois = static_cast<std::size_t>(s) + 1;
  for (std::size_t i = depois; i < linhas_.size(); ++i) {
    std::string_view nome;
    if (NomeSecao(linhas_[i].texto, nome)) break;
    if (!Aparar(linhas_[i].texto).empty()) depois = i + 1;
  }
  linhas_.insert(linhas_.begin() + static_cast<std::ptrdiff_t>(depois),
                 {std::string(chave) + "=" + std::string(valor)});
}

void TArquivoIni::Gravar() const {
  std::string dados;
  if (bom_) dados += kBom;
  for (const auto& l : linhas_) {
    dados += l.texto;
    dados += '\n';
  }
  QSaveFile arquivo(QString::fromStdString(caminho_));
  // Unbuffered: a short write (a full disk) is seen here, before commit()
  // would put a truncated file in place of the old one.
  const bool ok = arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                  arquivo.write(dados.data(), static_cast<qint64>(dados.size())) ==
                      static_cast<qint64>(dados.size()) &&
                  arquivo.commit();
  if (!ok) {
    throw i18n::ErroExecucao(i18n::Formatar(i18n::mensagens::sfcreateerror.Texto(), {caminho_}));
  }
}

}  // namespace ui
