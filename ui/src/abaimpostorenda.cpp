#include "ui/abaimpostorenda.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "i18n/tabelarecursos.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace {

const i18n::RecursoTexto sexplicacao{
    "janelas.simpostorendaexplicacao",
    "A natureza dos rendimentos do emitente, para o arquivo do Carnê-Leão (\"Exportar para o Carnê-Leão\" em "
    "Recibos emitidos)."};
const i18n::RecursoTexto saluguel{"janelas.snaturezaaluguel", "&Aluguel"};
const i18n::RecursoTexto strabalho{"janelas.snaturezatrabalho", "&Trabalho não assalariado"};
const i18n::RecursoTexto ssaude{"janelas.snaturezasaude", "Receita &Saúde (profissional de saúde)"};
const i18n::RecursoTexto soutros{"janelas.snaturezaoutros", "&Outros rendimentos"};
const i18n::RecursoTexto socupacao{"janelas.socupacao", "Código da &ocupação"};
const i18n::RecursoTexto sdicaocupacao{
    "janelas.sdicaocupacao",
    "O código de três algarismos da ocupação principal, como na declaração do imposto de renda (225: médico, "
    "255: psicólogo, ...)"};
const i18n::RecursoTexto sregistro{"janelas.sregistroprofissional", "&Registro profissional"};
const i18n::RecursoTexto sdicaregistro{"janelas.sdicaregistroprofissional",
                                       "O registro no conselho da profissão (CRM, CRP, CRO, ...)"};

struct TEscolha {
  const char* nome;
  const char* objeto;
  const i18n::RecursoTexto* texto;
};
const TEscolha kEscolhas[] = {
    {"aluguel", "rdbNaturezaAluguel", &saluguel},
    {"trabalho", "rdbNaturezaTrabalho", &strabalho},
    {"saude", "rdbNaturezaSaude", &ssaude},
    {"outros", "rdbNaturezaOutros", &soutros},
};

}  // namespace

TAbaImpostoRenda::TAbaImpostoRenda(const TImpostoRenda& valores, QWidget* pai) : QWidget(pai), lidos_(valores) {
  setObjectName(QStringLiteral("abaImpostoRenda"));
  auto* explicacao = new QLabel(textos::Texto(sexplicacao), this);
  explicacao->setWordWrap(true);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addWidget(explicacao);
  naturezas_ = new QButtonGroup(this);
  for (int i = 0; i < static_cast<int>(std::size(kEscolhas)); ++i) {
    auto* botao = new QRadioButton(textos::Texto(*kEscolhas[i].texto), this);
    botao->setObjectName(QString::fromLatin1(kEscolhas[i].objeto));
    botao->setChecked(valores.natureza == kEscolhas[i].nome);
    naturezas_->addButton(botao, i);
    arranjo->addWidget(botao);
  }
  edtOcupacao_ = new QLineEdit(QString::fromStdString(valores.ocupacao), this);
  edtOcupacao_->setObjectName(QStringLiteral("edtOcupacao"));
  edtOcupacao_->setToolTip(textos::Texto(sdicaocupacao));
  edtOcupacao_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edtOcupacao_));
  edtRegistro_ = new QLineEdit(QString::fromStdString(valores.registro), this);
  edtRegistro_->setObjectName(QStringLiteral("edtRegistroProfissional"));
  edtRegistro_->setToolTip(textos::Texto(sdicaregistro));
  edtRegistro_->setMaxLength(30);
  auto* formulario = new QFormLayout;
  formulario->addRow(textos::Texto(socupacao), edtOcupacao_);
  formulario->addRow(textos::Texto(sregistro), edtRegistro_);
  arranjo->addLayout(formulario);
  arranjo->addStretch();
  connect(naturezas_, &QButtonGroup::idToggled, this, [this] { AtualizarCampos(); });
  AtualizarCampos();
}

void TAbaImpostoRenda::AtualizarCampos() {
  const int escolhida = naturezas_->checkedId();
  const std::string nome = escolhida >= 0 ? kEscolhas[escolhida].nome : "";
  edtOcupacao_->setEnabled(nome == "trabalho" || nome == "saude");
  edtRegistro_->setEnabled(nome == "saude");
}

TImpostoRenda TAbaImpostoRenda::Valores() const {
  TImpostoRenda v = lidos_;
  const int escolhida = naturezas_->checkedId();
  if (escolhida >= 0) v.natureza = kEscolhas[escolhida].nome;
  // A field closed to the kind chosen keeps what it held: choosing the kind
  // again gives it back.
  if (edtOcupacao_->isEnabled()) v.ocupacao = edtOcupacao_->text().trimmed().toStdString();
  if (edtRegistro_->isEnabled()) v.registro = edtRegistro_->text().trimmed().toStdString();
  return v;
}

}  // namespace ui
