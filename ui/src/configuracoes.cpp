#include "ui/configuracoes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QOperatingSystemVersion>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "livro/livro.h"
#include "ui/acoes.h"
#include "ui/escolhatimbre.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace {

// The modes libpq knows, as the choice offers them; "" is libpq's default.
struct TModoSsl {
  const char* modo;
  const i18n::RecursoTexto* texto;
};
const TModoSsl kModosSsl[] = {
    {"", &textos::ssslpadrao},           {"disable", &textos::sssldisable},    {"allow", &textos::ssslallow},
    {"prefer", &textos::ssslprefer},     {"require", &textos::ssslrequire},    {"verify-ca", &textos::ssslverifyca},
    {"verify-full", &textos::ssslverifyfull},
};

QLineEdit* Campo(QWidget& pai, const char* nome, const QString& dica = {}) {
  auto* e = new QLineEdit(&pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setToolTip(dica);
  return e;
}

// A toothed wheel, drawn once: the usual sign of settings.
QIcon GlifoEngrenagem() {
  QPixmap imagem(16, 16);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.translate(8, 8);
  for (int dente = 0; dente < 8; ++dente) {
    p.drawRect(QRectF(-1.5, -7.5, 3, 4));
    p.rotate(45);
  }
  p.drawEllipse(QPointF(0, 0), 5.2, 5.2);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(0, 0), 2.2, 2.2);
  return QIcon(imagem);
}

const i18n::RecursoTexto kAbaImpostoRenda{"janelas.sabaimpostorenda", "Imposto de renda"};

}  // namespace

TformConfiguracoes::TformConfiguracoes(const TOpcoes& opcoes, QWidget* pai, const QString& arquivoLivro)
    : QDialog(pai), conexaoLida_(opcoes.conexaoLivro) {
  setObjectName(QStringLiteral("dlgConfiguracoes"));
  setWindowTitle(textos::Texto(textos::sconfiguracoes));
  abas_ = new QTabWidget(this);
  abas_->setObjectName(QStringLiteral("abasConfiguracoes"));
  abas_->addTab(CriarAbaLivro(arquivoLivro), textos::Texto(textos::sabalivro));
  auto* impressao = new QWidget(abas_);
  impressao->setObjectName(QStringLiteral("abaImpressao"));
  chkDuasVias_ = new QCheckBox(textos::Texto(textos::sduasvias), impressao);
  chkDuasVias_->setObjectName(QStringLiteral("chkDuasVias"));
  chkDuasVias_->setToolTip(textos::Texto(textos::sdicaduasvias));
  chkDuasVias_->setChecked(opcoes.duasVias);
  auto* arranjoImpressao = new QVBoxLayout(impressao);
  arranjoImpressao->addWidget(chkDuasVias_);
  timbre_ = new TEscolhaTimbre(opcoes.timbre, impressao);
  auto* rotuloTimbre = new QLabel(textos::Texto(textos::stimbrerotulo), impressao);
  rotuloTimbre->setBuddy(timbre_->findChild<QWidget*>(QStringLiteral("btnEscolherTimbre")));
  arranjoImpressao->addWidget(rotuloTimbre);
  arranjoImpressao->addWidget(timbre_);
  arranjoImpressao->addStretch();
  abas_->addTab(impressao, textos::Texto(textos::sabaimpressao));
  abaImpostoRenda_ = new TAbaImpostoRenda(opcoes.impostoRenda, abas_);
  abas_->addTab(abaImpostoRenda_, textos::Texto(kAbaImpostoRenda));

  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOk_ = botoes->button(QDialogButtonBox::Ok);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(this);
  arranjo->addWidget(abas_);
  arranjo->addWidget(botoes);

  // A setting libpq cannot read shows empty fields, and stays as it was
  // unless they are filled in.
  const bool servidor = livro::LivroNoServidor(conexaoLida_);
  if (servidor) servidorLido_ = livro::LerServidorLivro(conexaoLida_).value_or(livro::TServidorLivro{});
  MostrarServidor(servidorLido_);
  (servidor ? rdbLivroServidor_ : rdbLivroLocal_)->setChecked(true);
  AtualizarEstado();
}

