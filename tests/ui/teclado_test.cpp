// The keyboard alone: GIVEN the window on a settings file and a book in a
// temporary folder, WHEN the user fills a receipt, saves it as a PDF, opens
// "Recibos emitidos", searches, reprints the receipt found (choosing "Duas
// vias por folha" on the print dialog's "Recibo" tab) and closes the
// history, each by keys from tables, THEN every step lands where it should
// and no mouse event was needed. Also: the accessible names the fields
// carry, and where the focus goes after each of the window's own boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "i18n/mensagens.h"
#include "impressao/comando.h"
#include "livro/livro.h"
#include "ui/definicaojanela.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"

namespace {

QString Texto(const i18n::RecursoTexto& r) { return QString::fromStdString(std::string(r.Texto())); }

QString NomeDoFoco() {
  const QWidget* foco = QApplication::focusWidget();
  return foco != nullptr ? foco->objectName() : QStringLiteral("<none>");
}

// Counts the mouse's presses, releases and wheel turns anywhere in the program.
class ContaMouse : public QObject {
 public:
  ContaMouse() { qApp->installEventFilter(this); }
  ~ContaMouse() override { qApp->removeEventFilter(this); }
  int eventos = 0;

 protected:
  bool eventFilter(QObject*, QEvent* evento) override {
    switch (evento->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        ++eventos;
        break;
      default:
        break;
    }
    return false;
  }
};

// Typed key by key; a letter beyond ASCII (no key of QTest's table) comes as
// a keyboard layout sends it, a key event carrying its text.
void Digitar(QWidget* w, const QString& texto) {
  for (const QChar c : texto) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(w, static_cast<char>(c.unicode()));
    } else {
      QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// One step: what is typed where the focus is, the key that ends it, and
// where the focus is then.
struct Passo {
  const char* digitado;
  Qt::Key tecla;
  Qt::KeyboardModifiers modificadores;
  const char* focoDepois;
};

void Executar(const Passo& p) {
  QWidget* foco = QApplication::focusWidget();
  ASSERT_NE(foco, nullptr) << "before typing " << p.digitado;
  if (*p.digitado != '\0') Digitar(foco, QString::fromUtf8(p.digitado));
  QTest::keyClick(QApplication::focusWidget(), p.tecla, p.modificadores);
  EXPECT_EQ(NomeDoFoco().toStdString(), p.focoDepois) << "after typing \"" << p.digitado << "\"";
}

class Teclado : public ::testing::Test {
 protected:
  Teclado() : janela_(true) {}
  void SetUp() override { ASSERT_TRUE(janela_.Abrir()); }
  void TearDown() override { impressao::Impressora().setOutputFileName({}); }
  template <typename T = QLineEdit>
  T* Filho(const char* nome) { return janela_.Campo<T>(nome); }
  void Ativar() { ASSERT_TRUE(janela_.Ativar()); }

  suporte::JanelaDeTeste janela_;
};

// The widget with the focus in `janela`'s window.
QWidget* Foco(QWidget& janela) {
  QWidget* foco = QApplication::focusWidget();
  if (foco != nullptr && foco->window() == janela.window()) return foco;
  return janela.window()->focusWidget();
}

// Tab in `janela` until `chegou`, at most `vezes` presses; whether it got there.
bool TabAte(QWidget& janela, const std::function<bool(QWidget*)>& chegou, int vezes = 60) {
  for (int i = 0; i < vezes; ++i) {
    QWidget* foco = Foco(janela);
    if (foco == nullptr) return false;
    if (chegou(foco)) return true;
    QTest::keyClick(foco, Qt::Key_Tab);
  }
  return Foco(janela) != nullptr && chegou(Foco(janela));
}

TEST_F(Teclado, PreencheEmiteBuscaReimprimeEFechaSemMouse) {
  ContaMouse mouse;
  // GIVEN the window as it opens: the focus in "Local".
  ASSERT_EQ(NomeDoFoco().toStdString(), "edtLocal");
  // WHEN every field is typed and left with Tab, in the window's order.
  const Passo preencher[] = {
      {"são paulo", Qt::Key_Tab, Qt::NoModifier, "dtpData"},
      {"", Qt::Key_Tab, Qt::NoModifier, "edtValor"},  // today's date as it stands
      {"1500", Qt::Key_Tab, Qt::NoModifier, "edtDestinatario"},
      {"josé da silva", Qt::Key_Tab, Qt::NoModifier, "edtEndDestinatario"},
      {"rua a, 1", Qt::Key_Tab, Qt::NoModifier, "edtReferente"},
      {"aluguel de dezembro", Qt::Key_Tab, Qt::NoModifier, "edtEmitente"},
      {"maria das dores", Qt::Key_Tab, Qt::NoModifier, "edtCPF"},
      {"11144477735", Qt::Key_Tab, Qt::NoModifier, "edtEnderecoEmitente"},
      {"rua b, 2", Qt::Key_Tab, Qt::NoModifier, "btnConfiguracoes"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnRecibos"},
      // Back into the payer: Shift+Tab goes the other way round.
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnConfiguracoes"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "edtEnderecoEmitente"},
  };
  for (const Passo& p : preencher) ASSERT_NO_FATAL_FAILURE(Executar(p));
  // THEN the fields hold what was typed, as the window keeps it.
  const std::pair<const char*, const char*> campos[] = {
      {"edtLocal", "SÃO PAULO"},           {"edtValor", "1.500,00"},
      {"edtDestinatario", "JOSÉ DA SILVA"}, {"edtEndDestinatario", "RUA A, 1"},
      {"edtReferente", "ALUGUEL DE DEZEMBRO"}, {"edtEmitente", "MARIA DAS DORES"},
      {"edtCPF", "111.444.777-35"},         {"edtEnderecoEmitente", "RUA B, 2"},
  };
  for (const auto& [nome, texto] : campos) EXPECT_EQ(Filho(nome)->text().toStdString(), texto) << nome;
  EXPECT_EQ(Filho("edtValorExtenso")->text().toStdString(), "UM MIL E QUINHENTOS REAIS");

  // WHEN Ctrl+S, and Enter on the name the save dialog suggests (in the home
  // folder: this HOME has no documents folder).
  const QString pdf = janela_.Casa("Recibo 000001 - JOSÉ DA SILVA.pdf");
  suporte::AoAbrirDialogo<QDialog> salvar([](QDialog& d) {
    QWidget* nome = Foco(d);  // the name, as the dialog opens
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->objectName().toStdString(), "fileNameEdit");
    QTest::keyClick(nome, Qt::Key_Return);
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(salvar.visto) << "no save dialog";
  // THEN the PDF is there and the receipt is booked as number 1.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pdf); }, 3000));
  {
    livro::TLivroRecibos livro(janela_.Livro());
    const auto r = livro.Ler(1);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->pagador, "JOSÉ DA SILVA");
    EXPECT_EQ(r->valorCentavos, 150000);
    EXPECT_EQ(r->situacao, livro::Situacao::Emitido);
  }

  // WHEN Ctrl+S again on the same receipt: the question, answered by Esc
  // (Cancelar). THEN no number is taken and the focus is back in its field.
  Ativar();
  const QString focoAntes = NomeDoFoco();
  QString pergunta;
  suporte::AoAbrirDialogo<QMessageBox> repetido([&pergunta](QMessageBox& m) {
    pergunta = m.text();
    QTest::keyClick(Foco(m) != nullptr ? Foco(m) : &m, Qt::Key_Escape);
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(repetido.visto);
  EXPECT_TRUE(pergunta.contains(QStringLiteral("000001"))) << pergunta.toStdString();
  Ativar();
  EXPECT_EQ(NomeDoFoco(), focoAntes);
  EXPECT_EQ(livro::TLivroRecibos(janela_.Livro()).Quantidade(), 1);

  // WHEN Ctrl+H opens the history: the focus is in its search box.
  Ativar();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
  QPointer<ui::TformRecibos> recibos;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
    return recibos != nullptr && recibos->isActiveWindow();
  }, 2000));
  EXPECT_EQ(NomeDoFoco().toStdString(), "edtBusca");
  // Another receipt in the book, so that the search has one to leave out.
  {
    livro::TLivroRecibos livro(janela_.Livro());
    livro::Recibo outro;
    outro.pagador = "ANA";
    livro.Registrar(outro);
  }
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("jos"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 1; }, 2000));
  EXPECT_EQ(recibos->Modelo()->Numero(0), 1);
  // Tab goes on to the check box, past the two dates it has not turned on,
  // to the list; Tab leaves the list for its buttons, not its cells.
  const Passo historico[] = {
      {"", Qt::Key_Tab, Qt::NoModifier, "chkPeriodo"},
      {"", Qt::Key_Tab, Qt::NoModifier, "tblRecibos"},
      // The buttons left to right as they stand ("Copiar livro para o
      // servidor" is not shown: the book is on this computer).
      {"", Qt::Key_Tab, Qt::NoModifier, "btnReimprimir"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnEnviarEmail"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnEmitirDeNovo"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnCorrigir"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnCancelarRecibo"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnExportarCsv"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnCarneLeao"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnInformeAnual"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnConfiguracoes"},
      {"", Qt::Key_Tab, Qt::NoModifier, "btnFechar"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnConfiguracoes"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnInformeAnual"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnCarneLeao"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnExportarCsv"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnCancelarRecibo"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnCorrigir"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnEmitirDeNovo"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnEnviarEmail"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "btnReimprimir"},
      {"", Qt::Key_Backtab, Qt::ShiftModifier, "tblRecibos"},
  };
  for (const Passo& p : historico) ASSERT_NO_FATAL_FAILURE(Executar(p));
  auto* tabela = recibos->findChild<QTableView*>("tblRecibos");
  ASSERT_NE(tabela, nullptr);
  EXPECT_EQ(tabela->currentIndex().row(), 0);

