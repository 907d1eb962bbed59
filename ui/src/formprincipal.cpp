#include "ui/formprincipal.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QCloseEvent>
#include <QCompleter>
#include <QShortcut>
#include <QStringListModel>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <optional>
#include <stdexcept>

#include "brtext/cpfcnpj.h"
#include "brtext/extenso.h"
#include "brtext/formato.h"
#include "brtext/texto.h"
#include "brtext/versao.h"
#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "recibo_nome.h"
#include "recursos/imagens.h"
#include "ui/campos.h"
#include "nucleo/configuracao.h"
#include "ui/definicaojanela.h"
#include "ui/erros.h"
#include "ui/emissao.h"
#include "ui/historico.h"
#include "ui/itens.h"
#include "impressao/recibo.h"

namespace ui {

const i18n::RecursoTexto shomepage{"uformprincipal.shomepage",
                                   "http://" RECIBO_HOST "?campanha=recibo"};
const i18n::RecursoTexto smoedasingular{"uformprincipal.smoedasingular", "Real"};
const i18n::RecursoTexto smoedaplural{"uformprincipal.smoedaplural", "Reais"};

TformPrincipal* formPrincipal = nullptr;

namespace {

std::string Utf8(const QString& texto) { return texto.toStdString(); }
QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

const QColor kBranco(0xFF, 0xFF, 0xFF);
const QColor kAzulClaro(200, 225, 252);
const QColor kVerdeClaro(215, 255, 215);

QColor CorDoCampo(TCorCampo cor) {
  switch (cor) {
    case TCorCampo::Branco:
      break;
    case TCorCampo::AzulClaro:
      return kAzulClaro;
    case TCorCampo::VerdeClaro:
      return kVerdeClaro;
    case TCorCampo::FaceBotao:
      return QGuiApplication::palette().color(QPalette::Button);
  }
  return kBranco;
}

// The window's control of that name (kControlesJanela).
template <typename T>
T* Filho(const QWidget& janela, const char* nome) {
  T* controle = janela.findChild<T*>(QString::fromLatin1(nome));
  Q_ASSERT(controle != nullptr);
  return controle;
}

// One answer of a question box: its caption, object name and role.
struct TResposta {
  QString texto;
  const char* nome;
  QMessageBox::ButtonRole papel;
};

// A question with two answers of the program's own and Cancelar (also Esc);
// the first answer is the default. 0 or 1 for the answer chosen, -1 for
// Cancelar.
int PerguntarComCancelar(QWidget* pai, QMessageBox::Icon icone, const QString& texto,
                         const TResposta& primeira, const TResposta& segunda) {
  QMessageBox caixa(icone, QStringLiteral(RECIBO_NOME), texto, QMessageBox::NoButton, pai);
  QPushButton* botoes[2] = {};
  const TResposta* respostas[2] = {&primeira, &segunda};
  for (int i = 0; i < 2; ++i) {
    botoes[i] = caixa.addButton(respostas[i]->texto, respostas[i]->papel);
    botoes[i]->setObjectName(QString::fromLatin1(respostas[i]->nome));
  }
  QPushButton* cancelar = caixa.addButton(QMessageBox::Cancel);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  caixa.setDefaultButton(botoes[0]);
  caixa.setEscapeButton(cancelar);
  caixa.exec();
  for (int i = 0; i < 2; ++i) {
    if (caixa.clickedButton() == botoes[i]) return i;
  }
  return -1;
}

// Why a CPF/CNPJ that fails its check is refused: check digits that do not
// match the 11 digits of a CPF, the 14 of a CNPJ or the 14 digits and
// capitals of an alphanumeric CNPJ; otherwise a count that is none of these.
const i18n::RecursoTexto& MotivoCPFInvalido(std::string_view texto) {
  const auto digitos = std::count_if(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto maiusculas = std::count_if(texto.begin(), texto.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const bool tamanhoCerto = digitos == 11 || digitos == 14 || (maiusculas > 0 && digitos + maiusculas == 14);
  return tamanhoCerto ? i18n::mensagens::scpfdigitos : i18n::mensagens::scpftamanho;
}

}  // namespace

TformPrincipal::TformPrincipal(QString arquivoConfiguracao, QWidget* pai)
    : TformPrincipal(arquivoConfiguracao.isEmpty() ? nucleo::LocalConfiguracaoDoPrograma()
                                                   : nucleo::LocalConfiguracaoNoArquivo(arquivoConfiguracao),
                     pai) {}

TformPrincipal::TformPrincipal(nucleo::TLocalConfiguracao local, QWidget* pai)
    : QWidget(pai),
      configuracao_(std::make_unique<nucleo::TConfiguracao>(std::move(local))),
      emissor_(std::make_unique<TEmissor>(*configuracao_)) {
  if (formPrincipal == nullptr) formPrincipal = this;
  CriarControles();
  Protegido([this] { FormCreate(); });
}

TformPrincipal::~TformPrincipal() {
  if (formPrincipal == this) formPrincipal = nullptr;
}

void TformPrincipal::CriarControles() {
  setObjectName(QStringLiteral("formPrincipal"));
  setWindowTitle(QStringLiteral(RECIBO_NOME));
  setFixedSize(kLarguraJanela, kAlturaJanela);  // single border: not resizable
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, kBranco);
  setPalette(paleta);
  // The window's font where it exists; elsewhere the Arial-metric sans, whose
  // widths fit the controls' sizes (fontconfig's own choice is wider).
  // Asking for a family that is not installed sends fontconfig searching for
  // a substitute at every start; the installed list is already at hand.
  QStringList familias{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
  if (QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")))
    familias.prepend(QStringLiteral("MS Sans Serif"));
  QFont fonte;
  fonte.setFamilies(familias);
  fonte.setPixelSize(13);
  setFont(fonte);

  TEstiloBotao* estiloBotoes = nullptr;
  for (const TDefinicaoControle& definicao : kControlesJanela) {
    QWidget* controle = CriarControle(definicao, estiloBotoes);
    controle->setObjectName(QString::fromLatin1(definicao.nome));
    controle->setGeometry(definicao.esquerda, definicao.topo, definicao.largura, definicao.altura);
  }
  edtLocal = Filho<TEditMaiusculas>(*this, "edtLocal");
  edtDestinatario = Filho<TEditMaiusculas>(*this, "edtDestinatario");
  edtEndDestinatario = Filho<TEditMaiusculas>(*this, "edtEndDestinatario");
  edtValorExtenso = Filho<TEditMaiusculas>(*this, "edtValorExtenso");
  edtReferente = Filho<TEditMaiusculas>(*this, "edtReferente");
  edtEmitente = Filho<TEditMaiusculas>(*this, "edtEmitente");
  edtCPF = Filho<TEditMaiusculas>(*this, "edtCPF");
  edtValor = Filho<TEditMaiusculas>(*this, "edtValor");
  edtEnderecoEmitente = Filho<TEditMaiusculas>(*this, "edtEnderecoEmitente");
  lblPropaganda = Filho<TLabelClicavel>(*this, "lblPropaganda");
  pnlBotoes = Filho<QWidget>(*this, "pnlBotoes");
  dtpData = Filho<TDataEdit>(*this, "dtpData");
  Image1 = Filho<TLabelClicavel>(*this, "Image1");
  btnImprimir = Filho<QPushButton>(*this, "btnImprimir");
  btnSair = Filho<QPushButton>(*this, "btnSair");
  btnSalvarPdf = Filho<QPushButton>(*this, "btnSalvarPdf");
  btnRecibos = Filho<QPushButton>(*this, "btnRecibos");
  btnNovoRecibo = Filho<QPushButton>(*this, "btnNovoRecibo");
  btnVisualizar = Filho<QPushButton>(*this, "btnVisualizar");
  lblUltimoRecibo = Filho<QLabel>(*this, "lblUltimoRecibo");
  btnImprimir->setDefault(true);

  CriarControlesLivro();
  CriarControlesPagamento();
  NomearControles();

  for (std::size_t i = 0; i + 1 < std::size(kOrdemTab); ++i)
    setTabOrder(Filho<QWidget>(*this, kOrdemTab[i]), Filho<QWidget>(*this, kOrdemTab[i + 1]));

  connect(edtValor, &QLineEdit::textChanged, this, [this] { Protegido([this] { edtValorChange(); }); });
  edtValor->installEventFilter(this);
  edtCPF->installEventFilter(this);
  connect(btnImprimir, &QPushButton::clicked, this, [this] { Protegido([this] { btnImprimirClick(); }); });
  connect(btnSair, &QPushButton::clicked, this, &TformPrincipal::btnSairClick);
  connect(lblPropaganda, &TLabelClicavel::clicado, this, &TformPrincipal::lblPropagandaClick);
  connect(lblPropaganda, &TLabelClicavel::mouseEntrou, this, &TformPrincipal::lblPropagandaMouseEnter);
  connect(lblPropaganda, &TLabelClicavel::mouseSaiu, this, &TformPrincipal::lblPropagandaMouseLeave);
  connect(Image1, &TLabelClicavel::clicado, this, &TformPrincipal::Image1Click);

  // Centred on the screen.
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(0, 0), size());
    r.moveCenter(tela->availableGeometry().center());
    move(r.topLeft());
  }
}

QWidget* TformPrincipal::CriarControle(const TDefinicaoControle& definicao,
                                       TEstiloBotao*& estiloBotoes) {
  const QString texto = QString::fromUtf8(definicao.texto);
  switch (definicao.tipo) {
    case TTipoControle::Edit: {
      auto* e = new TEditMaiusculas(this);
      e->setMaxLength(definicao.maximo);
      QPalette p = e->palette();
      p.setColor(QPalette::Base, CorDoCampo(definicao.cor));
      e->setPalette(p);
      if (definicao.somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);  // never reached by Tab
      }
      connect(e, &QLineEdit::returnPressed, this, [this, e] {
        // Enter on an open list of completions only chooses one.
        if (const QCompleter* c = e->completer(); c != nullptr && c->popup()->isVisible()) return;
        Protegido([this] { btnImprimirClick(); });
      });
      return e;
    }
    case TTipoControle::Rotulo: {
      auto* l = new QLabel(texto, this);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return l;
    }
    case TTipoControle::Legenda: {
      auto* l = new TLabelClicavel(this);
      l->setText(texto);
      l->setAlignment(Qt::AlignCenter);
      l->setCursor(Qt::PointingHandCursor);
      QFont negrito = font();
      negrito.setBold(true);
      l->setFont(negrito);
      return l;
    }
    case TTipoControle::Imagem: {
      auto* l = new TLabelClicavel(this);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // own size, from the corner
      l->setPixmap(QPixmap(QString::fromUtf8(definicao.imagem)));
      l->setCursor(Qt::PointingHandCursor);
      return l;
    }
    case TTipoControle::Linha: {
      auto* f = new QFrame(this);
      f->setFrameShape(QFrame::HLine);
      f->setFrameShadow(QFrame::Sunken);
      return f;
    }
    case TTipoControle::Painel: {
      // Not a tab stop: Tab goes from the last field to its buttons.
      return new QWidget(this);
    }
    case TTipoControle::Aviso: {
      auto* l = new QLabel(this);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      QFont negrito = font();
      negrito.setBold(true);
      l->setFont(negrito);
      return l;
    }
    case TTipoControle::Data:
      return new TDataEdit(this);
    case TTipoControle::Botao: {
      auto* b = new QPushButton(texto, Filho<QWidget>(*this, "pnlBotoes"));
      if (*definicao.imagem != '\0') {
        // A proxy over the application's style, owned by the window.
        if (estiloBotoes == nullptr) {
          estiloBotoes = new TEstiloBotao();
          estiloBotoes->setParent(this);
        }
        b->setIcon(recursos::GlifoBotao(QString::fromUtf8(definicao.imagem)));
        b->setIconSize(QSize(16, 16));
        b->setStyle(estiloBotoes);
      }
      if (*definicao.dica != '\0') b->setToolTip(QString::fromUtf8(definicao.dica));
      // Enter on a focused button presses that button, as on any desktop.
      b->setAutoDefault(true);
      return b;
    }
  }
  throw std::logic_error(definicao.nome);
}

void TformPrincipal::FormCreate() {
  dtpData->setDate(QDate::currentDate());
  edtValor->setText(QStringLiteral("0,00"));
  LerConfiguracao();
  brtext::FormatoPadrao().FormatoDataCurta = "dd/mm/yyyy";
  brtext::TVersaoArquivo versao;
  brtext::LerVersaoPrograma(versao);
  setWindowTitle(QStringLiteral(RECIBO_NOME) + QLatin1Char(' ') +
                 DeUtf8(brtext::VersaoTexto(versao, true)));
}

void TformPrincipal::LerConfiguracao() {
  configuracao_->Ler();
  // Values from the file are kept whole, past the typing limits.
  edtEmitente->AtribuirInteiro(DeUtf8(configuracao_->Emitente()));
  edtCPF->AtribuirInteiro(DeUtf8(configuracao_->CpfCnpj()));
  edtLocal->AtribuirInteiro(DeUtf8(configuracao_->Local()));
  edtEnderecoEmitente->AtribuirInteiro(DeUtf8(configuracao_->EnderecoEmitente()));
  // The last payment form used, when it is one of ours.
  formaPagamento_.clear();
  const std::string forma = configuracao_->FormaPagamento();
  for (const char* f : recibo::kFormasPagamento) {
    if (forma == f) formaPagamento_ = forma;
  }
  AtualizarAcaoPagamento();
}

void TformPrincipal::GravarConfiguracao() {
  configuracao_->DefinirLocal(Utf8(edtLocal->text()));
  configuracao_->DefinirEmitente(Utf8(edtEmitente->text()));
  configuracao_->DefinirCpfCnpj(Utf8(edtCPF->text()));
  configuracao_->DefinirEnderecoEmitente(Utf8(edtEnderecoEmitente->text()));
  // Kept once a form was chosen, as the other options are: the file of a
  // user who never chose one stays as it was.
  if (formaPagamento_ != configuracao_->FormaPagamento()) configuracao_->DefinirFormaPagamento(formaPagamento_);
  configuracao_->Gravar();
}

void TformPrincipal::edtValorChange() {
  // The amount is decided once, in centavos, from the text as typed; the
  // words, the field on leaving it and the receipt all follow from it.
  const std::optional<std::int64_t> centavos = brtext::CentavosDoTexto(Utf8(edtValor->text()));
  if (!centavos) throw ErroExecucao(std::string(i18n::mensagens::sinvalidop.Texto()));
  if (*centavos <= 0) {
    edtValorExtenso->clear();
    edtValorExtenso->setToolTip({});
    edtValorExtenso->setAccessibleDescription({});
    return;
  }
  const std::string extenso =
      brtext::ValorPorExtenso(smoedasingular.Texto(), smoedaplural.Texto(), *centavos * 100);
  edtValorExtenso->setText(DeUtf8(brtext::MaiusculasUTF8(extenso)));
  // The field shows the start of the words, however long; the tooltip holds
  // them whole.
  edtValorExtenso->setCursorPosition(0);
  edtValorExtenso->setToolTip(edtValorExtenso->text());
  edtValorExtenso->setAccessibleDescription(edtValorExtenso->text());
}

void TformPrincipal::edtValorExit() {
  const std::optional<std::int64_t> centavos = brtext::CentavosDoTexto(Utf8(edtValor->text()));
  // An amount too large to count is left as typed, and said so again.
  if (!centavos) throw ErroExecucao(std::string(i18n::mensagens::sinvalidop.Texto()));
  edtValor->setText(DeUtf8(brtext::FormatarCentavos(*centavos)));
}

void TformPrincipal::AplicarSaidaDoValor() {
  if (focusWidget() == edtValor) {
    edtValorExit();
    return;
  }
  // Nothing is issued with an amount that cannot be counted.
  if (!brtext::CentavosDoTexto(Utf8(edtValor->text()))) {
    throw ErroExecucao(std::string(i18n::mensagens::sinvalidop.Texto()));
  }
}

void TformPrincipal::edtCPFExit() {
  edtCPF->setText(DeUtf8(brtext::FormatarCPFOuCNPJ(Utf8(edtCPF->text()))));
}

bool TformPrincipal::CPFAceito() {
  const QString cpf = edtCPF->text();
  if (!cpf.isEmpty() && !brtext::CPFOuCNPJValido(Utf8(cpf))) {
    // The field keeps saying why (its accessible description) until it is
    // changed, for a screen reader that comes back to it after the box.
    edtCPF->setAccessibleDescription(DeUtf8(std::string(MotivoCPFInvalido(Utf8(cpf)).Texto())));
    QMessageBox caixa(QMessageBox::NoIcon, QStringLiteral(RECIBO_NOME),
                      QStringLiteral("CPF/CNPJ inválido"), QMessageBox::Ok, this);
    caixa.exec();
    edtCPF->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void TformPrincipal::btnImprimirClick() { Emitir(TDestino::Impressora); }

void TformPrincipal::Emitir(TDestino destino) {
  AplicarSaidaDoValor();
  if (!CPFAceito()) return;
  const recibo::TRecibo recibo = ReciboDoFormulario();
  if (const std::int64_t numero = emissor_->RepeteOUltimo(recibo); numero > 0) {
    switch (PerguntarRepetido(numero)) {
      case TEscolhaRepetido::Reimprimir:
        emissor_->Reimprimir(this, numero);
        return;
      case TEscolhaRepetido::Cancelar:
        return;
      case TEscolhaRepetido::NovoNumero:
        break;
    }
  }
  const bool vazio = QString::fromStdString(recibo.pagador).trimmed().isEmpty() || recibo.valorCentavos <= 0;
  if (vazio && !ConfirmarReciboVazio()) return;
  if (destino == TDestino::Pdf) {
    emissor_->SalvarPdf(this, recibo);
  } else {
    emissor_->Imprimir(this, recibo);
  }
}

TformPrincipal::TEscolhaRepetido TformPrincipal::PerguntarRepetido(std::int64_t numero) {
  const std::string seis = recibo::NumeroSeisDigitos(numero);
  switch (PerguntarComCancelar(
      this, QMessageBox::Question,
      DeUtf8(i18n::Formatar(i18n::mensagens::sreciborepetido.Texto(), {seis, seis})),
      {DeUtf8(i18n::Formatar(i18n::mensagens::sreimprimirnumero.Texto(), {seis})), "btnReimprimirUltimo",
       QMessageBox::AcceptRole},
      {DeUtf8(std::string(i18n::mensagens::snovonumero.Texto())), "btnNovoNumero", QMessageBox::ActionRole})) {
    case 0: return TEscolhaRepetido::Reimprimir;
    case 1: return TEscolhaRepetido::NovoNumero;
    default: return TEscolhaRepetido::Cancelar;
  }
}

bool TformPrincipal::ConfirmarReciboVazio() {
  QMessageBox caixa(QMessageBox::Question, QStringLiteral(RECIBO_NOME),
                    DeUtf8(std::string(i18n::mensagens::srecibovazio.Texto())),
                    QMessageBox::Yes | QMessageBox::No, this);
  caixa.setDefaultButton(QMessageBox::No);
  caixa.setEscapeButton(QMessageBox::No);
  return caixa.exec() == QMessageBox::Yes;
}

void TformPrincipal::MostrarUltimoEmitido(std::int64_t numero) {
  lblUltimoRecibo->setText(
      DeUtf8(i18n::Formatar(i18n::mensagens::sultimoemitido.Texto(), {recibo::NumeroSeisDigitos(numero)})));
}

recibo::TRecibo TformPrincipal::ReciboDoFormulario() const {
  recibo::TRecibo r;
  r.valorCentavos = brtext::CentavosDoTexto(Utf8(edtValor->text())).value_or(0);
  r.pagador = Utf8(edtDestinatario->text());
  r.enderecoPagador = Utf8(edtEndDestinatario->text());
  r.valorExtenso = Utf8(edtValorExtenso->text());
  r.referente = Utf8(edtReferente->text());
  r.itens = itens_;
  r.emitente = Utf8(edtEmitente->text());
  r.cpfCnpj = Utf8(edtCPF->text());
  r.enderecoEmitente = Utf8(edtEnderecoEmitente->text());
  // Place and date come from the program's one main window.
  const TformPrincipal* principal = formPrincipal != nullptr ? formPrincipal : this;
  r.local = Utf8(principal->edtLocal->text());
  r.data = Utf8(principal->dtpData->date().toString(Qt::ISODate));
  r.formaPagamento = formaPagamento_;
  r.referenciaPagamento = formaPagamento_.empty() ? std::string() : referenciaPagamento_;
  r.substitui = substitui_;
  return r;
}

void TformPrincipal::btnSairClick() {
  if (formPrincipal != nullptr) formPrincipal->close();
}

void TformPrincipal::lblPropagandaClick() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(shomepage.Texto())));  // a failure is not reported
}

