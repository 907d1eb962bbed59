#include "ui/historico.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPalette>
#include <QFormLayout>
#include <QMouseEvent>
#include <QSpinBox>
#include <optional>
#include <QDateEdit>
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
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "brtext/formato.h"
#include "impressao/informe.h"
#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "recibo_nome.h"
#include "recibo/recibo.h"
#include "ui/campos.h"
#include "ui/emissao.h"
#include "ui/erros.h"
#include "nucleo/saida.h"

namespace ui {

namespace {

QString Valor(qlonglong centavos) { return QString::fromStdString(brtext::FormatarCentavos(centavos)); }

}  // namespace

void TModeloHistorico::Consultar(livro::TLivro* livro, const livro::FiltroHistorico& filtro) {
  beginResetModel();
  livro_ = livro;
  filtro_ = filtro;
  linhas_.clear();
  fim_ = livro_ == nullptr;
  endResetModel();
  if (livro_ != nullptr) {
    std::vector<livro::LinhaHistorico> pagina = Buscar(nullptr);
    if (!pagina.empty()) {
      beginInsertRows({}, 0, static_cast<int>(pagina.size()) - 1);
      linhas_ = std::move(pagina);
      endInsertRows();
    }
  }
}

std::vector<livro::LinhaHistorico> TModeloHistorico::Buscar(const livro::LinhaHistorico* depoisDe) {
  try {
    std::vector<livro::LinhaHistorico> pagina = livro_->PaginaHistorico(filtro_, depoisDe, kPagina);
    fim_ = static_cast<int>(pagina.size()) < kPagina;
    return pagina;
  } catch (const livro::ErroLivro& erro) {
    fim_ = true;
    emit Falhou(QString::fromUtf8(erro.what()));
    return {};
  }
}

std::int64_t TModeloHistorico::Numero(int linha) const {
  return linha >= 0 && linha < static_cast<int>(linhas_.size()) ? linhas_[static_cast<std::size_t>(linha)].numero : 0;
}

int TModeloHistorico::rowCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloHistorico::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : livro::kColunasHistorico;
}

bool TModeloHistorico::Cancelado(int linha) const {
  return linha >= 0 && linha < static_cast<int>(linhas_.size()) &&
         linhas_[static_cast<std::size_t>(linha)].situacao == livro::Situacao::Cancelado;
}

bool TModeloHistorico::canFetchMore(const QModelIndex& pai) const { return !pai.isValid() && !fim_; }

void TModeloHistorico::fetchMore(const QModelIndex& pai) {
  if (!canFetchMore(pai) || linhas_.empty()) return;
  const livro::LinhaHistorico ultima = linhas_.back();
  std::vector<livro::LinhaHistorico> pagina = Buscar(&ultima);
  if (pagina.empty()) return;
  const int primeira = static_cast<int>(linhas_.size());
  beginInsertRows({}, primeira, primeira + static_cast<int>(pagina.size()) - 1);
  linhas_.insert(linhas_.end(), std::make_move_iterator(pagina.begin()), std::make_move_iterator(pagina.end()));
  endInsertRows();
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
        texto += QStringLiteral(" (substituído pelo Nº %1)")
                     .arg(QString::fromStdString(recibo::NumeroSeisDigitos(l.substituidoPor)));
      }
      if (l.substitui != 0) {
        texto += QStringLiteral(" (substitui o Nº %1)")
                     .arg(QString::fromStdString(recibo::NumeroSeisDigitos(l.substitui)));
      }
      return texto;
    }
    default:
      return {};
  }
}

QVariant TModeloHistorico::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(secao, orientacao, papel);
  }
  return livro::TituloColuna(static_cast<livro::ColunaHistorico>(secao));
}