  // WHEN Enter on the row: the print dialog, to a PDF file. In it, by keys:
  // Tab to the "Recibo" tab, onto "Duas vias por folha", Space, Enter.
  const QString reimpresso = janela_.Casa("reimpresso.pdf");
  impressao::Impressora().setOutputFileName(reimpresso);
  bool achouAba = false;
  bool marcou = false;
  QString focoInicial;
  bool paraArquivo = false;
  suporte::AoAbrirDialogo<QPrintDialog> imprimir([&](QPrintDialog& d) {
    // The options are behind the dialog's "Opções" button until it is pressed.
    auto* duasVias = d.findChild<QCheckBox*>("chkDuasVias");
    if (duasVias == nullptr) return;
    // Keys go where the focus is once the dialog has taken it.
    if (!QTest::qWaitForWindowActive(&d) || !QTest::qWaitFor([&d] { return Foco(d) != nullptr; }, 2000)) {
      return;
    }
    focoInicial = Foco(d)->metaObject()->className();
    // The printer: the file, the last of the list (a print server may
    // offer its queues first); End chooses it.
    if (TabAte(d, [](QWidget* w) { return w->objectName() == QStringLiteral("printers"); })) {
      auto* impressoras = qobject_cast<QComboBox*>(Foco(d));
      QTest::keyClick(impressoras, Qt::Key_End);
      paraArquivo = impressoras != nullptr && impressoras->currentIndex() == impressoras->count() - 1;
    }
    if (!duasVias->isVisible()) {
      // "Options >>", in any language.
      const bool noBotao = TabAte(d, [](QWidget* w) {
        auto* b = qobject_cast<QPushButton*>(w);
        return b != nullptr && b->text().contains(QStringLiteral(">>"));
      });
      if (noBotao) QTest::keyClick(Foco(d), Qt::Key_Space);
    }
    // On the tab bar, the arrows go from tab to tab.
    if (TabAte(d, [](QWidget* w) { return qobject_cast<QTabBar*>(w) != nullptr; })) {
      auto* barra = qobject_cast<QTabBar*>(Foco(d));
      for (int i = 0; i < barra->count() && barra->tabText(barra->currentIndex()) != "Recibo"; ++i) {
        QTest::keyClick(barra, Qt::Key_Right);
      }
      achouAba = barra->tabText(barra->currentIndex()) == "Recibo";
    }
    if (TabAte(d, [duasVias](QWidget* w) { return w == duasVias; }, 10)) {
      QTest::keyClick(duasVias, Qt::Key_Space);
      marcou = duasVias->isChecked();
    }
    QTest::keyClick(Foco(d), Qt::Key_Return);
    if (d.isVisible()) d.reject();  // not printed: the checks below say so
  });
  QTest::keyClick(tabela, Qt::Key_Return);
  ASSERT_TRUE(imprimir.visto) << "Enter on the row did not open the print dialog";
  EXPECT_TRUE(achouAba) << "the \"Recibo\" tab is not reached by keys from a "
                        << focoInicial.toStdString();
  EXPECT_TRUE(paraArquivo) << "the printer list is not reached by keys";
  EXPECT_TRUE(marcou) << "\"Duas vias por folha\" is not reached or checked by keys";
  // THEN the reprint is on paper and in the book, and the choice is kept.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(reimpresso); }, 3000));
  QFile arquivo(reimpresso);
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  EXPECT_TRUE(arquivo.read(5).startsWith("%PDF-"));
  {
    QFile ini(janela_.Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("DuasVias=1"));
  }

