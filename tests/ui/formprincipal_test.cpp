// The receipt window: its controls, start, settings file, closing, keys and
// the promotional caption. GIVEN a window on a settings file in a temporary
// folder, WHEN the user acts with real key and mouse events, THEN ...
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAction>
#include <QDate>
#include <QDateEdit>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QUrl>

#include "ui/acoes.h"
#include "ui/campos.h"
#include "ui/definicaojanela.h"
#include "i18n/mensagens.h"
#include "ui/formprincipal.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"

namespace {

class Janela : public ::testing::Test {
 protected:
  QString Ini() const { return janela_.Ini(); }

  // The window shown and active, as the user meets it.
  ui::TformPrincipal* Abrir() {
    EXPECT_TRUE(janela_.Abrir());
    return janela_.get();
  }

  template <typename T = QLineEdit>
  static T* Campo(QWidget& w, const char* nome) {
    auto* c = w.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }

  static void Digitar(QWidget* alvo, const QString& texto) {
    for (const QChar c : texto) {
      // keyClicks asserts on non-ASCII text: send the event with its text.
      QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(alvo, &aperta);
      QApplication::sendEvent(alvo, &solta);
    }
  }

  suporte::JanelaDeTeste janela_;
};

// The window's pixel table as required: every control's left, top, width
// and height (the buttons' in the button panel).
struct Geometria {
  const char* nome;
  int x, y, largura, altura;
};
constexpr Geometria kGeometriaRequerida[] = {
    {"Image1", 0, 0, 600, 70},           {"bvlFormulario", 0, 70, 600, 2},
    {"lblLocal", 30, 78, 33, 16},        {"lblData", 330, 78, 29, 16},
    {"lblValor", 455, 78, 32, 16},       {"edtLocal", 30, 95, 290, 24},
    {"dtpData", 330, 95, 89, 24},        {"edtValor", 455, 95, 115, 24},
    {"lblDestinatario", 30, 128, 105, 16}, {"edtDestinatario", 30, 145, 540, 24},
    {"lblDestEndereco", 30, 178, 59, 16}, {"edtEndDestinatario", 30, 195, 540, 24},
    {"lblValorExtenso", 30, 228, 101, 16}, {"edtValorExtenso", 30, 245, 540, 24},
    {"lblReferente", 30, 278, 70, 16},   {"edtReferente", 30, 295, 540, 24},
    {"lblEmitente", 30, 328, 52, 16},    {"lblCPF", 430, 328, 65, 16},
    {"edtEmitente", 30, 345, 390, 24},   {"edtCPF", 430, 345, 140, 24},
    {"lblEmitEndereco", 30, 378, 59, 16}, {"edtEnderecoEmitente", 30, 395, 540, 24},
    {"bvlBotoes", 0, 437, 600, 2},       {"pnlBotoes", 0, 439, 600, 55},
    {"btnImprimir", 358, 13, 100, 25},   {"btnSair", 468, 13, 100, 25},
    {"bvlPropaganda", 0, 494, 600, 2},   {"lblPropaganda", 0, 496, 600, 25},
    // The receipt book's, in the free left part of the panel.
    {"btnRecibos", 30, 13, 130, 25},     {"btnSalvarPdf", 248, 13, 100, 25},
    // "Novo recibo" between them; the number last issued in the free right
    // part of the banner's title band.
    {"btnNovoRecibo", 166, 13, 76, 25},  {"lblUltimoRecibo", 300, 46, 290, 18},
    // The preview's glyph button in the panel's free right end.
    {"btnVisualizar", 572, 13, 24, 25},
};

QRect Retangulo(const ui::TDefinicaoControle& d) { return {d.esquerda, d.topo, d.largura, d.altura}; }

// The window's table says what the window must be, control for control;
// the window is built from it.
TEST(DefinicaoDaJanela, TabelaTemAsPosicoesETamanhosRequeridos) {
  for (const auto& g : kGeometriaRequerida) {
    const ui::TDefinicaoControle* d = ui::ControleJanela(g.nome);
    ASSERT_NE(d, nullptr) << g.nome;
    EXPECT_EQ(Retangulo(*d), QRect(g.x, g.y, g.largura, g.altura)) << g.nome;
  }
  EXPECT_EQ(std::size(ui::kControlesJanela), std::size(kGeometriaRequerida));  // and no other
  EXPECT_EQ(ui::kLarguraJanela, 600);
  EXPECT_EQ(ui::kAlturaJanela, 521);
}

TEST_F(Janela, ControlesNasPosicoesETamanhosDaJanela) {
  ui::TformPrincipal w(Ini());
  EXPECT_EQ(w.size(), QSize(600, 521));
  EXPECT_EQ(w.minimumSize(), w.maximumSize());  // cannot be resized
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xFF));
  for (const auto& d : ui::kControlesJanela) {
    auto* c = w.findChild<QWidget*>(QString::fromLatin1(d.nome));
    ASSERT_NE(c, nullptr) << d.nome;
    EXPECT_EQ(c->geometry(), Retangulo(d)) << d.nome;
    const bool noPainel = d.tipo == ui::TTipoControle::Botao;
    EXPECT_EQ(c->parentWidget()->objectName(), noPainel ? "pnlBotoes" : "formPrincipal") << d.nome;
  }
  EXPECT_EQ(w.findChild<QPushButton*>("btnImprimir")->parentWidget()->objectName(), "pnlBotoes");
  EXPECT_EQ(w.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).size(), 9);
  EXPECT_EQ(w.findChildren<QFrame*>(QRegularExpression("^bvl")).size(), 3);
}