void TformPrincipal::Image1Click() { lblPropagandaClick(); }

void TformPrincipal::lblPropagandaMouseEnter() {
  QFont f = lblPropaganda->font();
  f.setBold(true);
  f.setUnderline(true);
  lblPropaganda->setFont(f);
  QPalette p = lblPropaganda->palette();
  p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
  lblPropaganda->setPalette(p);
}

void TformPrincipal::lblPropagandaMouseLeave() {
  QPalette p = lblPropaganda->palette();
  p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x00));
  lblPropaganda->setPalette(p);
  QFont f = lblPropaganda->font();
  f.setBold(true);
  f.setUnderline(false);
  lblPropaganda->setFont(f);
}

void TformPrincipal::closeEvent(QCloseEvent* evento) {
  // Every way of closing passes here. When the settings cannot be saved the
  // user chooses: try again, close all the same, or stay in the window.
  for (;;) {
    try {
      GravarConfiguracao();
      evento->accept();
      return;
    } catch (const std::exception& erro) {
      switch (PerguntarAoFalharGravacao(erro)) {
        case TEscolhaGravacao::TentarNovamente:
          continue;
        case TEscolhaGravacao::FecharSemSalvar:
          evento->accept();
          return;
        case TEscolhaGravacao::Cancelar:
          evento->ignore();
          return;
      }
    }
  }
}

