#include "ui/escolhatimbre.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "impressao/timbre.h"
#include "recibo_nome.h"
#include "ui/campos.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace {

// The preview: the letterhead's box on the receipt at about 4 px/mm, the
// picture fitted in it as the paper fits it.
constexpr int kLarguraPrevia = 136, kAlturaPrevia = 40;

QPixmap Previa(const impressao::TTimbre& timbre) {
  QPixmap imagem(kLarguraPrevia, kAlturaPrevia);
  imagem.fill(Qt::white);
  QPainter pintor(&imagem);
  pintor.setRenderHint(QPainter::SmoothPixmapTransform, true);
  pintor.setRenderHint(QPainter::Antialiasing, true);
  const impressao::RetanguloPixels r = impressao::Encaixar({0, 0, kLarguraPrevia, kAlturaPrevia},
                                                           timbre.Tamanho().width(), timbre.Tamanho().height());
  timbre.Desenhar(pintor, QRectF(r.esquerda, r.topo, r.direita - r.esquerda, r.base - r.topo));
  return imagem;
}

}  // namespace

TEscolhaTimbre::TEscolhaTimbre(const QString& arquivo, QWidget* pai) : QWidget(pai) {
  setObjectName(QStringLiteral("pnlTimbre"));
  edtTimbre_ = new QLineEdit(this);
  edtTimbre_->setObjectName(QStringLiteral("edtTimbre"));
  edtTimbre_->setReadOnly(true);  // chosen with the dialog, so that it is a file that reads
  edtTimbre_->setPlaceholderText(textos::Texto(textos::ssemtimbre));
  edtTimbre_->setToolTip(textos::Texto(textos::sdicatimbre));
  btnEscolher_ = new QPushButton(textos::Texto(textos::sescolhertimbre), this);
  btnEscolher_->setObjectName(QStringLiteral("btnEscolherTimbre"));
  btnRemover_ = new QPushButton(textos::Texto(textos::sremovertimbre), this);
  btnRemover_->setObjectName(QStringLiteral("btnRemoverTimbre"));
  lblPrevia_ = new QLabel(this);
  lblPrevia_->setObjectName(QStringLiteral("lblPreviaTimbre"));
  lblPrevia_->setFixedSize(kLarguraPrevia + 2, kAlturaPrevia + 2);
  lblPrevia_->setFrameShape(QFrame::Box);
  lblPrevia_->setAccessibleName(textos::Texto(textos::spreviatimbre));
  connect(btnEscolher_, &QPushButton::clicked, this, &TEscolhaTimbre::btnEscolherTimbreClick);
  connect(btnRemover_, &QPushButton::clicked, this, &TEscolhaTimbre::btnRemoverTimbreClick);

  auto* linha = new QHBoxLayout;
  linha->addWidget(edtTimbre_, 1);
  linha->addWidget(btnEscolher_);
  linha->addWidget(btnRemover_);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->setContentsMargins(0, 0, 0, 0);
  arranjo->addLayout(linha);
  arranjo->addWidget(lblPrevia_);

  arquivo_ = arquivo;
  edtTimbre_->setText(QDir::toNativeSeparators(arquivo));  // shown so; kept as the settings have it
  // A setting that no longer reads was said at start: here it only shows no preview.
  Mostrar(arquivo.isEmpty() ? nullptr : impressao::TTimbre::Carregar(arquivo).timbre);
}

TEscolhaTimbre::~TEscolhaTimbre() = default;

void TEscolhaTimbre::btnEscolherTimbreClick() {
  const QString pasta = arquivo_.isEmpty() ? PastaDocumentos() : QFileInfo(arquivo_).absolutePath();
  QFileDialog dialogo(this, textos::Texto(textos::stituloescolhertimbre), pasta, textos::Texto(textos::sfiltrotimbre));
  dialogo.setObjectName(QStringLiteral("dlgEscolherTimbre"));
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setFileMode(QFileDialog::ExistingFile);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
  Escolher(dialogo.selectedFiles().constFirst());
}

bool TEscolhaTimbre::Escolher(const QString& arquivo) {
  impressao::TTimbre::Leitura leitura = impressao::TTimbre::Carregar(arquivo);
  if (!leitura.timbre) {
    QMessageBox::warning(this, QStringLiteral(RECIBO_NOME), QString::fromStdString(leitura.erro));
    return false;
  }
  arquivo_ = QFileInfo(arquivo).absoluteFilePath();
  edtTimbre_->setText(QDir::toNativeSeparators(arquivo_));
  Mostrar(std::move(leitura.timbre));
  return true;
}

void TEscolhaTimbre::btnRemoverTimbreClick() {
  arquivo_.clear();
  edtTimbre_->clear();
  Mostrar(nullptr);
}

void TEscolhaTimbre::Mostrar(std::shared_ptr<const impressao::TTimbre> timbre) {
  btnRemover_->setEnabled(!arquivo_.isEmpty());
  if (!timbre) {
    lblPrevia_->setPixmap(QPixmap());
    return;
  }
  lblPrevia_->setPixmap(Previa(*timbre));
}

}  // namespace ui
