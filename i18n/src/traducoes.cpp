#include "i18n/traducoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "brtext/texto.h"
#include "i18n/catalogo.h"
#include "i18n/mensagens.h"
#include "i18n/recursos.h"
#include "textos_qt.h"

namespace i18n {
namespace {

std::string MaiusculasASCII(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

[[noreturn]] void FalhaAoAbrir(const QString& caminho) {
  throw ErroExecucao(Formatar(mensagens::sfopenerror.Texto(), {caminho.toStdString()}));
}

}  // namespace

bool NomeDeCatalogo(std::string_view nome) {
  return brtext::TextosIguais(brtext::TextoAntesDe(nome, "_"), "ExTranslation");
}

std::vector<std::string> ListarCatalogos(const QString& pasta) {
  const QStringList arquivos = QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
  // A resource directory keeps its names in capitals, in ascending order.
  std::vector<std::pair<std::string, std::string>> ordem;
  ordem.reserve(static_cast<std::size_t>(arquivos.size()));
  for (const QString& a : arquivos) {
    std::string nome = a.toStdString();
    if (!NomeDeCatalogo(nome)) continue;
    ordem.emplace_back(MaiusculasASCII(nome), std::move(nome));
  }
  std::sort(ordem.begin(), ordem.end());
  std::vector<std::string> nomes;
  nomes.reserve(ordem.size());
  for (auto& [chave, nome] : ordem) nomes.push_back(std::move(nome));
  return nomes;
}

std::string JuntarCatalogos(const QString& pasta, const std::vector<std::string>& nomes) {
  std::vector<QString> caminhos;
  caminhos.reserve(nomes.size());
  qint64 total = 0;
  for (const auto& nome : nomes) {
    caminhos.push_back(pasta + QLatin1Char('/') + QString::fromStdString(nome));
    total += std::max<qint64>(0, QFileInfo(caminhos.back()).size());
  }
  std::string juntos;
  juntos.reserve(static_cast<std::size_t>(total));
  for (const QString& caminho : caminhos) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) FalhaAoAbrir(caminho);
    const qint64 tamanho = arquivo.size();
    // A resource (or a file) mapped is appended straight from its bytes.
    if (tamanho > 0 && !arquivo.isSequential()) {
      if (const uchar* bytes = arquivo.map(0, tamanho)) {
        juntos.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(tamanho));
        arquivo.unmap(const_cast<uchar*>(bytes));
        continue;
      }
    }
    const QByteArray tudo = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) FalhaAoAbrir(caminho);
    juntos.append(tudo.constData(), static_cast<std::size_t>(tudo.size()));
  }  // each catalog is closed before the next is opened
  return juntos;
}

void CarregarTraducoes(const QString& pasta, TabelaRecursos& tabela) {
  const std::vector<std::string> nomes = ListarCatalogos(pasta);
  // Only by key: an entry never translates another key's text because both
  // share an English text.
  const Catalogo catalogo(JuntarCatalogos(pasta, nomes), Catalogo::Opcoes{.indiceIngles = false});
  catalogo.TraduzirRecursos(tabela);
}

void RegistrarTextosQt(TabelaRecursos& tabela) {
  for (std::size_t i = 0; i < detalhe::kQuantidadeTextosQt; ++i) {
    const auto& t = detalhe::kTextosQt[i];
    tabela.Registrar(t.chave, t.fonte);
    if (t.numerus) tabela.Registrar(std::string(t.chave) + "[1]", t.fonte);
  }
}

void CarregarTraducoes() {
  auto& tabela = TabelaRecursos::Global();
  RegistrarTextosQt(tabela);
  CarregarTraducoes(QString::fromLatin1(kPastaCatalogos), tabela);
}

}  // namespace i18n
