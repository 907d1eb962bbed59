#include "i18n/traducoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "brtext/texto.h"
#include "i18n/catalogo.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "semcaixa.h"
#include "textos_qt.h"

namespace i18n {
namespace {

// Ascending order of the ASCII upper-case form, as a resource directory
// keeps its names; names alike in it go by their own bytes.
bool AntesEmMaiusculas(std::string_view a, std::string_view b) {
  auto maiuscula = [](char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i] && maiuscula(a[i]) != maiuscula(b[i])) return maiuscula(a[i]) < maiuscula(b[i]);
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

[[noreturn]] void FalhaAoAbrir(const QString& caminho) {
  throw std::runtime_error(Formatar(mensagens::sfopenerror.Texto(), {caminho.toStdString()}));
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
  std::vector<std::string> nomes;
  nomes.reserve(static_cast<std::size_t>(arquivos.size()));
  for (const QString& a : arquivos) {
    std::string nome = a.toStdString();
    if (NomeDeCatalogo(nome)) nomes.push_back(std::move(nome));
  }
  std::sort(nomes.begin(), nomes.end(), AntesEmMaiusculas);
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

// Steps 1 to 3 for a resource folder, less the copying: the catalogs' bytes
// are part of the program, so the reader takes them where they are. Each
// resource is looked up once (a lookup is most of what a catalog costs
// here); a folder among the names is skipped as ListarCatalogos skips it.
// Every catalog is found before any is read, as when they are joined first.
void CarregarRecursos(const QString& pasta, TabelaRecursos& tabela) {
  const Recurso raiz(pasta);
  struct Nome {
    std::string utf8;
    QString nome;
  };
  std::vector<Nome> nomes;
  if (raiz.isValid() && raiz.isDir()) {
    const QStringList filhos = raiz.children();
    nomes.reserve(static_cast<std::size_t>(filhos.size()));
    for (const QString& filho : filhos) {
      std::string utf8 = filho.toStdString();
      if (NomeDeCatalogo(utf8)) nomes.push_back({std::move(utf8), filho});
    }
  }
  std::sort(nomes.begin(), nomes.end(),
            [](const Nome& a, const Nome& b) { return AntesEmMaiusculas(a.utf8, b.utf8); });

  // A compiled-in resource's bytes stay where they are for the whole run,
  // so the resource object itself need not: its memory serves the next.
  std::deque<QByteArray> descomprimidos;
  std::vector<std::string_view> textos;
  textos.reserve(nomes.size());
  bool permanentes = true;
  for (const auto& nome : nomes) {
    const QString caminho = pasta + QLatin1Char('/') + nome.nome;
    const Recurso r(caminho);
    if (!r.isValid()) FalhaAoAbrir(caminho);
    if (r.isDir()) continue;
    if (r.compressionAlgorithm() == QResource::NoCompression) {
      textos.emplace_back(reinterpret_cast<const char*>(r.data()), static_cast<std::size_t>(r.size()));
    } else {
      const QByteArray& bytes = descomprimidos.emplace_back(r.uncompressedData());
      textos.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      permanentes = false;
    }
  }
  TraduzirRecursos(textos, permanentes, tabela);
}

}  // namespace

void CarregarTraducoes(const QString& pasta, TabelaRecursos& tabela) {
  if (PastaDeRecursos(pasta)) {
    CarregarRecursos(pasta, tabela);
    return;
  }
  const std::string juntos = JuntarCatalogos(pasta, ListarCatalogos(pasta));
  const std::string_view texto = juntos;
  TraduzirRecursos({&texto, 1}, false, tabela);
}

void RegistrarTextosQt(TabelaRecursos& tabela) {
  // The translator registers them again after the start-up's load. The last
  // key is registered last, as a view of the generated table: found so, the
  // table has them all and registering would change nothing.
  if (detalhe::kQuantidadeTextosQt > 0) {
    const auto& ultimo = detalhe::kTextosQt[detalhe::kQuantidadeTextosQt - 1];
    const auto chave = detalhe::Ver(ultimo.chavePlural.tamanho > 0 ? ultimo.chavePlural : ultimo.chave);
    const EntradaRecurso* e = tabela.Procurar(chave);
    if (e != nullptr && e->padrao.data() == detalhe::Ver(ultimo.fonte).data()) return;
  }
  std::size_t chaves = 0;
  for (std::size_t i = 0; i < detalhe::kQuantidadeTextosQt; ++i) {
    chaves += detalhe::kTextosQt[i].chavePlural.tamanho > 0 ? 2 : 1;
  }
  tabela.Reservar(tabela.Quantidade() + chaves);
  for (std::size_t i = 0; i < detalhe::kQuantidadeTextosQt; ++i) {
    const auto& t = detalhe::kTextosQt[i];
    const auto fonte = detalhe::Ver(t.fonte);
    // Views of the generated table: no copies.
    tabela.RegistrarFixo(detalhe::Ver(t.chave), fonte);
    if (t.chavePlural.tamanho > 0) tabela.RegistrarFixo(detalhe::Ver(t.chavePlural), fonte);
  }
}

void CarregarTraducoes() {
  auto& tabela = TabelaRecursos::Global();
  RegistrarTextosQt(tabela);
  CarregarTraducoes(QString::fromLatin1(kPastaCatalogos), tabela);
}

}  // namespace i18n