QWidget* TformConfiguracoes::CriarAbaLivro(const QString& arquivoLivro) {
  auto* aba = new QWidget(this);
  aba->setObjectName(QStringLiteral("abaLivro"));
  rdbLivroLocal_ = new QRadioButton(textos::Texto(textos::slivrolocal, {QDir::toNativeSeparators(arquivoLivro)}), aba);
  rdbLivroLocal_->setObjectName(QStringLiteral("rdbLivroLocal"));
  rdbLivroServidor_ = new QRadioButton(textos::Texto(textos::slivroservidor), aba);
  rdbLivroServidor_->setObjectName(QStringLiteral("rdbLivroServidor"));
  rdbLivroServidor_->setToolTip(textos::Texto(textos::sdicalivroservidor));
  connect(rdbLivroServidor_, &QRadioButton::toggled, this, &TformConfiguracoes::AtualizarEstado);
  CriarCamposServidor(*aba);
  return aba;
}

void TformConfiguracoes::CriarCamposServidor(QWidget& aba) {
  pnlServidor_ = new QWidget(&aba);
  pnlServidor_->setObjectName(QStringLiteral("pnlServidor"));
  edtHost_ = Campo(*pnlServidor_, "edtHost", textos::Texto(textos::sdicahost));
  edtPorta_ = Campo(*pnlServidor_, "edtPorta");
  edtPorta_->setValidator(new QIntValidator(1, 65535, edtPorta_));
  edtPorta_->setPlaceholderText(textos::Texto(textos::sportapadrao));
  edtBanco_ = Campo(*pnlServidor_, "edtBanco");
  edtBanco_->setPlaceholderText(textos::Texto(textos::sbancopadrao));
  edtUsuario_ = Campo(*pnlServidor_, "edtUsuario");
  cmbSslMode_ = new QComboBox(pnlServidor_);
  cmbSslMode_->setObjectName(QStringLiteral("cmbSslMode"));
  for (const TModoSsl& m : kModosSsl) cmbSslMode_->addItem(textos::Texto(*m.texto), QString::fromLatin1(m.modo));
  edtServico_ = Campo(*pnlServidor_, "edtServico", textos::Texto(textos::sdicaservico));
  auto* formulario = new QFormLayout(pnlServidor_);
  formulario->addRow(textos::Texto(textos::shostrotulo), edtHost_);
  formulario->addRow(textos::Texto(textos::sportarotulo), edtPorta_);
  formulario->addRow(textos::Texto(textos::sbancorotulo), edtBanco_);
  formulario->addRow(textos::Texto(textos::susuariorotulo), edtUsuario_);
  formulario->addRow(textos::Texto(textos::ssslrotulo), cmbSslMode_);
  formulario->addRow(textos::Texto(textos::sservicorotulo), edtServico_);
  // The password file libpq reads is another on Windows.
  const bool windows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
  auto* senha = new QLabel(
      textos::Texto(windows ? textos::ssenhanuncaguardadawindows : textos::ssenhanuncaguardada), pnlServidor_);
  senha->setObjectName(QStringLiteral("lblSenha"));
  senha->setWordWrap(true);
  formulario->addRow(senha);
  btnTestarConexao_ = new QPushButton(textos::Texto(textos::stestarconexao), pnlServidor_);
  btnTestarConexao_->setObjectName(QStringLiteral("btnTestarConexao"));
  btnTestarConexao_->setToolTip(textos::Texto(textos::sdicatestarconexao));
  btnTestarConexao_->setAutoDefault(false);
  connect(btnTestarConexao_, &QPushButton::clicked, this, &TformConfiguracoes::btnTestarConexaoClick);
  lblTesteConexao_ = new QLabel(pnlServidor_);
  lblTesteConexao_->setObjectName(QStringLiteral("lblTesteConexao"));
  lblTesteConexao_->setWordWrap(true);
  lblTesteConexao_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblTesteConexao_->setAccessibleName(textos::Texto(textos::sresultadoteste));
  formulario->addRow(btnTestarConexao_, lblTesteConexao_);
  for (QLineEdit* e : {edtHost_, edtPorta_, edtBanco_, edtUsuario_, edtServico_}) {
    connect(e, &QLineEdit::textChanged, this, &TformConfiguracoes::AtualizarEstado);
  }
  auto* arranjo = new QVBoxLayout(&aba);
  arranjo->addWidget(rdbLivroLocal_);
  arranjo->addWidget(rdbLivroServidor_);
  arranjo->addWidget(pnlServidor_);
  arranjo->addStretch();
}

