// "Exportar para o Carnê-Leão" in "Recibos emitidos": the year and, when
// the user wants, one month of it asked in a small dialog, the file's name
// in the save dialog, the rows written by the core (nucleo/carneleao.h) and
// the files written named; what the core refuses (an issuer with a CNPJ, no
// kind of income chosen, receipts lacking the payer's CPF) is said in its
// words. Beside it, in the history, the month's total for the Carnê-Leão.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "nucleo/carneleao.h"

class QAction;
class QComboBox;
class QDate;
class QLabel;
class QSpinBox;

namespace ui {

class TEmissor;
class TformRecibos;

// The year and the month (or the whole year) of the export.
class TformCarneLeao : public QDialog {
  Q_OBJECT
 public:
  // `ano` offered, with the whole year.
  explicit TformCarneLeao(int ano, QWidget* pai = nullptr);

  [[nodiscard]] int Ano() const;
  // 1-12, or nothing for the whole year.
  [[nodiscard]] std::optional<int> Mes() const;

 private:
  QSpinBox* spnAnoCarne_;
  QComboBox* cmbMesCarne_;
};

// The file's name the save dialog suggests: "carne-leao-2026.csv", or
// "carne-leao-2026-03.csv" for March alone.
[[nodiscard]] QString NomeSugeridoCarneLeao(const nucleo::TPeriodoCarneLeao& periodo);

// The history's label for `total` of month `mes` of `ano`:
// "Carnê-Leão 03/2026: 2.700,50 (2 recibos)", with " · dedução 300,00"
// when the rent has deductions.
[[nodiscard]] QString TextoTotalCarneLeao(const nucleo::TTotalCarneLeao& total, int ano, int mes);

// The export over `pai`, the year offered as of `hoje`. Throws ErroExecucao
// (the caller's error handler shows it) for a refusal or a file that
// cannot be written.
void ExportarCarneLeao(QWidget* pai, TEmissor& emissor, const QDate& hoje);

// The action "Exportar para o Carnê-Leão" of `janela` (returned for its
// button) and, in `total` (a child of `janela`, named lblCarneLeao), the
// total of the month the list's period begins in (this month without a
// period), read again when the list is searched anew and that month, the
// issuer or the book has changed. Hidden for an issuer without a CPF.
QAction* CriarExportacaoCarneLeao(TformRecibos& janela, TEmissor& emissor, QLabel*& total);

}  // namespace ui