TEST_F(Janela, TextosLimitesECoresDosCampos) {
  ui::TformPrincipal w(Ini());
  const std::pair<const char*, const char*> rotulos[] = {
      {"lblLocal", "Local"},
      {"lblData", "Data"},
      {"lblValor", "Valor"},
      {"lblDestinatario", "Recebi(emos) de"},
      {"lblDestEndereco", "Endereço"},
      {"lblValorExtenso", "A importância de"},
      {"lblReferente", "Referente a"},
      {"lblEmitente", "Emitente"},
      {"lblCPF", "CPF/CNPJ"},
      {"lblEmitEndereco", "Endereço"},
      {"lblPropaganda", "Quarvel Merkato - Controle de estoque GRÁTIS"},
  };
  for (const auto& [nome, texto] : rotulos)
    EXPECT_EQ(Campo<QLabel>(w, nome)->text(), QString::fromUtf8(texto)) << nome;
  EXPECT_EQ(Campo<QPushButton>(w, "btnImprimir")->text(), "Imprimir");
  EXPECT_EQ(Campo<QPushButton>(w, "btnSair")->text(), "Sair");
  EXPECT_TRUE(Campo<QPushButton>(w, "btnImprimir")->isDefault());
  EXPECT_FALSE(Campo<QPushButton>(w, "btnImprimir")->icon().isNull());
  EXPECT_FALSE(Campo<QPushButton>(w, "btnSair")->icon().isNull());
  EXPECT_EQ(Campo<QLabel>(w, "Image1")->pixmap().size(), QSize(600, 70));
  EXPECT_TRUE(Campo<QLabel>(w, "lblPropaganda")->font().bold());

  const QColor branco(255, 255, 255), azul(200, 225, 252), verde(215, 255, 215);
  struct Edit {
    const char* nome;
    int maximo;
    QColor cor;
  };
  const int sem = std::numeric_limits<int>::max();
  const Edit edits[] = {
      {"edtLocal", 50, branco},       {"edtValor", 32767, branco},
      {"edtDestinatario", 80, azul},  {"edtEndDestinatario", 80, azul},
      {"edtReferente", 80, branco},   {"edtEmitente", 40, verde},
      {"edtCPF", 18, verde},          {"edtEnderecoEmitente", 80, verde},
      {"edtValorExtenso", sem, QApplication::palette().color(QPalette::Button)},
  };
  for (const auto& e : edits) {
    auto* c = Campo(w, e.nome);
    EXPECT_EQ(c->maxLength(), e.maximo) << e.nome;
    EXPECT_EQ(c->palette().color(QPalette::Base), e.cor) << e.nome;
    EXPECT_EQ(c->isReadOnly(), std::string(e.nome) == "edtValorExtenso") << e.nome;
  }
}

