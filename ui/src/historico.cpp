#include "ui/historico.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPalette>
#include <QMouseEvent>
#include <optional>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTableView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include "brtext/formato.h"
#include "impressao/informe.h"
#include "i18n/mensagens.h"
#include "livro/conexao.h"
#include "livro/livro.h"
#include "recibo_nome.h"
#include "recibo/recibo.h"
#include "ui/campos.h"
#include "ui/emissao.h"
#include "ui/envio.h"
#include "ui/exportarcarneleao.h"
#include "ui/erros.h"
#include "nucleo/mes.h"
#include "nucleo/saida.h"
#include "ui/acoes.h"
#include "ui/emitirmes.h"
#include "ui/informeanual.h"
#include "ui/informetrabalho.h"
#include "ui/migracao.h"
#include "ui/motivocancelamento.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace {

QString Valor(qlonglong centavos) { return QString::fromStdString(brtext::FormatarCentavos(centavos)); }

// Wide enough for the widest date its format shows: the field's size hint
// leaves the text less room than some styles give it (Windows' cut the
// year's last digit). The widest date is the format with its day, month and
// year all of the font's widest digit.
void LarguraDaData(QDateEdit& data) {
  data.ensurePolished();
  const QFontMetrics metricas = data.fontMetrics();
  QChar largo = QLatin1Char('0');
  for (char c = '1'; c <= '9'; ++c) {
    if (metricas.horizontalAdvance(QLatin1Char(c)) > metricas.horizontalAdvance(largo)) largo = QLatin1Char(c);
  }
  QString texto = data.displayFormat();
  for (QChar& c : texto) {
    if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) c = largo;
  }
  // The text, its line edit's margins of two pixels a side, the cursor,
  // and the line edit's frame where the style gives it one.
  const auto* campo = data.findChild<QLineEdit*>();
  const int moldura =
      campo != nullptr && campo->hasFrame() ? 2 * data.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, campo) : 0;
  const int cursor = data.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &data);
  const int necessaria = metricas.horizontalAdvance(texto) + 4 + cursor + moldura;
  // The room the style gives the text at the hint's width, as the field
  // lays out its line edit.
  QStyleOptionComboBox opcao;
  opcao.initFrom(&data);
  opcao.editable = true;
  opcao.subControls = QStyle::SC_ComboBoxEditField;
  opcao.rect = QRect(QPoint(0, 0), data.sizeHint());
  const int sala = data.style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, &data).width();
  data.setMinimumWidth(data.sizeHint().width() + std::max(0, necessaria - sala));
}

}  // namespace

TModeloHistorico::TModeloHistorico(TBuscaHistorico& busca, QObject* pai) : QAbstractTableModel(pai), busca_(busca) {
  connect(&busca_, &TBuscaHistorico::PaginaLida, this, &TModeloHistorico::Receber);
  connect(&busca_, &TBuscaHistorico::Falhou, this, [this](std::uint64_t, const QString& mensagem, bool pagina) {
    if (!pagina) return;  // the footer's: the window's to show
    lendo_ = false;
    fim_ = true;
    emit Falhou(mensagem);
  });
}

void TModeloHistorico::Consultar(bool comLivro, const livro::FiltroHistorico& filtro) {
  filtro_ = filtro;
  if (!comLivro) {
    beginResetModel();
    linhas_.clear();
    fim_ = true;
    lendo_ = false;
    endResetModel();
    return;
  }
  lendo_ = true;
  busca_.Pagina(filtro_, std::nullopt, kPagina);
}

void TModeloHistorico::Receber(std::uint64_t, const TPaginaLida& pagina) {
  lendo_ = false;
  fim_ = pagina.fim;
  if (!pagina.depoisDe) {
    beginResetModel();
    linhas_ = pagina.linhas;
    endResetModel();
    emit Consultado(pagina.proximoNumero);
    return;
  }
  // A page after the last row shown (a page asked twice is taken once).
  if (linhas_.empty() || linhas_.back().numero != *pagina.depoisDe || pagina.linhas.empty()) return;
  const int primeira = static_cast<int>(linhas_.size());
  beginInsertRows({}, primeira, primeira + static_cast<int>(pagina.linhas.size()) - 1);
  linhas_.insert(linhas_.end(), pagina.linhas.begin(), pagina.linhas.end());
  endInsertRows();
}

// Gives 0 for a row outside the list, including the -1 of an invalid index, so callers can pass
// currentIndex().row() unchecked and take 0 as no receipt.
std::int64_t TModeloHistorico::Numero(int linha) const {
  return linha >= 0 && linha < static_cast<int>(linhas_.size()) ? linhas_[static_cast<std::size_t>(linha)].numero : 0;
}