TformPrincipal::TEscolhaGravacao TformPrincipal::PerguntarAoFalharGravacao(
    const std::exception& erro) {
  switch (PerguntarComCancelar(
      this, QMessageBox::Critical, TextoDoErro(erro),
      {QString::fromUtf8(i18n::mensagens::stryagain.Texto()), "btnTentarNovamente", QMessageBox::AcceptRole},
      {QString::fromUtf8(i18n::mensagens::sclosewithoutsaving.Texto()), "btnFecharSemSalvar",
       QMessageBox::DestructiveRole})) {
    case 0: return TEscolhaGravacao::TentarNovamente;
    case 1: return TEscolhaGravacao::FecharSemSalvar;
    default: return TEscolhaGravacao::Cancelar;
  }
}

void TformPrincipal::keyPressEvent(QKeyEvent* evento) {
  // Enter in a field that does not use it prints (the fields pass it on).
  if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
      !qobject_cast<QLineEdit*>(focusWidget())) {
    Protegido([this] { btnImprimirClick(); });
    return;
  }
  QWidget::keyPressEvent(evento);
}

bool TformPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == edtValor && evento->type() == QEvent::KeyPress) {
    // The keypad's decimal key types the decimal separator of the format
    // settings, whatever the keyboard layout puts on it.
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if ((tecla->modifiers() & Qt::KeypadModifier) &&
        (tecla->key() == Qt::Key_Period || tecla->key() == Qt::Key_Comma)) {
      edtValor->insert(DeUtf8(brtext::FormatoPadrao().SeparadorDecimal));
      return true;
    }
  }
  if (evento->type() == QEvent::ShortcutOverride) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->modifiers() == Qt::ControlModifier &&
        (tecla->key() == Qt::Key_S || tecla->key() == Qt::Key_H || tecla->key() == Qt::Key_N ||
         tecla->key() == Qt::Key_P || tecla->key() == Qt::Key_G ||
         tecla->key() == Qt::Key_D)) {
      evento->ignore();  // left to the window's shortcuts
      return true;
    }
  }
  if (evento->type() == QEvent::FocusOut) {
    // Leaving the field for another control; not the whole window losing
    // the focus to a message box or a menu.
    const auto razao = static_cast<QFocusEvent*>(evento)->reason();
    if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
      if (objeto == edtValor) Protegido([this] { edtValorExit(); });
      if (objeto == edtCPF) Protegido([this] { edtCPFExit(); });
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void TformPrincipal::NomearControles() {
  for (const TRotuloDoCampo& r : kRotulosDosCampos) {
    Filho<QLabel>(*this, r.rotulo)->setBuddy(Filho<QWidget>(*this, r.campo));
  }
  // The two "Endereço" labels read alike: whose address each is.
  edtEndDestinatario->setAccessibleName(DeUtf8(std::string(i18n::mensagens::senderecopagador.Texto())));
  edtEnderecoEmitente->setAccessibleName(DeUtf8(std::string(i18n::mensagens::senderecoemitente.Texto())));
  // The words, read-only and no tab stop, say what they are; their whole
  // text is the field's text and its description (edtValorChange).
  edtValorExtenso->setAccessibleName(DeUtf8(std::string(i18n::mensagens::svalorextenso.Texto())));
  // A reason given for a refused CPF/CNPJ holds until the field changes.
  connect(edtCPF, &QLineEdit::textChanged, this, [this] { edtCPF->setAccessibleDescription({}); });
}

// The receipt book ---------------------------------------------------------

void TformPrincipal::CriarControlesLivro() {
  connect(btnSalvarPdf, &QPushButton::clicked, this, [this] { Protegido([this] { btnSalvarPdfClick(); }); });
  connect(btnRecibos, &QPushButton::clicked, this, [this] { Protegido([this] { btnRecibosClick(); }); });
  auto* atalhoPdf = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  connect(atalhoPdf, &QShortcut::activated, this, [this] { Protegido([this] { btnSalvarPdfClick(); }); });
  auto* atalhoRecibos = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
  connect(atalhoRecibos, &QShortcut::activated, this, [this] { Protegido([this] { btnRecibosClick(); }); });
  connect(btnNovoRecibo, &QPushButton::clicked, this, [this] { Protegido([this] { btnNovoReciboClick(); }); });
  auto* atalhoNovo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
  connect(atalhoNovo, &QShortcut::activated, this, [this] { Protegido([this] { btnNovoReciboClick(); }); });
  connect(emissor_.get(), &TEmissor::ReciboEmitido, this, [this](std::int64_t numero) {
    substitui_ = 0;  // a correction, once issued, is done
    MostrarUltimoEmitido(numero);
  });
  // The edit fields would take Ctrl+H as a backspace: the shortcuts come first.
  for (QLineEdit* campo : {static_cast<QLineEdit*>(edtLocal), static_cast<QLineEdit*>(edtDestinatario),
                           static_cast<QLineEdit*>(edtEndDestinatario), static_cast<QLineEdit*>(edtValorExtenso),
                           static_cast<QLineEdit*>(edtReferente), static_cast<QLineEdit*>(edtEmitente),
                           static_cast<QLineEdit*>(edtCPF), static_cast<QLineEdit*>(edtValor),
                           static_cast<QLineEdit*>(edtEnderecoEmitente)}) {
    campo->installEventFilter(this);
  }

  // Payers already in the book, as the name is typed; choosing one fills
  // its address.
  pagadores_ = new QStringListModel(this);
  completarPagador_ = new QCompleter(pagadores_, this);
  completarPagador_->setCaseSensitivity(Qt::CaseInsensitive);
  completarPagador_->setCompletionMode(QCompleter::PopupCompletion);
  edtDestinatario->setCompleter(completarPagador_);
  connect(edtDestinatario, &QLineEdit::textEdited, this,
          [this] { Protegido([this] { edtDestinatarioEdit(); }); });
  connect(completarPagador_, qOverload<const QString&>(&QCompleter::activated), this,
          &TformPrincipal::CompletarEndereco);
  // Any change of the name (typed, pasted, or a completion highlighted in
  // the list) can make the address of an earlier completion wrong.
  connect(edtDestinatario, &QLineEdit::textChanged, this, &TformPrincipal::edtDestinatarioChange);
  CriarDiscriminar();
  // Receipts left "emitindo" by a copy that ended are settled as the window opens.
  emissor_->RecuperarInterrompidos();
}

void TformPrincipal::btnSalvarPdfClick() { Emitir(TDestino::Pdf); }

void TformPrincipal::btnRecibosClick() {
  if (focusWidget() == edtValor) Protegido([this] { edtValorExit(); });
  if (formRecibos_ == nullptr) {
    formRecibos_ = new TformRecibos(*emissor_, this);
    formRecibos_->setAttribute(Qt::WA_DeleteOnClose);
    connect(formRecibos_, &TformRecibos::CorrecaoPedida, this, &TformPrincipal::CarregarCorrecao);
    connect(formRecibos_, &TformRecibos::EmitirDeNovo, this,
            [this](const recibo::TRecibo& r) { Protegido([this, &r] { EmitirDeNovo(r); }); });
  }
  formRecibos_->show();
  formRecibos_->raise();
  formRecibos_->activateWindow();
}

void TformPrincipal::CompletarEndereco(const QString& nome) {
  for (const auto& [pagador, endereco] : enderecosPagadores_) {
    if (pagador == nome) {
      edtEndDestinatario->setText(endereco);
      pagadorCompletado_ = nome;  // the field may take it just after
      enderecoCompletado_ = edtEndDestinatario->text();
      return;
    }
  }
}

void TformPrincipal::edtDestinatarioChange() {
  if (pagadorCompletado_.isEmpty() ||
      edtDestinatario->text().compare(pagadorCompletado_, Qt::CaseInsensitive) == 0) {
    return;
  }
  // Another payer: the address the completion put there is not theirs. An
  // address the user has typed or changed since stays.
  if (edtEndDestinatario->text() == enderecoCompletado_) edtEndDestinatario->clear();
  pagadorCompletado_.clear();
  enderecoCompletado_.clear();
}

void TformPrincipal::btnNovoReciboClick() {
  AplicarItens({});
  edtDestinatario->clear();
  edtEndDestinatario->clear();
  edtReferente->clear();
  edtValor->setText(QStringLiteral("0,00"));  // as the window opens; the words go with it
  referenciaPagamento_.clear();  // the form stays: the next payment is likely the same
  substitui_ = 0;
  AtualizarAcaoPagamento();
  pagadorCompletado_.clear();
  enderecoCompletado_.clear();
  edtDestinatario->setFocus(Qt::OtherFocusReason);
}

void TformPrincipal::edtDestinatarioEdit() {
  enderecosPagadores_.clear();
  QStringList nomes;
  const QString texto = edtDestinatario->text();
  if (!texto.isEmpty()) {
    for (const livro::Pagador& p : emissor_->Pagadores(texto)) {
      nomes << DeUtf8(p.nome);
      enderecosPagadores_.emplace_back(DeUtf8(p.nome), DeUtf8(p.endereco));
    }
  }
  pagadores_->setStringList(nomes);
}

// Payment form, preview, issuers and corrections ---------------------------

namespace {

// A small glyph drawn once: a page with a magnifier (the preview), or a
// short text ("R$", the payment form).
QIcon Glifo(bool lupa) {
  QPixmap imagem(16, 16);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
  if (lupa) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 0.5, 9, 12));
    p.drawEllipse(QRectF(6.5, 6.5, 6, 6));
    p.drawLine(QPointF(11.5, 11.5), QPointF(15, 15));
  } else {
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("R$"));
  }
  return QIcon(imagem);
}

