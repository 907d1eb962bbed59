// The resource-string table: every translatable text of the program has a
// key "module.identifier" (lower case), a default text and a current text.
// Modules register their texts during static initialisation; the catalogs
// set the current texts once at start-up; everything else only reads them.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace i18n {

// Views of texts that live as long as the table: its own copies, or the
// static texts given to RegistrarFixo.
struct EntradaRecurso {
  std::string_view chave;   // lower case
  std::string_view padrao;  // the text compiled into the module
  std::string_view atual;   // what the program shows
};

class TabelaRecursos {
 public:
  // An empty table of its own (tests); the program uses Global().
  TabelaRecursos();
  ~TabelaRecursos();
  TabelaRecursos(const TabelaRecursos&) = delete;
  TabelaRecursos& operator=(const TabelaRecursos&) = delete;

  // The one table of the program.
  static TabelaRecursos& Global();

  // Registers a text (or returns the entry already under that key); the
  // entry's address stays valid for the whole run. Key and default text are
  // copied.
  EntradaRecurso& Registrar(std::string_view chave, std::string_view padrao);

  // The same for texts that outlive the table (literals, generated tables):
  // the entry keeps views of them. A key with capitals is still copied, in
  // lower case.
  EntradaRecurso& RegistrarFixo(std::string_view chave, std::string_view padrao);

  // A copy of `texto` that lives as long as the table, for a current text
  // whose bytes are about to go.
  [[nodiscard]] std::string_view Guardar(std::string_view texto);

  // Makes room for this many entries in all, so that registering them does
  // not grow the index on the way.
  void Reservar(std::size_t quantidade);

  // The entry of a key (compared without regard to ASCII case), or null.
  [[nodiscard]] EntradaRecurso* Procurar(std::string_view chave);

  // The same, with the entry's number (0 up, in the order of registration).
  [[nodiscard]] EntradaRecurso* Procurar(std::string_view chave, std::size_t& numero);

  // Every entry, in the order of registration.
  void ParaCada(const std::function<void(EntradaRecurso&)>& funcao);

  [[nodiscard]] std::size_t Quantidade() const;

  // Back to the default texts (for tests).
  void RestaurarPadroes();

 private:
  struct Dados;
  std::unique_ptr<Dados> dados_;
};

// A handle to one resource string, declared at namespace scope by its module:
//   const i18n::RecursoTexto shomepage{"uformprincipal.shomepage", "http://..."};
// The texts are views that stay valid for the whole run.
class RecursoTexto {
 public:
  RecursoTexto(std::string_view chave, std::string_view padrao);
  [[nodiscard]] std::string_view Texto() const { return entrada_->atual; }
  [[nodiscard]] std::string_view Padrao() const { return entrada_->padrao; }
  [[nodiscard]] std::string_view Chave() const { return entrada_->chave; }
  operator std::string_view() const { return entrada_->atual; }

 private:
  EntradaRecurso* entrada_;
};

// Replaces each "%s" of the text, in order, with the next argument ("%%" is a
// plain percent sign).
[[nodiscard]] std::string Formatar(std::string_view modelo,
                                   std::initializer_list<std::string_view> argumentos);

}  // namespace i18n