// Counts the rows loaded so far, not those the filter matches; the full count comes from the book
// in AtualizarTotais. A valid parent gets 0 because the rows of a table have no children.
int TModeloHistorico::rowCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloHistorico::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : livro::kColunasHistorico;
}

// False also for a row outside the list, so a caller that needs a real receipt must check the
// index as well.
bool TModeloHistorico::Cancelado(int linha) const {
  return linha >= 0 && linha < static_cast<int>(linhas_.size()) &&
         linhas_[static_cast<std::size_t>(linha)].situacao == livro::Situacao::Cancelado;
}

bool TModeloHistorico::canFetchMore(const QModelIndex& pai) const { return !pai.isValid() && !fim_ && !lendo_; }

void TModeloHistorico::fetchMore(const QModelIndex& pai) {
  if (!canFetchMore(pai) || linhas_.empty()) return;
  lendo_ = true;
  busca_.Pagina(filtro_, linhas_.back(), kPagina);
}

QVariant TModeloHistorico::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid() || indice.row() >= static_cast<int>(linhas_.size())) return {};
  const livro::LinhaHistorico& l = linhas_[static_cast<std::size_t>(indice.row())];
  if (papel == Qt::TextAlignmentRole) {
    if (indice.column() == livro::ColNumero || indice.column() == livro::ColValor) {
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
  }
  // A cancelled receipt stays in the list, set apart: grey and struck through.
  if (l.situacao == livro::Situacao::Cancelado) {
    if (papel == Qt::ForegroundRole) return QVariant::fromValue(QPalette().color(QPalette::Disabled, QPalette::Text));
    if (papel == Qt::FontRole) {
      QFont riscada;
      riscada.setStrikeOut(true);
      return riscada;
    }
  }
  if (papel != Qt::DisplayRole) return {};
  switch (indice.column()) {
    case livro::ColNumero:
      return QString::fromStdString(recibo::NumeroSeisDigitos(l.numero));
    case livro::ColData:
      return QString::fromStdString(recibo::DataDiaMesAno(l.data));
    case livro::ColPagador:
      return QString::fromStdString(l.pagador);
    case livro::ColValor:
      return Valor(l.valorCentavos);
    case livro::ColReferente:
      return QString::fromStdString(l.referente);
    case livro::ColSituacao: {
      // The receipts a correction links name each other.
      QString texto = livro::TextoSituacao(l.situacao);
      if (l.substituidoPor != 0) {
        texto += textos::Texto(textos::ssubstituidopor,
                               {QString::fromStdString(recibo::NumeroSeisDigitos(l.substituidoPor))});
      }
      if (l.substitui != 0) {
        texto += textos::Texto(textos::ssubstitui, {QString::fromStdString(recibo::NumeroSeisDigitos(l.substitui))});
      }
      return texto;
    }
    default:
      return {};
  }
}

// Titles exist for the columns alone; vertical headers and other roles fall back to the base
// class.
QVariant TModeloHistorico::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(secao, orientacao, papel);
  }
  return livro::TituloColuna(static_cast<livro::ColunaHistorico>(secao));
}

TformRecibos::TformRecibos(TEmissor& emissor, QWidget* pai)
    : QWidget(pai, Qt::Window), emissor_(emissor) {
  setObjectName(QStringLiteral("formRecibos"));
  setWindowTitle(textos::Texto(textos::srecibosemitidos));
  resize(760, 480);
  CriarControlesBusca();
  CriarLista();
  CriarAcoes();
  ArranjarControles();
  ConectarBusca();
  // A receipt this copy books or settles shows at once.
  connect(&emissor_, &TEmissor::LivroAlterado, this, [this] { Protegido([this] { Consultar(); }); });
  // The settings have put the book elsewhere: the list is of the new one.
  connect(&emissor_, &TEmissor::LivroTrocado, this, [this] {
    livro_ = nullptr;
    Protegido([this] { Consultar(); });
  });
  PrepararTeclado();
  Protegido([this] { Consultar(); });
}

void TformRecibos::CriarControlesBusca() {
  edtBusca = new QLineEdit(this);
  edtBusca->setObjectName(QStringLiteral("edtBusca"));
  edtBusca->setPlaceholderText(textos::Texto(textos::sdicabusca));
  edtBusca->setClearButtonEnabled(true);
  chkPeriodo = new QCheckBox(textos::Texto(textos::speriodo), this);
  chkPeriodo->setObjectName(QStringLiteral("chkPeriodo"));
  auto data = [this](const char* nome, QDate valor) {
    auto* d = new QDateEdit(valor, this);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setEnabled(false);
    LarguraDaData(*d);
    return d;
  };
  const QDate hoje = QDate::currentDate();
  dtpDe = data("dtpDe", QDate(hoje.year(), hoje.month(), 1));
  dtpAte = data("dtpAte", hoje);
  auto* ate = new QLabel(textos::Texto(textos::sate), this);
  ate->setObjectName(QStringLiteral("lblAte"));
}

