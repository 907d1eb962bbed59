#include "i18n/traducoes.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QString>
#include <QStringList>

#include <QDebug>

#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "brtext/texto.h"
#include "i18n/catalogo.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "textos_qt.h"

namespace i18n {
namespace {

// Ascending order of the ASCII upper-case form, as a resource directory
// keeps its names; names alike in it go by their own bytes.
bool AntesEmMaiusculas(std::string_view a, std::string_view b) {
  auto maiuscula = [](char c) { return static_cast<unsigned char>(brtext::MaiusculaASCII(c)); };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i] && maiuscula(a[i]) != maiuscula(b[i])) return maiuscula(a[i]) < maiuscula(b[i]);
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

[[noreturn]] void FalhaAoAbrir(const QString& caminho) {
  throw std::runtime_error(Formatar(mensagens::sfopenerror.Texto(), {caminho.toStdString()}));
}

bool PastaDeRecursos(const QString& pasta) { return pasta.startsWith(QLatin1Char(':')); }

QString Caminho(const QString& pasta, const std::string& nome) {
  return pasta + QLatin1Char('/') + QString::fromStdString(nome);
}

// A resource folder is read straight from the resource tree: QDir would
// build a QFileInfo for every file.
class Recurso : public QResource {
 public:
  using QResource::children;
  using QResource::isDir;
  using QResource::QResource;
};

// The catalogs of a folder, in the order they are read, folders left out.
// A resource folder's are found once and kept found: looking a resource up
// is most of what reading a compiled-in catalog costs.
struct CatalogosDaPasta {
  std::vector<std::string> nomes;
  std::deque<Recurso> recursos;  // one per name for a resource folder; a QResource cannot move
};

// Qt's modules (the part of a key before its dot), sorted: one catalog each.
const std::vector<std::string_view>& ModulosQt() {
  static const std::vector<std::string_view> modulos = [] {
    // A context's texts are side by side in the table, and a module is one
    // context's.
    std::vector<std::string_view> v;
    for (std::size_t i = 0; i < detalhe::kQuantidadeTextosQt; ++i) {
      const std::string_view chave = detalhe::Ver(detalhe::kTextosQt[i].chave);
      const std::string_view modulo = chave.substr(0, chave.find('.'));
      if (v.empty() || v.back() != modulo) v.push_back(modulo);
    }
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  }();
  return modulos;
}

// A catalog of the program's own, not one of Qt's texts.
bool CatalogoProprio(std::string_view nome) {
  if (!NomeDeCatalogo(nome)) return false;
  const std::size_t traco = nome.find('_');
  if (traco == std::string_view::npos) return true;
  std::string modulo(nome.substr(traco + 1));
  for (char& c : modulo) c = brtext::MinusculaASCII(c);
  return !std::binary_search(ModulosQt().begin(), ModulosQt().end(), std::string_view(modulo));
}

// `aceitar` picks the names among the folder's files.
CatalogosDaPasta Encontrar(const QString& pasta, bool (*aceitar)(std::string_view) = NomeDeCatalogo) {
  const bool deRecursos = PastaDeRecursos(pasta);
  QStringList arquivos;
  if (!deRecursos) {
    arquivos = QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
  } else if (const Recurso raiz(pasta); raiz.isValid() && raiz.isDir()) {
    arquivos = raiz.children();
  }
  struct Nome {
    std::string utf8;
    const QString* nome;
  };
  std::vector<Nome> nomes;
  nomes.reserve(static_cast<std::size_t>(arquivos.size()));
  for (const QString& a : arquivos) {
    std::string utf8 = a.toStdString();
    if (aceitar(utf8)) nomes.push_back({std::move(utf8), &a});
  }
  std::sort(nomes.begin(), nomes.end(),
            [](const Nome& a, const Nome& b) { return AntesEmMaiusculas(a.utf8, b.utf8); });

  CatalogosDaPasta r;
  r.nomes.reserve(nomes.size());
  for (auto& nome : nomes) {
    if (deRecursos) {
      const Recurso& recurso = r.recursos.emplace_back(pasta + QLatin1Char('/') + *nome.nome);
      if (recurso.isValid() && recurso.isDir()) {
        r.recursos.pop_back();
        continue;
      }
    }
    r.nomes.push_back(std::move(nome.utf8));
  }
  return r;
}

// The catalogs' texts as they are read, one per catalog, with what keeps
// them alive.
class TextosLidos {
 public:
  // A compiled-in resource's bytes are taken where they are: they are the
  // program's own and stay for the whole run. A compressed one's are
  // inflated into a copy.
  void Anexar(const Recurso& recurso, const QString& pasta, const std::string& nome) {
    if (!recurso.isValid() || recurso.isDir()) FalhaAoAbrir(Caminho(pasta, nome));
    if (recurso.compressionAlgorithm() == QResource::NoCompression) {
      textos_.emplace_back(reinterpret_cast<const char*>(recurso.data()),
                           static_cast<std::size_t>(recurso.size()));
    } else {
      Guardar(recurso.uncompressedData());
    }
  }

