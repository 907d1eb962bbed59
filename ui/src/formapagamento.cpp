/*
 * Asks how a receipt was paid, with an optional reference, and whether that form becomes the
 * default for new receipts. The list drives the rest: each change of form adjusts the reference
 * field and the tick. Ok passes through accept, which keeps the dialog open on an invalid Pix
 * identifier. After acceptance the caller reads Forma, Referencia and Padrao, and stores them
 * itself.
 */
#include "ui/formapagamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "i18n/mensagens.h"
#include "recibo/recibo.h"
#include "recibo_nome.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace {
// Compared with the data of the list's items, not with their captions, so it must match the entry
// in recibo::kFormasPagamento.
const QString kPix = QStringLiteral("PIX");
}  // namespace

TformFormaPagamento::TformFormaPagamento(const std::string& forma, const std::string& referencia, QWidget* pai,
                                         std::string padrao)
    : QDialog(pai), padrao_(std::move(padrao)) {
  setObjectName(QStringLiteral("dlgFormaPagamento"));
  setWindowTitle(textos::Texto(textos::sformapagamento));
  cmbFormaPagamento_ = new QComboBox(this);
  cmbFormaPagamento_->setObjectName(QStringLiteral("cmbFormaPagamento"));
  cmbFormaPagamento_->setToolTip(textos::Texto(textos::sdicaformapagamento));
  // Its data is empty, so Forma() returns an empty string for it.
  cmbFormaPagamento_->addItem(textos::Texto(textos::snaoinformada), QString());
  for (const char* f : recibo::kFormasPagamento) {
    cmbFormaPagamento_->addItem(textos::TextoFormaPagamento(f), QString::fromUtf8(f));
  }
  // findData gives -1 for a form not in the list; max turns that into index 0, not informed.
  cmbFormaPagamento_->setCurrentIndex(std::max(0, cmbFormaPagamento_->findData(QString::fromStdString(forma))));
  edtReferenciaPagamento_ = new QLineEdit(QString::fromStdString(referencia), this);
  edtReferenciaPagamento_->setObjectName(QStringLiteral("edtReferenciaPagamento"));
  edtReferenciaPagamento_->setMaxLength(40);
  chkPadrao_ = new QCheckBox(textos::Texto(textos::spadraopagamento), this);
  chkPadrao_->setObjectName(QStringLiteral("chkPadraoPagamento"));
  chkPadrao_->setToolTip(textos::Texto(textos::sdicapadraopagamento));
  // Without the test for an empty default, "not informed" would equal it and show as ticked.
  chkPadrao_->setChecked(!padrao_.empty() && forma == padrao_);
  auto* campos = new QFormLayout;
  campos->addRow(textos::Texto(textos::sformapagamentorotulo), cmbFormaPagamento_);
  campos->addRow(textos::Texto(textos::sreferenciarotulo), edtReferenciaPagamento_);
  campos->addRow(chkPadrao_);
  // Called by hand because the index was set before the signals were connected.
  AjustarReferencia();
  connect(cmbFormaPagamento_, &QComboBox::currentIndexChanged, this, &TformFormaPagamento::AjustarReferencia);
  // Ticked when the form shown is the default: choosing another one for
  // this receipt leaves the default as it was unless ticked again.
  connect(cmbFormaPagamento_, &QComboBox::currentIndexChanged, this,
          [this] { chkPadrao_->setChecked(!padrao_.empty() && Forma() == padrao_); });
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botoes->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOkPagamento"));
  connect(botoes, &QDialogButtonBox::accepted, this, &TformFormaPagamento::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addLayout(campos);
  arranjo->addWidget(botoes);
}

// Disabling the field keeps its text: "123" typed for Cheque is left out by Referencia() while
// Dinheiro is chosen, and is back on returning to Cheque.
void TformFormaPagamento::AjustarReferencia() {
  const QString f = cmbFormaPagamento_->currentData().toString();
  // Cash has no reference to give.
  edtReferenciaPagamento_->setEnabled(!f.isEmpty() && f != QStringLiteral("Dinheiro"));
  edtReferenciaPagamento_->setPlaceholderText(f == kPix                        ? textos::Texto(textos::sexemplopix)
                                              : f == QStringLiteral("Cheque") ? textos::Texto(textos::snumerocheque)
                                                                              : textos::Texto(textos::sopcional));
  edtReferenciaPagamento_->setToolTip(f == kPix ? textos::Texto(textos::sdicareferenciapix)
                                                : textos::Texto(textos::sdicareferencia));
}

std::string TformFormaPagamento::Forma() const { return cmbFormaPagamento_->currentData().toString().toStdString(); }

std::string TformFormaPagamento::Referencia() const {
  return edtReferenciaPagamento_->isEnabled() ? edtReferenciaPagamento_->text().trimmed().toStdString()
                                              : std::string();
}

// The default to keep from now on, empty for none. With PIX as default: Cheque ticked gives
// Cheque, Cheque unticked leaves PIX, and PIX unticked removes the default.
std::string TformFormaPagamento::Padrao() const {
  if (chkPadrao_->isChecked()) return Forma();
  return Forma() == padrao_ ? std::string() : padrao_;
}

void TformFormaPagamento::accept() {
  // Trimmed as in Referencia(), so the text checked is the text returned.
  const QString texto = edtReferenciaPagamento_->text().trimmed();
  // An empty reference passes, as it is optional; other forms are not checked.
  if (cmbFormaPagamento_->currentData().toString() == kPix && !texto.isEmpty() &&
      !recibo::IdPixValido(texto.toStdString())) {
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral(RECIBO_NOME),
                      QString::fromStdString(
                          i18n::Formatar(i18n::mensagens::spixinvalido.Texto(), {texto.toStdString()})),
                      QMessageBox::Ok, this);
    caixa.exec();
    edtReferenciaPagamento_->setFocus(Qt::OtherFocusReason);
    // Returning without QDialog::accept leaves the dialog open, with the text there to correct.
    return;
  }
  QDialog::accept();
}

}  // namespace ui