TformRecibos::TformRecibos(TEmissor& emissor, QWidget* pai)
    : QWidget(pai, Qt::Window), emissor_(emissor) {
  setObjectName(QStringLiteral("formRecibos"));
  setWindowTitle(QStringLiteral("Recibos emitidos"));
  resize(760, 480);

  edtBusca = new QLineEdit(this);
  edtBusca->setObjectName(QStringLiteral("edtBusca"));
  edtBusca->setPlaceholderText(QStringLiteral("Pagador, referente a, número ou valor"));
  edtBusca->setClearButtonEnabled(true);
  chkPeriodo = new QCheckBox(QStringLiteral("Período de"), this);
  chkPeriodo->setObjectName(QStringLiteral("chkPeriodo"));
  auto data = [this](const char* nome, QDate valor) {
    auto* d = new QDateEdit(valor, this);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setEnabled(false);
    return d;
  };
  const QDate hoje = QDate::currentDate();
  dtpDe = data("dtpDe", QDate(hoje.year(), hoje.month(), 1));
  dtpAte = data("dtpAte", hoje);
  auto* ate = new QLabel(QStringLiteral("até"), this);
  ate->setObjectName(QStringLiteral("lblAte"));

  modelo_ = new TModeloHistorico(this);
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

  lblAviso = new QLabel(this);
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  lblAviso->setWordWrap(true);
  lblAviso->hide();

  btnReimprimir = new QPushButton(QStringLiteral("Reimprimir"), this);
  btnReimprimir->setObjectName(QStringLiteral("btnReimprimir"));
  btnExportarCsv = new QPushButton(QStringLiteral("Exportar CSV"), this);
  btnExportarCsv->setObjectName(QStringLiteral("btnExportarCsv"));
  btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));

  auto* filtros = new QHBoxLayout;
  filtros->addWidget(edtBusca, 1);
  filtros->addWidget(chkPeriodo);
  filtros->addWidget(dtpDe);
  filtros->addWidget(ate);
  filtros->addWidget(dtpAte);
  CriarControlesCancelamento();
  CriarControlesAno();
  // What acts on the selected receipt, then what acts on the list.
  auto* botoes = new QHBoxLayout;
  for (QPushButton* botao : {btnReimprimir, btnEmitirDeNovo, btnCorrigir, btnCancelarRecibo, btnExportarCsv,
                             btnInformeAnual}) {
    botoes->addWidget(botao);
  }
  CriarCopiaLivro(botoes);
  botoes->addStretch();
  botoes->addWidget(btnFechar);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addLayout(filtros);
  arranjo->addWidget(lblAviso);
  arranjo->addWidget(tblRecibos, 1);
  arranjo->addWidget(lblTotais);
  arranjo->addLayout(botoes);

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
  connect(btnReimprimir, &QPushButton::clicked, this, [this] { Protegido([this] { btnReimprimirClick(); }); });
  connect(btnExportarCsv, &QPushButton::clicked, this, [this] { Protegido([this] { btnExportarCsvClick(); }); });
  connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
  connect(tblRecibos, &QTableView::doubleClicked, this, [this] { Protegido([this] { btnReimprimirClick(); }); });

  // Esc closes the window, as it closes a dialog.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(esc, &QShortcut::activated, this, &QWidget::close);
  connect(modelo_, &TModeloHistorico::Falhou, this, [this](const QString& mensagem) {
    lblAviso->setText(mensagem);
    lblAviso->show();
  });
  // A receipt this copy books or settles shows at once.
  connect(&emissor_, &TEmissor::LivroAlterado, this, [this] { Protegido([this] { Consultar(); }); });

  PrepararTeclado();
  Protegido([this] { Consultar(); });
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
  tblRecibos->installEventFilter(this);
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);
}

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
  if (TeclaCancelamento(objeto, evento)) return true;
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
  if (objeto == tblRecibos && evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
        (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      Protegido([this] { btnReimprimirClick(); });
      return true;
    }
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
  const int livre = std::max(0, tblRecibos->viewport()->width() - fixas);
  tblRecibos->resizeColumnToContents(livro::ColPagador);  // the names and the title
  const int nomes = tblRecibos->columnWidth(livro::ColPagador);
  const int curto = tblRecibos->fontMetrics().horizontalAdvance(QStringLiteral("MARIA DA SILVA"));
  const int pagador = std::min(nomes, std::max(livre * 3 / 5, std::min(curto, livre)));
  tblRecibos->setColumnWidth(livro::ColPagador, std::max(pagador, 1));
}

livro::FiltroHistorico TformRecibos::Filtro() const {
  livro::FiltroHistorico filtro;
  filtro.texto = edtBusca->text();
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
  const std::int64_t selecionado = modelo_->Numero(tblRecibos->currentIndex().row());
  try {
    proximoVisto_ = livro_->ProximoNumero();
  } catch (const livro::ErroLivro&) {
    proximoVisto_ = 0;
  }
  modelo_->Consultar(livro_, Filtro());
  AjustarColunas();
  AtualizarTotais();
  int linha = 0;
  for (int i = 0; i < modelo_->rowCount(); ++i) {
    if (modelo_->Numero(i) == selecionado) {
      linha = i;
      break;
    }
  }
  if (modelo_->rowCount() > 0) tblRecibos->selectRow(linha);
  AtualizarBotoesCancelamento();
}

