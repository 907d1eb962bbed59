#include "ui/formprincipal.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QCloseEvent>
#include <QCompleter>
#include <QStringListModel>
#include <QTimer>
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
#include <QTimer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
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
#include "nucleo/mes.h"
#include "nucleo/timbre.h"
#include "ui/definicaojanela.h"
#include "ui/erros.h"
#include "ui/emissao.h"
#include "ui/envio.h"
#include "ui/historico.h"
#include "ui/migracao.h"
#include "ui/itens.h"
#include "ui/acoes.h"
#include "ui/configuracoes.h"
#include "ui/dadospagador.h"
#include "ui/formapagamento.h"
#include "ui/textosjanelas.h"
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

// The caption of a control of the window's definition, as it stands now.
QString Legenda(const TDefinicaoControle& definicao) {
  return definicao.texto != nullptr ? textos::Texto(*definicao.texto) : QString();
}

// A small glyph, drawn when first shown: a page with a magnifier (the
// preview), or a short text ("R$", the payment form), taken now.
QIcon Glifo(bool lupa) {
  const QString texto = lupa ? QString() : textos::Texto(textos::sglifopagamento);
  return IconeAdiado([lupa, texto] {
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
      p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, texto);
    }
    p.end();
    return QIcon(imagem);
  });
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
  BuscarControles();
  btnImprimir->setDefault(true);

  CriarAcoes();
  CriarControlesLivro();
  CriarControlesPagamento();
  NomearControles();

  for (std::size_t i = 0; i + 1 < std::size(kOrdemTab); ++i)
    setTabOrder(Filho<QWidget>(*this, kOrdemTab[i]), Filho<QWidget>(*this, kOrdemTab[i + 1]));
  QWidget* botaoConfiguracoes = Filho<QWidget>(*this, "btnConfiguracoes");
  setTabOrder(edtEnderecoEmitente, botaoConfiguracoes);
  setTabOrder(botaoConfiguracoes, btnRecibos);

  connect(edtValor, &QLineEdit::textChanged, this, [this] { Protegido([this] { edtValorChange(); }); });
  edtValor->installEventFilter(this);
  edtCPF->installEventFilter(this);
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

void TformPrincipal::BuscarControles() {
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
}

QWidget* TformPrincipal::CriarControle(const TDefinicaoControle& definicao,
                                       TEstiloBotao*& estiloBotoes) {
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
        acaoImprimir_->trigger();
      });
      return e;
    }
    case TTipoControle::Rotulo:
    case TTipoControle::Legenda:
    case TTipoControle::Imagem:
    case TTipoControle::Aviso:
      return CriarRotulo(definicao);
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
    case TTipoControle::Data:
      return new TDataEdit(this);
    case TTipoControle::Botao:
      return CriarBotao(definicao, estiloBotoes);
  }
  throw std::logic_error(definicao.nome);
}

QWidget* TformPrincipal::CriarRotulo(const TDefinicaoControle& definicao) {
  auto* l = definicao.tipo == TTipoControle::Legenda || definicao.tipo == TTipoControle::Imagem
                ? new TLabelClicavel(this)
                : new QLabel(this);
  QFont negrito = font();
  negrito.setBold(true);
  switch (definicao.tipo) {
    case TTipoControle::Legenda:
      l->setText(Legenda(definicao));
      l->setAlignment(Qt::AlignCenter);
      l->setCursor(Qt::PointingHandCursor);
      l->setFont(negrito);
      break;
    case TTipoControle::Imagem:
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // own size, from the corner
      l->setPixmap(QPixmap(QString::fromUtf8(definicao.imagem)));
      l->setCursor(Qt::PointingHandCursor);
      break;
    case TTipoControle::Aviso:
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->setFont(negrito);
      break;
    default:
      l->setText(Legenda(definicao));
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      break;
  }
  return l;
}

QWidget* TformPrincipal::CriarBotao(const TDefinicaoControle& definicao, TEstiloBotao*& estiloBotoes) {
  // Its text, tooltip and what it does come from its action (CriarAcoes).
  auto* b = new QPushButton(Legenda(definicao), Filho<QWidget>(*this, "pnlBotoes"));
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
  // Enter on a focused button presses that button, as on any desktop.
  b->setAutoDefault(true);
  return b;
}