// The payment form and its reference, in a small dialog. False when the
// user gave up; a PIX end-to-end identifier that does not have its shape
// is said at once and the dialog stays.
bool PerguntarFormaPagamento(QWidget* pai, std::string& forma, std::string& referencia) {
  QDialog dialogo(pai);
  dialogo.setObjectName(QStringLiteral("dlgFormaPagamento"));
  dialogo.setWindowTitle(QStringLiteral("Forma de pagamento"));
  auto* formas = new QComboBox(&dialogo);
  formas->setObjectName(QStringLiteral("cmbFormaPagamento"));
  formas->setToolTip(QStringLiteral("Como o valor foi pago; \"Não informada\" não imprime nada"));
  formas->addItem(QStringLiteral("Não informada"), QString());
  for (const char* f : recibo::kFormasPagamento) formas->addItem(QString::fromUtf8(f), QString::fromUtf8(f));
  formas->setCurrentIndex(std::max(0, formas->findData(QString::fromStdString(forma))));
  auto* ref = new QLineEdit(QString::fromStdString(referencia), &dialogo);
  ref->setObjectName(QStringLiteral("edtReferenciaPagamento"));
  ref->setMaxLength(40);
  auto* arranjoCampos = new QFormLayout;
  arranjoCampos->addRow(QStringLiteral("&Forma de pagamento"), formas);
  arranjoCampos->addRow(QStringLiteral("&Referência"), ref);
  auto ajustar = [formas, ref] {
    const QString f = formas->currentData().toString();
    ref->setEnabled(!f.isEmpty() && f != QStringLiteral("Dinheiro"));
    ref->setPlaceholderText(f == QStringLiteral("PIX")      ? QStringLiteral("E2E: E + ISPB + aaaammddhhmm + 11")
                            : f == QStringLiteral("Cheque") ? QStringLiteral("Número do cheque")
                                                            : QStringLiteral("Opcional"));
    ref->setToolTip(f == QStringLiteral("PIX")
                        ? QStringLiteral("Identificador fim a fim (E2E) do PIX, 32 caracteres; opcional")
                        : QStringLiteral("Número do cheque ou outra referência do pagamento; opcional"));
  };
  ajustar();
  QObject::connect(formas, &QComboBox::currentIndexChanged, &dialogo, ajustar);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
  botoes->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOkPagamento"));
  QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, [&dialogo, formas, ref] {
    const QString texto = ref->text().trimmed();
    if (formas->currentData().toString() == QStringLiteral("PIX") && !texto.isEmpty() &&
        !recibo::IdPixValido(texto.toStdString())) {
      QMessageBox caixa(QMessageBox::Warning, QStringLiteral(RECIBO_NOME),
                        QString::fromStdString(i18n::Formatar(i18n::mensagens::spixinvalido.Texto(),
                                                              {texto.toStdString()})),
                        QMessageBox::Ok, &dialogo);
      caixa.exec();
      ref->setFocus(Qt::OtherFocusReason);
      return;
    }
    dialogo.accept();
  });
  auto* arranjo = new QVBoxLayout(&dialogo);
  arranjo->addLayout(arranjoCampos);
  arranjo->addWidget(botoes);
  if (dialogo.exec() != QDialog::Accepted) return false;
  forma = formas->currentData().toString().toStdString();
  referencia = ref->isEnabled() ? ref->text().trimmed().toStdString() : std::string();
  return true;
}

}  // namespace

