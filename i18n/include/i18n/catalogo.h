// The PO catalogue: one PO text (usually several catalogs joined) parsed
// once into the entries that have a translation, and the translation of the
// resource-string table with it.
//
// The key of an entry is the first token of its "#:" reference lines, or its
// msgctxt when it has no reference; an entry with neither is reachable only
// through the index by English text. Keys are compared without regard to
// ASCII case; of two entries with the same key the one read later wins. The
// first header entry (empty msgid, no msgctxt) is the catalogue's header, the
// others are ignored. Entries whose translations are all empty are dropped.
//
// An entry is not used when it is flagged "fuzzy", or when its translation's
// format placeholders disagree with its English text's (it is then flagged
// "badformat" and "fuzzy"). A placeholder is "%" [index ":"] ["-"] [width]
// ["." precision] and a type letter among d e f g m n p s u x (either case),
// index, width and precision being digits or "*"; "%%" is a plain percent
// sign. Two texts agree when they have the same placeholders counted by
// (argument number, type letter), in any order: an index lets a translation
// reorder its arguments. Qt's "%1" is not such a placeholder and is not
// checked.
//
// A plural entry (msgid_plural) answers its key with msgstr[0] and the key
// followed by "[k]" with msgstr[k]. Portuguese has two forms: [0] for n <= 1,
// [1] for the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace i18n {

class TabelaRecursos;

class Catalogo {
 public:
  struct Opcoes {
    // The index from English text to entry. Start-up leaves it empty so that
    // a text is translated only through its own key.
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

  // Parses `texto` (kept inside the catalogue; its views point into it).
  // Throws std::length_error for a text of 512 MiB or more.
  explicit Catalogo(std::string texto);
  Catalogo(std::string texto, Opcoes opcoes);
  ~Catalogo();
  Catalogo(const Catalogo&) = delete;
  Catalogo& operator=(const Catalogo&) = delete;

  // The answer for a resource string: the entry found by key (or, with the
  // English index, by its default text) unless fuzzy or badformat, else the
  // default text; then less one trailing line break (CR LF when the answer
  // is longer than 2 bytes, a single CR or LF when it is 2 bytes or more).
  [[nodiscard]] std::string_view Traduzir(std::string_view chave,
                                          std::string_view padrao) const;

  // The entry under a key (without regard to case), if any.
  [[nodiscard]] bool Procurar(std::string_view chave, Visao& visao) const;

  // Makes every non-empty answer of Traduzir the current text of its table
  // entry. A failure on the way is written to the debug output as
  // "Exception while translating:" and its message, and ends the walk: the
  // entries done keep their translations, the rest their current texts.
  void TraduzirRecursos(TabelaRecursos& tabela) const;

  // The first header entry's msgstr (empty when there was none).
  [[nodiscard]] std::string_view Cabecalho() const;

  // Entries kept (translated ones, less the headers).
  [[nodiscard]] std::size_t Quantidade() const;

  // Things the parser skipped as unreadable.
  [[nodiscard]] std::size_t ErrosDeLeitura() const;

 private:
  struct Dados;
  std::unique_ptr<Dados> d_;
};

// The start-up's translation in one pass, with no Catalogo built: every entry
// of the table gets the answer that
//   Catalogo(texts joined, {.indiceIngles = false}).TraduzirRecursos(tabela)
// would give it. The texts are read one after the other without joining them
// (only a text the reader cannot go on from is joined with what follows),
// and a catalog entry whose keys the table lacks costs no more than its
// reading. When `textosPermanentes` (the texts live as long as the table, as
// the program's resources do) a translation read as it stands in a text
// becomes a current text as a view of it; anything else is copied into the
// table.
void TraduzirRecursos(std::span<const std::string_view> textos, bool textosPermanentes,
                      TabelaRecursos& tabela);

// True when both texts carry the same format placeholders (rule above).
[[nodiscard]] bool MesmosMarcadores(std::string_view ingles, std::string_view traducao);

}  // namespace i18n
