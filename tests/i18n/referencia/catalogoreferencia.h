// The catalogue the start-up's translation is checked against: a PO text
// (usually several catalogs joined) read whole into its translated entries,
// answering a resource string by the catalogs' rules (i18n/catalogo.h) the
// plain way, with every text copied, an index by key and one by English
// text. For the tests, the fuzz target and the benchmarks; the program
// translates with i18n::TraduzirRecursos alone.
//
// Beside the rules: the first header entry (empty msgid, no msgctxt) is the
// catalogue's header, the others are ignored; entries whose translations are
// all empty are dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace i18n {

class TabelaRecursos;

class CatalogoReferencia {
 public:
  struct Opcoes {
    // The index from English text to entry. The program's translation has
    // none: a text is translated only through its own key.
    bool indiceIngles = true;
  };

  // What one entry holds, as views of the catalogue.
  struct Visao {
    std::string_view chave;
    std::string_view id;
    std::string_view traducao;  // msgstr, or msgstr[k] for "chave[k]"
    bool fuzzy = false;
    bool badformat = false;
  };

  explicit CatalogoReferencia(std::string_view texto) : CatalogoReferencia(texto, Opcoes{}) {}
  CatalogoReferencia(std::string_view texto, Opcoes opcoes);

  // The answer for a resource string: the entry found by key (or, with the
  // English index, by its default text) unless fuzzy or badformat, else the
  // default text; then less one trailing line break (SemQuebraFinal).
  [[nodiscard]] std::string_view Traduzir(std::string_view chave, std::string_view padrao) const;

  // The entry under a key (without regard to case), if any.
  [[nodiscard]] bool Procurar(std::string_view chave, Visao& visao) const;

  // Makes every non-empty answer of Traduzir the current text of its table
  // entry. A failure on the way is written to the debug output as
  // "Exception while translating:" and its message, and ends the walk.
  void TraduzirRecursos(TabelaRecursos& tabela) const;

  // The first header entry's msgstr (empty when there was none).
  [[nodiscard]] std::string_view Cabecalho() const { return cabecalho_; }

  // Entries kept (translated ones, less the headers).
  [[nodiscard]] std::size_t Quantidade() const { return entradas_.size(); }

  // Things the reader skipped as unreadable.
  [[nodiscard]] std::size_t ErrosDeLeitura() const { return erros_; }

 private:
  struct Entrada {
    std::string chave;
    std::string id;
    std::vector<std::string> formas;  // msgstr, or msgstr[0], msgstr[1], ...
    bool fuzzy = false;
    bool badformat = false;
  };

  // Where a key leads: an entry and which of its forms.
  using Alvo = std::pair<std::size_t, std::size_t>;

  [[nodiscard]] const Alvo* Buscar(std::string_view chave) const;

  std::vector<Entrada> entradas_;
  std::unordered_map<std::string, Alvo> porChave_;  // by the key in lower case
  std::unordered_map<std::string, std::size_t> porIngles_;
  std::string cabecalho_;
  std::size_t erros_ = 0;
};

}  // namespace i18n