void TformPrincipal::CriarControlesPagamento() {
  // Inside the amount field, at its end: the field keeps its place and size.
  acaoPagamento_ = edtValor->addAction(Glifo(false), QLineEdit::TrailingPosition);
  acaoPagamento_->setObjectName(QStringLiteral("acaoFormaPagamento"));
  connect(acaoPagamento_, &QAction::triggered, this, [this] { Protegido([this] { acaoPagamentoClick(); }); });
  auto* atalhoPagamento = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
  connect(atalhoPagamento, &QShortcut::activated, this, [this] { Protegido([this] { acaoPagamentoClick(); }); });

  btnVisualizar->setIcon(Glifo(true));
  btnVisualizar->setAccessibleName(QStringLiteral("Visualizar"));
  connect(btnVisualizar, &QPushButton::clicked, this, [this] { Protegido([this] { btnVisualizarClick(); }); });
  auto* atalhoVisualizar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
  connect(atalhoVisualizar, &QShortcut::activated, this, [this] { Protegido([this] { btnVisualizarClick(); }); });

  // Issuers already in the book, as payers are offered in edtDestinatario;
  // choosing one fills its CPF/CNPJ and address.
  emitentes_ = new QStringListModel(this);
  completarEmitente_ = new QCompleter(emitentes_, this);
  completarEmitente_->setCaseSensitivity(Qt::CaseInsensitive);
  completarEmitente_->setCompletionMode(QCompleter::PopupCompletion);
  edtEmitente->setCompleter(completarEmitente_);
  connect(edtEmitente, &QLineEdit::textEdited, this, [this] { Protegido([this] { edtEmitenteEdit(); }); });
  connect(completarEmitente_, qOverload<const QString&>(&QCompleter::activated), this,
          &TformPrincipal::CompletarEmitente);
  AtualizarAcaoPagamento();
}

