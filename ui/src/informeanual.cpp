#include "ui/informeanual.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/textosjanelas.h"

namespace ui {

TformInformeAnual::TformInformeAnual(const QString& pagador, QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("dlgInformeAnual"));
  setWindowTitle(textos::Texto(textos::sinformeanual));
  spnAno_ = new QSpinBox(this);
  spnAno_->setObjectName(QStringLiteral("spnAno"));
  spnAno_->setRange(1, 9999);
  spnAno_->setValue(QDate::currentDate().year());
  spnAno_->setToolTip(textos::Texto(textos::sdicaano));
  edtPagadorInforme_ = new QLineEdit(this);
  edtPagadorInforme_->setObjectName(QStringLiteral("edtPagadorInforme"));
  edtPagadorInforme_->setPlaceholderText(textos::Texto(textos::stodospagadores));
  edtPagadorInforme_->setToolTip(textos::Texto(textos::sdicapagadorinforme));
  edtPagadorInforme_->setText(pagador);
  auto* formulario = new QFormLayout;
  formulario->addRow(textos::Texto(textos::sanorotulo), spnAno_);
  formulario->addRow(textos::Texto(textos::spagadorrotulo), edtPagadorInforme_);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addLayout(formulario);
  arranjo->addWidget(botoes);
}

int TformInformeAnual::Ano() const { return spnAno_->value(); }

QString TformInformeAnual::Pagador() const { return edtPagadorInforme_->text().trimmed(); }

}  // namespace ui
