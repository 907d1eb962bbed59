// The book on a PostgreSQL server lives in a module of its own
// (recibo-livropg), loaded the first time a server is named: a program
// whose book is the SQLite file never maps libpq, its TLS and Kerberos
// libraries, nor Qt's PostgreSQL driver. The module gives one table of
// entry points; the library's public functions for the server go through
// it. A program that links the engine itself (livropg, as the tests that
// use TLivroPostgres do) has the table at hand and loads nothing.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "livro/livro.h"
#include "modulos/modulos.h"

namespace livro::interno {

// Bumped whenever the table below changes: a module of another build is
// refused rather than called through a table of another shape.
inline constexpr int kVersaoModuloPg = 2;

using ParesConexao = std::vector<std::pair<std::string, std::string>>;

struct TModuloPg {
  // Checked by the loader; the texts are adopted once, as the program's
  // catalogs are read before any book is opened.
  modulos::TCabecalho cabecalho;
  std::unique_ptr<TLivroSql> (*abrir)(const QString& conexao, int esperaMs) = nullptr;
  std::string (*testar)(const QString& conexao, int esperaMs) = nullptr;
  std::string (*copiarPara)(const QString& arquivo, const QString& conexao) = nullptr;
  std::string (*preparar)(const QString& conexao) = nullptr;
  std::optional<ParesConexao> (*parametros)(const QString& conexao) = nullptr;
};

// The engine's table where the engine is linked into the program (set
// during static initialisation by the engine itself), null otherwise.
extern const TModuloPg* moduloPgLigado;

// The engine's own table (livropg).
[[nodiscard]] const TModuloPg& TabelaPg();

}  // namespace livro::interno

// The module's one exported function, by this name.
#define RECIBO_ENTRADA_MODULO_PG "recibo_livropg"
