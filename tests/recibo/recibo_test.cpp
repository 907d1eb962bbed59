// The receipt's number and ISO date as people read them, and the dates that
// are not calendar dates.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "recibo/recibo.h"

namespace {

TEST(NumeroSeisDigitos, SeisDigitosAoMenosSemCortar) {
  EXPECT_EQ(recibo::NumeroSeisDigitos(0), "000000");
  EXPECT_EQ(recibo::NumeroSeisDigitos(1), "000001");
  EXPECT_EQ(recibo::NumeroSeisDigitos(123), "000123");
  EXPECT_EQ(recibo::NumeroSeisDigitos(999999), "999999");
  EXPECT_EQ(recibo::NumeroSeisDigitos(1000000), "1000000");
  EXPECT_EQ(recibo::NumeroSeisDigitos(INT64_MAX), "9223372036854775807");
}

TEST(DataIso, DatasDoCalendarioEmDiaMesAno) {
  struct Caso {
    const char* iso;
    const char* paraPessoas;
  };
  for (const Caso c : {Caso{"2026-12-16", "16/12/2026"}, Caso{"0001-01-01", "01/01/0001"},
                       Caso{"9999-12-31", "31/12/9999"}, Caso{"2024-02-29", "29/02/2024"},
                       Caso{"2000-02-29", "29/02/2000"}}) {
    EXPECT_EQ(recibo::DataDiaMesAno(c.iso), c.paraPessoas) << c.iso;
    int ano = 0, mes = 0, dia = 0;
    EXPECT_TRUE(recibo::LerDataIso(c.iso, ano, mes, dia)) << c.iso;
  }
}

// What is not a calendar date is shown as it stands and never read.
TEST(DataIso, OQueNaoEDataFicaComoEsta) {
  for (const char* texto : {"", "2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01",
                            "2024-00-10", "2024-01-00", "0000-01-01", "10000-01-01", "2024-1-05",
                            "2024/01/05", "2024-01-05T10:00:00Z", "2o24-01-05", " 2024-01-05"}) {
    int ano = -1, mes = -1, dia = -1;
    EXPECT_FALSE(recibo::LerDataIso(texto, ano, mes, dia)) << texto;
    EXPECT_EQ(ano, -1) << texto;  // untouched
    EXPECT_EQ(recibo::DataDiaMesAno(texto), texto) << texto;
  }
}

}  // namespace
