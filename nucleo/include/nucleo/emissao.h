// Issuing a receipt without a window: where it goes (a printer the window
// has chosen, or a PDF file), booking it, drawing it, checking what went out
// and recording how it went, for a new receipt and for a reprint of a booked
// one. The window and the history window both issue through it (ui::TEmissor
// asks their dialogs and calls this); it owns the book's connection for them.
// Errors as nucleo/nucleo.h says: what the user decides comes back as a
// TResultado, failures are thrown; the one failure that stops nothing (the
// book could not record how a receipt went) is announced by Aviso.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "nucleo/nucleo.h"
#include "recibo/recibo.h"

class QPagedPaintDevice;

namespace i18n {
class RecursoTexto;
}

namespace livro {
class TLivro;
struct Emitente;
struct Pagador;
}

namespace nucleo {

class TConfiguracao;

// Whether the receipt's words can be written for `centavos`: at most
// 999.999.999.999,99 (above, the paper would say "VALOR MUITO EXTENSO").
[[nodiscard]] bool ValorTemExtenso(std::int64_t centavos);
// Why such an amount is refused, naming the largest amount written out.
[[nodiscard]] std::string MensagemValorSemExtenso();

// A printer as the user chose it, ready to draw on (its job title set).
struct TImpressoraEscolhida {
  QPagedPaintDevice& dispositivo;
  QString nome;     // the queue's name, for the messages
  QString saida;    // what the book records: its output file, else the queue's name
  QString arquivo;  // the file it prints to ("Imprimir para arquivo"), else empty
  bool duasVias;    // "Duas vias por folha" as the dialog left it
};

// A PDF file as the user chose it in the save dialog.
struct TPdfEscolhido {
  QString caminho;   // the file chosen
  QString sugerido;  // the name the dialog suggested (NomeSugeridoPdf)
  QPageLayout pagina;
  bool duasVias = false;  // a PDF is one copy unless asked in its dialog
};

// How a new receipt goes on when the book cannot take it: ask the user
// first, or (their answer) go out unbooked.
enum class TSemLivro { Perguntar, Emitir };

class TEmissao : public QObject {
  Q_OBJECT
 public:
  // The book is on the server of the setting Livro= when it names one,
  // else the file beside the settings; the options "Duas vias por folha"
  // and the last PDF folder are kept in the settings.
  explicit TEmissao(TConfiguracao& configuracao);
  ~TEmissao() override;
  TEmissao(const TEmissao&) = delete;
  TEmissao& operator=(const TEmissao&) = delete;

  // "recibos.db" in the folder of the settings file.
  [[nodiscard]] QString ArquivoLivro() const;
  // The setting Livro=: the PostgreSQL server holding the book, as a libpq
  // URI or "service=..."; empty for the SQLite book beside the settings.
  [[nodiscard]] QString ConexaoLivro() const;
  // The program's own files, which no output may be (the book, the settings).
  [[nodiscard]] QStringList ArquivosDoPrograma() const;
  // The settings this issues under (the issuer's, for the income-tax file).
  [[nodiscard]] const TConfiguracao& Configuracao() const { return configuracao_; }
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
  // The setting Livro= has changed: the book is opened afresh where it now
  // says, on next use (LivroTrocado).
  void TrocarLivro();
  // Whether "Copiar livro para o servidor" has something to do: the book is
  // on a server that has given no number yet, and beside the settings there
  // is a book with receipts. False while either cannot be read.
  [[nodiscard]] bool PodeCopiarLivro();
  // Receipts left "emitindo" by a copy of the program that ended: issued
  // when their PDF is whole on disk, interrupted otherwise. On the book the
  // settings name: called once they are read.
  void RecuperarInterrompidos();
  // "Copiar livro para o servidor": the SQLite book beside the settings into
  // the empty book on the server of the setting Livro=. Returns what to tell
  // the user; throws livro::ErroLivro with the reason (nothing copied).
  std::string CopiarLivroParaServidor();

  // The user's "Duas vias por folha", as the print dialog opens with it.
  [[nodiscard]] bool DuasVias() const;
  // The folder the PDF's save dialog opens in: the last one used while it is
  // a folder, `padrao` otherwise.
  [[nodiscard]] QString PastaPdf(const QString& padrao) const;
  // Remembers the folder of the file chosen in a save dialog shown in `pasta`.
  void LembrarPastaPdf(const QString& pasta, const QString& escolhido);

