// The window of the receipts issued: the book, newest first, searched by
// payer, what the payment refers to or number, within a range of dates;
// a reprint of the selected receipt and the list as a CSV file; cancelling
// a receipt with a reason, or correcting it (its texts to the receipt
// window, to be issued with a new number in its place).
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "livro/livro.h"
#include "ui/buscahistorico.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace ui {

class TEmissor;

// The history's rows for people: "000123", dd/mm/aaaa, "1.234,56". Rows
// come a page at a time as the view scrolls, each page read on a worker by
// one call of the book (no connection stays open between pages); the rows
// of the search before stay until the new search's first page comes.
class TModeloHistorico : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kPagina = 200;
  explicit TModeloHistorico(TBuscaHistorico& busca, QObject* pai = nullptr);

  // The first page of `filtro`, of the present search of the reads (none
  // when there is no book: the list is emptied).
  void Consultar(bool comLivro, const livro::FiltroHistorico& filtro);
  // Whether a page asked for is still to come.
  [[nodiscard]] bool Lendo() const { return lendo_; }
  [[nodiscard]] std::int64_t Numero(int linha) const;
  [[nodiscard]] bool Cancelado(int linha) const;

  [[nodiscard]] int rowCount(const QModelIndex& pai = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& pai = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  [[nodiscard]] QVariant headerData(int secao, Qt::Orientation orientacao,
                                    int papel = Qt::DisplayRole) const override;
  [[nodiscard]] bool canFetchMore(const QModelIndex& pai) const override;
  void fetchMore(const QModelIndex& pai) override;

 signals:
  // The book could not be read; the message for the user.
  void Falhou(const QString& mensagem);
  // The first page of a search is in (with the book's next number then).
  void Consultado(std::int64_t proximoNumero);

 private:
  void Receber(std::uint64_t busca, const TPaginaLida& pagina);
  TBuscaHistorico& busca_;
  livro::FiltroHistorico filtro_;
  std::vector<livro::LinhaHistorico> linhas_;
  bool fim_ = true;
  bool lendo_ = false;
};

class TformRecibos : public QWidget {
  Q_OBJECT
 public:
  // Reads the book of `emissor`, which reprints.
  explicit TformRecibos(TEmissor& emissor, QWidget* pai = nullptr);

  [[nodiscard]] livro::FiltroHistorico Filtro() const;
  [[nodiscard]] TModeloHistorico* Modelo() const { return modelo_; }

  // Handlers.
  void Consultar();
  void btnReimprimirClick();
  void btnExportarCsvClick();
  // "Cancelar recibo" (its key in the list): the reason, asked in its
  // dialog, is required.
  void btnCancelarReciboClick();
  // "Corrigir": the receipt's texts go to the receipt window (CorrecaoPedida).
  void btnCorrigirClick();
  // "Emitir de novo" (or Ctrl with a double click): the selected receipt
  // to the main window as next month's (EmitirDeNovo); for a cancelled one,
  // the receipt that replaced it, or a message that it was not replaced.
  void btnEmitirDeNovoClick();
  // "Informe anual": the year's statement of a payer, or of every payer,
  // saved as a PDF.
  void btnInformeAnualClick();
  // The SQLite book beside the settings copied to the server's empty book.
  void btnCopiarLivroClick();
  // A click on a column's title (or its action's key): "Data" orders the
  // list by date, newest first, and again the other way; "Número" by number.
  // The other columns keep the order.
  void OrdenarPelaColuna(int coluna);
  [[nodiscard]] livro::OrdemHistorico Ordem() const { return ordem_; }
  // Whether the list or the footer is still waiting for the book (the
  // reads run on workers; tests wait for this).
  [[nodiscard]] bool Consultando() const;

 signals:
  // The user asked for the program's settings, over `janela`.
  void ConfiguracoesPedidas(QWidget* janela);
  // The user asked to correct this booked receipt.
  void CorrecaoPedida(const recibo::TRecibo& recibo);
  // A booked receipt, read whole from the book, to be issued again.
  void EmitirDeNovo(const recibo::TRecibo& recibo);

 protected:
  bool event(QEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The columns' widths for the list's width: see historico.cpp.
  void AjustarColunas();
  // The search, the list with its notice and footer, the commands with
  // their buttons, and their places: the constructor's steps.
  void CriarControlesBusca();
  void CriarLista();
  void CriarAcoes();
  QPushButton* Botao(const char* nome, QAction* acao);
  void ArranjarControles();
  void ConectarBusca();
  // What the selection allows: reprinting and issuing again a receipt,
  // cancelling and correcting one that is not cancelled; nothing without one.
  void AtualizarAcoesDoSelecionado();
  // The first page is in: columns, selection, what it allows.
  void MostrarConsulta(std::int64_t proximoNumero);
  // The book of the window's searches, as a worker opens it for one read.
  [[nodiscard]] TBuscaHistorico::Abertura AberturaDoLivro() const;
  // Accessible names, and Tab through the controls.
  void PrepararTeclado();
  // The orders' actions, and the header's indicator for the order.
  void CriarAcoesOrdem();
  void MostrarOrdem();
  // The buttons as they stand, left to right.
  [[nodiscard]] QList<QPushButton*> BotoesEmOrdem() const;

  TEmissor& emissor_;
  livro::TLivro* livro_ = nullptr;
  std::int64_t proximoVisto_ = 0;  // the book's next number at the last search
  livro::OrdemHistorico ordem_ = livro::OrdemHistorico::Numero;
  TBuscaHistorico* busca_;
  TModeloHistorico* modelo_;
  std::int64_t selecionado_ = 0;  // the receipt selected when the search began
  QTimer* espera_;
  QLineEdit* edtBusca;
  QCheckBox* chkPeriodo;
  QDateEdit* dtpDe;
  QDateEdit* dtpAte;
  QTableView* tblRecibos;
  QPushButton* btnReimprimir;
  QPushButton* btnExportarCsv;
  QPushButton* btnFechar;
  QPushButton* btnCancelarRecibo = nullptr;
  QPushButton* btnCorrigir = nullptr;
  QLabel* lblAviso;
  QLabel* lblTotais = nullptr;
  QPushButton* btnEmitirDeNovo = nullptr;
  QPushButton* btnInformeAnual = nullptr;
  QPushButton* btnEmitirMes = nullptr;
  QPushButton* btnCopiarLivro = nullptr;
  QPushButton* btnEnviarEmail = nullptr;  // and "Copiar PDF" in the list's menu (envio.h)
  QPushButton* btnCarneLeao = nullptr;    // and the month's total beside the footer (exportarcarneleao.h)
  QLabel* lblCarneLeao = nullptr;
  QPushButton* btnConfiguracoes = nullptr;
  QAction* acaoReimprimir_ = nullptr;
  QAction* acaoCancelarRecibo_ = nullptr;
  QAction* acaoCorrigir_ = nullptr;
  QAction* acaoEmitirDeNovo_ = nullptr;
};

// The row of the list's selected receipt; -1 when none is (an empty list,
// a search that found nothing, a row unselected with Ctrl and a click).
[[nodiscard]] int LinhaSelecionada(const QTableView& lista);

// The footer's text: "3 recibos · Total 2.070,00", and
// " · Cancelados: 1 (450,00)" when there are any.
[[nodiscard]] QString TextoTotais(const livro::TotaisHistorico& totais);

}  // namespace ui
