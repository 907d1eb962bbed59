// The year and the payer of a year's statement, asked before the statement
// is saved as a PDF.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QSpinBox;

namespace ui {

class TformInformeAnual : public QDialog {
  Q_OBJECT
 public:
  // This year, and `pagador` (the selected receipt's payer, or none).
  explicit TformInformeAnual(const QString& pagador, QWidget* pai = nullptr);

  [[nodiscard]] int Ano() const;
  // The payer's name, trimmed; empty for every payer.
  [[nodiscard]] QString Pagador() const;

 private:
  QSpinBox* spnAno_;
  QLineEdit* edtPagadorInforme_;
};

}  // namespace ui
