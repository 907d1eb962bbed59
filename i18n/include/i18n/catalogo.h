// The catalogs' rules, and the translation of the resource-string table by
// them. The catalogs are PO texts (usually several, read as their join).
//
// The key of an entry is the first token of its "#:" reference lines, or its
// msgctxt when it has no reference; an entry with neither is found by no
// key. Keys are compared without regard to ASCII case; of two entries with
// the same key the one read later wins, even when it is not usable. Header
// entries (empty msgid, no msgctxt) answer nothing. Entries whose
// translations are all empty hide nothing.
//
// An entry is not used when it is flagged "fuzzy", or when its translation's
// format placeholders disagree with its English text's (it is then
// "badformat"). A placeholder is "%" [index ":"] ["-"] [width]
// ["." precision] and a type letter among d e f g m n p s u x (either case),
// index, width and precision being digits or "*"; "%%" is a plain percent
// sign. Two texts agree when they have the same placeholders counted by
// (argument number, type letter), in any order: an index lets a translation
// reorder its arguments. Qt's "%1" is not such a placeholder and is not
// checked.
//
// A plural entry (msgid_plural) answers its key with msgstr[0] and the key
// followed by "[k]" with msgstr[k]; an empty form answers nothing.
// Portuguese has two forms: [0] for n <= 1, [1] for the rest.
#pragma once

#include <span>
#include <string_view>

namespace i18n {

struct EntradaPO;
class TabelaRecursos;

// The start-up's translation in one pass. Every entry of the table gets, as
// its current text:
//  - the translation of the last catalog entry under its key, when that entry
//    is usable and the translation not empty;
//  - else, when a catalog entry under its key has a translation, its default
//    text, or its text from before this pass when the default is empty;
//  - else its default text, when that is not empty;
// each less one trailing line break (SemQuebraFinal). An entry's text that
// comes out as it was is left as it is, so that loading again copies nothing
// again.
// The texts are read one after the other without joining them (only a text
// the reader cannot go on from is joined with what follows), and a catalog
// entry whose keys the table lacks costs no more than its reading. When
// `textosPermanentes` (the texts live as long as the table, as the program's
// resources do) a translation read as it stands in a text becomes a current
// text as a view of it; anything else is copied into the table. A failure
// to copy is written to the debug output as "Exception while translating:"
// and its message, and ends the pass.
void TraduzirRecursos(std::span<const std::string_view> textos, bool textosPermanentes,
                      TabelaRecursos& tabela);

// The same pass for entries under the texts' keys only: an entry no text
// holds a key of keeps its current text (a catalog loaded after the others,
// whose keys none of them holds).
void AcrescentarTraducoes(std::span<const std::string_view> textos, bool textosPermanentes,
                          TabelaRecursos& tabela);

// The key of an entry: its first reference, else its msgctxt; empty when it
// has neither.
[[nodiscard]] std::string_view ChaveDaEntrada(const EntradaPO& e);

// True when one of the entry's translations disagrees with its English text
// (msgid_plural for the forms after the first) in its placeholders.
[[nodiscard]] bool MarcadoresErrados(const EntradaPO& e);

// True when both texts carry the same format placeholders (rule above).
[[nodiscard]] bool MesmosMarcadores(std::string_view ingles, std::string_view traducao);

// An answer less one trailing line break: CR LF when the answer is longer
// than 2 bytes, a single CR or LF when it is 2 bytes or more.
[[nodiscard]] std::string_view SemQuebraFinal(std::string_view resposta);

}  // namespace i18n
