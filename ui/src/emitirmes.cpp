#include "ui/emitirmes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "impressao/comando.h"
#include "livro/livro.h"
#include "recibo_nome.h"
#include "ui/campos.h"
#include "ui/emissao.h"
#include "ui/erros.h"
#include "ui/formprincipal.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace {

const i18n::RecursoTexto semitirmes{"janelas.semitirmes", "Emitir o mês"};
const i18n::RecursoTexto sdicaemitirmes{
    "janelas.sdicaemitirmes", "De uma vez, os recibos deste mês de quem pagou no mês anterior, em PDF ou impressos"};
const i18n::RecursoTexto scanceladosemsubstituto{"janelas.scanceladosemsubstituto",
                                                 "O recibo Nº %s está cancelado e não foi substituído por outro."};
const i18n::RecursoTexto smesrotulo{"janelas.smesrotulo", "&Mês"};
const i18n::RecursoTexto sdicames{"janelas.sdicames",
                                  "O mês dos recibos; a lista traz cada pagador cujo último recibo é do mês anterior"};
const i18n::RecursoTexto slistames{"janelas.slistames", "Pagadores do mês"};
const i18n::RecursoTexto sdicalistames{
    "janelas.sdicalistames", "Marque quem pagou (Espaço); o valor muda com F2 ou com um duplo clique"};
const i18n::RecursoTexto ssalvarpdfs{"janelas.ssalvarpdfs", "Salvar em &PDF na pasta %s"};
const i18n::RecursoTexto simprimirtodos{"janelas.simprimirtodos", "&Imprimir todos num só trabalho"};
const i18n::RecursoTexto semitir{"janelas.semitir", "&Emitir"};
const i18n::RecursoTexto snenhumpagador{"janelas.snenhumpagador",
                                        "Nenhum pagador tem o último recibo em %s."};
const i18n::RecursoTexto svalordositens{"janelas.svalordositens",
                                        "A soma dos itens; para mudá-los, use \"Emitir de novo\""};
const i18n::RecursoTexto semitindo{"janelas.semitindo", "Emitindo %s de %s..."};
const i18n::RecursoTexto semitidos{"janelas.semitidos", "Recibos emitidos: %s."};
const i18n::RecursoTexto snaoemitidos{"janelas.snaoemitidos", "Não foram emitidos:"};
const i18n::RecursoTexto sfalhames{"janelas.sfalhames", "%s (%s): %s"};
const i18n::RecursoTexto sinterrompidomes{"janelas.sinterrompidomes",
                                          "Interrompido: os demais marcados não foram emitidos."};
const i18n::RecursoTexto svalorinvalidomes{"janelas.svalorinvalidomes", "O valor de %s não pode ser emitido: %s"};

QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

nucleo::TMes MesDaData(QDate data) { return {data.year(), data.month()}; }

QString TextoDoMes(nucleo::TMes mes) { return QDate(mes.ano, mes.mes, 1).toString(QStringLiteral("MM/yyyy")); }

}  // namespace

QString TextoEmitirMes() { return textos::Texto(semitirmes); }

QString TextoDicaEmitirMes() { return textos::Texto(sdicaemitirmes); }

QString TextoCanceladoSemSubstituto(std::int64_t numero) {
  return textos::Texto(scanceladosemsubstituto, {DeUtf8(recibo::NumeroSeisDigitos(numero))});
}

TformEmitirMes::TformEmitirMes(TEmissor& emissor, QWidget* pai) : QDialog(pai), emissor_(emissor) {
  setObjectName(QStringLiteral("formEmitirMes"));
  setWindowTitle(textos::Texto(semitirmes));
  resize(720, 420);
  CriarControles();
  ArranjarControles();
  connect(dtpMes, &QDateEdit::dateChanged, this, [this] { Protegido([this] { Consultar(); }); });
  connect(tblMes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == ColValor) ValorEditado(*item);
    AtualizarEmitir();
  });
  connect(btnEmitir, &QPushButton::clicked, this, [this] { Protegido([this] { btnEmitirClick(); }); });
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
  Protegido([this] { Consultar(); });
  tblMes->setFocus(Qt::OtherFocusReason);
}

