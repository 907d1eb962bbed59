#include "ui/itens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "brtext/formato.h"
#include "brtext/texto.h"
#include "i18n/mensagens.h"
#include "recibo_nome.h"
#include "ui/campos.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace msg = i18n::mensagens;

namespace {
const i18n::RecursoTexto spagopelolocador{"janelas.spagopelolocador", "Pago pelo locador"};
const i18n::RecursoTexto sdicapagopelolocador{
    "janelas.sdicapagopelolocador",
    "Um encargo que o locador paga adiante (IPTU, condomínio, taxa de administração): deduzido do aluguel no "
    "arquivo do Carnê-Leão"};
const i18n::RecursoTexto spagoitem{"janelas.spagoitem", "Item %s pago pelo locador"};

// Typing, pasting or dropping past `limite` keeps what fits and says so, as
// the window's fields do: a short message at the line and its tooltip until
// the next edit that fits. What is cut is the end of what went in (it ends
// at the cursor), not the text that was there.
void LimitarComAviso(QComboBox& descricao, int limite) {
  QLineEdit* linha = descricao.lineEdit();
  linha->setMaxLength(32767);  // Qt's own limit would cut in silence
  const QString dica = descricao.toolTip();
  QObject::connect(linha, &QLineEdit::textEdited, &descricao, [&descricao, linha, limite, dica](const QString& texto) {
    const qsizetype excesso = texto.size() - limite;
    if (excesso <= 0) {
      descricao.setToolTip(dica);
      return;
    }
    const qsizetype fim = std::max<qsizetype>(linha->cursorPosition(), excesso);
    qsizetype inicio = fim - excesso;
    if (inicio > 0 && texto.at(inicio - 1).isHighSurrogate()) --inicio;  // never half a character
    linha->setText(texto.left(inicio) + texto.mid(fim));
    linha->setCursorPosition(static_cast<int>(inicio));
    const QString aviso = textos::Texto(textos::stextocortado, {QString::number(limite)});
    descricao.setToolTip(aviso);
    QToolTip::showText(linha->mapToGlobal(QPoint(0, linha->height())), aviso, linha);
  });
}

}  // namespace

std::optional<std::int64_t> CentavosDoItem(const QString& texto) {
  QString t = texto.trimmed();
  const bool negativo = t.startsWith(QLatin1Char('-'));
  if (negativo) t.remove(0, 1);
  // A line's amount is written: a text without a digit is no amount.
  if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) return std::nullopt;
  const std::optional<std::int64_t> centavos = brtext::CentavosDoTexto(t.toStdString());
  if (!centavos || *centavos > kMaximoCentavosItem) return std::nullopt;
  return negativo ? -*centavos : *centavos;
}

