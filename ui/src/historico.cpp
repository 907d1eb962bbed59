#include "ui/historico.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "recibo/recibo.h"
#include "ui/campos.h"
#include "ui/emissao.h"
#include "ui/erros.h"

namespace ui {

namespace {

QString Valor(qlonglong centavos) { return QString::fromStdString(brtext::FormatarCentavos(centavos)); }

QString Situacao(const QString& nome) {
  if (nome == QLatin1String("emitido")) return QStringLiteral("Emitido");
  if (nome == QLatin1String("falhou")) return QStringLiteral("Falhou");
  return QStringLiteral("Em emissão");
}

}  // namespace

QVariant TModeloHistorico::data(const QModelIndex& indice, int papel) const {
  const QVariant valor = QSqlQueryModel::data(indice, Qt::DisplayRole);
  if (papel == Qt::TextAlignmentRole) {
    if (indice.column() == livro::ColNumero || indice.column() == livro::ColValor) {
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
  }
  if (papel != Qt::DisplayRole) return QSqlQueryModel::data(indice, papel);
  switch (indice.column()) {
    case livro::ColNumero:
      return QString::fromStdString(recibo::NumeroSeisDigitos(valor.toLongLong()));
    case livro::ColData:
      return QString::fromStdString(recibo::DataDiaMesAno(valor.toString().toStdString()));
    case livro::ColValor:
      return Valor(valor.toLongLong());
    case livro::ColSituacao:
      return Situacao(valor.toString());
    default:
      return valor;
  }
}

QVariant TModeloHistorico::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) {
    return QSqlQueryModel::headerData(secao, orientacao, papel);
  }
  switch (secao) {
    case livro::ColNumero: return QStringLiteral("Número");
    case livro::ColData: return QStringLiteral("Data");
    case livro::ColPagador: return QStringLiteral("Recebido de");
    case livro::ColValor: return QStringLiteral("Valor");
    case livro::ColReferente: return QStringLiteral("Referente a");
    case livro::ColSituacao: return QStringLiteral("Situação");
    default: return {};
  }
}

TformRecibos::TformRecibos(TEmissor& emissor, QWidget* pai)
    : QWidget(pai, Qt::Window), emissor_(emissor) {
  setObjectName(QStringLiteral("formRecibos"));
  setWindowTitle(QStringLiteral("Recibos emitidos"));
  resize(760, 480);

  edtBusca = new QLineEdit(this);
  edtBusca->setObjectName(QStringLiteral("edtBusca"));
  edtBusca->setPlaceholderText(QStringLiteral("Pagador, referente a ou número"));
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
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btnReimprimir);
  botoes->addWidget(btnExportarCsv);
  botoes->addStretch();
  botoes->addWidget(btnFechar);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addLayout(filtros);
  arranjo->addWidget(lblAviso);
  arranjo->addWidget(tblRecibos, 1);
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

  try {
    livro_ = std::make_unique<livro::TLivroRecibos>(emissor_.ArquivoLivro());
  } catch (const livro::ErroLivro& erro) {
    lblAviso->setText(QString::fromUtf8(erro.what()));
    lblAviso->show();
  }
  Protegido([this] { Consultar(); });
}

TformRecibos::~TformRecibos() {
  // The model's query goes before the connection it runs on.
  modelo_->clear();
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
  if (!livro_) return;
  modelo_->setQuery(livro_->ConsultarHistorico(Filtro()));
  tblRecibos->resizeColumnsToContents();
  tblRecibos->horizontalHeader()->setSectionResizeMode(livro::ColPagador, QHeaderView::Stretch);
  if (modelo_->rowCount() > 0) tblRecibos->selectRow(0);
}

void TformRecibos::btnReimprimirClick() {
  const QModelIndex atual = tblRecibos->currentIndex();
  if (!livro_ || !atual.isValid()) return;
  const qlonglong numero =
      modelo_->QSqlQueryModel::data(modelo_->index(atual.row(), livro::ColNumero)).toLongLong();
  // A reprint changes no row of the list.
  emissor_.Reimprimir(this, numero);
}

void TformRecibos::btnExportarCsvClick() {
  if (!livro_) return;
  const QString caminho = PerguntarArquivoParaSalvar(
      this, QStringLiteral("dlgExportarCsv"), QStringLiteral("Exportar CSV"),
      QStringLiteral("Planilhas CSV (*.csv)"), QStringLiteral("csv"), PastaDocumentos(),
      QStringLiteral("Recibos emitidos.csv"));
  if (caminho.isEmpty()) return;
  QSaveFile arquivo(caminho);
  if (!arquivo.open(QIODevice::WriteOnly)) {
    throw ErroExecucao(
        i18n::Formatar(i18n::mensagens::sfcreateerror.Texto(), {caminho.toStdString()}));
  }
  livro_->ExportarCsv(arquivo, Filtro());
  if (!arquivo.commit()) {
    throw ErroExecucao(
        i18n::Formatar(i18n::mensagens::sfcreateerror.Texto(), {caminho.toStdString()}));
  }
}

}  // namespace ui
