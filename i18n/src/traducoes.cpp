#include "i18n/traducoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>

#include "brtext/texto.h"
#include "i18n/catalogo.h"
#include "i18n/mensagens.h"
#include "i18n/recursos.h"
#include "semcaixa.h"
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

bool PastaDeRecursos(const QString& pasta) { return pasta.startsWith(QLatin1Char(':')); }

// A resource folder is read straight from the resource tree: QDir would
// build a QFileInfo for every file.
class Recurso : public QResource {
 public:
  using QResource::children;
  using QResource::isDir;
  using QResource::QResource;
};

QStringList NomesDosArquivos(const QString& pasta) {
  if (!PastaDeRecursos(pasta)) return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
  const Recurso raiz(pasta);
  QStringList nomes;
  if (!raiz.isValid() || !raiz.isDir()) return nomes;
  for (const QString& filho : raiz.children()) {
    if (!Recurso(pasta + QLatin1Char('/') + filho).isDir()) nomes << filho;
  }
  return nomes;
}

}  // namespace

bool NomeDeCatalogo(std::string_view nome) {
  constexpr std::string_view kPrefixo = "ExTranslation";
  // For an ASCII name the Unicode rule is the ASCII one; this spares the
  // Unicode upper-casing of every name at every start.
  if (std::all_of(nome.begin(), nome.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return detalhe::IgualSemCaixa()(nome.substr(0, nome.find('_')), kPrefixo);
  }
  return brtext::TextosIguais(brtext::TextoAntesDe(nome, "_"), kPrefixo);
}

std::vector<std::string> ListarCatalogos(const QString& pasta) {
  const QStringList arquivos = NomesDosArquivos(pasta);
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

namespace {

// A resource's bytes, read in place when they are stored as they are.
void AnexarRecurso(std::string& juntos, const Recurso& r) {
  if (r.compressionAlgorithm() == QResource::NoCompression) {
    juntos.append(reinterpret_cast<const char*>(r.data()), static_cast<std::size_t>(r.size()));
  } else {
    const QByteArray bytes = r.uncompressedData();
    juntos.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
}

}  // namespace

std::string JuntarCatalogos(const QString& pasta, const std::vector<std::string>& nomes) {
  std::vector<QString> caminhos;
  caminhos.reserve(nomes.size());
  for (const auto& nome : nomes) caminhos.push_back(pasta + QLatin1Char('/') + QString::fromStdString(nome));
  std::string juntos;

  if (PastaDeRecursos(pasta)) {
    // Resources are bytes of the program: nothing to open or close.
    std::deque<Recurso> recursos;  // a QResource cannot move
    std::size_t total = 0;
    for (const QString& caminho : caminhos) {
      const Recurso& r = recursos.emplace_back(caminho);
      if (!r.isValid() || r.isDir()) FalhaAoAbrir(caminho);
      total += static_cast<std::size_t>(r.size());
    }
    juntos.reserve(total);
    for (const Recurso& r : recursos) AnexarRecurso(juntos, r);
    return juntos;
  }

  qint64 total = 0;
  for (const QString& caminho : caminhos) total += std::max<qint64>(0, QFileInfo(caminho).size());
  juntos.reserve(static_cast<std::size_t>(total));
  for (const QString& caminho : caminhos) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) FalhaAoAbrir(caminho);
    const QByteArray tudo = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) FalhaAoAbrir(caminho);
    juntos.append(tudo.constData(), static_cast<std::size_t>(tudo.size()));
  }  // each catalog is closed before the next is opened
  return juntos;
}

namespace {

// Steps 1 to 3 at once for a resource folder: each resource is looked up
// once (a lookup is most of what a catalog costs here), a folder among the
// names is skipped as ListarCatalogos skips it.
std::string ListarEJuntarRecursos(const QString& pasta) {
  const Recurso raiz(pasta);
  std::vector<std::pair<std::string, std::string>> ordem;
  if (raiz.isValid() && raiz.isDir()) {
    for (const QString& filho : raiz.children()) {
      std::string nome = filho.toStdString();
      if (NomeDeCatalogo(nome)) ordem.emplace_back(MaiusculasASCII(nome), std::move(nome));
    }
  }
  std::sort(ordem.begin(), ordem.end());
  std::deque<Recurso> recursos;  // a QResource cannot move
  std::size_t total = 0;
  for (const auto& [chave, nome] : ordem) {
    const QString caminho = pasta + QLatin1Char('/') + QString::fromStdString(nome);
    const Recurso& r = recursos.emplace_back(caminho);
    if (!r.isValid()) FalhaAoAbrir(caminho);
    if (!r.isDir()) total += static_cast<std::size_t>(r.size());
  }
  std::string juntos;
  juntos.reserve(total);
  for (const Recurso& r : recursos) {
    if (!r.isDir()) AnexarRecurso(juntos, r);
  }
  return juntos;
}

}  // namespace

void CarregarTraducoes(const QString& pasta, TabelaRecursos& tabela) {
  std::string juntos = PastaDeRecursos(pasta) ? ListarEJuntarRecursos(pasta)
                                              : JuntarCatalogos(pasta, ListarCatalogos(pasta));
  // Only by key: an entry never translates another key's text because both
  // share an English text.
  const Catalogo catalogo(std::move(juntos), Catalogo::Opcoes{.indiceIngles = false});
  catalogo.TraduzirRecursos(tabela);
}

void RegistrarTextosQt(TabelaRecursos& tabela) {
  tabela.Reservar(tabela.Quantidade() + detalhe::kQuantidadeTextosQt + 8);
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
