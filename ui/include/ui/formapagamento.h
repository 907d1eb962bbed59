// The payment form of a receipt and its reference (a PIX end-to-end
// identifier, a cheque's number), asked in a small dialog.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;

namespace ui {

class TformFormaPagamento : public QDialog {
  Q_OBJECT
 public:
  // Shows `forma` ("" for none) and `referencia`.
  TformFormaPagamento(const std::string& forma, const std::string& referencia, QWidget* pai = nullptr);

  // The form chosen, "" for "Não informada"; valid once accepted.
  [[nodiscard]] std::string Forma() const;
  // Its reference, trimmed; "" where the form takes none.
  [[nodiscard]] std::string Referencia() const;

  // A PIX identifier that does not have its shape is said at once, and the
  // dialog stays.
  void accept() override;

 private:
  // The reference's hint and whether it is asked, for the form chosen.
  void AjustarReferencia();

  QComboBox* cmbFormaPagamento_;
  QLineEdit* edtReferenciaPagamento_;
};

}  // namespace ui
