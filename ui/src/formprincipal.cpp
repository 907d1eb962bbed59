#include "ui/formprincipal.h"

#include <QCloseEvent>
#include <QCompleter>
#include <QPrinter>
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
#include <cmath>
#include <optional>
#include <stdexcept>

#include "brtext/cpfcnpj.h"
#include "brtext/extenso.h"
#include "brtext/formato.h"
#include "brtext/texto.h"
#include "brtext/versao.h"
#include "i18n/mensagens.h"
#include "impressao/comando.h"
#include "livro/arquivos.h"
#include "livro/livro.h"
#include "recursos/imagens.h"
#include "ui/arquivoini.h"
#include "ui/aplicacao.h"
#include "ui/campos.h"
#include "ui/definicaojanela.h"
#include "ui/erros.h"
#include "ui/historico.h"
#include "ui/saida.h"

namespace ui {

const i18n::RecursoTexto shomepage{"uformprincipal.shomepage",
                                   "http://" RECIBO_HOST "?campanha=recibo"};
const i18n::RecursoTexto smoedasingular{"uformprincipal.smoedasingular", "Real"};
const i18n::RecursoTexto smoedaplural{"uformprincipal.smoedaplural", "Reais"};

TformPrincipal* formPrincipal = nullptr;

namespace {

constexpr char kSecao[] = "Config";
// The book's options, beside the window's four keys.
constexpr char kChaveDuasVias[] = "DuasVias";
constexpr char kChavePastaPdf[] = "PastaPDF";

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

}  // namespace

TformPrincipal::TformPrincipal(QString arquivoConfiguracao, QWidget* pai)
    : TformPrincipal(arquivoConfiguracao.isEmpty() ? LocalConfiguracaoDoPrograma()
                                                   : LocalConfiguracaoNoArquivo(arquivoConfiguracao),
                     pai) {}

TformPrincipal::TformPrincipal(TLocalConfiguracao local, QWidget* pai)
    : QWidget(pai),
      arquivoConfiguracao_(std::move(local.arquivo)),
      arquivoPadroes_(std::move(local.padroes)) {
  if (formPrincipal == nullptr) formPrincipal = this;
  CriarControles();
  Protegido([this] { FormCreate(); });
}

TformPrincipal::~TformPrincipal() {
  if (formPrincipal == this) formPrincipal = nullptr;
}

void TformPrincipal::CriarControles() {
  setObjectName(QStringLiteral("formPrincipal"));
  setWindowTitle(QString::fromUtf8(NomePrograma));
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
  btnImprimir->setDefault(true);

  CriarControlesLivro();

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
      connect(e, &QLineEdit::returnPressed, this, [this] { Protegido([this] { btnImprimirClick(); }); });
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
      auto* p = new QWidget(this);
      p->setFocusPolicy(Qt::TabFocus);  // a tab stop itself
      return p;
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
  setWindowTitle(QString::fromUtf8(NomePrograma) + QLatin1Char(' ') +
                 DeUtf8(brtext::VersaoTexto(versao, true)));
}

void TformPrincipal::LerConfiguracao() {
  std::optional<TArquivoIni> ini(std::in_place, Utf8(arquivoConfiguracao_));
  // An installed copy's defaults, while the user has no settings of their own.
  if (!ini->Existia() && !arquivoPadroes_.isEmpty()) {
    ini.reset();
    ini.emplace(Utf8(arquivoPadroes_));
  }
  // Values from the file are kept whole, past the typing limits.
  edtEmitente->AtribuirInteiro(DeUtf8(ini->LerTexto(kSecao, "Emitente", "")));
  edtCPF->AtribuirInteiro(DeUtf8(ini->LerTexto(kSecao, "CPF/CNPJ", "")));
  edtLocal->AtribuirInteiro(DeUtf8(ini->LerTexto(kSecao, "Local", "")));
  edtEnderecoEmitente->AtribuirInteiro(DeUtf8(ini->LerTexto(kSecao, "Endereço", "")));
}

void TformPrincipal::GravarConfiguracao() {
  // Read afresh: what else the file holds is written back as it stands, and
  // a file that cannot be read is never overwritten (nor can it be saved).
  const std::string caminho = Utf8(arquivoConfiguracao_);
  std::optional<TArquivoIni> ini;
  try {
    ini.emplace(caminho);
  } catch (const TErroArquivo& erro) {
    throw TErroArquivo(i18n::mensagens::sfcreateerror, caminho, erro.Causa());
  }
  ini->EscreverTexto(kSecao, "Local", Utf8(edtLocal->text()));
  ini->EscreverTexto(kSecao, "Emitente", Utf8(edtEmitente->text()));
  ini->EscreverTexto(kSecao, "CPF/CNPJ", Utf8(edtCPF->text()));
  ini->EscreverTexto(kSecao, "Endereço", Utf8(edtEnderecoEmitente->text()));
  QDir().mkpath(QFileInfo(arquivoConfiguracao_).absolutePath());
  ini->Gravar();
}

void TformPrincipal::edtValorChange() {
  const double valor = brtext::ValorDoTexto(Utf8(edtValor->text()));
  if (!(valor > 0)) {
    edtValorExtenso->clear();
    edtValorExtenso->setToolTip({});
    return;
  }
  // Ten-thousandths, rounded half to even in extended precision; past the
  // 64-bit range there is no count to give.
  const long double produto = static_cast<long double>(valor) * 10000.0L;
  if (!(produto < 9223372036854775808.0L)) {
    throw ErroExecucao(std::string(i18n::mensagens::sinvalidop.Texto()));
  }
  const auto dezMilesimos = static_cast<std::int64_t>(std::llrint(produto));
  const std::string extenso =
      brtext::ValorPorExtenso(smoedasingular.Texto(), smoedaplural.Texto(), dezMilesimos);
  edtValorExtenso->setText(DeUtf8(brtext::MaiusculasUTF8(extenso)));
  // The field shows the start of the words, however long; the tooltip holds
  // them whole.
  edtValorExtenso->setCursorPosition(0);
  edtValorExtenso->setToolTip(edtValorExtenso->text());
}

void TformPrincipal::edtValorExit() {
  edtValor->setText(DeUtf8(brtext::FormatarNumero(
      "#,##0.00", brtext::ValorDoTexto(Utf8(edtValor->text())), brtext::FormatoPadrao())));
}

void TformPrincipal::edtCPFExit() {
  edtCPF->setText(DeUtf8(brtext::FormatarCPFOuCNPJ(Utf8(edtCPF->text()))));
}

bool TformPrincipal::CPFAceito() {
  const QString cpf = edtCPF->text();
  if (!cpf.isEmpty() && !brtext::CPFOuCNPJValido(Utf8(cpf))) {
    QMessageBox caixa(QMessageBox::NoIcon, QString::fromUtf8(NomePrograma),
                      QStringLiteral("CPF/CNPJ inválido"), QMessageBox::Ok, this);
    caixa.exec();
    edtCPF->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void TformPrincipal::btnImprimirClick() {
  if (!CPFAceito()) return;
  // The receipt is booked once the dialog is accepted, and the number goes
  // on paper; the book learns afterwards how the job went.
  std::int64_t numero = 0;
  QString arquivo;  // the PDF file of "Imprimir para arquivo", if that was chosen
  impressao::Emissao emissao;
  emissao.lerDados = [this] { return DadosDoFormulario(); };
  emissao.duasVias = DuasVias();
  emissao.aoAceitar = [this, &numero, &arquivo](const QPrinter& impressora)
      -> std::optional<impressao::MarcasRecibo> {
    arquivo = impressora.outputFileName();
    const QString saida = arquivo.isEmpty() ? impressora.printerName() : arquivo;
    const auto registrado = RegistrarNoLivro(Utf8(saida), i18n::mensagens::simprimirsemlivro);
    if (!registrado) return std::nullopt;
    numero = *registrado;
    return impressao::MarcasRecibo{numero, false};
  };
  emissao.aoConcluir = [this, &numero, &arquivo](bool ok) {
    // A PDF written straight to its file is checked on disk like a saved one.
    const bool inteiro = !ok || arquivo.isEmpty() || livro::PdfCompleto(arquivo);
    if (!inteiro) QFile::remove(arquivo);
    ConcluirNoLivro(numero, ok && inteiro);
    if (!inteiro) {
      throw ErroExecucao(i18n::Formatar(i18n::mensagens::sgravarpdf.Texto(), {Utf8(arquivo)}) + "\n" +
                         std::string(i18n::mensagens::sarquivoincompleto.Texto()));
    }
  };
  const bool antes = emissao.duasVias;
  const bool aceito = impressao::ExecutarEmissao(this, emissao);
  if (aceito && emissao.duasVias != antes) {
    GravarOpcao(kChaveDuasVias, emissao.duasVias ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

impressao::DadosRecibo TformPrincipal::DadosDoFormulario() const {
  impressao::DadosRecibo d;
  d.valor = Utf8(edtValor->text());
  d.destinatario = Utf8(edtDestinatario->text());
  d.enderecoDestinatario = Utf8(edtEndDestinatario->text());
  d.valorExtenso = Utf8(edtValorExtenso->text());
  d.referente = Utf8(edtReferente->text());
  d.emitente = Utf8(edtEmitente->text());
  d.cpfCnpj = Utf8(edtCPF->text());
  d.enderecoEmitente = Utf8(edtEnderecoEmitente->text());
  // Place and date come from the program's one main window.
  const TformPrincipal* principal = formPrincipal != nullptr ? formPrincipal : this;
  d.local = Utf8(principal->edtLocal->text());
  const QDate data = principal->dtpData->date();
  d.ano = data.year();
  d.mes = data.month();
  d.dia = data.day();
  return d;
}

void TformPrincipal::ImprimirRecibo(impressao::Canvas& canvas) {
  impressao::ImprimirRecibo(canvas, DadosDoFormulario());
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
  QMessageBox caixa(QMessageBox::Critical, QString::fromUtf8(NomePrograma), TextoDoErro(erro),
                    QMessageBox::NoButton, this);
  QPushButton* tentar =
      caixa.addButton(QString::fromUtf8(i18n::mensagens::stryagain.Texto()), QMessageBox::AcceptRole);
  tentar->setObjectName(QStringLiteral("btnTentarNovamente"));
  QPushButton* fechar = caixa.addButton(
      QString::fromUtf8(i18n::mensagens::sclosewithoutsaving.Texto()), QMessageBox::DestructiveRole);
  fechar->setObjectName(QStringLiteral("btnFecharSemSalvar"));
  QPushButton* cancelar = caixa.addButton(QMessageBox::Cancel);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  caixa.setDefaultButton(tentar);
  caixa.setEscapeButton(cancelar);
  caixa.exec();
  if (caixa.clickedButton() == tentar) return TEscolhaGravacao::TentarNovamente;
  if (caixa.clickedButton() == fechar) return TEscolhaGravacao::FecharSemSalvar;
  return TEscolhaGravacao::Cancelar;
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
  if (evento->type() == QEvent::ShortcutOverride) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->modifiers() == Qt::ControlModifier &&
        (tecla->key() == Qt::Key_S || tecla->key() == Qt::Key_H)) {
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

// The receipt book ---------------------------------------------------------

void TformPrincipal::CriarControlesLivro() {
  connect(btnSalvarPdf, &QPushButton::clicked, this, [this] { Protegido([this] { btnSalvarPdfClick(); }); });
  connect(btnRecibos, &QPushButton::clicked, this, [this] { Protegido([this] { btnRecibosClick(); }); });
  auto* atalhoPdf = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  connect(atalhoPdf, &QShortcut::activated, this, [this] { Protegido([this] { btnSalvarPdfClick(); }); });
  auto* atalhoRecibos = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
  connect(atalhoRecibos, &QShortcut::activated, this, [this] { Protegido([this] { btnRecibosClick(); }); });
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
          [this](const QString& nome) {
            for (const auto& [pagador, endereco] : enderecosPagadores_) {
              if (pagador == nome) {
                edtEndDestinatario->setText(endereco);
                return;
              }
            }
          });
  RecuperarLivro();
}

void TformPrincipal::RecuperarLivro() {
  if (!QFileInfo::exists(ArquivoLivro())) return;
  try {
    // No wait: a book held by another copy is settled at another start.
    livro::TLivroRecibos(ArquivoLivro(), 0).RecuperarInterrompidos([](const std::string& saida) {
      const QString caminho = DeUtf8(saida);
      return caminho.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) && livro::PdfCompleto(caminho);
    });
  } catch (const livro::ErroLivro&) {
    // Said when the book is used.
  }
}

QString TformPrincipal::ArquivoLivro() const {
  return QDir(QFileInfo(ArquivoConfiguracao()).absolutePath())
      .filePath(QString::fromLatin1(livro::TLivroRecibos::kNomeArquivo));
}

livro::TLivro* TformPrincipal::Livro(bool criar) {
  if (livro_) return livro_.get();
  if (!criar && !QFileInfo::exists(ArquivoLivro())) return nullptr;
  try {
    livro_ = std::make_unique<livro::TLivroRecibos>(ArquivoLivro());
  } catch (const livro::ErroLivro&) {
    if (criar) throw;
    return nullptr;
  }
  return livro_.get();
}

bool TformPrincipal::DuasVias() const {
  try {
    const TArquivoIni ini(Utf8(arquivoConfiguracao_));
    return ini.LerTexto(kSecao, kChaveDuasVias, "0") == "1";
  } catch (const std::exception&) {
    return false;  // an unreadable file is reported when the window closes
  }
}

void TformPrincipal::GravarOpcao(const char* chave, const QString& valor) {
  // Read afresh and written at once, as GravarConfiguracao does; the four
  // keys of the window are left as the file has them.
  Protegido([&] {
    TArquivoIni ini(Utf8(arquivoConfiguracao_));
    ini.EscreverTexto(kSecao, chave, Utf8(valor));
    QDir().mkpath(QFileInfo(arquivoConfiguracao_).absolutePath());
    ini.Gravar();
  });
}

livro::Recibo TformPrincipal::ReciboDoFormulario(const std::string& saida) const {
  const impressao::DadosRecibo d = DadosDoFormulario();
  livro::Recibo r;
  r.valorCentavos = livro::CentavosDoValor(brtext::ValorDoTexto(d.valor));
  r.local = d.local;
  r.data = Utf8(QDate(d.ano, d.mes, d.dia).toString(Qt::ISODate));
  r.pagador = d.destinatario;
  r.enderecoPagador = d.enderecoDestinatario;
  r.valorExtenso = d.valorExtenso;
  r.referente = d.referente;
  r.emitente = d.emitente;
  r.cpfCnpj = d.cpfCnpj;
  r.enderecoEmitente = d.enderecoEmitente;
  r.saida = saida;
  return r;
}

std::optional<std::int64_t> TformPrincipal::RegistrarNoLivro(
    const std::string& saida, const i18n::RecursoTexto& pergunta,
    const std::function<std::string(std::int64_t)>& saidaDoNumero) {
  try {
    return Livro(true)->Registrar(ReciboDoFormulario(saida), saidaDoNumero);
  } catch (const livro::ErroLivro& erro) {
    QMessageBox caixa(QMessageBox::Warning, QString::fromUtf8(NomePrograma),
                      DeUtf8(i18n::Formatar(pergunta.Texto(), {erro.what()})), QMessageBox::Cancel,
                      this);
    QPushButton* semLivro = caixa.addButton(DeUtf8(std::string(i18n::mensagens::ssemregistrar.Texto())),
                                               QMessageBox::AcceptRole);
    semLivro->setObjectName(QStringLiteral("btnSemRegistro"));
    caixa.setDefaultButton(QMessageBox::Cancel);
    caixa.exec();
    if (caixa.clickedButton() == semLivro) return 0;
    return std::nullopt;
  }
}

void TformPrincipal::ConcluirNoLivro(std::int64_t numero, bool ok) {
  if (numero <= 0 || !livro_) return;
  Protegido([&] { livro_->Concluir(numero, ok ? livro::Situacao::Emitido : livro::Situacao::Falhou); });
  emit LivroAlterado();
}

void TformPrincipal::btnSalvarPdfClick() {
  if (!CPFAceito()) return;
  // The dialog comes first (a cancelled one takes no number), so it cannot
  // know the number: it suggests the name without one, and a name kept as
  // suggested gets the booked number when the receipt is booked.
  const QString nome = livro::NomeSugeridoPdf(edtDestinatario->text());
  QString pasta;
  try {
    pasta = DeUtf8(TArquivoIni(Utf8(arquivoConfiguracao_)).LerTexto(kSecao, kChavePastaPdf, ""));
  } catch (const std::exception&) {
  }
  if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) pasta = PastaDocumentos();

  const QString escolhido = PerguntarArquivoParaSalvar(
      this, QStringLiteral("dlgSalvarPdf"), QStringLiteral("Salvar PDF"),
      QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("pdf"), pasta, nome);
  if (escolhido.isEmpty()) return;
  const QString novaPasta = QFileInfo(escolhido).absolutePath();
  if (novaPasta != pasta) GravarOpcao(kChavePastaPdf, novaPasta);

  QString caminho = escolhido;
  const auto registrado = RegistrarNoLivro(Utf8(escolhido), i18n::mensagens::spdfsemlivro,
                                           [&](std::int64_t numero) {
                                             caminho = livro::CaminhoComNumero(escolhido, nome, numero);
                                             return Utf8(caminho);
                                           });
  if (!registrado) return;
  if (*registrado == 0) caminho = escolhido;  // not booked: no number in the name
  const std::optional<std::string> erro = GravarPdfConferido(
      caminho, DadosDoFormulario(), impressao::MarcasRecibo{*registrado, false}, DuasVias());
  ConcluirNoLivro(*registrado, !erro);
  if (erro) throw ErroExecucao(*erro);
}

void TformPrincipal::btnRecibosClick() {
  if (formRecibos_ == nullptr) {
    formRecibos_ = new TformRecibos(*this, this);
    formRecibos_->setAttribute(Qt::WA_DeleteOnClose);
  }
  formRecibos_->show();
  formRecibos_->raise();
  formRecibos_->activateWindow();
}

void TformPrincipal::edtDestinatarioEdit() {
  enderecosPagadores_.clear();
  QStringList nomes;
  const QString texto = edtDestinatario->text();
  if (!texto.isEmpty()) {
    try {
      // Never waits: a book held by another program offers nothing for
      // this keystroke, and typing goes on.
      std::unique_ptr<livro::TLivro> aberto;
      livro::TLivro* livro = livro_.get();
      if (livro == nullptr && QFileInfo::exists(ArquivoLivro())) {
        aberto = std::make_unique<livro::TLivroRecibos>(ArquivoLivro(), 0);
        livro = aberto.get();
      }
      if (livro != nullptr) {
        for (const livro::Pagador& p : livro->Pagadores(texto)) {
          nomes << DeUtf8(p.nome);
          enderecosPagadores_.emplace_back(DeUtf8(p.nome), DeUtf8(p.endereco));
        }
      }
    } catch (const livro::ErroLivro&) {
      // No completions while the book cannot be read.
    }
  }
  pagadores_->setStringList(nomes);
}

bool TformPrincipal::Reimprimir(std::int64_t numero, QWidget* pai) {
  livro::TLivro* livro = Livro(true);
  const std::optional<livro::Recibo> recibo = livro->Ler(numero);
  if (!recibo) {
    throw livro::ErroLivro(i18n::Formatar(i18n::mensagens::slivrosemrecibo.Texto(),
                                          {Utf8(livro::NumeroFormatado(numero))}));
  }
  impressao::Emissao emissao;
  emissao.lerDados = [&recibo] { return DadosDoRecibo(*recibo); };
  emissao.duasVias = DuasVias();
  std::int64_t id = 0;
  QString arquivo;
  emissao.aoAceitar = [livro, numero, &id, &arquivo](const QPrinter& impressora)
      -> std::optional<impressao::MarcasRecibo> {
    arquivo = impressora.outputFileName();
    const QString saida = arquivo.isEmpty() ? impressora.printerName() : arquivo;
    id = livro->RegistrarReimpressao(numero, Utf8(saida));
    return impressao::MarcasRecibo{numero, true};
  };
  emissao.aoConcluir = [this, livro, &id, &arquivo](bool ok) {
    const bool inteiro = !ok || arquivo.isEmpty() || livro::PdfCompleto(arquivo);
    if (!inteiro) QFile::remove(arquivo);
    Protegido([&] {
      livro->ConcluirReimpressao(id, ok && inteiro ? livro::Situacao::Emitido : livro::Situacao::Falhou);
    });
    emit LivroAlterado();
    if (!inteiro) {
      throw ErroExecucao(i18n::Formatar(i18n::mensagens::sgravarpdf.Texto(), {Utf8(arquivo)}) + "\n" +
                         std::string(i18n::mensagens::sarquivoincompleto.Texto()));
    }
  };
  const bool antes = emissao.duasVias;
  const bool aceito = impressao::ExecutarEmissao(pai, emissao);
  if (aceito && emissao.duasVias != antes) {
    GravarOpcao(kChaveDuasVias, emissao.duasVias ? QStringLiteral("1") : QStringLiteral("0"));
  }
  return aceito;
}

impressao::DadosRecibo DadosDoRecibo(const livro::Recibo& r) {
  impressao::DadosRecibo d;
  d.valor = brtext::FormatarNumero("#,##0.00", static_cast<double>(r.valorCentavos) / 100.0,
                                   brtext::FormatoPadrao());
  d.destinatario = r.pagador;
  d.enderecoDestinatario = r.enderecoPagador;
  d.valorExtenso = r.valorExtenso;
  d.referente = r.referente;
  d.emitente = r.emitente;
  d.cpfCnpj = r.cpfCnpj;
  d.enderecoEmitente = r.enderecoEmitente;
  d.local = r.local;
  const QDate data = QDate::fromString(QString::fromStdString(r.data), Qt::ISODate);
  d.ano = data.isValid() ? data.year() : 0;
  d.mes = data.isValid() ? data.month() : 0;
  d.dia = data.isValid() ? data.day() : 0;
  return d;
}

}  // namespace ui