// The glyphs of the commands are drawn when first shown: each still shows
// a picture, as the window's first paint asks for it.
TEST_F(Janela, GlifosDosComandosTemImagem) {
  ui::TformPrincipal* w = Abrir();
  const std::pair<const char*, const char*> acoes[] = {
      {"edtValor", "acaoFormaPagamento"},
      {"edtReferente", "acaoDiscriminar"},
      {"edtDestinatario", "acaoDadosPagador"},
  };
  for (const auto& [campo, nome] : acoes) {
    const QAction* acao = Campo<QLineEdit>(*w, campo)->findChild<QAction*>(nome);
    ASSERT_NE(acao, nullptr) << nome;
    EXPECT_FALSE(acao->icon().isNull()) << nome;
    EXPECT_FALSE(acao->icon().pixmap(QSize(16, 16)).isNull()) << nome;
  }
  EXPECT_FALSE(Campo<QPushButton>(*w, "btnVisualizar")->icon().pixmap(QSize(16, 16)).isNull());
}

TEST_F(Janela, InicioComDataDeHojeValorZeroEVersaoNoTitulo) {
  ui::TformPrincipal w(Ini());
  EXPECT_EQ(w.windowTitle(), "Quarvel Recibo " RECIBO_VERSAO_PROJETO);
  EXPECT_EQ(Campo<QDateEdit>(w, "dtpData")->date(), QDate::currentDate());
  EXPECT_EQ(Campo(w, "edtValor")->text(), "0,00");
  EXPECT_EQ(Campo(w, "edtValorExtenso")->text(), "");
  for (const char* nome : {"edtLocal", "edtEmitente", "edtCPF", "edtEnderecoEmitente"})
    EXPECT_EQ(Campo(w, nome)->text(), "") << nome;  // first run: no settings file
}

TEST_F(Janela, SeletorDeDataSoDataComCalendarioEFaixaDeDatas) {
  ui::TformPrincipal w(Ini());
  auto* d = Campo<QDateEdit>(w, "dtpData");
  EXPECT_TRUE(d->calendarPopup());
  EXPECT_EQ(d->minimumDate(), QDate(1752, 10, 1));
  EXPECT_EQ(d->maximumDate(), QDate(9999, 12, 31));
  EXPECT_EQ(d->displayedSections() & QDateTimeEdit::TimeSections_Mask, 0);
  EXPECT_TRUE(d->displayFormat().contains("dd") && d->displayFormat().contains("MM") &&
              d->displayFormat().contains("yyyy"))
      << d->displayFormat().toStdString();
  const std::pair<int, int> anos[] = {{41, 1941}, {99, 1999}, {0, 2000}, {25, 2025}, {40, 2040}};
  for (const auto& [dois, quatro] : anos) EXPECT_EQ(ui::TDataEdit::AnoDeDoisDigitos(dois), quatro);
}

TEST_F(Janela, AnoDigitadoComDoisDigitosCaiEntre1941E2040) {
  auto w = Abrir();
  auto* d = Campo<QDateEdit>(*w, "dtpData");
  d->setFocus(Qt::TabFocusReason);
  d->setDate(QDate(2026, 12, 15));
  d->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(d, "41");
  QTest::keyClick(d, Qt::Key_Tab);
  EXPECT_EQ(d->date(), QDate(1941, 12, 15));
  d->setFocus(Qt::TabFocusReason);
  d->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(d, "40");
  QTest::keyClick(d, Qt::Key_Tab);
  EXPECT_EQ(d->date(), QDate(2040, 12, 15));
}