void TformRecibos::btnReimprimirClick() {
  const QModelIndex atual = tblRecibos->currentIndex();
  if (livro_ == nullptr || !atual.isValid()) return;
  emissor_.Reimprimir(this, modelo_->Numero(atual.row()));
}

void TformRecibos::btnExportarCsvClick() {
  if (livro_ == nullptr) return;
  const QString caminho = PerguntarArquivoParaSalvar(
      this, QStringLiteral("dlgExportarCsv"), QStringLiteral("Exportar CSV"),
      QStringLiteral("Planilhas CSV (*.csv)"), QStringLiteral("csv"), PastaDocumentos(),
      QStringLiteral("Recibos emitidos.csv"));
  if (caminho.isEmpty()) return;
  // In slices, the window alive between them; Cancelar leaves no file.
  QProgressDialog progresso(this);
  progresso.setObjectName(QStringLiteral("dlgProgressoCsv"));
  progresso.setWindowTitle(QStringLiteral("Exportar CSV"));
  progresso.setLabelText(QString::fromUtf8(i18n::mensagens::sexportando.Texto().data(),
                                           static_cast<qsizetype>(i18n::mensagens::sexportando.Texto().size())));
  progresso.setCancelButtonText(QString::fromUtf8(i18n::mensagens::scancelar.Texto().data(),
                                                  static_cast<qsizetype>(i18n::mensagens::scancelar.Texto().size())));
  progresso.setWindowModality(Qt::WindowModal);
  progresso.setRange(0, 0);
  progresso.setMinimumDuration(0);
  progresso.setAutoClose(false);
  progresso.setAutoReset(false);
  nucleo::ExportarCsvConferido(*livro_, caminho, Filtro(), [&progresso](std::int64_t linhas) {
    if (!progresso.isVisible()) progresso.show();
    progresso.setLabelText(QStringLiteral("%1 %2").arg(
        QString::fromUtf8(i18n::mensagens::sexportando.Texto().data(),
                          static_cast<qsizetype>(i18n::mensagens::sexportando.Texto().size())),
        QString::number(linhas)));
    QCoreApplication::processEvents();
    return !progresso.wasCanceled();
  });
}

// Cancelling and correcting -----------------------------------------------

void TformRecibos::CriarControlesCancelamento() {
  btnCancelarRecibo = new QPushButton(QStringLiteral("Cancelar recibo"), this);
  btnCancelarRecibo->setObjectName(QStringLiteral("btnCancelarRecibo"));
  btnCancelarRecibo->setToolTip(QStringLiteral("Cancelar o recibo selecionado, com o motivo (Delete)"));
  btnCorrigir = new QPushButton(QStringLiteral("Corrigir"), this);
  btnCorrigir->setObjectName(QStringLiteral("btnCorrigir"));
  btnCorrigir->setToolTip(
      QStringLiteral("Levar os textos do recibo selecionado para a janela do recibo; ao emitir, ele recebe um "
                     "novo número e este é cancelado"));
  connect(btnCancelarRecibo, &QPushButton::clicked, this, [this] { Protegido([this] { btnCancelarReciboClick(); }); });
  connect(btnCorrigir, &QPushButton::clicked, this, [this] { Protegido([this] { btnCorrigirClick(); }); });
  // Delete in the list (TeclaCancelamento); in the search field it still
  // deletes text.
  tblRecibos->installEventFilter(this);
  connect(tblRecibos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { AtualizarBotoesCancelamento(); });
  AtualizarBotoesCancelamento();
}

bool TformRecibos::TeclaCancelamento(QObject* objeto, QEvent* evento) {
  if (objeto != tblRecibos || evento->type() != QEvent::KeyPress) return false;
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->key() != Qt::Key_Delete || tecla->modifiers() != Qt::NoModifier) return false;
  Protegido([this] { btnCancelarReciboClick(); });
  return true;
}

void TformRecibos::AtualizarBotoesCancelamento() {
  const QModelIndex atual = tblRecibos->currentIndex();
  const bool vale = atual.isValid() && !modelo_->Cancelado(atual.row());
  btnCancelarRecibo->setEnabled(vale);
  btnCorrigir->setEnabled(vale);
}

