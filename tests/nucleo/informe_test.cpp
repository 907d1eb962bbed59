// What the year's statement decides before drawing: the kind of an item,
// the year asked by default, which payer a typed name is and the nearest.
#include <gtest/gtest.h>

#include <QDate>
#include <string>
#include <vector>

#include "nucleo/informe.h"

namespace {

TEST(EspecieDoItem, OMesNoFimNaoContaNemCaixaNemAcento) {
  const struct {
    const char* descricao;
    const char* nome;
  } casos[] = {
      // The month named at the end, in any spelling, goes.
      {"ALUGUEL JANEIRO", "ALUGUEL"},
      {"Aluguel fev", "ALUGUEL"},
      {"aluguel Março", "ALUGUEL"},
      {"ALUGUEL MARCO", "ALUGUEL"},
      {"ALUGUEL 01/2026", "ALUGUEL"},
      {"ALUGUEL - DEZ/2025", "ALUGUEL"},
      {"ALUGUEL JAN FEV", "ALUGUEL"},
      {"Aluguel de março", "ALUGUEL"},
      {"IPTU ref. 03", "IPTU"},
      {"condomínio abril", "CONDOMÍNIO"},
      // Nothing else does: a month inside, a word that only ends like one.
      {"MARÇO ALUGUEL", "MARÇO ALUGUEL"},
      {"TAXA EXTRA", "TAXA EXTRA"},
      {"IPTU", "IPTU"},
      {"AULAS DE VIOLÃO", "AULAS DE VIOLÃO"},
      {"ALUGUEL DEZEMBRADA", "ALUGUEL DEZEMBRADA"},
      // A description that is only a month stays whole.
      {"JANEIRO", "JANEIRO"},
      {"  junho  ", "JUNHO"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(nucleo::EspecieDoItem(c.descricao).nome, c.nome) << c.descricao;
  }
}

TEST(EspecieDoItem, UmaChavePorTipoComoABuscaCompara) {
  const std::vector<std::vector<const char*>> iguais = {
      {"ALUGUEL JANEIRO", "Aluguel fev", "aluguel", "ALUGUEL 12/2025"},
      {"CONDOMÍNIO MARÇO", "condominio marco", "Condomínio"},
      {"IPTU", "iptu jan"},
  };
  for (const auto& grupo : iguais) {
    for (const char* d : grupo) {
      EXPECT_EQ(nucleo::EspecieDoItem(d).chave, nucleo::EspecieDoItem(grupo.front()).chave) << d;
    }
  }
  EXPECT_NE(nucleo::EspecieDoItem("ALUGUEL").chave, nucleo::EspecieDoItem("CONDOMÍNIO").chave);
  EXPECT_NE(nucleo::EspecieDoItem("ALUGUEL").chave, nucleo::EspecieDoItem("ALUGUEL GARAGEM").chave);
}

TEST(AnoPadraoInforme, DeJaneiroAMaioOAnoAnterior) {
  const struct {
    QDate hoje;
    int ano;
  } casos[] = {
      {QDate(2026, 1, 1), 2025},  {QDate(2026, 3, 15), 2025}, {QDate(2026, 5, 31), 2025},
      {QDate(2026, 6, 1), 2026},  {QDate(2026, 12, 31), 2026}, {QDate(2000, 2, 29), 1999},
  };
  for (const auto& c : casos) EXPECT_EQ(nucleo::AnoPadraoInforme(c.hoje), c.ano) << c.hoje.toString(Qt::ISODate).toStdString();
}

TEST(MesmoPagador, AcentosCaixaEEspacosDeLado) {
  const struct {
    const char* digitado;
    const char* doLivro;
    bool mesmo;
  } casos[] = {
      {"JOÃO SILVA", "JOÃO SILVA", true},
      {"joão silva", "JOÃO SILVA", true},
      {"joao silva", "JOÃO SILVA", true},
      {"  Joao   Silva ", "JOÃO SILVA", true},
      {"JOAO SILVA", "JOÃO SILVA", true},
      {"joao-silva", "JOÃO SILVA", true},  // split where a letter ends, as the search splits
      // A beginning of the name is not the name.
      {"JOAO", "JOÃO SILVA", false},
      {"JOAO SILVA FILHO", "JOÃO SILVA", false},
      {"JOANA SILVA", "JOÃO SILVA", false},
      {"", "", false},
      {"--", "", false},
  };
  for (const auto& c : casos) EXPECT_EQ(nucleo::MesmoPagador(c.digitado, c.doLivro), c.mesmo) << c.digitado;
}

TEST(PagadoresProximos, PorDistanciaOuComecoComum) {
  const std::vector<std::string> livro = {"ANA LIMA", "ANA SOUZA", "BRUNO LIMA", "JOÃO SILVA", "JOANA SILVEIRA",
                                          "MARIA DAS DORES"};
  const struct {
    const char* digitado;
    const char* primeiro;
  } casos[] = {
      // A letter wrong, an accent left out, a letter missing: the name meant first.
      {"joao silvq", "JOÃO SILVA"},
      {"ana souzq", "ANA SOUZA"},
      {"bruno lma", "BRUNO LIMA"},
      // The beginning of a name: that name, before names nearer in length.
      {"maria", "MARIA DAS DORES"},
      {"joana", "JOANA SILVEIRA"},
  };
  for (const auto& c : casos) {
    const std::vector<std::string> achados = nucleo::PagadoresProximos(c.digitado, livro);
    ASSERT_EQ(achados.size(), 3u) << c.digitado;
    EXPECT_EQ(achados.front(), c.primeiro) << c.digitado;
  }
  // Names of the same beginning, alphabetical among themselves.
  EXPECT_EQ(nucleo::PagadoresProximos("ana", livro, 2), (std::vector<std::string>{"ANA LIMA", "ANA SOUZA"}));
  EXPECT_TRUE(nucleo::PagadoresProximos("ana", {}).empty());
}

}  // namespace
