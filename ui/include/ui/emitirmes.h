// "Emitir o mês": the month's receipts in one step. For the month chosen
// (the current one at first) it lists every payer whose newest valid
// receipt is of the month before, as the receipt would be issued today,
// none ticked (a receipt says the money came); the user ticks those who
// paid, may change an amount, and issues them as PDFs in the PDF folder or
// in one print job. What failed is said at the end; the rest went out.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "nucleo/mes.h"
#include "recibo/recibo.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace ui {

class TEmissor;

// The command's caption and tooltip, for the history's action.
[[nodiscard]] QString TextoEmitirMes();
[[nodiscard]] QString TextoDicaEmitirMes();
// Why a cancelled receipt that nothing replaced is not issued again:
// "O recibo Nº 000007 está cancelado e não foi substituído por outro."
[[nodiscard]] QString TextoCanceladoSemSubstituto(std::int64_t numero);

class TformEmitirMes : public QDialog {
  Q_OBJECT
 public:
  // The columns of the list.
  enum Coluna { ColPagador, ColReferente, ColValor, kColunas };

  explicit TformEmitirMes(TEmissor& emissor, QWidget* pai = nullptr);

  // The list for the month chosen, read afresh from the book.
  void Consultar();
  // The receipts ticked, with their amounts as the list now says.
  [[nodiscard]] std::vector<recibo::TRecibo> Marcados() const;
  // "Emitir": the ticked receipts as the choice says, with progress, then
  // what went out and what failed.
  void btnEmitirClick();

 private:
  void CriarControles();
  void ArranjarControles();
  void MostrarRecibos();
  // An amount typed in the list: read as the window reads its Valor.
  void ValorEditado(QTableWidgetItem& item);
  void AtualizarEmitir();
  // The batch with its progress dialog; nothing when the print dialog was
  // cancelled.
  [[nodiscard]] std::optional<nucleo::TLote> Emitir(const std::vector<recibo::TRecibo>& recibos);
  void MostrarResultado(const nucleo::TLote& lote);

  TEmissor& emissor_;
  std::vector<recibo::TRecibo> recibos_;  // one a row, the amounts as edited
  std::vector<bool> valorLido_;           // whether each row's amount can be issued
  QDateEdit* dtpMes;
  QLabel* lblAviso;
  QTableWidget* tblMes;
  QRadioButton* rbPdf;
  QRadioButton* rbImprimir;
  QPushButton* btnEmitir;
  QPushButton* btnFechar;
};

}  // namespace ui
