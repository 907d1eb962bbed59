// Next month's receipt: the months and years of a text moved one month on.
#include <gtest/gtest.h>

#include <string>

#include "brtext/formato.h"

namespace {

struct Caso {
  const char* antes;
  const char* depois;
};

TEST(AvancarMes, TabelaDeTextos) {
  const Caso casos[] = {
      // Numbers, two digits kept, one digit kept; December turns the year.
      {"ALUGUEL 12/2026", "ALUGUEL 01/2027"},
      {"ALUGUEL 11/2026", "ALUGUEL 12/2026"},
      {"ALUGUEL 3/2026", "ALUGUEL 4/2026"},
      {"ALUGUEL 09/2026", "ALUGUEL 10/2026"},
      {"ALUGUEL 12-2026", "ALUGUEL 01-2027"},
      // Names, whole and short, in each case; the separators.
      {"DEZEMBRO/2026", "JANEIRO/2027"},
      {"ALUGUEL DE MARÇO/2026", "ALUGUEL DE ABRIL/2026"},
      {"aluguel de fevereiro de 2026", "aluguel de março de 2026"},
      {"Aluguel de Dezembro de 2026", "Aluguel de Janeiro de 2027"},
      {"ALUGUEL DEZEMBRO DE 2026", "ALUGUEL JANEIRO DE 2027"},
      {"ALUGUEL MAIO 2026", "ALUGUEL JUNHO 2026"},
      {"dez/26", "jan/27"},
      {"DEZ/99", "JAN/00"},
      {"Mar/26", "Abr/26"},
      {"mar/2026", "abr/2026"},
      // Every month and year of the text.
      {"DE 11/2026 A 12/2026", "DE 12/2026 A 01/2027"},
      // Left as they are: a full date, a month without a year, amounts,
      // a name inside a word, a month number out of range, a year of two
      // digits after a number, no year at all.
      {"VENCIMENTO 10/12/2026", "VENCIMENTO 10/12/2026"},
      {"ALUGUEL DE DEZEMBRO", "ALUGUEL DE DEZEMBRO"},
      {"ALUGUEL 1.500,00", "ALUGUEL 1.500,00"},
      {"MARCOS 2026", "MARCOS 2026"},
      {"AMARÇO/2026", "AMARÇO/2026"},
      {"13/2026", "13/2026"},
      {"00/2026", "00/2026"},
      {"12/26", "12/26"},
      {"12/20260", "12/20260"},
      {"DEZEMBRO/202", "DEZEMBRO/202"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(brtext::AvancarMes(c.antes), c.depois) << "\"" << c.antes << "\"";
}

// Twelve steps bring every month back, a year on.
TEST(AvancarMes, DozePassosUmAno) {
  std::string texto = "MARÇO/2026 03/2026 mar/26";
  for (int i = 0; i < 12; ++i) texto = brtext::AvancarMes(texto);
  EXPECT_EQ(texto, "MARÇO/2027 03/2027 mar/27");
}

}  // namespace
