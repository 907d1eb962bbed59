// The window of the receipts issued: the book, newest first, searched by
// payer, what the payment refers to or number, within a range of dates;
// a reprint of the selected receipt and the list as a CSV file.
#pragma once

#include <QSqlQueryModel>
#include <QWidget>
#include <memory>

#include "livro/livro.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace ui {

class TEmissor;

// The history's rows for people: "000123", dd/mm/aaaa, "1.234,56". The
// rows are fetched page by page as the view scrolls.
class TModeloHistorico : public QSqlQueryModel {
  Q_OBJECT
 public:
  using QSqlQueryModel::QSqlQueryModel;
  [[nodiscard]] QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  [[nodiscard]] QVariant headerData(int secao, Qt::Orientation orientacao,
                                    int papel = Qt::DisplayRole) const override;
};

class TformRecibos : public QWidget {
  Q_OBJECT
 public:
  // Opens its own connection to the book of `emissor`, which reprints.
  explicit TformRecibos(TEmissor& emissor, QWidget* pai = nullptr);
  ~TformRecibos() override;

  [[nodiscard]] livro::FiltroHistorico Filtro() const;
  [[nodiscard]] TModeloHistorico* Modelo() const { return modelo_; }

  // Handlers.
  void Consultar();
  void btnReimprimirClick();
  void btnExportarCsvClick();

 private:
  TEmissor& emissor_;
  std::unique_ptr<livro::TLivroRecibos> livro_;
  TModeloHistorico* modelo_;
  QTimer* espera_;
  QLineEdit* edtBusca;
  QCheckBox* chkPeriodo;
  QDateEdit* dtpDe;
  QDateEdit* dtpAte;
  QTableView* tblRecibos;
  QPushButton* btnReimprimir;
  QPushButton* btnExportarCsv;
  QPushButton* btnFechar;
  QLabel* lblAviso;
};

}  // namespace ui
