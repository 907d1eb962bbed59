// Issuing a receipt: where it goes (the print dialog, or the save dialog of
// a PDF), booking it, drawing it and recording how it went, for a new
// receipt on a printer or in a PDF and for a reprint of a booked one. The
// window and the history window both issue through it; it owns the book's
// connection for them.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recibo/recibo.h"

class QWidget;

namespace i18n {
class RecursoTexto;
}

namespace livro {
class TLivro;
struct Emitente;
struct Pagador;
}

namespace ui {

class TConfiguracao;

class TEmissor : public QObject {
  Q_OBJECT
 public:
  // The book is on the server of the setting Livro= when it names one,
  // else "recibos.db" in the folder of the settings file; the
  // options "Duas vias por folha" (DuasVias) and the last PDF folder
  // (PastaPDF) are kept in the settings.
  explicit TEmissor(TConfiguracao& configuracao);
  ~TEmissor();
  TEmissor(const TEmissor&) = delete;
  TEmissor& operator=(const TEmissor&) = delete;

  // "recibos.db" in the folder of the settings file.
  [[nodiscard]] QString ArquivoLivro() const;
  // The setting Livro=: the PostgreSQL server holding the book, as a libpq
  // URI or "service=..."; empty for the SQLite book beside the settings.
  [[nodiscard]] QString ConexaoLivro() const;
  // The book, opened on first use; with `criar` false a book that does not
  // exist yet (or cannot be opened) gives null.
  livro::TLivro* Livro(bool criar);
  // Payers of the book whose name begins with `prefixo`, with the address
  // of their newest receipt. Never waits for another program holding the
  // book: then, and when there is no book, none.
  [[nodiscard]] std::vector<livro::Pagador> Pagadores(const QString& prefixo);
  // Issuers of the book whose name begins with `prefixo`, with the CPF/CNPJ
  // and address of their newest receipt; as Pagadores, never waits.
  [[nodiscard]] std::vector<livro::Emitente> Emitentes(const QString& prefixo);
  // Receipts left "emitindo" by a copy of the program that ended: issued
  // when their PDF is whole on disk, interrupted otherwise.
  void RecuperarInterrompidos();
  // "Copiar livro para o servidor": the SQLite book beside the settings into
  // the empty book on the server of the setting Livro=. Returns what to tell
  // the user; throws livro::ErroLivro with the reason (nothing copied).
  std::string CopiarLivroParaServidor();

  // A new receipt to the printer chosen in the print dialog over `pai`:
  // booked once the dialog is accepted (its number goes on paper), then
  // drawn, then recorded as issued or failed. When the book cannot take it,
  // the user may print it unbooked. False when the dialog was cancelled or
  // the user gave up.
  bool Imprimir(QWidget* pai, recibo::TRecibo recibo);
  // A new receipt as a PDF file chosen in a save dialog over `pai`,
  // suggested as "Recibo - PAGADOR.pdf" in the last folder used (the number
  // is not taken before the dialog is accepted); a name kept as suggested
  // becomes "Recibo 000123 - PAGADOR.pdf" with the number booked. Booked,
  // written, checked whole on disk, and recorded as the print is. Throws
  // ErroExecucao when the file cannot be written whole (none is left, and
  // the book says it failed).
  bool SalvarPdf(QWidget* pai, recibo::TRecibo recibo);
  // A booked receipt printed again with its number, marked as a reprint,
  // and recorded against that number. False when the dialog was cancelled.
  bool Reimprimir(QWidget* pai, std::int64_t numero);

  // Cancels a booked receipt for good with the user's reason (see
  // livro::TLivro::Cancelar); ErroLivro says why it cannot be.
  void Cancelar(std::int64_t numero, const std::string& motivo);

  // The receipt shown as it would print now, in a preview window over
  // `pai`, marked "Nº (a emitir)"; nothing is booked. Imprimir or SalvarPdf
  // when the user chose to issue it from there (the caller issues it the
  // normal way), Fechar otherwise.
  enum class TEscolhaPrevia { Fechar, Imprimir, SalvarPdf };
  TEscolhaPrevia Visualizar(QWidget* pai, const recibo::TRecibo& recibo);

  // The number of the last new receipt this copy booked and sent out whole
  // (printed, or saved as a PDF) when `recibo` says the same as it on paper
  // (all but the number and where it went); 0 otherwise, and always 0 for
  // a correction.
  [[nodiscard]] std::int64_t RepeteOUltimo(const recibo::TRecibo& recibo) const;

 signals:
  // This copy has booked a receipt or settled how one went out.
  void LivroAlterado();
  // A new receipt went out whole with this number.
  void ReciboEmitido(std::int64_t numero);

 private:
  // Books the receipt; when the book cannot take it, asks over `pai` whether
  // to go on without it (`pergunta`). Number 0: go on unbooked; nothing: stop.
  // `saidaDoNumero` as in livro::TLivro::Registrar.
  std::optional<std::int64_t> Registrar(
      QWidget* pai, const recibo::TRecibo& recibo, const i18n::RecursoTexto& pergunta,
      const std::function<std::string(std::int64_t)>& saidaDoNumero = {});
  void Concluir(std::int64_t numero, bool ok);
  // Remembers a receipt that went out whole with its number.
  void LembrarEmitido(const recibo::TRecibo& recibo);
  // Keeps the user's "Duas vias por folha" once a job went out with it changed.
  void LembrarDuasVias(bool antes, bool duasVias);

  // The user's "Duas vias por folha".
  [[nodiscard]] bool DuasVias() const;
  // Kept in the settings and written at once where it can be; otherwise on
  // closing, which reports a failure.
  void GravarOpcao(const char* chave, const QString& valor);

  TConfiguracao& configuracao_;
  std::unique_ptr<livro::TLivro> livro_;
  std::optional<recibo::TRecibo> ultimo_;  // the last new receipt sent out whole
  QDateTime semServidorAte_;  // completions leave the server alone until then
};

}  // namespace ui