void TformPrincipal::FormCreate() {
  dtpData->setDate(QDate::currentDate());
  edtValor->setText(QStringLiteral("0,00"));
  LerConfiguracao();
  // Receipts left "emitindo" by a copy that ended are settled on the book the
  // settings just read name (Livro=), once the window is up: opening the book
  // and asking the print server need not hold back the first sight of it. An
  // older book is brought to this version first.
  QTimer::singleShot(0, this, [this] {
    Protegido([this] {
      if (!livro::LivroNoServidor(configuracao_->ConexaoLivro()) && MigracaoPendente(emissor_->ArquivoLivro())) {
        MigrarComProgresso(this, emissor_->ArquivoLivro());
      }
      emissor_->RecuperarInterrompidos();
    });
  });
  UsarTimbre();
  brtext::FormatoPadrao().FormatoDataCurta = "dd/mm/yyyy";
  AtualizarTitulo();
}

void TformPrincipal::AtualizarTitulo() {
  brtext::TVersaoArquivo versao;
  brtext::LerVersaoPrograma(versao);
  // The book on a server is named there: an office's desks see which one.
  setWindowTitle(TituloComLivro(QStringLiteral(RECIBO_NOME) + QLatin1Char(' ') + DeUtf8(brtext::VersaoTexto(versao, true)),
                                configuracao_->ConexaoLivro()));
}

void TformPrincipal::UsarTimbre() {
  const std::string erro = nucleo::UsarTimbreDaConfiguracao(*configuracao_);
  if (erro.empty()) return;
  // Said once, over the window once it shows; the receipts go on without it.
  QTimer::singleShot(0, this, [this, erro] {
    QMessageBox::warning(this, QStringLiteral(RECIBO_NOME), QString::fromStdString(erro));
  });
}

void TformPrincipal::LerConfiguracao() {
  configuracao_->Ler();
  // Values from the file are kept whole, past the typing limits.
  edtEmitente->AtribuirInteiro(DeUtf8(configuracao_->Emitente()));
  edtCPF->AtribuirInteiro(DeUtf8(configuracao_->CpfCnpj()));
  edtLocal->AtribuirInteiro(DeUtf8(configuracao_->Local()));
  edtEnderecoEmitente->AtribuirInteiro(DeUtf8(configuracao_->EnderecoEmitente()));
  // The form new receipts start from, when it is one of ours.
  formaPadrao_.clear();
  const std::string forma = configuracao_->FormaPagamentoPadrao();
  for (const char* f : recibo::kFormasPagamento) {
    if (forma == f) formaPadrao_ = forma;
  }
  IniciarFormaPagamento();
}

void TformPrincipal::AcertarConfiguracao() {
  configuracao_->DefinirLocal(Utf8(edtLocal->text()));
  configuracao_->DefinirEmitente(Utf8(edtEmitente->text()));
  configuracao_->DefinirCpfCnpj(Utf8(edtCPF->text()));
  configuracao_->DefinirEnderecoEmitente(Utf8(edtEnderecoEmitente->text()));
}

void TformPrincipal::GravarConfiguracao() {
  AcertarConfiguracao();
  // The default form as the payment dialog left it: the file of a user who
  // never chose one stays as it was.
  if (formaPadrao_ != configuracao_->FormaPagamentoPadrao()) configuracao_->DefinirFormaPagamentoPadrao(formaPadrao_);
  configuracao_->Gravar();
}

std::string ValorPorExtensoDoRecibo(std::int64_t centavos) {
  return brtext::MaiusculasUTF8(brtext::ValorPorExtenso(smoedasingular.Texto(), smoedaplural.Texto(), centavos * 100));
}

void TformPrincipal::edtValorChange() {
  // The amount is decided once, in centavos, from the text as typed; the
  // words, the field on leaving it and the receipt all follow from it.
  const std::optional<std::int64_t> centavos = brtext::CentavosDoTexto(Utf8(edtValor->text()));
  if (!centavos) throw ErroExecucao(nucleo::MensagemValorSemExtenso());
  MostrarLeituraDoValor(edtValor->text(), *centavos);
  if (*centavos <= 0) {
    edtValorExtenso->clear();
    edtValorExtenso->setToolTip({});
    edtValorExtenso->setAccessibleDescription({});
    return;
  }
  edtValorExtenso->setText(DeUtf8(ValorPorExtensoDoRecibo(*centavos)));
  // The field shows the start of the words, however long; the tooltip holds
  // them whole.
  edtValorExtenso->setCursorPosition(0);
  edtValorExtenso->setToolTip(edtValorExtenso->text());
  edtValorExtenso->setAccessibleDescription(edtValorExtenso->text());
}