void TformRecibos::CriarLista() {
  busca_ = new TBuscaHistorico(this);
  modelo_ = new TModeloHistorico(*busca_, this);
  tblRecibos = new QTableView(this);
  tblRecibos->setObjectName(QStringLiteral("tblRecibos"));
  tblRecibos->setModel(modelo_);
  tblRecibos->setSelectionBehavior(QAbstractItemView::SelectRows);
  tblRecibos->setSelectionMode(QAbstractItemView::SingleSelection);
  tblRecibos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblRecibos->verticalHeader()->hide();
  tblRecibos->horizontalHeader()->setStretchLastSection(false);
  tblRecibos->setWordWrap(false);
  tblRecibos->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  tblRecibos->horizontalHeader()->setSectionResizeMode(livro::ColReferente, QHeaderView::Stretch);
  tblRecibos->viewport()->installEventFilter(this);
  // Delete and Enter in the list (the actions' keys there; see eventFilter).
  tblRecibos->installEventFilter(this);

  lblAviso = new QLabel(this);
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  lblAviso->setWordWrap(true);
  lblAviso->hide();
  lblTotais = new QLabel(this);
  lblTotais->setObjectName(QStringLiteral("lblTotais"));
  lblTotais->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblTotais->setAccessibleName(textos::Texto(textos::stotaisnome));
  lblTotais->setToolTip(textos::Texto(textos::sdicatotais));
  connect(modelo_, &TModeloHistorico::Falhou, this, [this](const QString& mensagem) {
    lblAviso->setText(mensagem);
    lblAviso->show();
  });
  connect(modelo_, &TModeloHistorico::Consultado, this, &TformRecibos::MostrarConsulta);
  connect(busca_, &TBuscaHistorico::TotaisLidos, this,
          [this](std::uint64_t, const livro::TotaisHistorico& totais) { lblTotais->setText(TextoTotais(totais)); });
  connect(busca_, &TBuscaHistorico::Falhou, this, [this](std::uint64_t, const QString&, bool pagina) {
    if (!pagina) lblTotais->clear();  // the list says why, when it cannot be read either
  });
}

QPushButton* TformRecibos::Botao(const char* nome, QAction* acao) {
  auto* botao = new QPushButton(this);
  botao->setObjectName(QString::fromLatin1(nome));
  MostrarAcao(*botao, *acao);
  return botao;
}

