// The upper-case edit field: one line, undo and redo, the typing limit;
// the date field as the user types a date into the window.
// GIVEN a field shown in a window, WHEN the user types, pastes, cuts, drops
// or undoes with real key and mouse events, THEN ...
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "ui/campos.h"
#include "ui/textosjanelas.h"
#include "ui/formprincipal.h"
#include "suporte/janela.h"

namespace {

class EditMaiusculas : public ::testing::Test {
 protected:
  void SetUp() override {
    janela = std::make_unique<QWidget>();
    janela->resize(400, 40);
    campo = new ui::TEditMaiusculas(janela.get());
    campo->setGeometry(5, 5, 390, 24);
    campo->setMaxLength(40);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    campo->setFocus();
  }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }

  void Colar(const QString& texto) {
    QGuiApplication::clipboard()->setText(texto);
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
  }
  // `texto` dragged over the field and dropped at (x, 10).
  void Soltar(const QString& texto, int x = 10) {
    QMimeData dados;
    dados.setText(texto);
    QDragEnterEvent entra(QPoint(x, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(campo, &entra);
    QDropEvent solta(QPointF(x, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(campo, &solta);
  }
  void Desfazer() { QTest::keyClick(campo, Qt::Key_Z, Qt::ControlModifier); }
  void Refazer() { QTest::keyClick(campo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

  // An action of the field's context menu, by Qt's own text for it.
  static QAction* Acao(QMenu* menu, const char* texto) {
    for (QAction* a : menu->actions())
      if (a->text().section('\t', 0, 0) == QLineEdit::tr(texto)) return a;
    return nullptr;
  }

  // The field's context menu, as a right click opens it.
  QMenu* AbrirMenu() {
    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(10, 10), campo->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(campo, &evento);
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* menu = qobject_cast<QMenu*>(w); menu != nullptr && menu->isVisible()) return menu;
    }
    return nullptr;
  }

  std::unique_ptr<QWidget> janela;
  ui::TEditMaiusculas* campo = nullptr;
};

TEST_F(EditMaiusculas, QuebrasDeLinhaViramUmBrancoAoColarDigitarEAtribuir) {
  struct Caso {
    const char* colado;
    const char* fica;
  };
  const Caso casos[] = {
      {"Rua X, 100\r\nCentro", "RUA X, 100 CENTRO"},  // CR LF: one blank
      {"a\nb\rc", "A B C"},                            // LF, CR
      {"a\n\nb", "A  B"},                              // each break is one blank
      {"acme\n[Outra]\nLocal=x", "ACME [OUTRA] LOCAL=X"},
      {"\r\n", " "},
  };
  for (const auto& c : casos) {
    campo->clear();
    Colar(QString::fromUtf8(c.colado));
    EXPECT_EQ(campo->text(), QString::fromUtf8(c.fica)) << "pasted " << c.colado;
    campo->setText(QString::fromUtf8(c.colado));
    EXPECT_EQ(campo->text(), QString::fromUtf8(c.fica)) << "assigned " << c.colado;
  }
  // A key event carrying a line break with its text, as some input tools send.
  campo->clear();
  QTest::keyClicks(campo, "ab");
  QKeyEvent quebra(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\n"));
  QApplication::sendEvent(campo, &quebra);
  QTest::keyClicks(campo, "c");
  EXPECT_FALSE(campo->text().contains(QLatin1Char('\n')));
  EXPECT_FALSE(campo->text().contains(QLatin1Char('\r')));
}

TEST_F(EditMaiusculas, DesfazerERefazerADigitacaoComoUmaMudancaEmMaiusculas) {
  QSignalSpy mudancas(campo, &QLineEdit::textChanged);
  QTest::keyClicks(campo, "empresa x");
  EXPECT_EQ(campo->text(), "EMPRESA X");
  EXPECT_EQ(mudancas.count(), 9);  // one change a key, each already in capitals
  for (const auto& args : mudancas) EXPECT_EQ(args.at(0).toString(), args.at(0).toString().toUpper());
  ASSERT_TRUE(campo->isUndoAvailable());

  Desfazer();
  EXPECT_EQ(campo->text(), "");
  EXPECT_TRUE(campo->isRedoAvailable());
  Refazer();
  EXPECT_EQ(campo->text(), "EMPRESA X");
  Desfazer();
  QTest::keyClick(campo, Qt::Key_Y, Qt::ControlModifier);  // the other redo key
  EXPECT_EQ(campo->text(), "EMPRESA X");
}

TEST_F(EditMaiusculas, ColarECortarSaoPassosProprios) {
  QTest::keyClicks(campo, "rua");
  Colar(QStringLiteral(" x\r\ncentro"));
  QTest::keyClicks(campo, "!");
  EXPECT_EQ(campo->text(), "RUA X CENTRO!");
  Desfazer();
  EXPECT_EQ(campo->text(), "RUA X CENTRO");  // the typing after the paste
  Desfazer();
  EXPECT_EQ(campo->text(), "RUA");  // the paste
  Desfazer();
  EXPECT_EQ(campo->text(), "");  // the typing before it
  Refazer();
  Refazer();
  EXPECT_EQ(campo->text(), "RUA X CENTRO");

  // Cut, then undo brings the text back.
  campo->selectAll();
  QTest::keyClick(campo, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(campo->text(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "RUA X CENTRO");
  Desfazer();
  EXPECT_EQ(campo->text(), "RUA X CENTRO");

  // Pasting over a selection replaces it, in one step.
  campo->setSelection(4, 1);
  Colar(QStringLiteral("y"));
  EXPECT_EQ(campo->text(), "RUA Y CENTRO");
  Desfazer();
  EXPECT_EQ(campo->text(), "RUA X CENTRO");
}

TEST_F(EditMaiusculas, MenuDeContextoDesfazEColaComoOTeclado) {
  QTest::keyClicks(campo, "abc");
  QMenu* menu = AbrirMenu();
  ASSERT_NE(menu, nullptr);
  QAction* desfazer = Acao(menu, "&Undo");
  ASSERT_NE(desfazer, nullptr);
  EXPECT_TRUE(desfazer->isEnabled());  // greyed while the upper-casing threw the history away
  desfazer->trigger();
  EXPECT_EQ(campo->text(), "");
  menu->close();

  QGuiApplication::clipboard()->setText(QStringLiteral("dois\nnomes"));
  menu = AbrirMenu();
  ASSERT_NE(menu, nullptr);
  QAction* colar = Acao(menu, "&Paste");
  ASSERT_NE(colar, nullptr);
  colar->trigger();
  menu->close();
  EXPECT_EQ(campo->text(), "DOIS NOMES");
  EXPECT_TRUE(campo->isUndoAvailable());
}

TEST_F(EditMaiusculas, TextoSoltadoEntraAjustado) {
  Soltar(QStringLiteral("linha um\r\nlinha dois"));
  EXPECT_EQ(campo->text(), "LINHA UM LINHA DOIS");
  EXPECT_TRUE(campo->isUndoAvailable());
}

TEST_F(EditMaiusculas, LimiteValeParaDigitarEColarNaoParaOTextoAtribuidoInteiro) {
  campo->setMaxLength(10);
  QTest::keyClicks(campo, "abcdefghijkl");
  EXPECT_EQ(campo->text(), "ABCDEFGHIJ");
  campo->clear();
  Colar(QStringLiteral("0123456789abc"));
  EXPECT_EQ(campo->text(), "0123456789");

  // A longer text from the program stays whole...
  const QString longo = QStringLiteral("rua com nome comprido");  // 21
  campo->AtribuirInteiro(longo);
  EXPECT_EQ(campo->text(), longo.toUpper());
  EXPECT_EQ(campo->LimiteDigitacao(), 10);
  // ...typing and pasting add nothing to it...
  campo->end(false);
  QTest::keyClicks(campo, "x");
  Colar(QStringLiteral("y"));
  EXPECT_EQ(campo->text(), longo.toUpper());
  // ...deleting works and can be undone...
  campo->selectAll();
  QTest::keyClick(campo, Qt::Key_Delete);
  EXPECT_EQ(campo->text(), "");
  Desfazer();
  EXPECT_EQ(campo->text(), longo.toUpper());
  // ...and once it is short, typing stops at the limit again.
  campo->selectAll();
  QTest::keyClicks(campo, "abcdefghijkl");
  EXPECT_EQ(campo->text(), "ABCDEFGHIJ");

  // A shorter text assigned next: the limit is the typing limit again.
  campo->AtribuirInteiro(QStringLiteral("curto"));
  EXPECT_EQ(campo->maxLength(), 10);
  EXPECT_EQ(campo->text(), "CURTO");
}

// Text cut at the limit is said, pasted, typed or dropped alike: a short
// message at the field and its tooltip, which goes back to what it was
// with the next edit that goes in whole.
TEST_F(EditMaiusculas, CortadoNoLimiteDizQueCortou) {
  campo->setMaxLength(10);
  campo->setToolTip("dica do campo");
  const QString aviso = ui::textos::Texto(ui::textos::stextocortado, {"10"});
  auto avisado = [&] { return campo->toolTip() == aviso && QToolTip::isVisible() && QToolTip::text() == aviso; };
  Colar(QStringLiteral("0123456789abc"));
  EXPECT_EQ(campo->text(), "0123456789");
  EXPECT_TRUE(avisado());
  QToolTip::hideText();
  // Typed past the limit: each refused key says so again.
  QTest::keyClicks(campo, "x");
  EXPECT_EQ(campo->text(), "0123456789");
  EXPECT_TRUE(avisado());
  // A paste that fits takes the warning away.
  campo->selectAll();
  Colar(QStringLiteral("abc"));
  EXPECT_EQ(campo->text(), "ABC");
  EXPECT_EQ(campo->toolTip(), "dica do campo");
  // Dropped past the limit.
  Soltar(QStringLiteral("defghijklmnop"), 5);
  EXPECT_EQ(campo->text().size(), 10);
  EXPECT_TRUE(avisado());
  // Typed within the limit, nothing is said.
  campo->selectAll();
  QTest::keyClicks(campo, "curto");
  EXPECT_EQ(campo->toolTip(), "dica do campo");
  QToolTip::hideText();
}

}  // namespace

namespace {

// The date field of the window, typed as people write a date. GIVEN the
// window with a date a long way from the one typed, WHEN the user enters the
// field by a click (anywhere in the text), Tab or Shift+Tab and types, THEN
// the field starts at the day, a separator never leaves it, Valor stays as
// it was and the date is the one written.
class DataDigitada : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's locale, as it starts (dd/MM/yyyy under any system).
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ASSERT_TRUE(janela.Abrir());
    data = janela->findChild<ui::TDataEdit*>(QStringLiteral("dtpData"));
    valor = janela->findChild<QLineEdit*>(QStringLiteral("edtValor"));
    extenso = janela->findChild<QLineEdit*>(QStringLiteral("edtValorExtenso"));
    local = janela->findChild<QLineEdit*>(QStringLiteral("edtLocal"));
    ASSERT_TRUE(data && valor && extenso && local);
    valor->setText(QStringLiteral("122,00"));
  }

  void TearDown() override {
    janela.Fechar();
    QLocale::setDefault(localeAntes);
  }

  // The widget holding the focus, or its named ancestor (the field's inner
  // line edit holds the focus for it).
  static QWidget* Foco() {
    QWidget* foco = QApplication::focusWidget();
    while (foco != nullptr && foco->objectName().isEmpty()) foco = foco->parentWidget();
    return foco;
  }

  enum class Entrada { CliqueNoDia, CliqueNoMes, CliqueNoAno, Tab, ShiftTab };

  void Entrar(Entrada entrada) {
    QLineEdit* texto = data->findChild<QLineEdit*>();
    const int altura = texto->height() / 2;
    const QFontMetrics fm(texto->font());
    switch (entrada) {
      case Entrada::CliqueNoDia:
      case Entrada::CliqueNoMes:
      case Entrada::CliqueNoAno: {
        // The middle of the section's characters in the shown text.
        const int inicio = entrada == Entrada::CliqueNoDia ? 0 : entrada == Entrada::CliqueNoMes ? 3 : 8;
        const int x = 2 + fm.horizontalAdvance(texto->text().left(inicio + 1));
        QTest::mouseClick(texto, Qt::LeftButton, Qt::NoModifier, QPoint(x, altura));
        break;
      }
      case Entrada::Tab:
        local->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
      case Entrada::ShiftTab:
        valor->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    }
  }

  const QLocale localeAntes;
  suporte::JanelaDeTeste janela;
  ui::TDataEdit* data = nullptr;
  QLineEdit* valor = nullptr;
  QLineEdit* extenso = nullptr;
  QLineEdit* local = nullptr;
};

TEST_F(DataDigitada, ComoSeEscreveEntrandoPorCliqueTabOuShiftTab) {
  const std::pair<Entrada, const char*> entradas[] = {
      {Entrada::CliqueNoDia, "clique no dia"}, {Entrada::CliqueNoMes, "clique no mês"},
      {Entrada::CliqueNoAno, "clique no ano"}, {Entrada::Tab, "Tab"},
      {Entrada::ShiftTab, "Shift+Tab"}};
  const std::pair<const char*, QDate> digitados[] = {
      {"01/12/2026", QDate(2026, 12, 1)}, {"01122026", QDate(2026, 12, 1)},
      {"1/12/26", QDate(2026, 12, 1)},    {"1/12/2026", QDate(2026, 12, 1)},
      {"01/12/26", QDate(2026, 12, 1)},   {"4/5/2027", QDate(2027, 5, 4)},
      {"31.01.41", QDate(1941, 1, 31)},   {"9-9-1999", QDate(1999, 9, 9)},
  };
  for (const auto& [entrada, nomeEntrada] : entradas) {
    for (const auto& [digitado, esperada] : digitados) {
      SCOPED_TRACE(std::string(nomeEntrada) + ": " + digitado);
      data->setDate(QDate(2001, 5, 15));
      const QString valorAntes = valor->text(), extensoAntes = extenso->text();
      Entrar(entrada);
      ASSERT_EQ(Foco(), data);
      EXPECT_EQ(data->currentSection(), QDateTimeEdit::DaySection);
      QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(digitado));
      EXPECT_EQ(Foco(), data) << "o foco saiu da data";
      EXPECT_EQ(valor->text(), valorAntes);
      EXPECT_EQ(extenso->text(), extensoAntes);
      // Leaving the field settles a two-digit year.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(data->date(), esperada) << data->text().toStdString();
      EXPECT_EQ(Foco(), valor);
      EXPECT_EQ(valor->text(), valorAntes);
    }
  }
}

// Home and End select the day and the year, from wherever the cursor is:
// the date typed next is the one written.
TEST_F(DataDigitada, HomeEEndSelecionamAPrimeiraEAUltimaSecao) {
  const Entrada entradas[] = {Entrada::Tab, Entrada::CliqueNoAno, Entrada::CliqueNoMes};
  for (const Entrada entrada : entradas) {
    SCOPED_TRACE(static_cast<int>(entrada));
    data->setDate(QDate(2001, 5, 15));
    Entrar(entrada);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(data->currentSection(), QDateTimeEdit::YearSection);
    EXPECT_EQ(data->findChild<QLineEdit*>()->selectedText(), "2001");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(data->currentSection(), QDateTimeEdit::DaySection);
    EXPECT_EQ(data->findChild<QLineEdit*>()->selectedText(), "15");
    QTest::keyClicks(QApplication::focusWidget(), "01/12/2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(data->date(), QDate(2026, 12, 1)) << data->text().toStdString();
  }
  // End, then the year alone.
  Entrar(Entrada::Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
  QTest::keyClicks(QApplication::focusWidget(), "2030");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(data->date(), QDate(2030, 12, 1));
}

TEST_F(DataDigitada, SeparadorDeSecaoIncompletaPassaAProximaEOUltimoFicaNoCampo) {
  data->setDate(QDate(2001, 5, 15));
  Entrar(Entrada::Tab);
  // "3" could still become 30 or 31: the separator closes the day.
  QTest::keyClicks(QApplication::focusWidget(), "3/");
  EXPECT_EQ(data->currentSection(), QDateTimeEdit::MonthSection);
  QTest::keyClicks(QApplication::focusWidget(), "1/2030///");
  EXPECT_EQ(Foco(), data);
  EXPECT_EQ(data->date(), QDate(2030, 1, 3));
}

TEST_F(DataDigitada, MostraTodosOsDigitosNaLarguraDaJanela) {
  ASSERT_EQ(data->width(), 89);
  ASSERT_EQ(data->displayFormat(), QStringLiteral("dd/MM/yyyy"));
  QLineEdit* texto = data->findChild<QLineEdit*>();
  const QFontMetrics fm(texto->font());
  for (const QDate& d : {QDate(2088, 8, 28), QDate(2000, 10, 20), QDate(1999, 9, 9)}) {
    data->setDate(d);
    // The edit's text needs its width plus the line edit's own two-pixel
    // margins; the text is never scrolled out of sight.
    const QString mostrado = texto->text();
    EXPECT_LE(fm.horizontalAdvance(mostrado) + 4 + texto->textMargins().left() + texto->textMargins().right(),
              texto->contentsRect().width())
        << mostrado.toStdString();
    EXPECT_TRUE(data->rect().contains(texto->geometry())) << mostrado.toStdString();
  }
}

TEST_F(DataDigitada, DataAMaisDeUmAnoDeHojeAvisaNaDicaENaCor) {
  const QDate hoje = QDate::currentDate();
  const std::pair<QDate, bool> casos[] = {
      {hoje, false},
      {hoje.addYears(1), false},
      {hoje.addYears(-1), false},
      {hoje.addYears(1).addDays(1), true},
      {hoje.addYears(-1).addDays(-1), true},
      {hoje.addYears(36), true},
  };
  for (const auto& [d, distante] : casos) {
    EXPECT_EQ(ui::TDataEdit::DataDistante(d, hoje), distante) << d.toString(Qt::ISODate).toStdString();
  }
  data->setDate(hoje);
  const QColor normal = data->palette().color(QPalette::Base);
  EXPECT_TRUE(data->toolTip().isEmpty());
  // Typed with the year wrong, the date is kept and the field says so.
  Entrar(Entrada::CliqueNoDia);
  QTest::keyClicks(QApplication::focusWidget(), hoje.toString(QStringLiteral("ddMM")) + QStringLiteral("2062"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(data->date().year(), 2062);
  EXPECT_EQ(data->toolTip(), QString::fromUtf8("Data a mais de um ano de hoje: confira o ano"));
  EXPECT_EQ(data->palette().color(QPalette::Base), ui::TDataEdit::kCorDataDistante);
  EXPECT_NE(normal, ui::TDataEdit::kCorDataDistante);
  data->setDate(hoje.addDays(-3));
  EXPECT_TRUE(data->toolTip().isEmpty());
  EXPECT_EQ(data->palette().color(QPalette::Base), normal);
}

}  // namespace

namespace {

// The save dialog writes the files' dates and sizes in the program's
// formats, whatever the system's (the tests run under C.UTF-8).
TEST(DialogoSalvar, DatasETamanhosNoFormatoDoPrograma) {
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  QTemporaryDir pasta;
  QFile arquivo(pasta.filePath(QStringLiteral("antigo.pdf")));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(QByteArray(3 * 1024 * 1024 / 2, 'x'));
  const QDateTime quando(QDate(2026, 1, 2), QTime(15, 4));
  ASSERT_TRUE(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
  arquivo.close();

  QString data, tamanho;
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialogo == nullptr) return;
    auto* lista = dialogo->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (lista == nullptr || lista->model() == nullptr) return;
    const QAbstractItemModel* m = lista->model();
    const QModelIndex raiz = lista->rootIndex();
    for (int i = 0; i < m->rowCount(raiz); ++i) {
      if (m->index(i, 0, raiz).data().toString() != QStringLiteral("antigo.pdf")) continue;
      data = m->index(i, 3, raiz).data().toString();
      tamanho = m->index(i, 1, raiz).data().toString();
      relogio.stop();
      dialogo->reject();
      return;
    }
  });
  relogio.start(20);
  QTimer limite;  // a dialog that never lists the file is closed all the same
  limite.setSingleShot(true);
  QObject::connect(&limite, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  limite.start(5000);
  const QString escolhido = ui::PerguntarArquivoParaSalvar(nullptr, QStringLiteral("dlgTeste"), QStringLiteral("Salvar"),
                                                            QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"),
                                                            pasta.path(), QStringLiteral("novo.pdf"));
  QLocale::setDefault(antes);
  EXPECT_TRUE(escolhido.isEmpty());
  EXPECT_EQ(data, QStringLiteral("02/01/2026 15:04"));
  EXPECT_EQ(tamanho, QStringLiteral("1,50 MiB"));
}

}  // namespace