  // A file is read whole, and closed before the next is opened.
  void Anexar(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) FalhaAoAbrir(caminho);
    QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) FalhaAoAbrir(caminho);
    Guardar(std::move(bytes));
  }

  [[nodiscard]] const std::vector<std::string_view>& Textos() const { return textos_; }

  // True when every text lives as long as the program.
  [[nodiscard]] bool Permanentes() const { return copias_.empty(); }

 private:
  void Guardar(QByteArray bytes) {
    const QByteArray& b = copias_.emplace_back(std::move(bytes));
    textos_.emplace_back(b.constData(), static_cast<std::size_t>(b.size()));
  }

  std::vector<std::string_view> textos_;
  std::deque<QByteArray> copias_;  // a deque: growing never moves a copy
};

// The named catalogs of a folder read in order; a resource folder's that
// Encontrar found already are not looked up again. Throws std::runtime_error for
// the first that cannot be opened or read.
TextosLidos Ler(const QString& pasta, const std::vector<std::string>& nomes,
                const std::deque<Recurso>* encontrados = nullptr) {
  TextosLidos lidos;
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    if (!PastaDeRecursos(pasta)) {
      lidos.Anexar(Caminho(pasta, nomes[i]));
    } else if (encontrados != nullptr) {
      lidos.Anexar((*encontrados)[i], pasta, nomes[i]);
    } else {
      lidos.Anexar(Recurso(Caminho(pasta, nomes[i])), pasta, nomes[i]);
    }
  }
  return lidos;
}

}  // namespace

bool NomeDeCatalogo(std::string_view nome) {
  constexpr std::string_view kPrefixo = "ExTranslation";
  // For an ASCII name the Unicode rule is the ASCII one; this spares the
  // Unicode upper-casing of every name at every start.
  if (std::all_of(nome.begin(), nome.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return brtext::IguaisSemCaixaASCII(nome.substr(0, nome.find('_')), kPrefixo);
  }
  return brtext::TextosIguais(brtext::TextoAntesDe(nome, "_"), kPrefixo);
}

std::vector<std::string> ListarCatalogos(const QString& pasta) { return Encontrar(pasta).nomes; }

std::string JuntarCatalogos(const QString& pasta, const std::vector<std::string>& nomes) {
  const TextosLidos lidos = Ler(pasta, nomes);
  std::size_t total = 0;
  for (const auto t : lidos.Textos()) total += t.size();
  std::string juntos;
  juntos.reserve(total);
  for (const auto t : lidos.Textos()) juntos.append(t);
  return juntos;
}

void CarregarTraducoes(const QString& pasta, TabelaRecursos& tabela) {
  const CatalogosDaPasta catalogos = Encontrar(pasta);
  const TextosLidos lidos = Ler(pasta, catalogos.nomes, &catalogos.recursos);
  TraduzirRecursos(lidos.Textos(), lidos.Permanentes(), tabela);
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

namespace {

// Which of Qt's catalogs the global table has had since the last load.
struct CatalogosQtLidos {
  std::mutex trava;  // Qt may ask for a text from any thread
  bool todos = false;
  std::vector<std::string> modulos;
};

CatalogosQtLidos& QtLidos() {
  static CatalogosQtLidos lidos;
  return lidos;
}

}  // namespace

void CarregarTraducoes() {
  auto& tabela = TabelaRecursos::Global();
  auto& lidos = QtLidos();
  const std::lock_guard trava(lidos.trava);
  RegistrarTextosQt(tabela);
  CarregarTraducoes(QString::fromLatin1(kPastaCatalogos), tabela);
  lidos.todos = true;
}

void CarregarTraducoesDoPrograma() {
  auto& tabela = TabelaRecursos::Global();
  auto& lidos = QtLidos();
  const std::lock_guard trava(lidos.trava);
  RegistrarTextosQt(tabela);
  const QString pasta = QString::fromLatin1(kPastaCatalogos);
  const CatalogosDaPasta catalogos = Encontrar(pasta, CatalogoProprio);
  const TextosLidos textos = Ler(pasta, catalogos.nomes, &catalogos.recursos);
  TraduzirRecursos(textos.Textos(), textos.Permanentes(), tabela);
  lidos.todos = false;
  lidos.modulos.clear();
}

void CarregarCatalogoQt(std::string_view modulo) {
  auto& lidos = QtLidos();
  const std::lock_guard trava(lidos.trava);
  if (lidos.todos || std::find(lidos.modulos.begin(), lidos.modulos.end(), modulo) != lidos.modulos.end()) {
    return;
  }
  // Asked once: a catalog that cannot be read leaves Qt's English in place.
  lidos.modulos.emplace_back(modulo);
  std::string nome = "EXTRANSLATION_";
  for (const char c : modulo) nome += brtext::MaiusculaASCII(c);
  try {
    const TextosLidos textos = Ler(QString::fromLatin1(kPastaCatalogos), {nome});
    AcrescentarTraducoes(textos.Textos(), textos.Permanentes(), TabelaRecursos::Global());
  } catch (const std::exception& erro) {
    qWarning().noquote() << erro.what();
  }
}

}  // namespace i18n