void TformRecibos::CriarAcoes() {
  auto acao = [this](QWidget& dono, const TComando& c, void (TformRecibos::*manipulador)()) {
    return CriarAcao(dono, c, [this, manipulador] { (this->*manipulador)(); });
  };
  auto tecla = [](QKeyCombination k) { return QList<QKeySequence>{QKeySequence(k)}; };
  using T = TformRecibos;
  const QList<QKeySequence> enter{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
  const QList<QKeySequence> apagar = tecla(Qt::Key_Delete);
  // Enter and Delete act on the list's receipt only from the list: in the
  // search field Delete still deletes text. Esc closes, as it closes a dialog.
  acaoReimprimir_ = acao(*tblRecibos, {"acaoReimprimir", textos::Texto(textos::sreimprimir), enter, {},
                                       Qt::WidgetShortcut}, &T::btnReimprimirClick);
  acaoCancelarRecibo_ = acao(*tblRecibos, {"acaoCancelarRecibo", textos::Texto(textos::scancelarrecibotitulo),
                                           apagar, textos::Texto(textos::sdicacancelarrecibo), Qt::WidgetShortcut},
                             &T::btnCancelarReciboClick);
  auto* acaoExportarCsv = acao(*this, {"acaoExportarCsv", textos::Texto(textos::sexportarcsv)}, &T::btnExportarCsvClick);
  auto* acaoFechar = CriarAcao(*this, {"acaoFechar", textos::Texto(textos::sfechar), tecla(Qt::Key_Escape)},
                               [this] { close(); });
  acaoCorrigir_ = acao(*this, {"acaoCorrigir", textos::Texto(textos::scorrigir), {}, textos::Texto(textos::sdicacorrigir)},
                       &T::btnCorrigirClick);
  acaoEmitirDeNovo_ = acao(*this, {"acaoEmitirDeNovo", textos::Texto(textos::semitirdenovo), {},
                                        textos::Texto(textos::sdicaemitirdenovo)}, &T::btnEmitirDeNovoClick);
  auto* acaoInformeAnual = acao(*this, {"acaoInformeAnual", textos::Texto(textos::sinformeanual), {},
                                        textos::Texto(textos::sdicainformeanual)}, &T::btnInformeAnualClick);
  auto* acaoEmitirMes = CriarAcao(*this, {"acaoEmitirMes", TextoEmitirMes(), {}, TextoDicaEmitirMes()}, [this] {
    TformEmitirMes dialogo(emissor_, this);
    dialogo.exec();
  });
  auto* acaoCopiarLivro = acao(*this, {"acaoCopiarLivro", QString::fromUtf8(i18n::mensagens::scopiarlivro.Texto()), {},
                                       textos::Texto(textos::sdicacopiarlivro, {QDir::toNativeSeparators(emissor_.ArquivoLivro())})},
                               &T::btnCopiarLivroClick);
  auto* acaoConfiguracoes = CriarAcao(*this, {"acaoConfiguracoes", textos::Texto(textos::sconfiguracoes),
                                              TeclasPreferencias(), textos::Texto(textos::sdicaconfiguracoeshistorico)},
                                      [this] { emit ConfiguracoesPedidas(this); });
  // Created in the order Tab goes through them.
  btnReimprimir = Botao("btnReimprimir", acaoReimprimir_);
  btnExportarCsv = Botao("btnExportarCsv", acaoExportarCsv);
  btnCarneLeao = Botao("btnCarneLeao", CriarExportacaoCarneLeao(*this, emissor_, lblCarneLeao));
  btnFechar = Botao("btnFechar", acaoFechar);
  btnCancelarRecibo = Botao("btnCancelarRecibo", acaoCancelarRecibo_);
  btnCorrigir = Botao("btnCorrigir", acaoCorrigir_);
  btnEmitirDeNovo = Botao("btnEmitirDeNovo", acaoEmitirDeNovo_);
  btnInformeAnual = Botao("btnInformeAnual", acaoInformeAnual);
  btnEmitirMes = Botao("btnEmitirMes", acaoEmitirMes);
  btnCopiarLivro = Botao("btnCopiarLivro", acaoCopiarLivro);
  btnEnviarEmail = Botao("btnEnviarEmail", CriarAcoesEnvio(*tblRecibos, *modelo_, emissor_));
  btnCopiarLivro->setAccessibleName(btnCopiarLivro->text());
  // Shown only with something to copy and an empty book to copy it to
  // (Consultar).
  btnCopiarLivro->setVisible(false);
  btnConfiguracoes = Botao("btnConfiguracoes", acaoConfiguracoes);
  CriarAcoesOrdem();
  // A search that empties the list resets the model, which clears the
  // selection without a signal of the selection's.
  connect(tblRecibos->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TformRecibos::AtualizarAcoesDoSelecionado);
  connect(modelo_, &QAbstractItemModel::modelReset, this, &TformRecibos::AtualizarAcoesDoSelecionado);
  AtualizarAcoesDoSelecionado();
}

void TformRecibos::CriarAcoesOrdem() {
  // Ctrl+1 and Ctrl+2 as a click on the first and second column's titles,
  // from the list, where its context menu offers them too.
  auto ordenar = [this](const char* nome, const QString& texto, Qt::Key tecla, const QString& dica, int coluna) {
    CriarAcao(*tblRecibos, {nome, texto, {QKeySequence(Qt::ControlModifier | tecla)}, dica, Qt::WidgetShortcut},
              [this, coluna] { OrdenarPelaColuna(coluna); });
  };
  ordenar("acaoOrdenarNumero", textos::Texto(textos::sordenarnumero), Qt::Key_1, {}, livro::ColNumero);
  ordenar("acaoOrdenarData", textos::Texto(textos::sordenardata), Qt::Key_2, textos::Texto(textos::sdicaordenardata),
          livro::ColData);
  tblRecibos->setContextMenuPolicy(Qt::ActionsContextMenu);
  QHeaderView* titulos = tblRecibos->horizontalHeader();
  titulos->setSectionsClickable(true);
  titulos->setSortIndicatorShown(true);
  connect(titulos, &QHeaderView::sectionClicked, this, &TformRecibos::OrdenarPelaColuna);
  MostrarOrdem();
}

void TformRecibos::MostrarOrdem() {
  // The header flips its indicator on any click: it shows the book's order.
  const bool porData = ordem_ != livro::OrdemHistorico::Numero;
  tblRecibos->horizontalHeader()->setSortIndicator(
      porData ? livro::ColData : livro::ColNumero,
      ordem_ == livro::OrdemHistorico::DataAntiga ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TformRecibos::OrdenarPelaColuna(int coluna) {
  using O = livro::OrdemHistorico;
  const O antes = ordem_;
  if (coluna == livro::ColData) ordem_ = ordem_ == O::DataRecente ? O::DataAntiga : O::DataRecente;
  if (coluna == livro::ColNumero) ordem_ = O::Numero;
  MostrarOrdem();
  if (ordem_ != antes) Consultar();
}

void TformRecibos::ArranjarControles() {
  auto* filtros = new QHBoxLayout;
  filtros->addWidget(edtBusca, 1);
  filtros->addWidget(chkPeriodo);
  filtros->addWidget(dtpDe);
  filtros->addWidget(findChild<QLabel*>(QStringLiteral("lblAte")));
  filtros->addWidget(dtpAte);
  // Two rows, so that the window fits a 1024-pixel screen: what acts on the
  // selected receipt above, what acts on the list and the window below.
  auto* botoes = new QVBoxLayout;
  auto* linha = new QHBoxLayout;
  for (QPushButton* botao : BotoesEmOrdem()) {
    if (botao == btnExportarCsv) {
      linha->addStretch();
      botoes->addLayout(linha);
      linha = new QHBoxLayout;
    }
    if (botao == btnConfiguracoes) linha->addStretch();
    linha->addWidget(botao);
  }
  botoes->addLayout(linha);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addLayout(filtros);
  arranjo->addWidget(lblAviso);
  arranjo->addWidget(tblRecibos, 1);
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(lblCarneLeao);
  rodape->addWidget(lblTotais, 1);
  arranjo->addLayout(rodape);
  arranjo->addLayout(botoes);
}

void TformRecibos::ConectarBusca() {
  // A search runs once the typing pauses, not at every key.
  espera_ = new QTimer(this);
  espera_->setSingleShot(true);
  espera_->setInterval(150);
  connect(espera_, &QTimer::timeout, this, [this] { Protegido([this] { Consultar(); }); });
  connect(edtBusca, &QLineEdit::textChanged, espera_, qOverload<>(&QTimer::start));
  connect(chkPeriodo, &QCheckBox::toggled, this, [this](bool ligado) {
    dtpDe->setEnabled(ligado);
    dtpAte->setEnabled(ligado);
    Protegido([this] { Consultar(); });
  });
  connect(dtpDe, &QDateEdit::dateChanged, espera_, qOverload<>(&QTimer::start));
  connect(dtpAte, &QDateEdit::dateChanged, espera_, qOverload<>(&QTimer::start));
  connect(tblRecibos, &QTableView::doubleClicked, acaoReimprimir_, &QAction::trigger);
}

void TformRecibos::PrepararTeclado() {
  // What a screen reader says of the controls that have no caption of their own.
  auto texto = [](const i18n::RecursoTexto& r) { return QString::fromStdString(std::string(r.Texto())); };
  edtBusca->setAccessibleName(texto(i18n::mensagens::sbuscarrecibos));
  dtpDe->setAccessibleName(texto(i18n::mensagens::speriodode));
  findChild<QLabel*>(QStringLiteral("lblAte"))->setBuddy(dtpAte);
  dtpAte->setAccessibleName(texto(i18n::mensagens::speriodoate));
  tblRecibos->setAccessibleName(texto(i18n::mensagens::slistarecibos));
  // Tab leaves the list for the buttons (the arrows go through its rows),
  // Enter on a row reprints it as a double click does, and Enter on a
  // focused button presses it.
  tblRecibos->setTabKeyNavigation(false);
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);
  // Tab: the search, the period, the list, then the buttons left to right
  // as ArranjarControles lays them out.
  QList<QWidget*> ordem{edtBusca, chkPeriodo, dtpDe, dtpAte, tblRecibos};
  for (QPushButton* b : BotoesEmOrdem()) ordem << b;
  for (qsizetype i = 0; i + 1 < ordem.size(); ++i) setTabOrder(ordem[i], ordem[i + 1]);
}

QList<QPushButton*> TformRecibos::BotoesEmOrdem() const {
  // What acts on the selected receipt, then what acts on the list; the
  // window's own two at the right end.
  return {btnReimprimir, btnEnviarEmail,  btnEmitirDeNovo, btnCorrigir,    btnCancelarRecibo, btnExportarCsv,
          btnCarneLeao,  btnInformeAnual, btnEmitirMes,    btnCopiarLivro, btnConfiguracoes,  btnFechar};
}

// Takes the next free number as the sign of new receipts: if the list was read when it was 43 and
// it is now 44, the list is read again. A book that could not be opened before is tried again here
// as well.
bool TformRecibos::event(QEvent* evento) {
  // Receipts booked by another copy show when the window is taken up again.
  if (evento->type() == QEvent::WindowActivate) {
    Protegido([this] {
      try {
        if (livro_ == nullptr || livro_->ProximoNumero() != proximoVisto_) Consultar();
      } catch (const livro::ErroLivro&) {
        // Held by another program for now: the list stays as it is.
      }
    });
  }
  return QWidget::event(evento);
}

bool TformRecibos::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == tblRecibos->viewport() && evento->type() == QEvent::Resize) AjustarColunas();
  if (objeto == tblRecibos && evento->type() == QEvent::KeyPress &&
      TeclaDeAcao({acaoCancelarRecibo_}, *static_cast<QKeyEvent*>(evento))) {
    // The key of "Cancelar recibo" reaches the list only while the action is
    // off (a cancelled receipt selected): its handler says why it cannot be.
    Protegido([this] { btnCancelarReciboClick(); });
    return true;
  }
  if (objeto == tblRecibos->viewport() && evento->type() == QEvent::MouseButtonDblClick &&
      (static_cast<QMouseEvent*>(evento)->modifiers() & Qt::ControlModifier)) {
    // Ctrl with a double click issues the receipt again instead of reprinting it.
    const QModelIndex linha = tblRecibos->indexAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
    if (linha.isValid()) {
      tblRecibos->selectRow(linha.row());
      Protegido([this] { btnEmitirDeNovoClick(); });
    }
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}

// Number, date, amount and status as wide as what they show; the payer as
// wide as its names up to three fifths of the room left (never below the
// width of its title or of a short name, where the room allows it); what the
// payment refers to takes the rest. The list is never wider than its view.
void TformRecibos::AjustarColunas() {
  int fixas = 0;
  for (const int coluna : {livro::ColNumero, livro::ColData, livro::ColValor, livro::ColSituacao}) {
    tblRecibos->resizeColumnToContents(coluna);
    fixas += tblRecibos->columnWidth(coluna);
  }
  // Zero when the four fixed columns already fill the view, so that a negative width does not
  // enter the sums below.
  const int livre = std::max(0, tblRecibos->viewport()->width() - fixas);
  tblRecibos->resizeColumnToContents(livro::ColPagador);  // the names and the title
  const int nomes = tblRecibos->columnWidth(livro::ColPagador);
  const int curto = tblRecibos->fontMetrics().horizontalAdvance(QStringLiteral("MARIA DA SILVA"));
  // With 500 pixels free, names of 400 and a short name of 120, the payer gets 300 and the
  // stretched column the other 200. With 150 free, three fifths would be 90, so the short name's
  // 120 wins. Names that need just 80 get 80.
  const int pagador = std::min(nomes, std::max(livre * 3 / 5, std::min(curto, livre)));
  // When no room is left the result above is 0, and a column of width 0 would vanish from the
  // list; one pixel keeps it there.
  tblRecibos->setColumnWidth(livro::ColPagador, std::max(pagador, 1));
}

livro::FiltroHistorico TformRecibos::Filtro() const {
  livro::FiltroHistorico filtro;
  filtro.texto = edtBusca->text();
  filtro.ordem = ordem_;
  if (chkPeriodo->isChecked()) {
    filtro.de = dtpDe->date();
    filtro.ate = dtpAte->date();
  }
  return filtro;
}

void TformRecibos::Consultar() {
  espera_->stop();
  if (livro_ == nullptr) {
    try {
      livro_ = emissor_.Livro(true);
    } catch (const livro::ErroLivro& erro) {
      lblAviso->setText(QString::fromUtf8(erro.what()));
      lblAviso->show();
      return;
    }
  }
  lblAviso->hide();
  // The receipt selected stays selected when it is still in the list.
  if (!modelo_->Lendo()) selecionado_ = modelo_->Numero(tblRecibos->currentIndex().row());
  // The list and the footer are read on workers; the newest search stops
  // the reads of the one before.
  busca_->Nova(AberturaDoLivro());
  const livro::FiltroHistorico filtro = Filtro();
  modelo_->Consultar(true, filtro);
  lblTotais->setText(textos::Texto(textos::stotaislendo));
  busca_->Totais(filtro);
  btnCopiarLivro->setVisible(emissor_.PodeCopiarLivro());
}

TBuscaHistorico::Abertura TformRecibos::AberturaDoLivro() const {
  return [conexao = emissor_.ConexaoLivro(), arquivo = emissor_.ArquivoLivro()] {
    return livro::AbrirLivro(conexao, arquivo);
  };
}

bool TformRecibos::Consultando() const { return busca_->Ocupada(); }

void TformRecibos::MostrarConsulta(std::int64_t proximoNumero) {
  proximoVisto_ = proximoNumero;
  AjustarColunas();
  int linha = 0;
  for (int i = 0; i < modelo_->rowCount(); ++i) {
    if (modelo_->Numero(i) == selecionado_) {
      linha = i;
      break;
    }
  }
  if (modelo_->rowCount() > 0) tblRecibos->selectRow(linha);
  AtualizarAcoesDoSelecionado();
}

void TformRecibos::btnReimprimirClick() {
  const int linha = LinhaSelecionada(*tblRecibos);
  if (livro_ == nullptr || linha < 0) return;
  emissor_.Reimprimir(this, modelo_->Numero(linha));
}

void TformRecibos::btnExportarCsvClick() {
  if (livro_ == nullptr) return;
  const QString caminho = PerguntarArquivoParaSalvar(
      this, QStringLiteral("dlgExportarCsv"), textos::Texto(textos::sexportarcsv), textos::Texto(textos::sfiltrocsv),
      QStringLiteral("csv"), PastaDocumentos(), textos::Texto(textos::sarquivocsv));
  if (caminho.isEmpty()) return;
  // In slices, the window alive between them; Cancelar leaves no file.
  QProgressDialog progresso(this);
  PrepararProgresso(progresso, QStringLiteral("dlgProgressoCsv"), textos::Texto(textos::sexportarcsv),
                    textos::Texto(i18n::mensagens::sexportando));
  nucleo::ExportarCsvConferido(*livro_, caminho, emissor_.ArquivosDoPrograma(), Filtro(), [&progresso](std::int64_t linhas) {
    if (!progresso.isVisible()) progresso.show();
    progresso.setLabelText(textos::Texto(i18n::mensagens::sexportando) + QLatin1Char(' ') + QString::number(linhas));
    QCoreApplication::processEvents();
    return !progresso.wasCanceled();
  });
}

// Cancelling and correcting -----------------------------------------------

void TformRecibos::AtualizarAcoesDoSelecionado() {
  const int linha = LinhaSelecionada(*tblRecibos);
  acaoReimprimir_->setEnabled(linha >= 0);
  // A cancelled receipt is issued again as the one that replaced it.
  acaoEmitirDeNovo_->setEnabled(linha >= 0);
  const bool vale = linha >= 0 && !modelo_->Cancelado(linha);
  acaoCancelarRecibo_->setEnabled(vale);
  acaoCorrigir_->setEnabled(vale);
}

void TformRecibos::btnCancelarReciboClick() {
  const int linha = LinhaSelecionada(*tblRecibos);
  if (livro_ == nullptr || linha < 0) return;
  const std::int64_t numero = modelo_->Numero(linha);
  if (modelo_->Cancelado(linha)) {
    throw livro::ErroLivro(i18n::Formatar(i18n::mensagens::sjacancelado.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
  TformMotivoCancelamento dialogo(numero, this);
  if (dialogo.exec() != QDialog::Accepted) return;
  emissor_.Cancelar(numero, dialogo.Motivo().toStdString());
}

void TformRecibos::btnCorrigirClick() {
  const int linha = LinhaSelecionada(*tblRecibos);
  if (livro_ == nullptr || linha < 0) return;
  const std::int64_t numero = modelo_->Numero(linha);
  std::optional<recibo::TRecibo> lido = livro_->Ler(numero);
  if (!lido) {
    throw livro::ErroLivro(i18n::Formatar(i18n::mensagens::slivrosemrecibo.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
  if (lido->situacao == recibo::Situacao::Cancelado) {
    throw livro::ErroLivro(i18n::Formatar(i18n::mensagens::sjacancelado.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
  emit CorrecaoPedida(*lido);
}

// The year: totals, next month's receipt, the year's statement ----------------

int LinhaSelecionada(const QTableView& lista) {
  const QItemSelectionModel* selecao = lista.selectionModel();
  const QModelIndex atual = lista.currentIndex();
  return selecao != nullptr && atual.isValid() && selecao->isRowSelected(atual.row(), atual.parent()) ? atual.row()
                                                                                                     : -1;
}

QString TextoTotais(const livro::TotaisHistorico& totais) {
  QString texto = textos::Texto(textos::stotais, {QString::number(totais.quantidade),
                                                 textos::Texto(totais.quantidade == 1 ? textos::srecibo : textos::srecibos),
                                                 Valor(totais.totalCentavos)});
  if (totais.cancelados > 0) {
    texto += textos::Texto(textos::scancelados,
                           {QString::number(totais.cancelados), Valor(totais.totalCanceladosCentavos)});
  }
  return texto;
}

void TformRecibos::btnEmitirDeNovoClick() {
  const int linha = LinhaSelecionada(*tblRecibos);
  if (livro_ == nullptr || linha < 0) return;
  const std::int64_t numero = modelo_->Numero(linha);
  std::optional<recibo::TRecibo> recibo;
  try {
    // A cancelled receipt is issued again as the one that replaced it.
    recibo = nucleo::ReciboEmVigor(numero, [this](std::int64_t n) { return livro_->Ler(n); });
  } catch (const livro::ErroLivro& erro) {
    throw ErroExecucao(erro.what());
  }
  if (!recibo) throw ErroExecucao(TextoCanceladoSemSubstituto(numero).toStdString());
  emit EmitirDeNovo(*recibo);
}

void TformRecibos::btnInformeAnualClick() {
  if (livro_ == nullptr) return;
  const QModelIndex atual = tblRecibos->currentIndex();
  TformInformeAnual dialogo(
      atual.isValid() ? modelo_->data(modelo_->index(atual.row(), livro::ColPagador)).toString() : QString(), this);
  if (dialogo.exec() != QDialog::Accepted) return;
  const QString nome = dialogo.Pagador();
  const QString titulo = QString::fromStdString(impressao::TituloInforme(dialogo.Ano()));
  const QString caminho = PerguntarArquivoParaSalvar(
      this, QStringLiteral("dlgSalvarInforme"), textos::Texto(textos::sinformeanual),
      textos::Texto(textos::sfiltropdf), QStringLiteral("pdf"), PastaDocumentos(),
      nome.isEmpty() ? textos::Texto(textos::sarquivoinforme, {titulo})
                     : textos::Texto(textos::sarquivoinformepagador, {titulo, nome}));
  if (caminho.isEmpty()) return;
  // On a worker thread with its own book; the window goes on meanwhile.
  const bool gravado = GravarInformeComProgresso(
      this, {emissor_.ConexaoLivro(), emissor_.ArquivoLivro(), dialogo.Ano(),
             nome.isEmpty() ? std::nullopt : std::optional<std::string>(nome.toStdString()), caminho,
             emissor_.ArquivosDoPrograma()});
  if (gravado) AvisarInformeGravado(this, caminho);
}

// "Copiar livro para o servidor" ------------------------------------------

void TformRecibos::btnCopiarLivroClick() {
  if (!emissor_.PodeCopiarLivro()) {
    btnCopiarLivro->hide();  // the server's book has taken receipts meanwhile
    return;
  }
  QString quantos = QStringLiteral("?");
  try {
    quantos = QString::number(livro::TLivroRecibos(emissor_.ArquivoLivro(), 0).Quantidade());
  } catch (const livro::ErroLivro&) {
    // The copy says why, when it cannot read the book either.
  }
  QMessageBox pergunta(QMessageBox::Question, QStringLiteral(RECIBO_NOME),
                       textos::Texto(textos::sconfirmarcopialivro,
                                     {quantos, QDir::toNativeSeparators(emissor_.ArquivoLivro()), livro::NomeDoServidor(emissor_.ConexaoLivro())}),
                       QMessageBox::Yes | QMessageBox::Cancel, this);
  pergunta.setObjectName(QStringLiteral("msgCopiarLivro"));
  pergunta.button(QMessageBox::Yes)->setObjectName(QStringLiteral("btnCopiar"));
  pergunta.button(QMessageBox::Cancel)->setObjectName(QStringLiteral("btnCancelar"));
  pergunta.setDefaultButton(QMessageBox::Cancel);
  if (pergunta.exec() != QMessageBox::Yes) return;
  // On a worker, with connections of its own; the window draws meanwhile.
  const std::string mensagem = TrabalharComProgresso(
      this, QStringLiteral("dlgCopiandoLivro"),
      textos::Texto(textos::scopiandolivro, {quantos, livro::NomeDoServidor(emissor_.ConexaoLivro())}),
      [arquivo = emissor_.ArquivoLivro(), conexao = emissor_.ConexaoLivro()] {
        return livro::CopiarLivroParaServidor(arquivo, conexao);
      });
  emit emissor_.LivroAlterado();
  QMessageBox caixa(QMessageBox::Information, QStringLiteral(RECIBO_NOME), QString::fromStdString(mensagem),
                    QMessageBox::Ok, this);
  caixa.setObjectName(QStringLiteral("msgLivroCopiado"));
  caixa.exec();
  Consultar();
}

}  // namespace ui