void TformPrincipal::AtualizarAcaoPagamento() {
  if (acaoPagamento_ == nullptr) return;
  QString texto = QStringLiteral("Forma de pagamento (Ctrl+G): ");
  if (formaPagamento_.empty()) {
    texto += QStringLiteral("não informada");
  } else {
    texto += DeUtf8(formaPagamento_);
    if (!referenciaPagamento_.empty()) texto += QStringLiteral(" - ") + DeUtf8(referenciaPagamento_);
  }
  acaoPagamento_->setText(texto);
  acaoPagamento_->setToolTip(texto);
}

void TformPrincipal::acaoPagamentoClick() {
  if (!PerguntarFormaPagamento(this, formaPagamento_, referenciaPagamento_)) return;
  AtualizarAcaoPagamento();
}

void TformPrincipal::btnVisualizarClick() {
  AplicarSaidaDoValor();
  if (!CPFAceito()) return;
  switch (emissor_->Visualizar(this, ReciboDoFormulario())) {
    case TEmissor::TEscolhaPrevia::Imprimir:
      Emitir(TDestino::Impressora);
      break;
    case TEmissor::TEscolhaPrevia::SalvarPdf:
      Emitir(TDestino::Pdf);
      break;
    case TEmissor::TEscolhaPrevia::Fechar:
      break;
  }
}

