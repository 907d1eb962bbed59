// Issuing a receipt from the windows: the print dialog, the save dialog of a
// PDF, the preview and the question when the book cannot take a receipt are
// asked here; the issuing itself is the core's (nucleo::TEmissao), and this
// shows what it says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nucleo/emissao.h"
#include "nucleo/mes.h"
#include "recibo/recibo.h"

class QWidget;

namespace ui {

class TEmissor : public nucleo::TEmissao {
  Q_OBJECT
 public:
  // What the core cannot record without stopping is shown in a message box.
  explicit TEmissor(nucleo::TConfiguracao& configuracao);

  // A new receipt to the printer chosen in the print dialog over `pai`:
  // booked once the dialog is accepted (its number goes on paper), then
  // drawn, then recorded as issued or failed. When the book cannot take it,
  // the user may print it unbooked. False when the dialog was cancelled or
  // the user gave up.
  bool Imprimir(QWidget* pai, const recibo::TRecibo& recibo);
  // A new receipt as a PDF file chosen in a save dialog over `pai`,
  // suggested as "Recibo - PAGADOR.pdf" in the last folder used (the number
  // is not taken before the dialog is accepted); a name kept as suggested
  // becomes "Recibo 000123 - PAGADOR.pdf" with the number booked. Throws
  // ErroExecucao when the file cannot be written whole.
  bool SalvarPdf(QWidget* pai, const recibo::TRecibo& recibo);
  // A booked receipt printed again with its number, marked as a reprint, and
  // recorded against that number. False when the dialog was cancelled.
  bool Reimprimir(QWidget* pai, std::int64_t numero);
  // The same as a PDF file chosen in the save dialog of SalvarPdf. False
  // when the dialog was cancelled.
  bool ReimprimirPdf(QWidget* pai, std::int64_t numero);

  // Several new receipts in one print job on the printer chosen in the
  // print dialog over `pai` (nucleo::ImprimirLista); nothing when the
  // dialog was cancelled.
  std::optional<nucleo::TLote> ImprimirLista(QWidget* pai, const std::vector<recibo::TRecibo>& recibos,
                                             const nucleo::TProgressoLote& progresso);

  // The receipt shown as it would print now, in a preview window over
  // `pai`, marked "Nº (a emitir)"; nothing is booked. Imprimir or SalvarPdf
  // when the user chose to issue it from there (the caller issues it the
  // normal way), Fechar otherwise.
  enum class TEscolhaPrevia { Fechar, Imprimir, SalvarPdf };
  TEscolhaPrevia Visualizar(QWidget* pai, const recibo::TRecibo& recibo);

 private:
  // Runs `emitir` once, and again unbooked when the core asks whether to go
  // on without the book and the user says so. False when they give up.
  bool Emitir(QWidget* pai, const std::function<nucleo::TResultado(nucleo::TSemLivro)>& emitir);
  // The PDF's file for a receipt of `pagador`, asked in the save dialog
  // with "Duas vias por folha" unticked; nothing when it was cancelled.
  std::optional<nucleo::TPdfEscolhido> EscolherPdf(QWidget* pai, const std::string& pagador);
};

}  // namespace ui
