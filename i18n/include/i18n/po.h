// A streaming reader of GNU gettext PO texts.
//
// It walks the bytes once and hands out one entry at a time. Texts that are
// one quoted piece without escapes are views of the input; the others are
// unescaped into the reader's scratch space. Line ends may be LF or CR LF.
// It understands comments (translator "# ", extracted "#.", references "#:",
// flags "#,", previous "#|"), msgctxt, msgid, msgid_plural, msgstr and
// msgstr[n], strings continued over several quoted pieces, and the escapes of
// C (\n \t \r \" \\ \a \b \f \v \? \', octal \ooo and hex \xhh). Obsolete
// entries ("#~") are skipped. Malformed input is never an error that stops
// it: what it cannot read is counted in Erros() and skipped. Bytes are not
// checked for UTF-8.
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace i18n {

// One entry. Its views stay valid until the reader's next call.
struct EntradaPO {
  std::vector<std::string_view> referencias;  // tokens of the "#:" lines
  std::vector<std::string_view> marcas;       // flags of the "#," lines, trimmed
  bool temContexto = false;
  std::string_view contexto;                  // msgctxt
  std::string_view id;                        // msgid
  bool temPlural = false;
  std::string_view idPlural;                  // msgid_plural
  std::vector<std::string_view> traducoes;    // msgstr (as [0]) or msgstr[n]
  std::size_t linha = 0;                      // 1-based line where it begins

  [[nodiscard]] bool Cabecalho() const { return !temContexto && id.empty(); }
  [[nodiscard]] bool TemMarca(std::string_view marca) const;
};

class LeitorPO {
 public:
  // The text must outlive the reader and the entries it hands out.
  explicit LeitorPO(std::string_view texto) : texto_(texto) {}

  // Several texts read as their join would be, without joining them: each
  // but the last must be empty or pass SeguePorOutro, so that no line runs
  // from one into the next. The texts and the array of views must outlive
  // the reader.
  explicit LeitorPO(std::span<const std::string_view> textos);

  // Reads the next complete entry into `entrada`; false at the end.
  bool Proxima(EntradaPO& entrada);

  // Number of things skipped as unreadable (stray strings, unknown keywords,
  // unterminated strings, entries without msgstr, ...).
  [[nodiscard]] std::size_t Erros() const { return erros_; }

  // True when a view of the last entry is of the input texts, false when it
  // is of the reader's scratch space (an unescaped or joined text).
  [[nodiscard]] bool DaEntrada(std::string_view v) const;

 private:
  // What Proxima has read of the entry so far.
  struct Progresso {
    bool comecou = false;      // its first line is known
    bool temId = false;        // msgid read
    bool temTraducao = false;  // a msgstr read: the entry is complete
  };

  // The steps of Proxima, defined (inline, for the parser's speed) and used
  // in po.cpp only.
  static inline void Limpar(EntradaPO& e);
  static inline void Comecar(EntradaPO& e, Progresso& p, std::size_t linha);
  static inline void LerReferencias(std::string_view resto, EntradaPO& e);
  static inline void LerMarcas(std::string_view resto, EntradaPO& e);
  inline void LerComentario(EntradaPO& e, Progresso& p);
  inline bool LerPalavraChave(EntradaPO& e, Progresso& p);
  inline bool LerInicio(bool contexto, std::size_t inicioPalavra, std::size_t linhaPalavra,
                        EntradaPO& e, Progresso& p);
  inline void LerIdPlural(EntradaPO& e, const Progresso& p);
  inline void LerTraducao(EntradaPO& e, Progresso& p);
  inline bool LerIndice(std::size_t& indice);
  inline std::string_view LerAspas(bool& escapes);

  void PularEspacos();
  std::string_view LerLinha();
  std::string_view LerTextos(bool& achou);
  std::string& Rascunho();

  std::string_view texto_;                    // the text being read
  std::span<const std::string_view> seguintes_;  // and those after it
  std::size_t pos_ = 0;
  std::size_t linha_ = 1;
  std::size_t erros_ = 0;
  std::deque<std::string> rascunhos_;  // deque: growing never moves a text
  std::size_t rascunhosUsados_ = 0;
};

// True when reading can go on from the end of this text into another one
// as if they were joined: it ends with a line break that no backslash
// escapes (a line ending in a backslash goes on into the next).
[[nodiscard]] bool SeguePorOutro(std::string_view texto);

// The text of one quoted piece's inside, escapes resolved (appended to `saida`).
void DesescaparPO(std::string_view bruto, std::string& saida);

}  // namespace i18n