void TformConfiguracoes::MostrarServidor(const livro::TServidorLivro& s) {
  edtHost_->setText(s.host);
  edtPorta_->setText(s.porta);
  edtBanco_->setText(s.banco);
  edtUsuario_->setText(s.usuario);
  edtServico_->setText(s.servico);
  // A mode this program does not list is kept as the file has it.
  int indice = cmbSslMode_->findData(s.sslmode);
  if (indice < 0) {
    cmbSslMode_->addItem(s.sslmode, s.sslmode);
    indice = cmbSslMode_->count() - 1;
  }
  cmbSslMode_->setCurrentIndex(indice);
}

livro::TServidorLivro TformConfiguracoes::Servidor() const {
  livro::TServidorLivro s;
  s.host = edtHost_->text().trimmed();
  s.porta = edtPorta_->text().trimmed();
  s.banco = edtBanco_->text().trimmed();
  s.usuario = edtUsuario_->text().trimmed();
  s.sslmode = cmbSslMode_->currentData().toString();
  s.servico = edtServico_->text().trimmed();
  s.outros = servidorLido_.outros;
  return s;
}

void TformConfiguracoes::AtualizarEstado() {
  const bool servidor = rdbLivroServidor_->isChecked();
  pnlServidor_->setEnabled(servidor);
  const livro::TServidorLivro s = Servidor();
  const bool nomeado = !s.host.isEmpty() || !s.banco.isEmpty() || !s.usuario.isEmpty() || !s.servico.isEmpty();
  // An unreadable setting left untouched is kept: the book says why it fails.
  const bool vale = !servidor || nomeado || (s == servidorLido_ && !conexaoLida_.trimmed().isEmpty());
  btnOk_->setEnabled(vale);
  btnOk_->setToolTip(vale ? QString() : textos::Texto(textos::sservidorincompleto));
  btnTestarConexao_->setEnabled(nomeado);
}

TOpcoes TformConfiguracoes::Opcoes() const {
  TOpcoes opcoes{chkDuasVias_->isChecked(), {}, abaImpostoRenda_->Valores(), timbre_->Arquivo()};
  if (rdbLivroServidor_->isChecked()) {
    const livro::TServidorLivro s = Servidor();
    const bool comoLido = livro::LivroNoServidor(conexaoLida_) && s == servidorLido_;
    opcoes.conexaoLivro = comoLido ? conexaoLida_ : livro::ConexaoDoServidor(s);
  }
  return opcoes;
}

void TformConfiguracoes::btnTestarConexaoClick() {
  lblTesteConexao_->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString resposta;
  try {
    resposta = QString::fromStdString(livro::TestarServidor(livro::ConexaoDoServidor(Servidor())));
  } catch (const livro::ErroLivro& erro) {
    resposta = QString::fromUtf8(erro.what());
  }
  QApplication::restoreOverrideCursor();
  lblTesteConexao_->setText(resposta);
  lblTesteConexao_->setAccessibleDescription(resposta);
}

QPushButton* CriarBotaoConfiguracoes(QWidget& painel, QAction& acao) {
  // Left of "Recibos emitidos" as the preview's glyph stands right of "Sair".
  auto* botao = new QPushButton(&painel);
  botao->setObjectName(QStringLiteral("btnConfiguracoes"));
  botao->setGeometry(4, 13, 24, 25);
  botao->setIcon(GlifoEngrenagem());
  botao->setIconSize(QSize(16, 16));
  botao->setAccessibleName(acao.text());
  botao->setAutoDefault(true);
  MostrarAcao(*botao, acao, false);
  return botao;
}

QString TituloComLivro(const QString& titulo, const QString& conexao) {
  if (!livro::LivroNoServidor(conexao)) return titulo;
  return textos::Texto(textos::stitulolivroservidor, {titulo, livro::NomeDoServidor(conexao)});
}

}  // namespace ui
