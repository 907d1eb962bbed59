// The way to the book on a server: the engine linked into the program, or
// its module (recibo-livropg) loaded the first time a server is named and
// kept for the rest of the run (the books it made hold its code). Where the
// module is missing or cannot be loaded, every call says so in the user's
// language, and the SQLite book goes on working.
#include <mutex>

#include "i18n/mensagens.h"
#include "livro/conexao.h"
#include "livro/livro.h"
#include "modulopg.h"

namespace livro {

const interno::TModuloPg* interno::moduloPgLigado = nullptr;

namespace {

namespace msg = i18n::mensagens;
using interno::TModuloPg;

const TModuloPg& Modulo() {
  if (interno::moduloPgLigado != nullptr) return *interno::moduloPgLigado;
  static std::mutex guarda;
  static const TModuloPg* carregado = nullptr;
  const std::lock_guard<std::mutex> trava(guarda);
  if (carregado != nullptr) return *carregado;
  const modulos::TCarga carga = modulos::Carregar(
      QStringLiteral(RECIBO_ARQUIVO_MODULO_PG), QStringLiteral(RECIBO_MODULOS_INSTALADOS), RECIBO_ENTRADA_MODULO_PG,
      interno::kVersaoModuloPg, RECIBO_VERSAO_MODULO, {msg::smodulopgausente, msg::smodulopgfalhou});
  if (carga.tabela == nullptr) throw ErroLivro(carga.erro);
  // The header is the table's first member.
  carregado = reinterpret_cast<const TModuloPg*>(carga.tabela);
  return *carregado;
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
