#include "ui/configuracoes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/textosjanelas.h"

namespace ui {

TformConfiguracoes::TformConfiguracoes(const TOpcoes& opcoes, QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("dlgConfiguracoes"));
  setWindowTitle(textos::Texto(textos::sconfiguracoes));
  chkDuasVias_ = new QCheckBox(textos::Texto(textos::sduasvias), this);
  chkDuasVias_->setObjectName(QStringLiteral("chkDuasVias"));
  chkDuasVias_->setToolTip(textos::Texto(textos::sdicaduasvias));
  chkDuasVias_->setChecked(opcoes.duasVias);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addWidget(chkDuasVias_);
  arranjo->addWidget(botoes);
}

TOpcoes TformConfiguracoes::Opcoes() const { return {chkDuasVias_->isChecked()}; }

}  // namespace ui
