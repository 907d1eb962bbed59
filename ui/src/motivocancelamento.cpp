#include "ui/motivocancelamento.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/mensagens.h"
#include "recibo/recibo.h"
#include "ui/textosjanelas.h"

namespace ui {

TformMotivoCancelamento::TformMotivoCancelamento(std::int64_t numero, QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("dlgMotivoCancelamento"));
  setWindowTitle(textos::Texto(textos::scancelarrecibotitulo));
  auto* rotulo = new QLabel(QString::fromStdString(i18n::Formatar(i18n::mensagens::scancelarrecibo.Texto(),
                                                                  {recibo::NumeroSeisDigitos(numero)})),
                            this);
  edtMotivo_ = new QLineEdit(this);
  edtMotivo_->setObjectName(QStringLiteral("edtMotivo"));
  edtMotivo_->setMaxLength(200);
  edtMotivo_->setToolTip(textos::Texto(textos::sdicamotivo));
  edtMotivo_->setAccessibleName(textos::Texto(textos::smotivo));
  rotulo->setBuddy(edtMotivo_);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = botoes->button(QDialogButtonBox::Ok);
  ok->setText(textos::Texto(textos::scancelarrecibotitulo));
  ok->setObjectName(QStringLiteral("btnConfirmarCancelamento"));
  ok->setEnabled(false);
  botoes->button(QDialogButtonBox::Cancel)->setText(textos::Texto(textos::svoltar));
  connect(edtMotivo_, &QLineEdit::textChanged, ok,
          [ok](const QString& texto) { ok->setEnabled(!texto.trimmed().isEmpty()); });
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addWidget(rotulo);
  arranjo->addWidget(edtMotivo_);
  arranjo->addWidget(botoes);
  resize(420, sizeHint().height());
}

QString TformMotivoCancelamento::Motivo() const { return edtMotivo_->text().trimmed(); }

}  // namespace ui