namespace {

// The reason of a cancellation: one line, required (OK stays off while it
// is blank). Empty when the user gave up.
QString PerguntarMotivo(QWidget* pai, std::int64_t numero) {
  QDialog dialogo(pai);
  dialogo.setObjectName(QStringLiteral("dlgMotivoCancelamento"));
  dialogo.setWindowTitle(QStringLiteral("Cancelar recibo"));
  auto* rotulo = new QLabel(QString::fromStdString(i18n::Formatar(i18n::mensagens::scancelarrecibo.Texto(),
                                                                  {recibo::NumeroSeisDigitos(numero)})),
                            &dialogo);
  auto* motivo = new QLineEdit(&dialogo);
  motivo->setObjectName(QStringLiteral("edtMotivo"));
  motivo->setMaxLength(200);
  motivo->setToolTip(QStringLiteral("O motivo fica no livro com o recibo cancelado"));
  motivo->setAccessibleName(QStringLiteral("Motivo do cancelamento"));
  rotulo->setBuddy(motivo);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
  QPushButton* ok = botoes->button(QDialogButtonBox::Ok);
  ok->setText(QStringLiteral("Cancelar recibo"));
  ok->setObjectName(QStringLiteral("btnConfirmarCancelamento"));
  ok->setEnabled(false);
  botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Voltar"));
  QObject::connect(motivo, &QLineEdit::textChanged, ok,
                   [ok](const QString& texto) { ok->setEnabled(!texto.trimmed().isEmpty()); });
  QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(&dialogo);
  arranjo->addWidget(rotulo);
  arranjo->addWidget(motivo);
  arranjo->addWidget(botoes);
  dialogo.resize(420, dialogo.sizeHint().height());
  if (dialogo.exec() != QDialog::Accepted) return {};
  return motivo->text().trimmed();
}

}  // namespace