// Tab from the last field goes through the buttons as they stand, left to
// right, with no stop the user cannot see (the panel), and back to the
// first field; Shift+Tab walks the same way back.
TEST_F(Janela, TabPercorreAOrdemENuncaChegaAoExtenso) {
  auto w = Abrir();
  const std::vector<std::string> ordem = {
      "edtLocal",     "dtpData",     "edtValor",   "edtDestinatario", "edtEndDestinatario",
      "edtReferente", "edtEmitente", "edtCPF",     "edtEnderecoEmitente", "btnConfiguracoes", "btnRecibos",
      "btnNovoRecibo", "btnSalvarPdf", "btnImprimir", "btnSair", "btnVisualizar", "edtLocal", "dtpData"};
  auto foco = [] {
    QWidget* f = QApplication::focusWidget();
    // The date picker's inner line edit holds the focus for it.
    while (f != nullptr && f->objectName().isEmpty()) f = f->parentWidget();
    return f == nullptr ? std::string("<nenhum>") : f->objectName().toStdString();
  };
  for (const bool avante : {true, false}) {
    SCOPED_TRACE(avante ? "Tab" : "Shift+Tab");
    std::vector<std::string> esperada = ordem;
    if (!avante) std::reverse(esperada.begin(), esperada.end());
    Campo<QWidget>(*w, esperada.front().c_str())->setFocus(Qt::OtherFocusReason);
    for (std::size_t i = 1; i < esperada.size(); ++i) {
      if (avante) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      }
      EXPECT_EQ(foco(), esperada[i]) << "depois de " << esperada[i - 1];
    }
  }
  // The buttons stand left to right in the order Tab reaches them.
  int x = -1;
  for (const char* nome :
       {"btnConfiguracoes", "btnRecibos", "btnNovoRecibo", "btnSalvarPdf", "btnImprimir", "btnSair", "btnVisualizar"}) {
    const int esquerda = Campo<QWidget>(*w, nome)->x();
    EXPECT_GT(esquerda, x) << nome;
    x = esquerda;
  }
  EXPECT_EQ(Campo<QWidget>(*w, "pnlBotoes")->focusPolicy(), Qt::NoFocus);
}

