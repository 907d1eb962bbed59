// The issuer's kind of income in "Configurações" and the items' tick "Pago
// pelo locador", with real clicks and keys: what the user leaves is what
// the settings and the receipt get back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "ui/configuracoes.h"
#include "ui/itens.h"

namespace {

// A click on a radio button's circle, the part that takes it whatever its width.
void Clicar(QRadioButton* botao) { QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(6, botao->height() / 2)); }

template <typename T>
T* Filho(QWidget& pai, const char* nome) {
  T* filho = pai.findChild<T*>(QString::fromLatin1(nome));
  EXPECT_NE(filho, nullptr) << nome;
  return filho;
}

TEST(ImpostoRenda, AbaMostraEDevolveANatureza) {
  // GIVEN a plumber's settings
  ui::TformConfiguracoes dialogo(ui::TOpcoes{false, {}, {"trabalho", "225", "CRM 1"}, {}});
  dialogo.show();
  auto* abas = Filho<QTabWidget>(dialogo, "abasConfiguracoes");
  abas->setCurrentWidget(Filho<QWidget>(dialogo, "abaImpostoRenda"));
  auto* ocupacao = Filho<QLineEdit>(dialogo, "edtOcupacao");
  auto* registro = Filho<QLineEdit>(dialogo, "edtRegistroProfissional");
  EXPECT_TRUE(Filho<QRadioButton>(dialogo, "rdbNaturezaTrabalho")->isChecked());
  EXPECT_TRUE(ocupacao->isEnabled());
  EXPECT_FALSE(registro->isEnabled());  // only Receita Saúde asks for it
  EXPECT_EQ(dialogo.Opcoes().impostoRenda, (ui::TImpostoRenda{"trabalho", "225", "CRM 1"}));

  // WHEN Receita Saúde is chosen and the registration typed
  Clicar(Filho<QRadioButton>(dialogo, "rdbNaturezaSaude"));
  EXPECT_TRUE(registro->isEnabled());
  registro->clear();
  QTest::keyClicks(registro, "CRP 06/12345");
  // the code takes three digits, nothing else
  ocupacao->clear();
  QTest::keyClicks(ocupacao, "2a551");
  EXPECT_EQ(ocupacao->text(), "255");
  EXPECT_EQ(dialogo.Opcoes().impostoRenda, (ui::TImpostoRenda{"saude", "255", "CRP 06/12345"}));

  // WHEN rent is chosen: the fields close, and the settings keep the code and
  // registration they had, unused by rent
  Clicar(Filho<QRadioButton>(dialogo, "rdbNaturezaAluguel"));
  EXPECT_FALSE(ocupacao->isEnabled());
  EXPECT_FALSE(registro->isEnabled());
  EXPECT_EQ(dialogo.Opcoes().impostoRenda, (ui::TImpostoRenda{"aluguel", "225", "CRM 1"}));
}

TEST(ImpostoRenda, NadaEscolhidoFicaSemNatureza) {
  ui::TformConfiguracoes dialogo(ui::TOpcoes{false, {}, {}, {}});
  for (const char* nome : {"rdbNaturezaAluguel", "rdbNaturezaTrabalho", "rdbNaturezaSaude", "rdbNaturezaOutros"}) {
    EXPECT_FALSE(Filho<QRadioButton>(dialogo, nome)->isChecked()) << nome;
  }
  EXPECT_EQ(dialogo.Opcoes().impostoRenda, ui::TImpostoRenda{});
}

TEST(ImpostoRenda, ItensMarcadosPeloLocador) {
  const std::vector<recibo::TItem> itens{{"ALUGUEL", 150000, false}, {"IPTU", 12000, true}};
  // GIVEN a landlady's items, the IPTU marked
  ui::TformItens dialogo(itens, nullptr, true);
  dialogo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
  auto* aluguel = Filho<QCheckBox>(dialogo, "chkPagoPeloEmitente1");
  auto* iptu = Filho<QCheckBox>(dialogo, "chkPagoPeloEmitente2");
  auto* terceiro = Filho<QCheckBox>(dialogo, "chkPagoPeloEmitente3");
  EXPECT_TRUE(aluguel->isVisible());
  EXPECT_FALSE(aluguel->isChecked());
  EXPECT_TRUE(iptu->isChecked());
  // WHEN a condomínio is added and ticked
  auto* descricao = Filho<QComboBox>(dialogo, "cmbDescricao3");
  QTest::keyClicks(descricao->lineEdit(), "condominio");
  QTest::keyClicks(Filho<QLineEdit>(dialogo, "edtValorItem3"), "450,00");
  QTest::mouseClick(terceiro, Qt::LeftButton);
  dialogo.accept();
  // THEN the receipt's items carry the marks
  const std::vector<recibo::TItem> esperados{
      {"ALUGUEL", 150000, false}, {"IPTU", 12000, true}, {"CONDOMINIO", 45000, true}};
  EXPECT_EQ(dialogo.Itens(), esperados);
}

TEST(ImpostoRenda, ItensSemAMarcaVisivelAGuardam) {
  // Not a landlord: no tick shown, the marks the items had are not lost.
  const std::vector<recibo::TItem> itens{{"ALUGUEL", 150000, false}, {"IPTU", 12000, true}};
  ui::TformItens dialogo(itens, nullptr, false);
  dialogo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
  EXPECT_FALSE(Filho<QCheckBox>(dialogo, "chkPagoPeloEmitente2")->isVisible());
  dialogo.accept();
  EXPECT_EQ(dialogo.Itens(), itens);
}

}  // namespace