void TformPrincipal::edtEmitenteEdit() {
  dadosEmitentes_.clear();
  QStringList nomes;
  const QString texto = edtEmitente->text();
  if (!texto.isEmpty()) {
    for (const livro::Emitente& e : emissor_->Emitentes(texto)) {
      nomes << DeUtf8(e.nome);
      dadosEmitentes_.push_back({DeUtf8(e.nome), DeUtf8(e.cpfCnpj), DeUtf8(e.endereco)});
    }
  }
  emitentes_->setStringList(nomes);
}

void TformPrincipal::CompletarEmitente(const QString& nome) {
  for (const auto& [emitente, cpf, endereco] : dadosEmitentes_) {
    if (emitente == nome) {
      edtCPF->setText(cpf);
      edtEnderecoEmitente->setText(endereco);
      return;
    }
  }
}

void TformPrincipal::CarregarCorrecao(const recibo::TRecibo& r) {
  AplicarItens({});
  edtLocal->AtribuirInteiro(DeUtf8(r.local));
  if (const QDate data = QDate::fromString(DeUtf8(r.data), Qt::ISODate); data.isValid()) dtpData->setDate(data);
  edtValor->setText(DeUtf8(brtext::FormatarCentavos(r.valorCentavos)));
  edtDestinatario->AtribuirInteiro(DeUtf8(r.pagador));
  edtEndDestinatario->AtribuirInteiro(DeUtf8(r.enderecoPagador));
  edtReferente->AtribuirInteiro(DeUtf8(r.referente));
  edtEmitente->AtribuirInteiro(DeUtf8(r.emitente));
  edtCPF->AtribuirInteiro(DeUtf8(r.cpfCnpj));
  edtEnderecoEmitente->AtribuirInteiro(DeUtf8(r.enderecoEmitente));
  if (!r.itens.empty()) AplicarItens(r.itens);
  formaPagamento_ = r.formaPagamento;
  referenciaPagamento_ = r.referenciaPagamento;
  AtualizarAcaoPagamento();
  pagadorCompletado_.clear();
  enderecoCompletado_.clear();
  substitui_ = r.numero;
  lblUltimoRecibo->setText(
      DeUtf8(i18n::Formatar(i18n::mensagens::scorrigirrecibo.Texto(), {recibo::NumeroSeisDigitos(r.numero)})));
  raise();
  activateWindow();
  edtValor->setFocus(Qt::OtherFocusReason);
}

