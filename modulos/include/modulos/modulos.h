// The program's modules: parts with heavy libraries of their own (the book
// on a server, printing), each a shared library beside the program or in
// its folder of modules, loaded the first time it is needed and kept for
// the rest of the run. Each gives one table of entry points through one
// exported function; the table starts with the header below, which the
// loader checks before any other entry is called.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace i18n {
class RecursoTexto;
class TabelaRecursos;
}  // namespace i18n

namespace modulos {

struct TCabecalho {
  int versao = 0;  // of the table's shape
  // The program's version (PROJECT_VERSION) the module was built with.
  const char* versaoPrograma = nullptr;
  // The module's texts take the current texts of the program's table (see
  // AdotarTextos); a no-op where the part is linked in and shares the table.
  void (*adotarTextos)(i18n::TabelaRecursos& programa) = nullptr;
};

// The module side of adotarTextos: a module has its own resource table (its
// own copy of the texts' library), whose entries take the program's current
// texts, which stay valid for the whole run.
void AdotarTextos(i18n::TabelaRecursos& programa);

// Where a module may be: the folder in RECIBO_PASTA_MODULOS (a build's
// tests name it), the program's own folder (a Windows copy, a build tree),
// and the folder an installed copy keeps its modules in, `instalados`
// relative to the program's.
[[nodiscard]] QStringList PastasDosModulos(const QString& instalados);

// What the user is told of a module that cannot be used: `ausente` with
// the file's name and the folders looked in; `falhou` with the file and why.
struct TMensagens {
  const i18n::RecursoTexto& ausente;
  const i18n::RecursoTexto& falhou;
};

// The result of a load: the module's table, or why there is none.
struct TCarga {
  const TCabecalho* tabela = nullptr;
  std::string erro;
};

// Loads the module file `arquivo` from the first of PastasDosModulos that
// holds it and calls its function `entrada`; the table is given only when
// its shape is `versao` and it was built with the program's `versaoPrograma`,
// its texts then made the program's. A module once loaded is never unloaded.
// `bibliotecasProprias` (a module that brings most of the program's libraries
// with it): on Linux its references are looked up in its own libraries before
// the program's, as a program's would be; a small program over a large
// module would otherwise have each of them look through all of its own first.
[[nodiscard]] TCarga Carregar(const QString& arquivo, const QString& instalados, const char* entrada, int versao,
                              const char* versaoPrograma, const TMensagens& mensagens,
                              bool bibliotecasProprias = false);

}  // namespace modulos
