#include "ui/dadospagador.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "brtext/cpfcnpj.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "ui/campos.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace {

// A label of a domain: letters, digits and inner hyphens.
bool RotuloDominio(std::string_view rotulo) {
  if (rotulo.empty() || rotulo.size() > 63 || rotulo.front() == '-' || rotulo.back() == '-') return false;
  return std::all_of(rotulo.begin(), rotulo.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

}  // namespace

const i18n::RecursoTexto& MotivoCPFInvalido(std::string_view texto) {
  const auto digitos = std::count_if(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto maiusculas = std::count_if(texto.begin(), texto.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const bool tamanhoCerto = digitos == 11 || digitos == 14 || (maiusculas > 0 && digitos + maiusculas == 14);
  return tamanhoCerto ? i18n::mensagens::scpfdigitos : i18n::mensagens::scpftamanho;
}

bool EmailPlausivel(std::string_view email) {
  if (email.size() > 254) return false;
  const std::size_t arroba = email.find('@');
  if (arroba == 0 || arroba == std::string_view::npos || email.find('@', arroba + 1) != std::string_view::npos) {
    return false;
  }
  // No blank, control character or quote anywhere: a name that needs them
  // is not one a person types for a receipt.
  if (std::any_of(email.begin(), email.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '(' || c == ')' || c == ',' || c == ';' || c == '<' ||
               c == '>' || c == '[' || c == ']' || c == '\\';
      })) {
    return false;
  }
  const std::string_view nome = email.substr(0, arroba);
  if (nome.size() > 64 || nome.front() == '.' || nome.back() == '.' || nome.find("..") != std::string_view::npos) {
    return false;
  }
  std::string_view dominio = email.substr(arroba + 1);
  int rotulos = 0;
  for (;;) {
    const std::size_t ponto = dominio.find('.');
    if (!RotuloDominio(dominio.substr(0, ponto))) return false;
    ++rotulos;
    if (ponto == std::string_view::npos) break;
    dominio.remove_prefix(ponto + 1);
  }
  return rotulos >= 2;
}

QIcon IconeDadosPagador(bool preenchido) {
  QPixmap imagem(16, 16);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont f = p.font();
  f.setPixelSize(7);
  f.setBold(preenchido);
  p.setFont(f);
  p.setPen(preenchido ? QColor(0x00, 0x40, 0x90) : QColor(0x90, 0x90, 0x90));
  p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 1.5, 1.5);
  p.drawText(QRect(0, 3, 16, 10), Qt::AlignCenter, QStringLiteral("CPF"));
  return QIcon(imagem);
}

TformDadosPagador::TformDadosPagador(const std::string& cpfCnpj, const std::string& email, QWidget* pai)
    : QDialog(pai) {
  setObjectName(QStringLiteral("dlgDadosPagador"));
  setWindowTitle(textos::Texto(textos::sdadospagador));
  // The same field as the issuer's: capitals of an alphanumeric CNPJ.
  edtCPFPagador_ = new TEditMaiusculas(this);
  edtCPFPagador_->setObjectName(QStringLiteral("edtCPFPagador"));
  edtCPFPagador_->setMaxLength(20);
  edtCPFPagador_->AtribuirInteiro(QString::fromStdString(cpfCnpj));
  edtCPFPagador_->setToolTip(textos::Texto(textos::sdicacpfpagador));
  edtEmailPagador_ = new QLineEdit(QString::fromStdString(email), this);
  edtEmailPagador_->setObjectName(QStringLiteral("edtEmailPagador"));
  edtEmailPagador_->setMaxLength(254);
  edtEmailPagador_->setToolTip(textos::Texto(textos::sdicaemailpagador));
  lblErro_ = new QLabel(this);
  lblErro_->setObjectName(QStringLiteral("lblErroPagador"));
  lblErro_->setStyleSheet(QStringLiteral("color: #b00000"));
  lblErro_->setWordWrap(true);
  lblErro_->hide();
  // The mask on leaving the field, as in the issuer's.
  connect(edtCPFPagador_, &QLineEdit::editingFinished, this, [this] {
    edtCPFPagador_->setText(QString::fromStdString(brtext::FormatarCPFOuCNPJ(edtCPFPagador_->text().toStdString())));
  });
  // Editing the field refused is correcting it: the reason said goes, and its room.
  for (QLineEdit* campo : {static_cast<QLineEdit*>(edtCPFPagador_), edtEmailPagador_}) {
    connect(campo, &QLineEdit::textEdited, this, [this, campo] {
      if (campo == recusado_) Corrigindo();
    });
  }
  auto* campos = new QFormLayout;
  campos->addRow(textos::Texto(textos::scpfpagadorrotulo), edtCPFPagador_);
  campos->addRow(textos::Texto(textos::semailpagadorrotulo), edtEmailPagador_);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botoes->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOkPagador"));
  connect(botoes, &QDialogButtonBox::accepted, this, &TformDadosPagador::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addLayout(campos);
  arranjo->addWidget(lblErro_);
  arranjo->addWidget(botoes);
  setMinimumWidth(360);
}

std::string TformDadosPagador::CpfCnpj() const {
  return brtext::FormatarCPFOuCNPJ(edtCPFPagador_->text().trimmed().toStdString());
}

std::string TformDadosPagador::Email() const { return edtEmailPagador_->text().trimmed().toStdString(); }

void TformDadosPagador::Recusar(QLineEdit& campo, const QString& motivo) {
  if (lblErro_->isHidden()) tamanhoSemMotivo_ = size();
  recusado_ = &campo;
  lblErro_->setText(motivo);
  lblErro_->show();
  adjustSize();  // room for the reason's lines
  campo.setAccessibleDescription(motivo);
  campo.setFocus(Qt::OtherFocusReason);
}

void TformDadosPagador::Corrigindo() {
  recusado_->setAccessibleDescription({});
  recusado_ = nullptr;
  lblErro_->hide();
  lblErro_->clear();
  layout()->activate();
  resize(tamanhoSemMotivo_.expandedTo(minimumSizeHint()));  // as it was before the reason
}

void TformDadosPagador::accept() {
  edtCPFPagador_->setAccessibleDescription({});
  edtEmailPagador_->setAccessibleDescription({});
  const std::string cpf = CpfCnpj();
  if (!cpf.empty() && !brtext::CPFOuCNPJValido(cpf)) {
    Recusar(*edtCPFPagador_, QString::fromStdString(std::string(MotivoCPFInvalido(cpf).Texto())));
    return;
  }
  const std::string email = Email();
  if (!email.empty() && !EmailPlausivel(email)) {
    Recusar(*edtEmailPagador_, textos::Texto(textos::semailinvalido, {QString::fromStdString(email)}));
    return;
  }
  QDialog::accept();
}

}  // namespace ui