  // WHEN Esc: the history closes, the main window stays, the focus back in it.
  recibos->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(recibos.data()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos.isNull() || !recibos->isVisible(); }, 2000));
  Ativar();
  EXPECT_TRUE(janela_->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  suporte::AtenderPendentes();  // a close the key had queued has run by now
  EXPECT_TRUE(janela_->isVisible()) << "Esc closed the main window";
  EXPECT_EQ(mouse.eventos, 0);
}

// Each field says what it is to a screen reader: its label (the buddy, no
// accelerator added to the caption), or a name of its own.
TEST_F(Teclado, CamposTemNomeAcessivelPeloRotuloOuProprio) {
  for (const ui::TRotuloDoCampo& r : ui::kRotulosDosCampos) {
    auto* rotulo = Filho<QLabel>(r.rotulo);
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->buddy(), Filho<QWidget>(r.campo)) << r.rotulo;
    EXPECT_FALSE(rotulo->text().contains(QLatin1Char('&'))) << r.rotulo;
    EXPECT_EQ(rotulo->text().toStdString(), ui::ControleJanela(r.rotulo)->texto->Texto()) << r.rotulo;
  }
  // The names as Qt gives them to the accessibility bridge.
  struct Nome {
    const char* campo;
    QString nome;
  };
  const Nome nomes[] = {
      {"edtLocal", QStringLiteral("Local")},
      {"dtpData", QStringLiteral("Data")},
      {"edtValor", QStringLiteral("Valor")},
      {"edtDestinatario", QStringLiteral("Recebi(emos) de")},
      {"edtEndDestinatario", Texto(i18n::mensagens::senderecopagador)},
      {"edtValorExtenso", Texto(i18n::mensagens::svalorextenso)},
      {"edtReferente", QStringLiteral("Referente a")},
      {"edtEmitente", QStringLiteral("Emitente")},
      {"edtCPF", QStringLiteral("CPF/CNPJ")},
      {"edtEnderecoEmitente", Texto(i18n::mensagens::senderecoemitente)},
  };
  for (const Nome& n : nomes) {
    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(Filho<QWidget>(n.campo));
    ASSERT_NE(acc, nullptr) << n.campo;
    EXPECT_EQ(acc->text(QAccessible::Name), n.nome) << n.campo;
  }
  EXPECT_NE(Texto(i18n::mensagens::senderecopagador), Texto(i18n::mensagens::senderecoemitente));
  // The captions on the window are as they were.
  EXPECT_EQ(Filho<QLabel>("lblDestEndereco")->text(), QStringLiteral("Endereço"));
  EXPECT_EQ(Filho<QLabel>("lblEmitEndereco")->text(), QStringLiteral("Endereço"));

  // The words: their whole text, however long, in the description too.
  Filho("edtValor")->setText(QStringLiteral("987654321,99"));
  QAccessibleInterface* extenso = QAccessible::queryAccessibleInterface(Filho<QWidget>("edtValorExtenso"));
  const QString palavras = Filho("edtValorExtenso")->text();
  EXPECT_TRUE(palavras.endsWith(QStringLiteral("NOVENTA E NOVE CENTAVOS"))) << palavras.toStdString();
  EXPECT_EQ(extenso->text(QAccessible::Description), palavras);
  ASSERT_NE(extenso->textInterface(), nullptr);
  EXPECT_EQ(extenso->textInterface()->text(0, extenso->textInterface()->characterCount()), palavras);
  Filho("edtValor")->setText(QStringLiteral("0,00"));
  EXPECT_EQ(extenso->text(QAccessible::Description), QString());
}