void TformPrincipal::edtValorExit() {
  const std::optional<std::int64_t> centavos = brtext::CentavosDoTexto(Utf8(edtValor->text()));
  // An amount too large to count is left as typed, and said so again.
  if (!centavos) throw ErroExecucao(nucleo::MensagemValorSemExtenso());
  const QString digitado = edtValor->text();
  edtValor->setText(DeUtf8(brtext::FormatarCentavos(*centavos)));
  // The field now shows the reading; what was typed stays said until it
  // is changed.
  MostrarLeituraDoValor(digitado, *centavos);
}

void TformPrincipal::MostrarLeituraDoValor(const QString& digitado, std::int64_t centavos) {
  const bool fiel = brtext::LeituraFiel(Utf8(digitado), centavos);
  if (fiel && !valorAvisado_) return;  // the items' tooltip, if any, stays
  QPalette p = edtValor->palette();
  p.setColor(QPalette::Base, fiel ? kBranco : TDataEdit::kCorDataDistante);
  edtValor->setPalette(p);
  const QString aviso =
      fiel ? QString() : textos::Texto(textos::svalorlido, {digitado, DeUtf8(brtext::FormatarCentavos(centavos))});
  edtValor->setToolTip(aviso);
  edtValor->setAccessibleDescription(aviso);
  valorAvisado_ = !fiel;
}

void TformPrincipal::AplicarSaidaDoValor() {
  if (focusWidget() == edtValor) {
    edtValorExit();
    return;
  }
  // Nothing is issued with an amount that cannot be counted.
  if (!brtext::CentavosDoTexto(Utf8(edtValor->text()))) {
    throw ErroExecucao(nucleo::MensagemValorSemExtenso());
  }
}

void TformPrincipal::edtCPFExit() {
  edtCPF->setText(DeUtf8(brtext::FormatarCPFOuCNPJ(Utf8(edtCPF->text()))));
}

