// The payment form of a receipt and its reference (a PIX end-to-end
// identifier, a cheque's number), asked in a small dialog.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ui {

class TformFormaPagamento : public QDialog {
  Q_OBJECT
 public:
  // Shows `forma` ("" for none) and `referencia`; `padrao` is the form a new
  // receipt starts from, ticked as such when it is the one shown.
  TformFormaPagamento(const std::string& forma, const std::string& referencia, QWidget* pai = nullptr,
                      std::string padrao = {});

  // The form chosen, "" for "Não informada"; valid once accepted.
  [[nodiscard]] std::string Forma() const;
  // Its reference, trimmed; "" where the form takes none.
  [[nodiscard]] std::string Referencia() const;
  // The form new receipts start from once accepted: the one chosen when
  // ticked so; untick it on the default, and they start from none.
  [[nodiscard]] std::string Padrao() const;

  // A PIX identifier that does not have its shape is said at once, and the
  // dialog stays.
  void accept() override;

 private:
  // The reference's hint and whether it is asked, for the form chosen.
  void AjustarReferencia();

  QComboBox* cmbFormaPagamento_;
  QLineEdit* edtReferenciaPagamento_;
  QCheckBox* chkPadrao_;
  std::string padrao_;
};

}  // namespace ui