// The history's search box, dates and list have names of their own; the
// date "até" stands beside is its buddy.
TEST_F(Teclado, HistoricoTemNomesAcessiveis) {
  janela_->btnRecibosClick();
  auto* recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
  ASSERT_NE(recibos, nullptr);
  const std::pair<const char*, QString> nomes[] = {
      {"edtBusca", Texto(i18n::mensagens::sbuscarrecibos)},
      {"chkPeriodo", QStringLiteral("Período de")},
      {"dtpDe", Texto(i18n::mensagens::speriodode)},
      {"dtpAte", Texto(i18n::mensagens::speriodoate)},
      {"tblRecibos", Texto(i18n::mensagens::slistarecibos)},
      {"btnReimprimir", QStringLiteral("Reimprimir")},
      {"btnEnviarEmail", QStringLiteral("Enviar por e-mail")},
      {"btnExportarCsv", QStringLiteral("Exportar CSV")},
      {"btnFechar", QStringLiteral("Fechar")},
  };
  for (const auto& [nome, esperado] : nomes) {
    auto* w = recibos->findChild<QWidget*>(QString::fromLatin1(nome));
    ASSERT_NE(w, nullptr) << nome;
    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(acc, nullptr) << nome;
    EXPECT_FALSE(esperado.isEmpty()) << nome;
    EXPECT_EQ(acc->text(QAccessible::Name), esperado) << nome;
  }
  EXPECT_EQ(recibos->findChild<QLabel*>("lblAte")->buddy(), recibos->findChild<QWidget*>("dtpAte"));
  recibos->close();
}