TformItens::TformItens(const std::vector<recibo::TItem>& itens, QWidget* pai, bool pagoPeloLocador) : QDialog(pai) {
  setObjectName(QStringLiteral("formItens"));
  setWindowTitle(textos::Texto(textos::sdiscriminar));
  auto* grade = new QGridLayout;
  grade->addWidget(new QLabel(textos::Texto(textos::sdescricao), this), 0, 0);
  grade->addWidget(new QLabel(textos::Texto(textos::svalor), this), 0, 1);
  if (pagoPeloLocador) grade->addWidget(new QLabel(textos::Texto(spagopelolocador), this), 0, 2);
  for (int i = 0; i < recibo::kMaximoItens; ++i) {
    const recibo::TItem* item = i < static_cast<int>(itens.size()) ? &itens[static_cast<std::size_t>(i)] : nullptr;
    CriarLinha(*grade, i, item, pagoPeloLocador);
  }
  lblTotal_ = new QLabel(this);
  lblTotal_->setObjectName(QStringLiteral("lblTotalItens"));
  lblTotal_->setAlignment(Qt::AlignRight);
  lblErro_ = new QLabel(this);
  lblErro_->setObjectName(QStringLiteral("lblErroItens"));
  lblErro_->setStyleSheet(QStringLiteral("color: #b00000"));
  lblErro_->setWordWrap(true);

  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botoes->setObjectName(QStringLiteral("botoesItens"));
  auto* limpar = botoes->addButton(textos::Texto(textos::sremoveritens), QDialogButtonBox::ResetRole);
  limpar->setObjectName(QStringLiteral("btnRemoverItens"));
  limpar->setToolTip(textos::Texto(textos::sdicaremoveritens));
  connect(limpar, &QPushButton::clicked, this, &TformItens::RemoverItens);
  // Enter anywhere in the dialog confirms it: a button reached by Tab does
  // not become the default (Space still presses it).
  for (QAbstractButton* b : botoes->buttons()) {
    if (auto* p = qobject_cast<QPushButton*>(b)) p->setAutoDefault(false);
  }
  botoes->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(botoes, &QDialogButtonBox::accepted, this, &TformItens::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* arranjo = new QVBoxLayout(this);
  arranjo->addLayout(grade);
  arranjo->addWidget(lblTotal_);
  arranjo->addWidget(lblErro_);
  arranjo->addWidget(botoes);
  AtualizarTotal();
}

void TformItens::RemoverItens() {
  QMessageBox caixa(QMessageBox::Question, QStringLiteral(RECIBO_NOME), textos::Texto(textos::sremoveritenspergunta),
                    QMessageBox::Yes | QMessageBox::No, this);
  caixa.setDefaultButton(QMessageBox::No);
  caixa.setEscapeButton(QMessageBox::No);
  if (caixa.exec() != QMessageBox::Yes) return;
  for (QComboBox* d : descricoes_) d->setEditText({});
  for (QLineEdit* v : valores_) v->clear();
  for (QCheckBox* p : pagos_) p->setChecked(false);
}

void TformItens::CriarLinha(QGridLayout& grade, int i, const recibo::TItem* item, bool pagoPeloLocador) {
  const QString numero = QString::number(i + 1);
  auto* descricao = new QComboBox(this);
  descricao->setObjectName(QStringLiteral("cmbDescricao%1").arg(i + 1));
  descricao->setEditable(true);
  descricao->setInsertPolicy(QComboBox::NoInsert);
  for (const i18n::RecursoTexto* d : kDescricoesComuns) descricao->addItem(textos::Texto(*d));
  descricao->setCurrentIndex(-1);
  descricao->setMinimumWidth(260);
  descricao->setAccessibleName(textos::Texto(textos::sdescricaoitem, {numero}));
  descricao->setToolTip(textos::Texto(textos::sdicadescricaoitem));
  auto* valor = new QLineEdit(this);
  valor->setObjectName(QStringLiteral("edtValorItem%1").arg(i + 1));
  valor->setAlignment(Qt::AlignRight);
  valor->setMaximumWidth(130);
  valor->setAccessibleName(textos::Texto(textos::svaloritem, {numero}));
  valor->setToolTip(textos::Texto(textos::sdicavaloritem));
  int limite = kMaximoDescricaoItem;
  if (item != nullptr) {
    // A longer description (a month name advanced by "Emitir de novo") is
    // kept whole, never cut in silence.
    const QString texto = QString::fromStdString(item->descricao);
    limite = std::max(kMaximoDescricaoItem, static_cast<int>(texto.size()));
    descricao->setEditText(texto);
    valor->setText(QString::fromStdString(brtext::FormatarCentavos(item->centavos)));
  }
  LimitarComAviso(*descricao, limite);
  grade.addWidget(descricao, i + 1, 0);
  grade.addWidget(valor, i + 1, 1);
  auto* pago = new QCheckBox(this);
  pago->setObjectName(QStringLiteral("chkPagoPeloEmitente%1").arg(i + 1));
  pago->setAccessibleName(textos::Texto(spagoitem, {numero}));
  pago->setToolTip(textos::Texto(sdicapagopelolocador));
  pago->setChecked(item != nullptr && item->pagoPeloEmitente);
  pago->setVisible(pagoPeloLocador);
  grade.addWidget(pago, i + 1, 2, Qt::AlignCenter);
  pagos_.push_back(pago);
  descricoes_.push_back(descricao);
  valores_.push_back(valor);
  connect(valor, &QLineEdit::textChanged, this, &TformItens::AtualizarTotal);
  connect(descricao, &QComboBox::editTextChanged, this, &TformItens::AtualizarTotal);
  // Leaving an amount writes it as "Valor" does.
  connect(valor, &QLineEdit::editingFinished, this, [valor] {
    if (const std::optional<std::int64_t> c = CentavosDoItem(valor->text()); c && !valor->text().trimmed().isEmpty()) {
      valor->setText(QString::fromStdString(brtext::FormatarCentavos(*c)));
    }
  });
}

std::optional<QString> TformItens::LerLinhas(std::vector<recibo::TItem>& itens) const {
  itens.clear();
  for (std::size_t i = 0; i < descricoes_.size(); ++i) {
    const QString descricao = descricoes_[i]->currentText().trimmed();
    const QString valor = valores_[i]->text().trimmed();
    if (descricao.isEmpty() && valor.isEmpty()) continue;
    const std::string linha = std::to_string(i + 1);
    if (descricao.isEmpty()) return QString::fromStdString(i18n::Formatar(msg::sitemdescricao.Texto(), {linha}));
    const std::optional<std::int64_t> centavos = CentavosDoItem(valor);
    if (!centavos) return QString::fromStdString(i18n::Formatar(msg::sitemvalor.Texto(), {linha}));
    itens.push_back({brtext::MaiusculasUTF8(descricao.toStdString()), *centavos, pagos_[i]->isChecked()});
  }
  return std::nullopt;
}

void TformItens::AtualizarTotal() {
  std::vector<recibo::TItem> itens;
  LerLinhas(itens);  // the lines read so far; what is wrong is said on confirming
  lblTotal_->setText(
      textos::Texto(textos::stotalitens, {QString::fromStdString(brtext::FormatarCentavos(recibo::SomaItens(itens)))}));
}

void TformItens::accept() {
  std::vector<recibo::TItem> itens;
  if (const std::optional<QString> erro = LerLinhas(itens)) {
    lblErro_->setText(*erro);
    return;
  }
  if (!itens.empty() && recibo::SomaItens(itens) <= 0) {
    lblErro_->setText(textos::Texto(msg::sitensnegativo));
    return;
  }
  itens_ = std::move(itens);
  QDialog::accept();
}

}  // namespace ui