void TformEmitirMes::CriarControles() {
  const QDate hoje = QDate::currentDate();
  dtpMes = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), this);
  dtpMes->setObjectName(QStringLiteral("dtpMes"));
  dtpMes->setDisplayFormat(QStringLiteral("MM/yyyy"));
  dtpMes->setToolTip(textos::Texto(sdicames));
  lblAviso = new QLabel(this);
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  lblAviso->setWordWrap(true);
  tblMes = new QTableWidget(0, kColunas, this);
  tblMes->setObjectName(QStringLiteral("tblMes"));
  tblMes->setHorizontalHeaderLabels({livro::TituloColuna(livro::ColPagador), livro::TituloColuna(livro::ColReferente),
                                     livro::TituloColuna(livro::ColValor)});
  tblMes->setAccessibleName(textos::Texto(slistames));
  tblMes->setToolTip(textos::Texto(sdicalistames));
  tblMes->setSelectionBehavior(QAbstractItemView::SelectRows);
  tblMes->setSelectionMode(QAbstractItemView::SingleSelection);
  tblMes->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  tblMes->setTabKeyNavigation(false);
  tblMes->verticalHeader()->hide();
  tblMes->horizontalHeader()->setSectionResizeMode(ColReferente, QHeaderView::Stretch);
  rbPdf = new QRadioButton(textos::Texto(ssalvarpdfs, {QDir::toNativeSeparators(emissor_.PastaPdf(PastaDocumentos()))}),
                           this);
  rbPdf->setObjectName(QStringLiteral("rbPdf"));
  rbPdf->setChecked(true);
  rbImprimir = new QRadioButton(textos::Texto(simprimirtodos), this);
  rbImprimir->setObjectName(QStringLiteral("rbImprimir"));
  btnEmitir = new QPushButton(textos::Texto(semitir), this);
  btnEmitir->setObjectName(QStringLiteral("btnEmitir"));
  btnFechar = new QPushButton(textos::Texto(textos::sfechar), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  // No default button: Enter (confirming an amount, say) never issues;
  // only "Emitir" itself does.
  btnEmitir->setAutoDefault(false);
  btnFechar->setAutoDefault(false);
}

void TformEmitirMes::ArranjarControles() {
  auto* rotulo = new QLabel(textos::Texto(smesrotulo), this);
  rotulo->setBuddy(dtpMes);
  auto* mes = new QHBoxLayout;
  mes->addWidget(rotulo);
  mes->addWidget(dtpMes);
  mes->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnEmitir);
  botoes->addWidget(btnFechar);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addLayout(mes);
  arranjo->addWidget(lblAviso);
  arranjo->addWidget(tblMes, 1);
  arranjo->addWidget(rbPdf);
  arranjo->addWidget(rbImprimir);
  arranjo->addLayout(botoes);
  // Tab: the month, the list, the choice, then the buttons.
  setTabOrder(dtpMes, tblMes);
  setTabOrder(tblMes, rbPdf);
  setTabOrder(rbPdf, rbImprimir);
  setTabOrder(rbImprimir, btnEmitir);
  setTabOrder(btnEmitir, btnFechar);
}

void TformEmitirMes::Consultar() {
  recibos_.clear();
  lblAviso->clear();
  const nucleo::TMes mes = MesDaData(dtpMes->date());
  try {
    recibos_ = nucleo::RecibosDoMes(*emissor_.Livro(true), mes, QDate::currentDate().toString(Qt::ISODate).toStdString());
  } catch (const livro::ErroLivro& erro) {
    lblAviso->setText(QString::fromUtf8(erro.what()));
  }
  valorLido_.assign(recibos_.size(), true);
  if (recibos_.empty() && lblAviso->text().isEmpty()) {
    lblAviso->setText(textos::Texto(snenhumpagador, {TextoDoMes(nucleo::MesAnterior(mes))}));
  }
  lblAviso->setVisible(!lblAviso->text().isEmpty());
  MostrarRecibos();
}