TEST_F(Janela, EnterEmQualquerCampoImprime) {
  auto w = Abrir();
  // An invalid CPF/CNPJ makes the print command answer with its message,
  // which shows that Enter reached it.
  Campo(*w, "edtCPF")->setText("123");
  for (const char* nome : {"edtLocal", "edtValor", "edtDestinatario", "edtEndDestinatario",
                           "edtValorExtenso", "edtReferente", "edtEmitente", "edtCPF",
                           "edtEnderecoEmitente", "dtpData"}) {
    QWidget* campo = w->findChild<QWidget*>(nome);
    ASSERT_TRUE(janela_.Ativar());  // back from the last message box
    campo->setFocus(Qt::MouseFocusReason);
    ASSERT_NE(QApplication::focusWidget(), nullptr) << nome;
    const QStringList caixas =
        suporte::FecharCaixas([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    // "123": too few digits, and the box says so.
    EXPECT_EQ(caixas, QStringList{QString::fromUtf8(i18n::mensagens::scpftamanho.Texto())}) << nome;
  }
}

TEST_F(Janela, CamposGuardamMaiusculasDigitadasOuAtribuidas) {
  auto w = Abrir();
  auto* local = Campo(*w, "edtLocal");
  local->setFocus();
  QTest::keyClicks(local, "sao");
  Digitar(local, QString::fromUtf8("ç"));
  EXPECT_EQ(local->text(), QString::fromUtf8("SAOÇ"));
  // Typing in the middle keeps the cursor where the user types.
  local->setCursorPosition(1);
  Digitar(local, QString::fromUtf8("ã"));
  EXPECT_EQ(local->text(), QString::fromUtf8("SÃAOÇ"));
  EXPECT_EQ(local->cursorPosition(), 2);

  QSignalSpy mudancas(local, &QLineEdit::textChanged);
  local->setText(QString::fromUtf8("são paulo, straße"));
  ASSERT_EQ(mudancas.count(), 1);  // one change, carrying the capitals
  EXPECT_EQ(mudancas.at(0).at(0).toString(), QString::fromUtf8("SÃO PAULO, STRASSE"));
  EXPECT_EQ(local->text(), QString::fromUtf8("SÃO PAULO, STRASSE"));
}

TEST_F(Janela, PrimeiroFechamentoCriaOArquivoComAsQuatroChaves) {
  auto w = Abrir();
  QTest::keyClicks(Campo(*w, "edtLocal"), "cidade");
  QTest::keyClicks(Campo(*w, "edtEmitente"), "empresa");
  QTest::keyClicks(Campo(*w, "edtCPF"), "24681357928");
  QTest::keyClicks(Campo(*w, "edtDestinatario"), "pagador");
  QTest::keyClicks(Campo(*w, "edtReferente"), "aluguel");
  Campo(*w, "edtValor")->setText("10");
  QTest::mouseClick(Campo<QPushButton>(*w, "btnSair"), Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(suporte::Conteudo(Ini()),
            "[Config]\nLocal=CIDADE\nEmitente=EMPRESA\nCPF/CNPJ=24681357928\nEndere\xC3\xA7o=\n");

  // The next run has the issuer back and the rest afresh.
  ui::TformPrincipal outra(Ini());
  EXPECT_EQ(Campo(outra, "edtLocal")->text(), "CIDADE");
  EXPECT_EQ(Campo(outra, "edtEmitente")->text(), "EMPRESA");
  EXPECT_EQ(Campo(outra, "edtCPF")->text(), "24681357928");
  EXPECT_EQ(Campo(outra, "edtDestinatario")->text(), "");
  EXPECT_EQ(Campo(outra, "edtReferente")->text(), "");
  EXPECT_EQ(Campo(outra, "edtValor")->text(), "0,00");
}

TEST_F(Janela, ValoresEmMinusculasNoArquivoVoltamEmMaiusculas) {
  ASSERT_TRUE(suporte::Escrever(Ini(), "[Config]\nLocal=s\xC3\xA3o paulo\nEmitente=X\n"));
  ui::TformPrincipal w(Ini());
  EXPECT_EQ(Campo(w, "edtLocal")->text(), QString::fromUtf8("SÃO PAULO"));
  EXPECT_EQ(Campo(w, "edtEmitente")->text(), "X");
  EXPECT_EQ(Campo(w, "edtCPF")->text(), "");
  w.show();
  EXPECT_TRUE(w.close());  // the close box passes the same way as "Sair"
  EXPECT_EQ(suporte::Conteudo(Ini()),
            "[Config]\nLocal=S\xC3\x83O PAULO\nEmitente=X\nCPF/CNPJ=\nEndere\xC3\xA7o=\n");
}

TEST_F(Janela, ArquivoQueNaoAbreMostraErroEAJanelaAbreSemVersao) {
  ASSERT_TRUE(QDir().mkdir(Ini()));  // a folder where the file should be
  std::unique_ptr<ui::TformPrincipal> w;
  const QStringList caixas =
      suporte::FecharCaixas([&] { w = std::make_unique<ui::TformPrincipal>(Ini()); });
  ASSERT_EQ(caixas.size(), 1);
  EXPECT_TRUE(caixas[0].contains(Ini())) << caixas[0].toStdString();
  EXPECT_EQ(w->windowTitle(), "Quarvel Recibo");
  EXPECT_EQ(Campo<QDateEdit>(*w, "dtpData")->date(), QDate::currentDate());
  EXPECT_EQ(Campo(*w, "edtValor")->text(), "0,00");

  // Closing cannot save either: every attempt says so, and "Cancelar" (or
  // closing the box) keeps the window.
  w->show();
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    bool fechou = true;
    const QStringList erros = tentativa == 0
                                  ? suporte::ResponderCaixas([&] { fechou = w->close(); },
                                                           QStringList{"btnCancelar"})
                                  : suporte::FecharCaixas([&] { fechou = w->close(); });
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(Ini()));
  }
  QDir().rmdir(Ini());
  EXPECT_TRUE(w->close());
}

TEST(EstiloBotao, DezPixelsEntreGlifoELegenda) {
  // A glyph of solid red, so that its edge is exact; the caption's ink starts
  // at its first letter's side bearing (a pixel or two) after the space.
  QPixmap vermelho(16, 16);
  vermelho.fill(Qt::red);
  ui::TEstiloBotao estilo;
  QPushButton botao(QIcon(vermelho), "Imprimir");
  botao.setStyle(&estilo);
  botao.setIconSize(QSize(16, 16));
  botao.resize(100, 25);
  const QImage imagem = botao.grab().toImage();
  int fimGlifo = -1, inicioTexto = -1;
  for (int x = 0; x < imagem.width(); ++x) {
    for (int y = 0; y < imagem.height(); ++y) {
      const QColor c = imagem.pixelColor(x, y);
      if (c == QColor(Qt::red)) fimGlifo = x;
      if (fimGlifo >= 0 && x > fimGlifo && inicioTexto < 0 && c.red() < 128 && c.green() < 128)
        inicioTexto = x;
    }
  }
  ASSERT_GE(fimGlifo, 0);
  ASSERT_GT(inicioTexto, fimGlifo);
  const int espaco = inicioTexto - fimGlifo - 1;
  EXPECT_GE(espaco, 10);
  EXPECT_LE(espaco, 12);
}

TEST_F(Janela, EnderecoColadoEmDuasLinhasFicaNumaLinhaDoArquivo) {
  auto w = Abrir();
  auto* endereco = Campo(*w, "edtEnderecoEmitente");
  endereco->setFocus();
  QGuiApplication::clipboard()->setText("Rua X, 100\r\nCentro");
  QTest::keyClick(endereco, Qt::Key_V, Qt::ControlModifier);
  auto* emitente = Campo(*w, "edtEmitente");
  emitente->setFocus();
  QGuiApplication::clipboard()->setText("acme\n[Outra]\nLocal=x");
  QTest::keyClick(emitente, Qt::Key_V, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(Campo<QPushButton>(*w, "btnSair"), Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(suporte::Conteudo(Ini()),
            "[Config]\nLocal=\nEmitente=ACME [OUTRA] LOCAL=X\nCPF/CNPJ=\n"
            "Endere\xC3\xA7o=RUA X, 100 CENTRO\n");
  janela_.Fechar();
  ui::TformPrincipal outra(Ini());
  EXPECT_EQ(Campo(outra, "edtEmitente")->text(), "ACME [OUTRA] LOCAL=X");
  EXPECT_EQ(Campo(outra, "edtEnderecoEmitente")->text(), "RUA X, 100 CENTRO");
}

TEST_F(Janela, DesfazerDepoisDeDigitarChegaAoArquivo) {
  ASSERT_TRUE(suporte::Escrever(Ini(), "[Config]\nEmitente=ANTIGA\n"));
  auto w = Abrir();
  auto* emitente = Campo(*w, "edtEmitente");
  emitente->setFocus();
  emitente->selectAll();
  QTest::keyClicks(emitente, "empresa x");
  EXPECT_EQ(emitente->text(), "EMPRESA X");
  QTest::keyClick(emitente, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(emitente->text(), "ANTIGA");
  QTest::mouseClick(Campo<QPushButton>(*w, "btnSair"), Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(suporte::Conteudo(Ini()), "[Config]\nEmitente=ANTIGA\nLocal=\nCPF/CNPJ=\nEndere\xC3\xA7o=\n");
}

TEST_F(Janela, ConfiguracaoEmPastaQueAindaNaoExisteECriadaAoFechar) {
  const QString caminho = janela_.Pasta("nova/pasta/recibo.ini");
  auto w = std::make_unique<ui::TformPrincipal>(caminho);
  w->show();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(suporte::Conteudo(caminho), "[Config]\nLocal=\nEmitente=\nCPF/CNPJ=\nEndere\xC3\xA7o=\n");
}

class GuardaUrl : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> abertas;
 public slots:
  void abrir(const QUrl& url) { abertas << url; }
};

TEST_F(Janela, LegendaEBannerAbremAPaginaEALegendaMudaSobOMouse) {
  auto w = Abrir();
  GuardaUrl guarda;
  QDesktopServices::setUrlHandler("http", &guarda, "abrir");
  QTest::mouseClick(Campo<QLabel>(*w, "lblPropaganda"), Qt::LeftButton);
  QTest::mouseClick(Campo<QLabel>(*w, "Image1"), Qt::LeftButton);
  QDesktopServices::unsetUrlHandler("http");
  ASSERT_EQ(guarda.abertas.size(), 2);
  for (const QUrl& url : guarda.abertas) {
    EXPECT_EQ(url.scheme(), "http");
    EXPECT_EQ(url.query(), "campanha=recibo");
    EXPECT_EQ(url.path(), "");
    EXPECT_EQ(url.toString().toStdString(), ui::shomepage.Texto());
  }

  auto* legenda = Campo<QLabel>(*w, "lblPropaganda");
  QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(legenda, &entra);
  EXPECT_EQ(legenda->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
  EXPECT_TRUE(legenda->font().underline());
  EXPECT_TRUE(legenda->font().bold());
  QEvent sai(QEvent::Leave);
  QApplication::sendEvent(legenda, &sai);
  EXPECT_EQ(legenda->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_FALSE(legenda->font().underline());
  EXPECT_TRUE(legenda->font().bold());
}

// An icon made when first asked for: nothing is drawn before, it is drawn
// once for all its copies, and every question gets the answer the icon
// made at once would give.
QIcon IconeDeTeste() {
  QPixmap imagem(16, 16);
  imagem.fill(Qt::transparent);
  QPainter p(&imagem);
  p.fillRect(QRect(2, 3, 9, 7), QColor(0x10, 0x80, 0x30));
  p.end();
  QIcon icone(imagem);
  QPixmap grande(32, 32);
  grande.fill(QColor(0x90, 0x20, 0x20));
  icone.addPixmap(grande);
  return icone;
}

TEST(IconeAdiado, FeitoUmaVezQuandoPedidoPelaPrimeira) {
  int feitos = 0;
  const QIcon icone = ui::IconeAdiado([&feitos] {
    ++feitos;
    return IconeDeTeste();
  });
  QIcon copia = icone;
  EXPECT_FALSE(icone.isNull());
  EXPECT_EQ(feitos, 0);
  copia.detach();  // a copy of its own: made once all the same
  EXPECT_FALSE(copia.pixmap(QSize(16, 16)).isNull());
  EXPECT_EQ(feitos, 1);
  EXPECT_FALSE(icone.pixmap(QSize(16, 16)).isNull());
  EXPECT_EQ(feitos, 1);
}

TEST(IconeAdiado, RespondeComoOIconeFeitoDeUmaVez) {
  const QIcon adiado = ui::IconeAdiado(IconeDeTeste);
  const QIcon feito = IconeDeTeste();
  struct Caso {
    QSize tamanho;
    qreal escala;
    QIcon::Mode modo;
  };
  const Caso casos[] = {
      {{16, 16}, 1.0, QIcon::Normal}, {{32, 32}, 1.0, QIcon::Normal},   {{24, 24}, 1.0, QIcon::Normal},
      {{16, 16}, 2.0, QIcon::Normal}, {{16, 16}, 1.0, QIcon::Disabled}, {{8, 8}, 1.0, QIcon::Selected},
  };
  for (const Caso& c : casos) {
    const QString rotulo = QStringLiteral("%1x%2 @%3 modo %4")
                               .arg(c.tamanho.width()).arg(c.tamanho.height()).arg(c.escala).arg(c.modo);
    const QPixmap esperado = feito.pixmap(c.tamanho, c.escala, c.modo);
    const QPixmap obtido = adiado.pixmap(c.tamanho, c.escala, c.modo);
    EXPECT_EQ(obtido.size(), esperado.size()) << rotulo.toStdString();
    EXPECT_EQ(obtido.devicePixelRatio(), esperado.devicePixelRatio()) << rotulo.toStdString();
    EXPECT_EQ(obtido.toImage().convertToFormat(QImage::Format_ARGB32),
              esperado.toImage().convertToFormat(QImage::Format_ARGB32))
        << rotulo.toStdString();
    EXPECT_EQ(adiado.actualSize(c.tamanho, c.modo), feito.actualSize(c.tamanho, c.modo)) << rotulo.toStdString();
  }
  EXPECT_EQ(adiado.availableSizes(), feito.availableSizes());
  // Painted into a rectangle larger than its pictures, centred as the icon is.
  auto pintado = [](const QIcon& icone) {
    QImage tela(40, 30, QImage::Format_ARGB32);
    tela.fill(QColor(0xFF, 0x00, 0xFF));
    QPainter p(&tela);
    icone.paint(&p, QRect(1, 2, 38, 26));
    p.end();
    return tela;
  };
  EXPECT_EQ(pintado(adiado), pintado(feito));
}

TEST(IconeAdiado, SemIconeFeitoNaoTemImagem) {
  const QIcon vazio = ui::IconeAdiado([] { return QIcon(); });
  EXPECT_FALSE(vazio.isNull());  // what a button asks before it shows
  EXPECT_TRUE(vazio.pixmap(QSize(16, 16)).isNull());
  const QIcon semFazer = ui::IconeAdiado(nullptr);
  EXPECT_TRUE(semFazer.pixmap(QSize(16, 16)).isNull());
}

}  // namespace

#include "formprincipal_test.moc"