void TformRecibos::btnCancelarReciboClick() {
  const QModelIndex atual = tblRecibos->currentIndex();
  if (livro_ == nullptr || !atual.isValid()) return;
  const std::int64_t numero = modelo_->Numero(atual.row());
  if (modelo_->Cancelado(atual.row())) {
    throw livro::ErroLivro(i18n::Formatar(i18n::mensagens::sjacancelado.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
  const QString motivo = PerguntarMotivo(this, numero);
  if (motivo.isEmpty()) return;
  emissor_.Cancelar(numero, motivo.toStdString());
}

void TformRecibos::btnCorrigirClick() {
  const QModelIndex atual = tblRecibos->currentIndex();
  if (livro_ == nullptr || !atual.isValid()) return;
  const std::int64_t numero = modelo_->Numero(atual.row());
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

QString TextoTotais(const livro::TotaisHistorico& totais) {
  QString texto = QStringLiteral("%1 %2 · Total %3")
                      .arg(totais.quantidade)
                      .arg(totais.quantidade == 1 ? QStringLiteral("recibo") : QStringLiteral("recibos"),
                           Valor(totais.totalCentavos));
  if (totais.cancelados > 0) {
    texto += QStringLiteral(" · Cancelados: %1 (%2)").arg(totais.cancelados).arg(Valor(totais.totalCanceladosCentavos));
  }
  return texto;
}

void TformRecibos::CriarControlesAno() {
  lblTotais = new QLabel(this);
  lblTotais->setObjectName(QStringLiteral("lblTotais"));
  lblTotais->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblTotais->setAccessibleName(QStringLiteral("Totais da lista"));
  lblTotais->setToolTip(QStringLiteral("Quantos recibos a lista tem e o total deles; os cancelados à parte"));
  btnEmitirDeNovo = new QPushButton(QStringLiteral("Emitir de novo"), this);
  btnEmitirDeNovo->setObjectName(QStringLiteral("btnEmitirDeNovo"));
  btnEmitirDeNovo->setToolTip(
      QStringLiteral("Copia o recibo para a janela principal como o do mês seguinte (Ctrl+duplo clique)"));
  btnInformeAnual = new QPushButton(QStringLiteral("Informe anual"), this);
  btnInformeAnual->setObjectName(QStringLiteral("btnInformeAnual"));
  btnInformeAnual->setToolTip(QStringLiteral("Os recibos de um ano de um pagador, com os totais, em PDF"));
  connect(btnEmitirDeNovo, &QPushButton::clicked, this, [this] { Protegido([this] { btnEmitirDeNovoClick(); }); });
  connect(btnInformeAnual, &QPushButton::clicked, this, [this] { Protegido([this] { btnInformeAnualClick(); }); });
}

void TformRecibos::AtualizarTotais() {
  if (livro_ == nullptr) {
    lblTotais->clear();
    return;
  }
  try {
    lblTotais->setText(TextoTotais(livro_->Totais(Filtro())));
  } catch (const livro::ErroLivro&) {
    lblTotais->clear();  // the list says why, when it cannot be read either
  }
}

void TformRecibos::btnEmitirDeNovoClick() {
  const QModelIndex atual = tblRecibos->currentIndex();
  if (livro_ == nullptr || !atual.isValid()) return;
  const std::int64_t numero = modelo_->Numero(atual.row());
  std::optional<recibo::TRecibo> recibo;
  try {
    recibo = livro_->Ler(numero);
  } catch (const livro::ErroLivro& erro) {
    throw ErroExecucao(erro.what());
  }
  if (!recibo) return;
  emit EmitirDeNovo(*recibo);
}

void TformRecibos::btnInformeAnualClick() {
  if (livro_ == nullptr) return;
  QDialog dialogo(this);
  dialogo.setObjectName(QStringLiteral("dlgInformeAnual"));
  dialogo.setWindowTitle(QStringLiteral("Informe anual"));
  auto* ano = new QSpinBox(&dialogo);
  ano->setObjectName(QStringLiteral("spnAno"));
  ano->setRange(1, 9999);
  ano->setValue(QDate::currentDate().year());
  ano->setToolTip(QStringLiteral("O ano dos recibos"));
  auto* pagador = new QLineEdit(&dialogo);
  pagador->setObjectName(QStringLiteral("edtPagadorInforme"));
  pagador->setPlaceholderText(QStringLiteral("Todos os pagadores"));
  pagador->setToolTip(QStringLiteral("O nome do pagador como está no livro; vazio para todos"));
  const QModelIndex atual = tblRecibos->currentIndex();
  if (atual.isValid()) pagador->setText(modelo_->data(modelo_->index(atual.row(), livro::ColPagador)).toString());
  auto* formulario = new QFormLayout;
  formulario->addRow(QStringLiteral("&Ano"), ano);
  formulario->addRow(QStringLiteral("&Pagador"), pagador);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
  connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(&dialogo);
  arranjo->addLayout(formulario);
  arranjo->addWidget(botoes);
  if (dialogo.exec() != QDialog::Accepted) return;

  const QString nome = pagador->text().trimmed();
  const QString titulo = QString::fromStdString(impressao::TituloInforme(ano->value()));
  const QString caminho = PerguntarArquivoParaSalvar(
      this, QStringLiteral("dlgSalvarInforme"), QStringLiteral("Informe anual"), QStringLiteral("PDF (*.pdf)"),
      QStringLiteral("pdf"), PastaDocumentos(),
      nome.isEmpty() ? titulo + QStringLiteral(".pdf") : titulo + QStringLiteral(" - ") + nome + QStringLiteral(".pdf"));
  if (caminho.isEmpty()) return;
  nucleo::GravarInformeConferido(*livro_, ano->value(),
                         nome.isEmpty() ? std::nullopt : std::optional<std::string>(nome.toStdString()), caminho);
}

// "Copiar livro para o servidor" ------------------------------------------

void TformRecibos::CriarCopiaLivro(QHBoxLayout* botoes) {
  const std::string_view texto = i18n::mensagens::scopiarlivro.Texto();
  btnCopiarLivro = new QPushButton(QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())), this);
  btnCopiarLivro->setObjectName(QStringLiteral("btnCopiarLivro"));
  btnCopiarLivro->setAccessibleName(btnCopiarLivro->text());
  btnCopiarLivro->setToolTip(QStringLiteral("Copia o livro deste computador (%1) para o livro vazio do servidor")
                                 .arg(emissor_.ArquivoLivro()));
  // Only where the setting Livro= names a server to copy to.
  btnCopiarLivro->setVisible(livro::LivroNoServidor(emissor_.ConexaoLivro()));
  botoes->addWidget(btnCopiarLivro);
  connect(btnCopiarLivro, &QPushButton::clicked, this, [this] { Protegido([this] { btnCopiarLivroClick(); }); });
}

void TformRecibos::btnCopiarLivroClick() {
  const std::string mensagem = emissor_.CopiarLivroParaServidor();
  QMessageBox caixa(QMessageBox::Information, QStringLiteral(RECIBO_NOME), QString::fromStdString(mensagem),
                    QMessageBox::Ok, this);
  caixa.setObjectName(QStringLiteral("msgLivroCopiado"));
  caixa.exec();
  Consultar();
}

}  // namespace ui