bool TformPrincipal::CPFAceito() {
  const QString cpf = edtCPF->text();
  if (!cpf.isEmpty() && !brtext::CPFOuCNPJValido(Utf8(cpf))) {
    // The box says why; the field keeps saying it (its accessible
    // description) until it is changed, for a screen reader that comes back
    // to it after the box.
    const QString motivo = DeUtf8(std::string(MotivoCPFInvalido(Utf8(cpf)).Texto()));
    edtCPF->setAccessibleDescription(motivo);
    QMessageBox caixa(QMessageBox::NoIcon, QStringLiteral(RECIBO_NOME), motivo, QMessageBox::Ok, this);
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
        // Where the user was going: the printer, or a PDF for Salvar PDF.
        if (destino == TDestino::Pdf) {
          emissor_->ReimprimirPdf(this, numero);
        } else {
          emissor_->Reimprimir(this, numero);
        }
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
  r.itens = rascunho_.itens;
  r.emitente = Utf8(edtEmitente->text());
  r.cpfCnpj = Utf8(edtCPF->text());
  r.enderecoEmitente = Utf8(edtEnderecoEmitente->text());
  // Place and date come from the program's one main window.
  const TformPrincipal* principal = formPrincipal != nullptr ? formPrincipal : this;
  r.local = Utf8(principal->edtLocal->text());
  r.data = Utf8(principal->dtpData->date().toString(Qt::ISODate));
  r.formaPagamento = rascunho_.formaPagamento;
  r.referenciaPagamento = rascunho_.formaPagamento.empty() ? std::string() : rascunho_.referenciaPagamento;
  r.substitui = rascunho_.substitui;
  r.cpfCnpjPagador = rascunho_.cpfCnpjPagador;
  r.emailPagador = rascunho_.emailPagador;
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
    acaoImprimir_->trigger();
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
  if (evento->type() == QEvent::ShortcutOverride && TeclaDeAcao(comandos_, *static_cast<QKeyEvent*>(evento))) {
    evento->ignore();  // left to the window's command
    return true;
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

// The commands -------------------------------------------------------------

QAction* TformPrincipal::Acao(QWidget& dono, const TComando& comando, void (TformPrincipal::*manipulador)()) {
  QAction* acao = CriarAcao(dono, comando, [this, manipulador] { (this->*manipulador)(); });
  comandos_ << acao;
  return acao;
}

void TformPrincipal::CriarAcoes() {
  using T = TformPrincipal;
  // A button's caption is the window's (kControlesJanela).
  auto legenda = [](const char* botao) { return Legenda(*ControleJanela(botao)); };
  auto tecla = [](QKeyCombination k) { return QList<QKeySequence>{QKeySequence(k)}; };
  const auto ctrl = [&tecla](Qt::Key k) { return tecla(Qt::CTRL | k); };
  acaoImprimir_ = Acao(*this, {"acaoImprimir", legenda("btnImprimir")}, &T::btnImprimirClick);
  QAction* sair = Acao(*this, {"acaoSair", legenda("btnSair")}, &T::btnSairClick);
  QAction* recibos = Acao(*this, {"acaoRecibos", legenda("btnRecibos"), ctrl(Qt::Key_H),
                                  ComTecla(textos::sdicarecibos, ctrl(Qt::Key_H))}, &T::btnRecibosClick);
  QAction* pdf = Acao(*this, {"acaoSalvarPdf", legenda("btnSalvarPdf"), ctrl(Qt::Key_S),
                              ComTecla(textos::sdicasalvarpdf, ctrl(Qt::Key_S))}, &T::btnSalvarPdfClick);
  QAction* novo = Acao(*this, {"acaoNovoRecibo", legenda("btnNovoRecibo"), ctrl(Qt::Key_N),
                               ComTecla(textos::sdicanovorecibo, ctrl(Qt::Key_N))}, &T::btnNovoReciboClick);
  QAction* visualizar = Acao(*this, {"acaoVisualizar", textos::Texto(textos::svisualizar), ctrl(Qt::Key_P),
                                     ComTecla(textos::sdicavisualizar, ctrl(Qt::Key_P))}, &T::btnVisualizarClick);
  // No control of its own: the window's controls are fixed; its key and the
  // history window reach it.
  QAction* configuracoes =
      CriarAcao(*this, {"acaoConfiguracoes", textos::Texto(textos::sconfiguracoes), TeclasPreferencias(),
                        ComTecla(textos::sdicaconfiguracoes, TeclasPreferencias())},
                [this] { acaoConfiguracoesClick(); });
  comandos_ << configuracoes;
  // The last receipt issued sent by e-mail, from the notice that names it.
  comandos_ << CriarEnvioDoUltimo(*this, *lblUltimoRecibo, *emissor_);
  // Inside the amount field and "Referente a", at their end: the fields keep
  // their places and sizes.
  acaoPagamento_ = Acao(*edtValor, {"acaoFormaPagamento", {}, ctrl(Qt::Key_G)}, &T::acaoPagamentoClick);
  acaoPagamento_->setIcon(Glifo(false));
  edtValor->addAction(acaoPagamento_, QLineEdit::TrailingPosition);
  acaoDiscriminar_ = Acao(*edtReferente, {"acaoDiscriminar", textos::Texto(textos::sdiscriminar), ctrl(Qt::Key_D),
                                          ComTecla(textos::sdicadiscriminar, ctrl(Qt::Key_D))},
                          &T::acaoDiscriminarClick);
  acaoDiscriminar_->setIcon(IconeAdiado([janela = QPointer<QWidget>(this)] {
    return janela != nullptr ? janela->style()->standardIcon(QStyle::SP_FileDialogDetailedView) : QIcon();
  }));
  edtReferente->addAction(acaoDiscriminar_, QLineEdit::TrailingPosition);
  acaoDadosPagador_ = Acao(*edtDestinatario, {"acaoDadosPagador", textos::Texto(textos::sdadospagador), ctrl(Qt::Key_R)},
                           &T::acaoDadosPagadorClick);
  edtDestinatario->addAction(acaoDadosPagador_, QLineEdit::TrailingPosition);
  AplicarDadosPagador({}, {});

  MostrarAcao(*btnImprimir, *acaoImprimir_);
  MostrarAcao(*btnSair, *sair);
  MostrarAcao(*btnRecibos, *recibos);
  MostrarAcao(*btnSalvarPdf, *pdf);
  MostrarAcao(*btnNovoRecibo, *novo);
  btnVisualizar->setIcon(Glifo(true));
  btnVisualizar->setAccessibleName(visualizar->text());
  MostrarAcao(*btnVisualizar, *visualizar, false);  // a glyph only
  // A glyph in the panel's free left end; first of the buttons as Tab goes
  // (CriarControles).
  CriarBotaoConfiguracoes(*pnlBotoes, *configuracoes);
}

void TformPrincipal::acaoConfiguracoesClick(QWidget* sobre) {
  // The same setting, read and kept the same way, as the print dialog's tab
  // (TEmissor): each dialog shows what the other chose last.
  const TOpcoes antes{configuracao_->DuasVias(), configuracao_->ConexaoLivro(),
                      {configuracao_->NaturezaRendimento(), configuracao_->Ocupacao(),
                       configuracao_->RegistroProfissional()},
                      nucleo::ArquivoTimbre(*configuracao_)};
  TformConfiguracoes dialogo(antes, sobre != nullptr ? sobre : this, configuracao_->ArquivoLivro());
  if (dialogo.exec() != QDialog::Accepted) return;
  const TOpcoes depois = dialogo.Opcoes();
  if (depois == antes) return;
  if (depois.duasVias != antes.duasVias) configuracao_->DefinirDuasVias(depois.duasVias);
  if (depois.impostoRenda != antes.impostoRenda) {
    configuracao_->DefinirNaturezaRendimento(depois.impostoRenda.natureza);
    configuracao_->DefinirOcupacao(depois.impostoRenda.ocupacao);
    configuracao_->DefinirRegistroProfissional(depois.impostoRenda.registro);
  }
  if (depois.conexaoLivro != antes.conexaoLivro) {
    configuracao_->DefinirConexaoLivro(depois.conexaoLivro);
    // The next receipt, completion and list go to the book now named.
    emissor_->TrocarLivro();
    AtualizarTitulo();
  }
  if (depois.timbre != antes.timbre) {
    configuracao_->DefinirTimbre(depois.timbre);
    UsarTimbre();
  }
  configuracao_->GravarSePossivel();
}

// The receipt book ---------------------------------------------------------

void TformPrincipal::CriarControlesLivro() {
  connect(emissor_.get(), &TEmissor::ReciboEmitido, this, [this](std::int64_t numero) {
    rascunho_.substitui = 0;  // a correction, once issued, is done
    // The form was this payer's: another payer's receipt starts afresh.
    pagadorDaForma_ = edtDestinatario->text();
    MostrarUltimoEmitido(numero);
  });
  // The edit fields would take Ctrl+H as a backspace: the commands' keys
  // come first.
  for (QLineEdit* campo : {static_cast<QLineEdit*>(edtLocal), static_cast<QLineEdit*>(edtDestinatario),
                           static_cast<QLineEdit*>(edtEndDestinatario), static_cast<QLineEdit*>(edtValorExtenso),
                           static_cast<QLineEdit*>(edtReferente), static_cast<QLineEdit*>(edtEmitente),
                           static_cast<QLineEdit*>(edtCPF), static_cast<QLineEdit*>(edtValor),
                           static_cast<QLineEdit*>(edtEnderecoEmitente)}) {
    campo->installEventFilter(this);
  }

  // Payers already in the book, as the name is typed (edtDestinatarioEdit);
  // choosing one fills its address.
  connect(edtDestinatario, &QLineEdit::textEdited, this,
          [this] { Protegido([this] { edtDestinatarioEdit(); }); });
  // Any change of the name (typed, pasted, or a completion highlighted in
  // the list) can make the address of an earlier completion wrong.
  connect(edtDestinatario, &QLineEdit::textChanged, this, &TformPrincipal::edtDestinatarioChange);
}

void TformPrincipal::btnSalvarPdfClick() { Emitir(TDestino::Pdf); }

void TformPrincipal::btnRecibosClick() {
  if (focusWidget() == edtValor) Protegido([this] { edtValorExit(); });
  // The history's Carnê-Leão export and total read the issuer from the
  // settings: the one in the window now, though the file is written on
  // closing.
  AcertarConfiguracao();
  if (formRecibos_ == nullptr) {
    formRecibos_ = new TformRecibos(*emissor_, this);
    formRecibos_->setAttribute(Qt::WA_DeleteOnClose);
    connect(formRecibos_, &TformRecibos::CorrecaoPedida, this, &TformPrincipal::CarregarCorrecao);
    connect(formRecibos_, &TformRecibos::ConfiguracoesPedidas, this,
            [this](QWidget* sobre) { Protegido([this, sobre] { acaoConfiguracoesClick(sobre); }); });
    connect(formRecibos_, &TformRecibos::EmitirDeNovo, this,
            [this](const recibo::TRecibo& r) { Protegido([this, &r] { EmitirDeNovo(r); }); });
  }
  formRecibos_->show();
  formRecibos_->raise();
  formRecibos_->activateWindow();
}

void TformPrincipal::CompletarEndereco(const QString& nome) {
  for (const livro::Pagador& p : pagadoresCompletados_) {
    if (DeUtf8(p.nome) == nome) {
      edtEndDestinatario->AtribuirInteiro(DeUtf8(p.endereco));  // the book's text whole, never cut
      pagadorCompletado_ = nome;  // the field may take it just after
      enderecoCompletado_ = edtEndDestinatario->text();
      // The newest receipt's CPF/CNPJ and e-mail, none where it had none.
      AplicarDadosPagador(p.cpfCnpj, p.email);
      dadosCompletados_ = {rascunho_.cpfCnpjPagador, rascunho_.emailPagador};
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
  // So with the CPF/CNPJ and e-mail, unless given in their dialog since.
  if (std::pair(rascunho_.cpfCnpjPagador, rascunho_.emailPagador) == dadosCompletados_) AplicarDadosPagador({}, {});
  dadosCompletados_ = {};
  pagadorCompletado_.clear();
  enderecoCompletado_.clear();
}

void TformPrincipal::btnNovoReciboClick() {
  AplicarItens({});
  edtDestinatario->clear();
  edtEndDestinatario->clear();
  edtReferente->clear();
  edtValor->setText(QStringLiteral("0,00"));  // as the window opens; the words go with it
  IniciarFormaPagamento();
  rascunho_.substitui = 0;
  AplicarDadosPagador({}, {});
  pagadorCompletado_.clear();
  enderecoCompletado_.clear();
  edtDestinatario->setFocus(Qt::OtherFocusReason);
}

QStringListModel* TformPrincipal::ListaCompletar(QLineEdit& campo, QCompleter*& completar,
                                                 void (TformPrincipal::*escolhido)(const QString&)) {
  // Made at the field's first edit, before the field offers what it holds:
  // the window's start pays for no completer.
  if (completar == nullptr) {
    completar = new QCompleter(new QStringListModel(this), this);
    completar->setCaseSensitivity(Qt::CaseInsensitive);
    completar->setCompletionMode(QCompleter::PopupCompletion);
    campo.setCompleter(completar);
    connect(completar, qOverload<const QString&>(&QCompleter::activated), this, escolhido);
  }
  return static_cast<QStringListModel*>(completar->model());
}

void TformPrincipal::edtDestinatarioEdit() {
  QStringListModel* pagadores = ListaCompletar(*edtDestinatario, completarPagador_, &TformPrincipal::CompletarEndereco);
  pagadoresCompletados_.clear();
  QStringList nomes;
  const QString texto = edtDestinatario->text();
  if (!texto.isEmpty()) pagadoresCompletados_ = emissor_->Pagadores(texto);
  for (const livro::Pagador& p : pagadoresCompletados_) nomes << DeUtf8(p.nome);
  pagadores->setStringList(nomes);
}

// Payment form, preview, issuers and corrections ---------------------------

void TformPrincipal::CriarControlesPagamento() {
  // Issuers already in the book, as payers are offered in edtDestinatario;
  // choosing one fills its CPF/CNPJ and address (edtEmitenteEdit).
  connect(edtEmitente, &QLineEdit::textEdited, this, [this] { Protegido([this] { edtEmitenteEdit(); }); });
  // In the free space right of the "Valor" label: the window's table of
  // controls keeps its places.
  lblFormaPagamento_ = new TLabelClicavel(this);
  lblFormaPagamento_->setObjectName(QStringLiteral("lblFormaPagamento"));
  lblFormaPagamento_->setGeometry(489, 79, 81, 15);
  lblFormaPagamento_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // Smaller than the labels: "Transferência" and "Não informada" fit whole.
  QFont fonte = font();
  fonte.setPixelSize(11);
  lblFormaPagamento_->setFont(fonte);
  lblFormaPagamento_->setCursor(Qt::PointingHandCursor);
  connect(lblFormaPagamento_, &TLabelClicavel::clicado, acaoPagamento_, &QAction::trigger);
  connect(edtDestinatario, &QLineEdit::textChanged, this, &TformPrincipal::AtualizarFormaDoPagador);
  AtualizarAcaoPagamento();
}

void TformPrincipal::IniciarFormaPagamento() {
  rascunho_.formaPagamento = formaPadrao_;
  rascunho_.referenciaPagamento.clear();
  pagadorDaForma_.reset();
  AtualizarAcaoPagamento();
}

void TformPrincipal::AtualizarFormaDoPagador() {
  // Only a change of name after a receipt went out: a form chosen before
  // the payer is typed is theirs.
  if (!pagadorDaForma_ || edtDestinatario->text().compare(*pagadorDaForma_, Qt::CaseInsensitive) == 0) return;
  IniciarFormaPagamento();
}

void TformPrincipal::AtualizarAcaoPagamento() {
  if (acaoPagamento_ == nullptr || lblFormaPagamento_ == nullptr) return;
  // Always in sight: the name of the form beside "Valor".
  lblFormaPagamento_->setText(rascunho_.formaPagamento.empty()
                                  ? textos::Texto(textos::snaoinformada)
                                  : textos::TextoFormaPagamento(rascunho_.formaPagamento));
  QString forma = textos::Texto(textos::spagamentonaoinformado);
  if (!rascunho_.formaPagamento.empty()) {
    forma = rascunho_.referenciaPagamento.empty()
                ? textos::TextoFormaPagamento(rascunho_.formaPagamento)
                : textos::Texto(textos::sformaereferencia, {textos::TextoFormaPagamento(rascunho_.formaPagamento),
                                                            DeUtf8(rascunho_.referenciaPagamento)});
  }
  const QString tecla = acaoPagamento_->shortcut().toString(QKeySequence::PortableText);
  const QString texto = textos::Texto(textos::sacaopagamento, {tecla, forma});
  acaoPagamento_->setText(texto);
  acaoPagamento_->setToolTip(texto);
  lblFormaPagamento_->setToolTip(texto);
  lblFormaPagamento_->setAccessibleName(texto);
}

void TformPrincipal::acaoPagamentoClick() {
  TformFormaPagamento dialogo(rascunho_.formaPagamento, rascunho_.referenciaPagamento, this, formaPadrao_);
  if (dialogo.exec() != QDialog::Accepted) return;
  rascunho_.formaPagamento = dialogo.Forma();
  rascunho_.referenciaPagamento = dialogo.Referencia();
  pagadorDaForma_.reset();  // chosen for the receipt in the window
  if (dialogo.Padrao() != formaPadrao_) {
    formaPadrao_ = dialogo.Padrao();
    configuracao_->DefinirFormaPagamentoPadrao(formaPadrao_);
    configuracao_->GravarSePossivel();
  }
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
  QStringListModel* emitentes = ListaCompletar(*edtEmitente, completarEmitente_, &TformPrincipal::CompletarEmitente);
  dadosEmitentes_.clear();
  QStringList nomes;
  const QString texto = edtEmitente->text();
  if (!texto.isEmpty()) {
    for (const livro::Emitente& e : emissor_->Emitentes(texto)) {
      nomes << DeUtf8(e.nome);
      dadosEmitentes_.push_back({DeUtf8(e.nome), DeUtf8(e.cpfCnpj), DeUtf8(e.endereco)});
    }
  }
  emitentes->setStringList(nomes);
}

void TformPrincipal::CompletarEmitente(const QString& nome) {
  for (const auto& [emitente, cpf, endereco] : dadosEmitentes_) {
    if (emitente == nome) {
      edtCPF->AtribuirInteiro(cpf);
      edtEnderecoEmitente->AtribuirInteiro(endereco);
      return;
    }
  }
}

void TformPrincipal::CarregarCorrecao(const recibo::TRecibo& r) {
  AplicarItens({});
  edtLocal->AtribuirInteiro(DeUtf8(r.local));
  if (const QDate data = QDate::fromString(DeUtf8(r.data), Qt::ISODate); data.isValid()) dtpData->setDate(data);
  edtValor->setText(DeUtf8(brtext::FormatarCentavos(r.valorCentavos)));
  MostrarPartes(r);
  edtReferente->AtribuirInteiro(DeUtf8(r.referente));
  if (!r.itens.empty()) AplicarItens(r.itens);
  rascunho_.formaPagamento = r.formaPagamento;
  rascunho_.referenciaPagamento = r.referenciaPagamento;
  pagadorDaForma_.reset();
  AtualizarAcaoPagamento();
  pagadorCompletado_.clear();
  enderecoCompletado_.clear();
  rascunho_.substitui = r.numero;
  AplicarDadosPagador(r.cpfCnpjPagador, r.emailPagador);
  lblUltimoRecibo->setText(
      DeUtf8(i18n::Formatar(i18n::mensagens::scorrigirrecibo.Texto(), {recibo::NumeroSeisDigitos(r.numero)})));
  raise();
  activateWindow();
  edtValor->setFocus(Qt::OtherFocusReason);
}

// The payer's CPF/CNPJ and e-mail -------------------------------------------

void TformPrincipal::acaoDadosPagadorClick() {
  TformDadosPagador dialogo(rascunho_.cpfCnpjPagador, rascunho_.emailPagador, this);
  if (dialogo.exec() != QDialog::Accepted) return;
  AplicarDadosPagador(dialogo.CpfCnpj(), dialogo.Email());
}

void TformPrincipal::AplicarDadosPagador(std::string cpfCnpj, std::string email) {
  rascunho_.cpfCnpjPagador = std::move(cpfCnpj);
  rascunho_.emailPagador = std::move(email);
  QStringList partes;
  if (!rascunho_.cpfCnpjPagador.empty()) {
    partes << textos::Texto(textos::spartecpfpagador, {DeUtf8(rascunho_.cpfCnpjPagador)});
  }
  if (!rascunho_.emailPagador.empty()) {
    partes << textos::Texto(textos::sparteemailpagador, {DeUtf8(rascunho_.emailPagador)});
  }
  const QList<QKeySequence> teclas = acaoDadosPagador_->shortcuts();
  const QString tecla = teclas.isEmpty() ? QString() : teclas.first().toString(QKeySequence::PortableText);
  const QString dados = partes.join(QStringLiteral(", "));
  acaoDadosPagador_->setIcon(IconeAdiado([preenchido = !partes.isEmpty()] { return IconeDadosPagador(preenchido); }));
  acaoDadosPagador_->setToolTip(partes.isEmpty() ? ComTecla(textos::sdicadadospagador, teclas)
                                                 : textos::Texto(textos::sdadospagadorcom, {tecla, dados}));
  // A screen reader hears them with the field; without them, its label.
  QString rotulo = Legenda(*ControleJanela("lblDestinatario")).remove(QLatin1Char('&'));
  if (rotulo.endsWith(QLatin1Char(':'))) rotulo.chop(1);
  edtDestinatario->setAccessibleName(partes.isEmpty() ? QString()
                                                      : textos::Texto(textos::scampopagadorcom, {rotulo, dados}));
}

// Items and next month's receipt -------------------------------------------

void TformPrincipal::acaoDiscriminarClick() {
  TformItens dialogo(rascunho_.itens, this, configuracao_->NaturezaRendimento() == "aluguel");
  if (dialogo.exec() != QDialog::Accepted) return;
  AplicarItens(dialogo.Itens());
}

void TformPrincipal::AplicarItens(std::vector<recibo::TItem> itens) {
  const bool tinha = !rascunho_.itens.empty();
  rascunho_.itens = std::move(itens);
  if (rascunho_.itens.empty()) {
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
  edtValor->setText(DeUtf8(brtext::FormatarCentavos(recibo::SomaItens(rascunho_.itens))));  // the words follow
  edtValor->setReadOnly(true);
  edtValor->setToolTip(ComTecla(textos::ssomaitens, acaoDiscriminar_->shortcuts()));
  edtReferente->AtribuirInteiro(DeUtf8(impressao::TextoItensRecibo(rascunho_.itens)));
  edtReferente->setCursorPosition(0);
  edtReferente->setReadOnly(true);
}

void TformPrincipal::MostrarPartes(const recibo::TRecibo& r) {
  edtDestinatario->AtribuirInteiro(DeUtf8(r.pagador));
  edtEndDestinatario->AtribuirInteiro(DeUtf8(r.enderecoPagador));
  edtEmitente->AtribuirInteiro(DeUtf8(r.emitente));
  edtCPF->AtribuirInteiro(DeUtf8(r.cpfCnpj));
  edtEnderecoEmitente->AtribuirInteiro(DeUtf8(r.enderecoEmitente));
}

void TformPrincipal::EmitirDeNovo(const recibo::TRecibo& base) {
  // The copy as "Emitir o mês" makes it too: the months moved on, today's date.
  const recibo::TRecibo r = nucleo::ReciboDeNovo(base, Utf8(QDate::currentDate().toString(Qt::ISODate)));
  AplicarItens({});
  // A new receipt of its own: it replaces nothing.
  rascunho_.substitui = 0;
  MostrarPartes(r);
  // Paid as the receipt it copies; the reference was that payment's.
  rascunho_.formaPagamento = r.formaPagamento;
  rascunho_.referenciaPagamento.clear();
  pagadorDaForma_.reset();
  AtualizarAcaoPagamento();
  AplicarDadosPagador(r.cpfCnpjPagador, r.emailPagador);
  if (!r.local.empty()) edtLocal->AtribuirInteiro(DeUtf8(r.local));
  dtpData->setDate(QDate::currentDate());
  pagadorCompletado_.clear();
  enderecoCompletado_.clear();
  if (!r.itens.empty()) {
    AplicarItens(r.itens);
  } else {
    edtValor->setText(DeUtf8(brtext::FormatarCentavos(r.valorCentavos)));
    edtReferente->AtribuirInteiro(DeUtf8(r.referente));
  }
  show();
  raise();
  activateWindow();
  edtReferente->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
