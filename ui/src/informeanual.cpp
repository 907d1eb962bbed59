#include "ui/informeanual.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "nucleo/informe.h"
#include "ui/textosjanelas.h"

namespace ui {

TformInformeAnual::TformInformeAnual(const QString& pagador, QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("dlgInformeAnual"));
  setWindowTitle(textos::Texto(textos::sinformeanual));
  spnAno_ = new QSpinBox(this);
  spnAno_->setObjectName(QStringLiteral("spnAno"));
  spnAno_->setRange(1, 9999);
  spnAno_->setValue(nucleo::AnoPadraoInforme(QDate::currentDate()));
  spnAno_->setToolTip(textos::Texto(textos::sdicaano));
  edtPagadorInforme_ = new QLineEdit(this);
  edtPagadorInforme_->setObjectName(QStringLiteral("edtPagadorInforme"));
  edtPagadorInforme_->setPlaceholderText(textos::Texto(textos::stodospagadores));
  edtPagadorInforme_->setToolTip(textos::Texto(textos::sdicapagadorinforme));
  edtPagadorInforme_->setText(pagador);
  // The whole name in view (a payer's name holds up to 80 characters), as
  // far as the screen allows; the field's frame and margins beside it.
  const QFontMetrics medidas = edtPagadorInforme_->fontMetrics();
  const int largura = medidas.horizontalAdvance(pagador) + 4 * medidas.averageCharWidth();
  const QScreen* tela = QGuiApplication::primaryScreen();
  const int maxima = tela != nullptr ? tela->availableGeometry().width() * 4 / 5 : 800;
  edtPagadorInforme_->setMinimumWidth(std::min(largura, maxima));
  edtPagadorInforme_->setCursorPosition(0);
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