// After each of the window's own boxes the focus is where the user goes on:
// in the refused CPF/CNPJ, or back where it was for a question answered
// "no". A refused CPF/CNPJ says why in its description until it changes.
TEST_F(Teclado, FocoDepoisDasCaixasEMotivoDoCPFRecusado) {
  struct Caso {
    const char* descricao;
    const char* cpf;
    const char* pagador;
    const char* focoAntes;
    const char* focoDepois;
    const i18n::RecursoTexto* motivo;  // the CPF/CNPJ field's description, or none
  };
  const Caso casos[] = {
      {"check digits", "123.456.789-00", "ANA", "edtValor", "edtCPF", &i18n::mensagens::scpfdigitos},
      {"a CNPJ's check digits", "11.222.333/0001-00", "ANA", "edtDestinatario", "edtCPF",
       &i18n::mensagens::scpfdigitos},
      {"an alphanumeric CNPJ's check digits", "12.ABC.345/01DE-00", "ANA", "edtValor", "edtCPF",
       &i18n::mensagens::scpfdigitos},
      {"11 digits and a letter", "123.456.789-00 X", "ANA", "edtValor", "edtCPF",
       &i18n::mensagens::scpfdigitos},
      {"too few digits", "123", "ANA", "edtReferente", "edtCPF", &i18n::mensagens::scpftamanho},
      {"12 digits", "123456789012", "ANA", "edtReferente", "edtCPF", &i18n::mensagens::scpftamanho},
      {"only blanks", "   ", "ANA", "edtLocal", "edtCPF", &i18n::mensagens::scpftamanho},
      // A valid CPF and no payer: the question, answered with Esc ("Não").
      {"no payer, not issued", "111.444.777-35", "", "edtReferente", "edtReferente", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    Ativar();
    Filho("edtCPF")->setText(QString::fromUtf8(c.cpf));
    Filho("edtDestinatario")->setText(QString::fromUtf8(c.pagador));
    Filho("edtValor")->setText(QStringLiteral("10,00"));
    Filho<QWidget>(c.focoAntes)->setFocus();
    QString textoDaCaixa;
    suporte::AoAbrirDialogo<QMessageBox> caixa([&textoDaCaixa](QMessageBox& m) {
      textoDaCaixa = m.text();
      QTest::keyClick(Foco(m) != nullptr ? Foco(m) : &m, Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(caixa.visto);
    EXPECT_FALSE(textoDaCaixa.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000));
    Ativar();
    EXPECT_EQ(NomeDoFoco().toStdString(), c.focoDepois);
    const QString descricao = Filho("edtCPF")->accessibleDescription();
    EXPECT_EQ(descricao, c.motivo != nullptr ? Texto(*c.motivo) : QString());
    if (c.motivo != nullptr) {
      // The box says why, as the field's description does.
      EXPECT_EQ(textoDaCaixa, Texto(*c.motivo));
      // Changing the field takes the reason back (Backspace: a full field
      // takes no more digits).
      QTest::keyClick(Filho("edtCPF"), Qt::Key_End);
      QTest::keyClick(Filho("edtCPF"), Qt::Key_Backspace);
      EXPECT_EQ(Filho("edtCPF")->accessibleDescription(), QString());
    }
  }
  livro::TLivroRecibos livro(janela_.Livro());
  EXPECT_EQ(livro.Quantidade(), 0);
}

}  // namespace