// Items and next month's receipt -------------------------------------------

void TformPrincipal::CriarDiscriminar() {
  acaoDiscriminar_ = new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                 QStringLiteral("Discriminar"), edtReferente);
  acaoDiscriminar_->setObjectName(QStringLiteral("acaoDiscriminar"));
  acaoDiscriminar_->setToolTip(QStringLiteral("Discriminar: aluguel, condomínio, IPTU... (Ctrl+D)"));
  edtReferente->addAction(acaoDiscriminar_, QLineEdit::TrailingPosition);
  connect(acaoDiscriminar_, &QAction::triggered, this, [this] { Protegido([this] { acaoDiscriminarClick(); }); });
  auto* atalho = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
  atalho->setObjectName(QStringLiteral("atalhoDiscriminar"));
  connect(atalho, &QShortcut::activated, this, [this] { Protegido([this] { acaoDiscriminarClick(); }); });
}

void TformPrincipal::acaoDiscriminarClick() {
  TformItens dialogo(itens_, this);
  if (dialogo.exec() != QDialog::Accepted) return;
  AplicarItens(dialogo.Itens());
}

void TformPrincipal::AplicarItens(std::vector<recibo::TItem> itens) {
  const bool tinha = !itens_.empty();
  itens_ = std::move(itens);
  if (itens_.empty()) {
    edtValor->setReadOnly(false);
    edtValor->setToolTip({});
    edtReferente->setReadOnly(false);
    // The items' text goes with them; a text typed by the user stays.
    if (tinha) {
      edtReferente->clear();
      edtValor->setText(QStringLiteral("0,00"));
    }
    return;
  }
  edtValor->setText(DeUtf8(brtext::FormatarCentavos(recibo::SomaItens(itens_))));  // the words follow
  edtValor->setReadOnly(true);
  edtValor->setToolTip(QStringLiteral("A soma dos itens (Discriminar, Ctrl+D)"));
  edtReferente->AtribuirInteiro(DeUtf8(impressao::TextoItensRecibo(itens_)));
  edtReferente->setCursorPosition(0);
  edtReferente->setReadOnly(true);
}

void TformPrincipal::EmitirDeNovo(const recibo::TRecibo& r) {
  AplicarItens({});
  // A new receipt of its own: it replaces nothing.
  substitui_ = 0;
  edtDestinatario->AtribuirInteiro(DeUtf8(r.pagador));
  edtEndDestinatario->AtribuirInteiro(DeUtf8(r.enderecoPagador));
  edtEmitente->AtribuirInteiro(DeUtf8(r.emitente));
  edtCPF->AtribuirInteiro(DeUtf8(r.cpfCnpj));
  edtEnderecoEmitente->AtribuirInteiro(DeUtf8(r.enderecoEmitente));
  if (!r.local.empty()) edtLocal->AtribuirInteiro(DeUtf8(r.local));
  dtpData->setDate(QDate::currentDate());
  pagadorCompletado_.clear();
  enderecoCompletado_.clear();
  if (!r.itens.empty()) {
    std::vector<recibo::TItem> itens = r.itens;
    for (recibo::TItem& item : itens) item.descricao = brtext::AvancarMes(item.descricao);
    AplicarItens(std::move(itens));
  } else {
    edtValor->setText(DeUtf8(brtext::FormatarCentavos(r.valorCentavos)));
    edtReferente->AtribuirInteiro(DeUtf8(brtext::AvancarMes(r.referente)));
  }
  show();
  raise();
  activateWindow();
  edtReferente->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