  // A new receipt on the chosen printer: booked (its number goes on paper),
  // drawn, checked when it printed to a file, recorded as issued or failed.
  // Feito with the number (0: unbooked, as answered); Recusado when the book
  // refuses a correction (it would stand unbooked beside the receipt it
  // replaces) or when the file it prints to may not be written (one of the
  // program's own files, a device, a link of another user: nothing booked);
  // Pergunta, with nothing done, when the book cannot take it and
  // `semLivro` is Perguntar. Throws ErroExecucao when the file printed to is
  // not whole (none is left, and the book says it failed).
  TResultado EmitirNaImpressora(recibo::TRecibo recibo, const TImpressoraEscolhida& impressora,
                                TSemLivro semLivro);
  // A new receipt as the chosen PDF; a name kept as suggested becomes
  // "Recibo 000123 - PAGADOR.pdf" with the number booked. Booked, written,
  // checked whole on disk, and recorded as EmitirNaImpressora does, with the
  // same outcomes (Recusado, before a number is taken, for a file that may
  // not be written); throws ErroExecucao when the file cannot be written whole.
  TResultado EmitirPdf(recibo::TRecibo recibo, const TPdfEscolhido& pdf, TSemLivro semLivro);
  // The booked receipt `numero` as it is to be printed again; throws
  // livro::ErroLivro when the book has no such receipt.
  [[nodiscard]] recibo::TRecibo ReciboParaReimprimir(std::int64_t numero);
  // That receipt printed again with its number, marked as a reprint, and
  // recorded against that number.
  void Reimprimir(recibo::TRecibo recibo, const TImpressoraEscolhida& impressora);
  // The same as a PDF: a name kept as suggested gets the number as a new
  // receipt's does; written, checked whole on disk and recorded against
  // that number. Throws ErroExecucao when the file cannot be written whole.
  void ReimprimirPdf(const recibo::TRecibo& recibo, const TPdfEscolhido& pdf);

  // Cancels a booked receipt for good with the user's reason (see
  // livro::TLivro::Cancelar); ErroLivro says why it cannot be.
  void Cancelar(std::int64_t numero, const std::string& motivo);

  // The number of the last new receipt this copy booked and sent out whole
  // (printed, or saved as a PDF) when `recibo` says the same as it on paper
  // (all but the number and where it went); 0 otherwise, and always 0 for
  // a correction.
  [[nodiscard]] std::int64_t RepeteOUltimo(const recibo::TRecibo& recibo) const;

 signals:
  // This copy has booked a receipt or settled how one went out.
  void LivroAlterado();
  // The book is another one now (TrocarLivro): a pointer from Livro is gone.
  void LivroTrocado();
  // A new receipt went out whole with this number.
  void ReciboEmitido(std::int64_t numero);
  // The book could not record how a receipt went out (the message for the
  // user: what is known of the receipt, then the book's reason); the
  // receipt went out, or failed, all the same.
  void Aviso(const QString& texto);

 private:
  // Books the receipt. Its number; 0 when the book cannot take it and the
  // user said to go on without it; else the outcome to return (the question
  // or the refusal: also, before any number, an amount whose words cannot
  // be written). `saidaDoNumero` as in livro::TLivro::Registrar.
  std::variant<std::int64_t, TResultado> Registrar(
      const recibo::TRecibo& recibo, TSemLivro semLivro, const i18n::RecursoTexto& pergunta,
      const std::function<std::string(std::int64_t)>& saidaDoNumero = {});
  // Records how the booked `recibo` went out.
  void Concluir(const recibo::TRecibo& recibo, bool ok);
  // What is known of a job whose outcome the book could not record: its
  // number, where it went, how it went, and that the next start settles it.
  [[nodiscard]] static std::string OQueSeSabe(std::int64_t numero, const std::string& saida, bool ok);
  // Recusado, with `mensagem` naming the file, when no output may be
  // written at `caminho`; nothing for an empty one.
  [[nodiscard]] std::optional<TResultado> SaidaRecusada(const QString& caminho,
                                                        const i18n::RecursoTexto& mensagem) const;
  // Runs `concluir`, which records how a job went; what it throws is
  // announced by Aviso after `oQueSeSabe`, and the caller goes on.
  void ConcluirSemFalhar(const std::function<void()>& concluir, const std::string& oQueSeSabe);
  // Remembers a receipt that went out whole with its number.
  void LembrarEmitido(const recibo::TRecibo& recibo);
  // The completions of `lista` from the book: the server's or the file's,
  // as Pagadores says.
  template <typename T>
  std::vector<T> Completar(std::vector<T> (livro::TLivro::*lista)(const QString&, int) const,
                           const QString& prefixo);
  // Keeps the user's "Duas vias por folha" once a job went out with it changed.
  void LembrarDuasVias(bool duasVias);

  TConfiguracao& configuracao_;
  std::unique_ptr<livro::TLivro> livro_;
  std::optional<recibo::TRecibo> ultimo_;  // the last new receipt sent out whole
  QDateTime semServidorAte_;  // completions leave the server alone until then
};

}  // namespace nucleo
