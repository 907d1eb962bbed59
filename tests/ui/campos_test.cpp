// The upper-case edit field: one line, undo and redo, the typing limit.
// GIVEN a field shown in a window, WHEN the user types, pastes, cuts, drops
// or undoes with real key and mouse events, THEN ...
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "ui/campos.h"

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
  QMimeData dados;
  dados.setText(QStringLiteral("linha um\r\nlinha dois"));
  QDragEnterEvent entra(QPoint(10, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(campo, &entra);
  QDropEvent solta(QPointF(10, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(campo, &solta);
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

}  // namespace
