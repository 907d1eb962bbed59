// The way to the book on a server: the engine linked into the program, or
// its module (recibo-livropg) loaded the first time a server is named and
// kept for the rest of the run (the books it made hold its code). Where the
// module is missing or cannot be loaded, every call says so in the user's
// language, and the SQLite book goes on working.
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstring>
#include <mutex>
#include <vector>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "livro/conexao.h"
#include "livro/livro.h"
#include "modulopg.h"
#include "plataforma/plataforma.h"

namespace livro {

const interno::TModuloPg* interno::moduloPgLigado = nullptr;

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;
using interno::TModuloPg;

std::string Utf8(const QString& texto) { return texto.toStdString(); }

// Where the module may be: the folder a build's tests name, the program's
// own folder (a Windows copy, a build tree), and the folder an installed
// copy keeps its modules in, relative to the program's.
QStringList PastasDoModulo() {
  QStringList pastas;
  const QString daVariavel = qEnvironmentVariable("RECIBO_PASTA_MODULOS");
  if (!daVariavel.isEmpty()) pastas << QDir::cleanPath(daVariavel);
  const QString programa = QFileInfo(QString::fromStdString(plataforma::CaminhoPrograma())).absolutePath();
  for (const QString& pasta : {programa, QDir::cleanPath(programa + QStringLiteral("/" RECIBO_MODULOS_INSTALADOS))}) {
    if (!pastas.contains(pasta)) pastas << pasta;
  }
  return pastas;
}

// The module's table from the file at `caminho`, its texts made the
// program's; throws ErroLivro where it is not a module of this build.
const TModuloPg& Carregar(const QString& caminho) {
  // Never unloaded: the books it made outlive any caller. Kept where the
  // process can still reach it after its end (a leak checker would count it
  // lost), in a list that is never destroyed either.
  static auto* const carregadas = new std::vector<QLibrary*>;
  auto* biblioteca = new QLibrary(caminho);
  using Entrada = const TModuloPg* (*)();
  const auto entrada = reinterpret_cast<Entrada>(biblioteca->resolve(RECIBO_ENTRADA_MODULO_PG));
  const TModuloPg* modulo = entrada != nullptr ? entrada() : nullptr;
  if (modulo == nullptr) {
    const std::string motivo = Utf8(biblioteca->errorString());
    delete biblioteca;
    throw ErroLivro(Formatar(msg::smodulopgfalhou.Texto(), {Utf8(QDir::toNativeSeparators(caminho)), motivo}));
  }
  carregadas->push_back(biblioteca);
  if (modulo->versao != interno::kVersaoModuloPg || modulo->versaoPrograma == nullptr ||
      std::strcmp(modulo->versaoPrograma, RECIBO_VERSAO_MODULO) != 0) {
    // Left loaded: its code may already have run.
    const std::string versao = modulo->versaoPrograma != nullptr ? modulo->versaoPrograma : "?";
    throw ErroLivro(Formatar(msg::smodulopgfalhou.Texto(), {Utf8(QDir::toNativeSeparators(caminho)),
                                                           Formatar(msg::smodulopgoutraversao.Texto(), {versao})}));
  }
  modulo->adotarTextos(i18n::TabelaRecursos::Global());
  return *modulo;
}

const TModuloPg& Modulo() {
  if (interno::moduloPgLigado != nullptr) return *interno::moduloPgLigado;
  static std::mutex guarda;
  static const TModuloPg* carregado = nullptr;
  const std::lock_guard<std::mutex> trava(guarda);
  if (carregado != nullptr) return *carregado;
  const QString arquivo = QStringLiteral(RECIBO_ARQUIVO_MODULO_PG);
  const QStringList pastas = PastasDoModulo();
  for (const QString& pasta : pastas) {
    const QString caminho = pasta + QLatin1Char('/') + arquivo;
    if (!QFileInfo(caminho).isFile()) continue;
    carregado = &Carregar(caminho);
    return *carregado;
  }
  QStringList mostradas;
  for (const QString& pasta : pastas) mostradas << QDir::toNativeSeparators(pasta);
  throw ErroLivro(Formatar(msg::smodulopgausente.Texto(), {Utf8(arquivo), Utf8(mostradas.join(QStringLiteral(", ")))}));
}

}  // namespace

std::optional<std::vector<std::pair<std::string, std::string>>> ParametrosConexao(const QString& conexao) {
  // Nothing to read in an empty setting: no need of libpq for that.
  if (conexao.trimmed().isEmpty()) return std::vector<std::pair<std::string, std::string>>{};
  return Modulo().parametros(conexao);
}

std::unique_ptr<TLivroSql> AbrirLivroServidor(const QString& conexao, int esperaMs) {
  return Modulo().abrir(conexao, esperaMs);
}

std::unique_ptr<TLivro> AbrirLivro(const QString& conexao, const QString& arquivo, int esperaMs) {
  if (LivroNoServidor(conexao)) return AbrirLivroServidor(conexao, esperaMs);
  return std::make_unique<TLivroRecibos>(arquivo, esperaMs);
}

std::string CopiarLivroParaServidor(const QString& arquivo, const QString& conexao) {
  if (!LivroNoServidor(conexao)) throw ErroLivro(std::string(msg::scopiarsemservidor.Texto()));
  return Modulo().copiarPara(arquivo, conexao);
}

std::string TestarServidor(const QString& conexao, int esperaMs) { return Modulo().testar(conexao, esperaMs); }

std::string PrepararServidor(const QString& conexao) {
  if (!LivroNoServidor(conexao)) throw ErroLivro(std::string(msg::scopiarsemservidor.Texto()));
  return Modulo().preparar(conexao);
}

}  // namespace livro