void TformEmitirMes::MostrarRecibos() {
  const QSignalBlocker quieto(tblMes);  // filling is no edit
  tblMes->setRowCount(static_cast<int>(recibos_.size()));
  for (int linha = 0; linha < tblMes->rowCount(); ++linha) {
    const recibo::TRecibo& r = recibos_[static_cast<std::size_t>(linha)];
    auto* pagador = new QTableWidgetItem(DeUtf8(r.pagador));
    pagador->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    pagador->setCheckState(Qt::Unchecked);  // a receipt says the money came: the user says who paid
    auto* referente = new QTableWidgetItem(DeUtf8(r.referente));
    referente->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    referente->setToolTip(referente->text());
    auto* valor = new QTableWidgetItem(DeUtf8(brtext::FormatarCentavos(r.valorCentavos)));
    valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An itemised amount is the items' sum: it changes with them only.
    valor->setFlags(r.itens.empty() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (!r.itens.empty()) valor->setToolTip(textos::Texto(svalordositens));
    tblMes->setItem(linha, ColPagador, pagador);
    tblMes->setItem(linha, ColReferente, referente);
    tblMes->setItem(linha, ColValor, valor);
  }
  tblMes->resizeColumnToContents(ColPagador);
  tblMes->resizeColumnToContents(ColValor);
  if (tblMes->rowCount() > 0) tblMes->setCurrentCell(0, ColPagador);
  AtualizarEmitir();
}

void TformEmitirMes::ValorEditado(QTableWidgetItem& item) {
  const auto linha = static_cast<std::size_t>(item.row());
  if (linha >= recibos_.size()) return;
  recibo::TRecibo& r = recibos_[linha];
  const QString digitado = item.text();
  const std::optional<std::int64_t> centavos = brtext::CentavosDoTexto(digitado.toStdString());
  const QSignalBlocker quieto(tblMes);
  // Read as the window's Valor reads it: an amount that cannot be counted
  // or written out stays as typed and is said; one read otherwise than
  // typed is shown with its reading.
  valorLido_[linha] = centavos && *centavos > 0 && nucleo::ValorTemExtenso(*centavos);
  if (!valorLido_[linha]) {
    item.setBackground(TDataEdit::kCorDataDistante);
    item.setToolTip(DeUtf8(nucleo::MensagemValorSemExtenso()));
    return;
  }
  r.valorCentavos = *centavos;
  r.valorExtenso = ValorPorExtensoDoRecibo(*centavos);
  item.setText(DeUtf8(brtext::FormatarCentavos(*centavos)));
  const bool fiel = brtext::LeituraFiel(digitado.toStdString(), *centavos);
  item.setBackground(fiel ? QBrush() : QBrush(TDataEdit::kCorDataDistante));
  item.setToolTip(fiel ? QString() : textos::Texto(textos::svalorlido, {digitado, item.text()}));
}

void TformEmitirMes::AtualizarEmitir() {
  bool algum = false;
  for (int linha = 0; linha < tblMes->rowCount(); ++linha) {
    algum = algum || tblMes->item(linha, ColPagador)->checkState() == Qt::Checked;
  }
  btnEmitir->setEnabled(algum);
}

std::vector<recibo::TRecibo> TformEmitirMes::Marcados() const {
  std::vector<recibo::TRecibo> marcados;
  for (int linha = 0; linha < tblMes->rowCount(); ++linha) {
    if (tblMes->item(linha, ColPagador)->checkState() != Qt::Checked) continue;
    const auto i = static_cast<std::size_t>(linha);
    if (!valorLido_[i]) {
      throw ErroExecucao(textos::Texto(svalorinvalidomes, {DeUtf8(recibos_[i].pagador),
                                                            DeUtf8(nucleo::MensagemValorSemExtenso())})
                             .toStdString());
    }
    marcados.push_back(recibos_[i]);
  }
  return marcados;
}

void TformEmitirMes::btnEmitirClick() {
  const std::vector<recibo::TRecibo> marcados = Marcados();
  if (marcados.empty()) return;
  const std::optional<nucleo::TLote> lote = Emitir(marcados);
  if (!lote) return;
  MostrarResultado(*lote);
  Consultar();  // those issued now have this month's receipt
}

std::optional<nucleo::TLote> TformEmitirMes::Emitir(const std::vector<recibo::TRecibo>& recibos) {
  QProgressDialog progresso(this);
  progresso.setObjectName(QStringLiteral("dlgProgressoMes"));
  progresso.setWindowTitle(textos::Texto(semitirmes));
  progresso.setCancelButtonText(textos::Texto(i18n::mensagens::scancelar));
  progresso.setWindowModality(Qt::WindowModal);
  progresso.setRange(0, static_cast<int>(recibos.size()));
  progresso.setMinimumDuration(0);
  progresso.setAutoClose(false);
  progresso.setAutoReset(false);
  // Between two receipts, with no connection of the book open, the window
  // is alive and Cancelar stops the batch.
  const nucleo::TProgressoLote passo = [&](int feitos) {
    progresso.setValue(feitos);
    progresso.setLabelText(textos::Texto(semitindo, {QString::number(feitos + 1), QString::number(recibos.size())}));
    QCoreApplication::processEvents();
    return !progresso.wasCanceled();
  };
  if (rbImprimir->isChecked()) {
    progresso.hide();  // the print dialog comes first
    return emissor_.ImprimirLista(this, recibos, passo);
  }
  return nucleo::EmitirPdfs(emissor_, recibos, emissor_.PastaPdf(PastaDocumentos()), impressao::PaginaPdf(), passo);
}

void TformEmitirMes::MostrarResultado(const nucleo::TLote& lote) {
  QString texto = textos::Texto(semitidos, {QString::number(lote.emitidos.size())});
  if (!lote.falhas.empty()) {
    texto += QStringLiteral("\n\n") + textos::Texto(snaoemitidos);
    for (const nucleo::TFalhaLote& f : lote.falhas) {
      texto += QLatin1Char('\n') +
               textos::Texto(sfalhames, {DeUtf8(f.recibo.pagador), DeUtf8(f.recibo.referente), DeUtf8(f.motivo)});
    }
  }
  if (lote.interrompido) texto += QStringLiteral("\n\n") + textos::Texto(sinterrompidomes);
  QMessageBox caixa(lote.falhas.empty() ? QMessageBox::Information : QMessageBox::Warning,
                    QStringLiteral(RECIBO_NOME), texto, QMessageBox::Ok, this);
  caixa.setObjectName(QStringLiteral("msgMesEmitido"));
  caixa.exec();
}

}  // namespace ui
