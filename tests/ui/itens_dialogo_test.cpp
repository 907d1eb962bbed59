// "Discriminar" cuts a description at its limit with a word, as the window's
// fields do: typed, pasted or dropped text past 26 characters keeps what
// fits, and the line's tooltip and a short message say so until the next
// edit that fits. A longer description loaded from a receipt stays whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include "ui/itens.h"
#include "ui/textosjanelas.h"

namespace {

QString Aviso(int limite) { return ui::textos::Texto(ui::textos::stextocortado, {QString::number(limite)}); }

struct Caso {
  const char* nome;
  std::string carregado;  // the line's item as the dialog opens ("" = none)
  QString antes;          // typed first, within the limit
  int cursor;             // where the cursor goes then (-1: the end)
  QString colado;         // pasted with Ctrl+V ("" = none)
  QString digitado;       // typed then
  QString esperado;
  int limite;             // the limit the word names; 0 = no word
};

TEST(DescricaoDoItem, CortadaNoLimiteComAvisoNaDicaENaMensagem) {
  const QString dica = ui::textos::Texto(ui::textos::sdicadescricaoitem);
  const Caso casos[] = {
      {"digitado dentro do limite", "", "ALUGUEL DE MARÇO", -1, "", "", "ALUGUEL DE MARÇO", 0},
      {"digitado exatamente até 26", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", -1, "", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0},
      {"digitado além de 26", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", -1, "", "12", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26},
      {"colado no fim, o que cabe entra", "", "ALUGUEL ", -1, "APARTAMENTO 101 BLOCO B TORRE 2", "",
       "ALUGUEL APARTAMENTO 101 BL", 26},
      {"colado no meio, o texto de antes fica", "", "ABCDEFGHIJKLMNOPQRSTUVWXY", 5, "12345", "",
       "ABCDE1FGHIJKLMNOPQRSTUVWXY", 26},
      {"carregado mais longo fica inteiro", "CONDOMÍNIO DEZEMBRO/2026 BLOCO", "", -1, "", "",
       "CONDOMÍNIO DEZEMBRO/2026 BLOCO", 0},
      {"carregado mais longo, limite o dele", "CONDOMÍNIO DEZEMBRO/2026 BLOCO", "", -1, "", "X",
       "CONDOMÍNIO DEZEMBRO/2026 BLOCO", 30},
  };
  for (const Caso& c : casos) {
    std::vector<recibo::TItem> itens;
    if (!c.carregado.empty()) itens.push_back({c.carregado, 10000});
    ui::TformItens dialogo(itens);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo)) << c.nome;
    auto* combo = dialogo.findChild<QComboBox*>("cmbDescricao1");
    ASSERT_NE(combo, nullptr);
    QLineEdit* linha = combo->lineEdit();
    linha->setFocus();
    linha->end(false);
    QTest::keyClicks(linha, c.antes);
    if (c.cursor >= 0) linha->setCursorPosition(c.cursor);
    if (!c.colado.isEmpty()) {
      QGuiApplication::clipboard()->setText(c.colado);
      QTest::keyClick(linha, Qt::Key_V, Qt::ControlModifier);
    }
    QTest::keyClicks(linha, c.digitado);
    EXPECT_EQ(combo->currentText(), c.esperado) << c.nome;
    EXPECT_EQ(combo->toolTip(), c.limite > 0 ? Aviso(c.limite) : dica) << c.nome;
    if (c.limite > 0) {
      EXPECT_TRUE(QToolTip::isVisible()) << c.nome;
      EXPECT_EQ(QToolTip::text(), Aviso(c.limite)) << c.nome;
    }
    QToolTip::hideText();
  }
}

TEST(DescricaoDoItem, EdicaoQueCabeDevolveADicaEOCortadoEOQueSeConfirma) {
  ui::TformItens dialogo({});
  dialogo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
  auto* combo = dialogo.findChild<QComboBox*>("cmbDescricao1");
  QLineEdit* linha = combo->lineEdit();
  linha->setFocus();
  QTest::keyClicks(linha, QStringLiteral("taxa de administracao do imovel"));
  EXPECT_EQ(combo->toolTip(), Aviso(26));
  QTest::keyClick(linha, Qt::Key_Backspace);
  EXPECT_EQ(combo->toolTip(), ui::textos::Texto(ui::textos::sdicadescricaoitem));
  QTest::keyClicks(dialogo.findChild<QLineEdit*>("edtValorItem1"), QStringLiteral("150"));
  QTest::keyClick(linha, Qt::Key_Return);
  ASSERT_EQ(dialogo.result(), QDialog::Accepted);
  ASSERT_EQ(dialogo.Itens().size(), 1u);
  EXPECT_EQ(dialogo.Itens()[0].descricao, "TAXA DE ADMINISTRACAO DO");  // 26, less the Backspace, trimmed
}

}  // namespace
