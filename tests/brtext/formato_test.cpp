/*
 * Checks that amounts and dates become text under a locale configuration, and that typed amounts
 * are read back from text. Most cases are tables of input and exact expected output; loops over
 * seeded random or consecutive values compare the results with digits worked out by integer
 * arithmetic. Reading is covered twice, as a double through ValorDoTexto and as whole centavos
 * through CentavosDoTexto, and round trips tie both to the formatting functions. Nearly every call
 * passes its configuration explicitly, so the few that leave it out are the ones that depend on
 * the state of FormatoPadrao().
 */
#include "brtext/formato.h"

#include "suporte/formato.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace brtext;

namespace {

using suporte::FormatoComPonto;

}  // namespace

// ---- FormatarNumero ----

struct LinhaNumero {
  // Becomes the suffix of the test's name, so it must be unique within the table and use ASCII
  // letters, digits and underscores alone.
  const char* nome;
  const char* mascara;
  double valor;
  std::string esperado;
};

class FormatarNumeroTeste : public testing::TestWithParam<LinhaNumero> {};

TEST_P(FormatarNumeroTeste, Brasileira) {
  const auto& l = GetParam();
  EXPECT_EQ(FormatarNumero(l.mascara, l.valor, ConfiguracaoFormato::Brasileira()), l.esperado)
      << l.mascara << " " << l.valor;
}

// Rounding looks at the double, not at the decimal literal: 0.125 is stored exactly and ties up to
// 0,13, while 1.005 is stored slightly below itself and gives 1,00. A mask may have sections for
// positive, negative and zero. The negative one supplies its own sign, so -5 under "0.00;(0.00)"
// is (5,00), but when it is empty the first section is used with a minus, giving -5,00. A value
// that rounds to zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Tabela, FormatarNumeroTeste,
    testing::ValuesIn(std::vector<LinhaNumero>{
        {"agrupado", "#,##0.00", 1234.5, "1.234,50"},
        {"zero", "#,##0.00", 0, "0,00"},
        {"dois_e_meio", "#,##0.00", 2.5, "2,50"},
        {"milhoes", "#,##0.00", 1234567.891, "1.234.567,89"},
        {"cem_mil", "#,##0.00", 100000, "100.000,00"},
        {"sem_agrupar", "0.00", 1234.5, "1234,50"},
        {"tres_digitos", "000", 7, "007"},
        {"tres_digitos_cem", "000", 100, "100"},
        {"mais_digitos_que_a_mascara", "000", 12345, "12345"},
        {"tres_digitos_arredonda", "000", 999.5, "1000"},
        // Half away from zero, on the exact binary value.
        {"empate_exato_sobe", "0.00", 0.125, "0,13"},
        {"empate_exato_sobe_375", "0.00", 0.375, "0,38"},
        {"empate_inteiro", "0", 2.5, "3"},
        {"empate_inteiro_impar", "0", 1.5, "2"},
        {"empate_negativo", "0", -2.5, "-3"},
        {"empate_negativo_centavo", "0.00", -0.125, "-0,13"},
        {"binario_abaixo_de_1_005", "0.00", 1.005, "1,00"},
        {"binario_abaixo_de_2_675", "0.00", 2.675, "2,67"},
        {"binario_acima_de_0_005", "0.00", 0.005, "0,01"},
        {"binario_abaixo_de_999999_995", "#,##0.00", 999999.995, "999.999,99"},
        {"vai_um_ate_o_milhar", "#,##0.00", 999999.996, "1.000.000,00"},
        {"negativo_que_arredonda_a_zero", "0.00", -0.001, "0,00"},
        {"menor_subnormal", "0.00", 5e-324, "0,00"},
        {"negativo_agrupado", "#,##0.00", -1234.5, "-1.234,50"},
        {"um_quintilhao", "#,##0.00", 1e18, "1.000.000.000.000.000.000,00"},
        // Masks beyond the three the program uses.
        {"decimais_opcionais", "0.##", 2.5, "2,5"},
        {"decimais_opcionais_inteiro", "0.##", 2, "2"},
        {"decimal_minimo", "0.0#", 2, "2,0"},
        {"so_cerquilha_zero", "#", 0, ""},
        {"so_cerquilha", "#,###", 1234567, "1.234.567"},
        {"literal_antes", "R$ #,##0.00", 1234.5, "R$ 1.234,50"},
        {"literal_entre_aspas", "\"R$\"0.00", 3, "R$3,00"},
        {"literal_com_caracteres_da_mascara", "0.00' #,0.'", 3, "3,00 #,0."},
        {"secao_negativa", "0.00;(0.00)", -5, "(5,00)"},
        {"secao_zero", "0.00;-0.00;\"zero\"", 0, "zero"},
        {"secao_negativa_vazia", "0.00;;x", -5, "-5,00"},
        {"sem_marcadores", "abc", 5, "abc"},
        {"mascara_vazia", "", 5, ""},
        {"nan", "0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"infinito", "0.00", std::numeric_limits<double>::infinity(), "INF"},
        {"menos_infinito", "0.00", -std::numeric_limits<double>::infinity(), "-INF"},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(FormatarNumero, OutrasConfiguracoes) {
  EXPECT_EQ(FormatarNumero("#,##0.00", 1234.5, FormatoComPonto()), "1,234.50");
  ConfiguracaoFormato semMilhar = ConfiguracaoFormato::Brasileira();
  // An empty separator turns grouping off even though the mask asks for it with its comma.
  semMilhar.SeparadorMilhar = "";
  EXPECT_EQ(FormatarNumero("#,##0.00", 1234567.5, semMilhar), "1234567,50");
  EXPECT_EQ(FormatarNumero("#,##0.00", 1234.5), "1.234,50") << "FormatoPadrao() starts Brazilian";
}

TEST(FormatarNumero, ValoresEnormesPorExtensoExato) {
  const auto br = ConfiguracaoFormato::Brasileira();
  const std::string e300 = FormatarNumero("#,##0.00", 1e300, br);
  // 301 digits, 100 separators, ",00"
  EXPECT_EQ(e300.size(), 301U + 100U + 3U);
  EXPECT_EQ(e300.substr(0, 37), "1.000.000.000.000.000.052.504.760.255");
  EXPECT_EQ(e300.substr(e300.size() - 3), ",00");
  const std::string maximo = FormatarNumero("#,##0.00", DBL_MAX, br);
  EXPECT_EQ(maximo.size(), 309U + 102U + 3U);
  EXPECT_EQ(maximo.substr(0, 7), "179.769");
  // 309 digits and the minus sign.
  EXPECT_EQ(FormatarNumero("0", -DBL_MAX, br).size(), 310U);
}

// n/100 as a double lies far closer to n/100 than half a centavo: the mask
// must give back the digits of n.
TEST(FormatarNumero, CentavosVoltamIguais) {
  // The fixed seed makes a failing value come back on the next run.
  std::mt19937_64 gerador(5);
  std::uniform_int_distribution<std::int64_t> n(0, 9'999'999'999'999);
  const auto br = ConfiguracaoFormato::Brasileira();
  for (int i = 0; i < 50000; ++i) {
    // The first 2000 rounds take each amount from 0,00 to 19,99 in turn, where leading zeros in
    // the centavos matter; the rest are drawn at random.
    const std::int64_t c = i < 2000 ? i : n(gerador);
    std::string digitos = std::to_string(c / 100);
    std::string agrupado;
    for (std::size_t k = 0; k < digitos.size(); ++k) {
      // A dot goes before a digit when the digits still to come, this one included, are a multiple
      // of three: in 1234567 that is before the 2 (six left) and before the 5 (three left).
      if (k > 0 && (digitos.size() - k) % 3 == 0) agrupado.push_back('.');
      agrupado.push_back(digitos[k]);
    }
    const int cent = static_cast<int>(c % 100);
    // Both digits are written one by one so that 5 centavos give "05", which std::to_string would
    // shorten to "5".
    const std::string decimais = std::string(1, static_cast<char>('0' + cent / 10)) +
                                 static_cast<char>('0' + cent % 10);
    const double x = static_cast<double>(c) / 100.0;
    ASSERT_EQ(FormatarNumero("0.00", x, br), digitos + "," + decimais) << c;
    ASSERT_EQ(FormatarNumero("#,##0.00", x, br), agrupado + "," + decimais) << c;
  }
}

// Eighths are exact in binary: k/8 has three decimals, and a final 5 is a
// true tie that must go away from zero.
TEST(FormatarNumero, OitavosEmpatamParaLongeDoZero) {
  const auto br = ConfiguracaoFormato::Brasileira();
  for (std::int64_t k = -4000; k <= 4000; ++k) {
    // k/8 is k * 125 thousandths, so the expected text needs no floating point.
    const std::int64_t milesimos = k * 125;
    const std::int64_t absolutos = milesimos < 0 ? -milesimos : milesimos;
    // Adding 5 before dividing rounds half up, and doing it on the absolute value makes that half
    // away from zero: k = -1 gives 125, then 130 / 10 = 13, and the sign put back makes "-0,13".
    // Zero is the one k without a sign to worry about, since the smallest other magnitude is
    // already 0.125.
    const std::int64_t centesimos = (absolutos + 5) / 10;
    const std::string esperado = std::string(k < 0 ? "-" : "") + std::to_string(centesimos / 100) +
                                 "," + static_cast<char>('0' + centesimos % 100 / 10) +
                                 static_cast<char>('0' + centesimos % 10);
    ASSERT_EQ(FormatarNumero("0.00", static_cast<double>(k) / 8.0, br), esperado) << k << "/8";
  }
}

// ---- FormatarData ----

TEST(FormatarData, Tokens) {
  // The longest run of letters wins: seven d's are the long date of six followed by a one-letter
  // day, hence the "20253" at the end. An unclosed quote runs to the end of the pattern. Weekdays
  // follow the Gregorian calendar extended back to year 1, and a day past the month's end is
  // carried on, so 31 February 2025 counts as 3 March, a Monday. With month 13 both names come out
  // empty, leaving just the two spaces around them.
  const auto br = ConfiguracaoFormato::Brasileira();
  struct {
    const char* padrao;
    int ano, mes, dia;
    std::string esperado;
  } const linhas[] = {
      {"dddddd", 2025, 3, 3, "segunda-feira, 3 de março de 2025"},
      {"ddddd", 2025, 3, 3, "03/03/2025"},
      {"dd/mm/yyyy", 2000, 12, 31, "31/12/2000"},
      {"d/m/yy", 2025, 3, 3, "3/3/25"},
      {"ddd", 2023, 1, 1, "dom"},
      {"dddd", 2023, 1, 1, "domingo"},
      {"dddd", 2000, 1, 1, "sábado"},
      {"ddd", 2000, 1, 1, "sáb"},
      {"dddd", 1970, 1, 1, "quinta-feira"},
      {"dddd", 9999, 12, 31, "sexta-feira"},
      {"dddd", 1752, 10, 1, "domingo"},
      {"dddd", 2024, 2, 29, "quinta-feira"},
      {"dddd", 1, 1, 1, "segunda-feira"},
      {"mmm", 2025, 3, 3, "mar"},
      {"mmmm", 2025, 3, 3, "março"},
      {"mmmm", 2025, 12, 3, "dezembro"},
      {"yy", 2005, 1, 1, "05"},
      {"yyyy", 987, 1, 1, "0987"},
      {"DD/MM/YYYY", 2025, 3, 3, "03/03/2025"},
      {"d 'de' mmmm", 2025, 3, 3, "3 de março"},
      {"\"dia\" d", 2025, 3, 3, "dia 3"},
      {"'aberto", 2025, 3, 3, "aberto"},
      {"d-m", 2025, 3, 3, "3-3"},
      {"", 2025, 3, 3, ""},
      {"ddddddd", 2025, 3, 3, "segunda-feira, 3 de março de 20253"},
      // Out of range: numbers as given, no names, no crash.
      {"d/m/yyyy mmmm dddd", 2025, 13, 0, "0/13/2025  "},
      {"dddd", 2025, 2, 31, "segunda-feira"},
  };
  for (const auto& l : linhas) {
    EXPECT_EQ(FormatarData(l.padrao, l.ano, l.mes, l.dia, br), l.esperado)
        << l.padrao << " " << l.ano << "-" << l.mes << "-" << l.dia;
  }
}

TEST(FormatarData, SeparadorENomesDaConfiguracao) {
  ConfiguracaoFormato c = ConfiguracaoFormato::Brasileira();
  // The slash in a pattern stands for the configured separator, so "yyyy/mm/dd" is written with
  // dashes here.
  c.SeparadorData = '-';
  c.FormatoDataCurta = "yyyy/mm/dd";
  EXPECT_EQ(FormatarData("ddddd", 2025, 3, 3, c), "2025-03-03");
  // A NUL separator writes nothing at all, not a zero byte in the result.
  c.SeparadorData = '\0';
  EXPECT_EQ(FormatarData("dd/mm", 2025, 3, 3, c), "0303");
  // A format that names itself is not expanded again.
  c.FormatoDataCurta = "ddddd d";
  // Inside an expansion both date tokens yield nothing, also when the long format names the short
  // one. What remains is the literal text and the plain tokens: " 3" for the short format and "|"
  // for the long.
  c.FormatoDataLonga = "dddddd|ddddd";
  EXPECT_EQ(FormatarData("ddddd", 2025, 3, 3, c), " 3");
  EXPECT_EQ(FormatarData("dddddd", 2025, 3, 3, c), "|");
}

// Day after day the weekday moves on by one, from a known Saturday.
TEST(FormatarData, DiasDaSemanaSeguidos) {
  const auto br = ConfiguracaoFormato::Brasileira();
  const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // NomesDias starts at Sunday with index 0, so Saturday is 6.
  int semana = 6;  // 1900-01-01 was a Monday; start from 2000-01-01, a Saturday
  // The range holds both century cases: 2000 is a leap year, being divisible by 400, and 2100 is
  // not.
  for (int ano = 2000; ano <= 2100; ++ano) {
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    for (int mes = 1; mes <= 12; ++mes) {
      const int n = dias[mes - 1] + (mes == 2 && bissexto);
      for (int dia = 1; dia <= n; ++dia) {
        ASSERT_EQ(FormatarData("dddd", ano, mes, dia, br), br.NomesDias[semana])
            << ano << "-" << mes << "-" << dia;
        // The counter runs on across months and years without a reset, so it depends on no
        // calendar formula but the month lengths above.
        semana = (semana + 1) % 7;
      }
    }
  }
}

// ---- ValorDoTexto ----

struct LinhaValor {
  const char* nome;
  // A std::string and not a const char*, because one row has a NUL in the middle and needs its
  // length kept.
  std::string texto;
  double esperado;
};

class ValorDoTextoTeste : public testing::TestWithParam<LinhaValor> {};

// The comparison is exact: the reading must give the very double the compiler gives for the
// literal, with no tolerance.
TEST_P(ValorDoTextoTeste, Brasileira) {
  EXPECT_EQ(ValorDoTexto(GetParam().texto, ConfiguracaoFormato::Brasileira()), GetParam().esperado)
      << '"' << GetParam().texto << '"';
}

// ASCII digits and the decimal separator are kept and other bytes dropped, signs, dots and
// exponent letters included, so "1e5" reads 15 and "-5,50" reads 5.5. Text with no digits, or with
// two separators, reads 0. The row 922.337.203.685.477,5808 is one ten-thousandth more than a
// signed 64-bit count of ten-thousandths can hold, and must still be read. The NUL row splits its
// literal because "\02" would be a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ValorDoTextoTeste,
    testing::ValuesIn(std::vector<LinhaValor>{
        {"milhar_e_decimal", "1.234,56", 1234.56},
        {"moeda", "R$ 10,00", 10},
        {"vazio", "", 0},
        {"letras", "abc", 0},
        {"zero", "0,00", 0},
        {"sinal_menos_cai", "-5,50", 5.5},
        {"so_decimais", ",5", 0.5},
        {"separador_no_fim", "7,", 7},
        {"dois_separadores", "1,2,3", 0},
        {"separador_sozinho", ",", 0},
        {"separador_cercado", "R$ ,", 0},
        {"quatro_decimais", "1,2345", 1.2345},
        {"menos_de_meio_decimilesimo", "0,00004", 0.00004},
        {"digitos_nao_ascii_caem", "\xEF\xBC\x91" "2", 2},
        {"sinal_mais_e_brancos", " + 3 , 2 ", 3.2},
        {"expoente_cai", "1e5", 15},
        {"muitos_milhares", "999.999.999.999,99", 999999999999.99},
        {"acima_do_limite_de_64_bits", "922.337.203.685.477,5808", 922337203685477.5808},
        {"nul_no_meio", std::string("1\0" "2", 3), 12},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(ValorDoTexto, SeparadorPonto) {
  // The roles are swapped: the comma is dropped and the dot is the decimal point, so the same text
  // that is 1234.56 in the Brazilian form is 1.23456 here.
  EXPECT_EQ(ValorDoTexto("1.234,56", FormatoComPonto()), 1.23456);
  EXPECT_EQ(ValorDoTexto("1,234.56", FormatoComPonto()), 1234.56);
  EXPECT_EQ(ValorDoTexto("1.2.3", FormatoComPonto()), 0);
  EXPECT_EQ(ValorDoTexto("1.234,56"), 1234.56) << "FormatoPadrao() starts Brazilian";
}

// Separators of several bytes, as some locales have them: the amount is
// grouped with them and read back from what was written.
TEST(ValorDoTexto, SeparadoresDeVariosBytes) {
  struct Linha {
    const char* nome;
    const char* decimal;
    const char* milhar;
    const char* escrito;  // 1234567.5 under "#,##0.00"
  };
  const Linha linhas[] = {
      {"espaco_inseparavel", ",", "\u00A0", "1\u00A0234\u00A0567,50"},
      {"espaco_estreito", ",", "\u202F", "1\u202F234\u202F567,50"},
      {"apostrofo_tipografico", ".", "\u2019", "1\u2019234\u2019567.50"},
      {"decimal_arabe", "\u066B", "\u066C", "1\u066C234\u066C567\u066B50"},
  };
  for (const Linha& l : linhas) {
    ConfiguracaoFormato c = ConfiguracaoFormato::Brasileira();
    c.SeparadorDecimal = l.decimal;
    c.SeparadorMilhar = l.milhar;
    EXPECT_EQ(FormatarNumero("#,##0.00", 1234567.5, c), l.escrito) << l.nome;
    EXPECT_EQ(ValorDoTexto(l.escrito, c), 1234567.5) << l.nome;
    // The minus and the currency sign are dropped together with the grouping bytes, so the result
    // stays positive.
    EXPECT_EQ(ValorDoTexto(std::string("-R$ ") + l.escrito, c), 1234567.5) << l.nome;
    // An amount without thousands shows the decimal separator by itself, written whole.
    EXPECT_EQ(FormatarNumero("#,##0.00", 0.5, c), std::string("0") + l.decimal + "50") << l.nome;
  }
  // Only a whole decimal separator counts: its first byte alone is dropped,
  // and two whole ones read nothing.
  ConfiguracaoFormato arabe = ConfiguracaoFormato::Brasileira();
  // U+066B is the two bytes D9 AB in UTF-8. The next text holds D9 alone, in a split literal
  // because the hex escape would otherwise take in the 5 as well.
  arabe.SeparadorDecimal = "\u066B";
  EXPECT_EQ(ValorDoTexto("12\xD9" "5", arabe), 125);
  // The comma is no separator in this configuration, so it is dropped like a letter.
  EXPECT_EQ(ValorDoTexto("12,5", arabe), 125);
  EXPECT_EQ(ValorDoTexto("1\u066B2\u066B3", arabe), 0);
  EXPECT_EQ(ValorDoTexto("\u066B", arabe), 0);
  EXPECT_EQ(ValorDoTexto("12\u066B", arabe), 12);
}

TEST(ValorDoTexto, DuzentosECinquentaECincoMantidos) {
  const auto br = ConfiguracaoFormato::Brasileira();
  // 255 is the largest number of kept characters; with one more the whole text reads 0 instead of
  // being cut short.
  const std::string noves(255, '9');
  EXPECT_TRUE(std::isfinite(ValorDoTexto(noves, br)));
  EXPECT_DOUBLE_EQ(ValorDoTexto(noves, br), 1e255);
  EXPECT_EQ(ValorDoTexto(noves + "9", br), 0);
  // Dropped bytes do not count, kept separators do.
  EXPECT_DOUBLE_EQ(ValorDoTexto("R$ " + std::string(254, '1') + ".-", br), 1.1111111111111111e+253);
  // The separator counts towards the limit: 254 digits, the comma and one decimal make 256.
  EXPECT_EQ(ValorDoTexto(std::string(254, '1') + ",1", br), 0);
  // The comma, 253 zeros and the 1 are exactly 255 characters, and the 1 stands in the 254th
  // decimal place. The zero added afterwards would not change the value, yet it exceeds the limit.
  const std::string decimais = "," + std::string(253, '0') + "1";
  EXPECT_EQ(ValorDoTexto(decimais, br), 1e-254);
  EXPECT_EQ(ValorDoTexto(decimais + "0", br), 0);
}

TEST(ValorDoTexto, NuncaNegativoNemInvalido) {
  std::mt19937 gerador(9);
  // Signs and exponent letters are there to tempt a general number parser into negative or huge
  // results. The last two bytes are one accented letter in UTF-8, but they are drawn separately,
  // so many texts are not valid UTF-8.
  const std::string alfabeto = "0123456789,.-+eE R$\xC3\xA7";
  // The upper bound of this distribution is included, hence the minus one.
  std::uniform_int_distribution<std::size_t> c(0, alfabeto.size() - 1);
  std::uniform_int_distribution<int> n(0, 40);
  const auto br = ConfiguracaoFormato::Brasileira();
  for (int i = 0; i < 20000; ++i) {
    std::string s(static_cast<std::size_t>(n(gerador)), ' ');
    for (char& ch : s) ch = alfabeto[c(gerador)];
    const double v = ValorDoTexto(s, br);
    ASSERT_TRUE(std::isfinite(v) && v >= 0) << '"' << s << '"';
  }
}

// ---- CentavosDoTexto and FormatarCentavos ----

struct LinhaCentavos {
  const char* nome;
  std::string texto;
  // Empty means the amount is too large to be counted, which is distinct from 0, the reading of a
  // text without an amount.
  std::optional<std::int64_t> esperado;
};

class CentavosDoTextoTeste : public testing::TestWithParam<LinhaCentavos> {};

TEST_P(CentavosDoTextoTeste, Brasileira) {
  EXPECT_EQ(CentavosDoTexto(GetParam().texto, ConfiguracaoFormato::Brasileira()),
            GetParam().esperado)
      << '"' << GetParam().texto << '"';
}

// Rounding works on the decimal text, so "1,005" gives 101 although the double 1.005 prints as
// 1,00. Without a comma, a last dot followed by three digits groups thousands ("1.500" is 150000)
// and otherwise is the decimal point ("150.5" is 15050). Commas grouping by three before a single
// dot are read the English way; if the groups do not fit, the comma is the decimal separator and
// the dot is dropped, so "1,23.4" becomes 1,234 and gives 123. The 256 zeros give 0 because a text
// over the length limit reads 0, not empty.
INSTANTIATE_TEST_SUITE_P(
    Tabela, CentavosDoTextoTeste,
    testing::ValuesIn(std::vector<LinhaCentavos>{
        // Up to two decimals: what ValorDoTexto and the mask always gave.
        {"milhar_e_decimal", "1.234,56", 123456},
        {"moeda", "R$ 10,00", 1000},
        {"vazio", "", 0},
        {"letras", "abc", 0},
        {"zero", "0,00", 0},
        {"sinal_menos_cai", "-5,50", 550},
        {"so_decimais", ",5", 50},
        {"separador_no_fim", "7,", 700},
        {"dois_separadores", "1,2,3", 0},
        {"separador_sozinho", ",", 0},
        {"zeros_a_esquerda", "000012,30", 1230},
        // Half up at the centavo, on the decimal text as written.
        {"meio_centavo_sobe", "1,005", 101},
        {"meio_centavo_sobe_par", "2,675", 268},
        {"meio_centavo_nao_empata_para_par", "0,125", 13},
        {"abaixo_do_meio", "1,2345", 123},
        {"menos_de_meio_centavo", "0,004", 0},
        {"muitos_noves", "0,9999999", 100},
        {"muitos_decimais", "1,00499999999999999999", 100},
        // A dot that cannot group thousands is the decimal point.
        {"ponto_decimal", "150.5", 15050},
        {"ponto_um_decimal", "1.5", 150},
        {"ponto_dois_decimais", "12.34", 1234},
        {"ponto_quatro_digitos", "1.2345", 123},
        {"ponto_de_milhar", "1.500", 150000},
        {"pontos_de_milhar", "1.234.567", 123456700},
        {"milhar_e_texto", "R$ 1.500 reais", 150000},
        {"ultimo_ponto_decimal", "1.234.5", 123450},
        {"ponto_no_fim", "7.", 700},
        {"com_virgula_pontos_caem", "1.5,25", 1525},
        // A comma grouping three digits before one dot: written the English way.
        {"ingles", "1,234.56", 123456},
        {"ingles_milhoes", "1,234,567.89", 123456789},
        {"ingles_sem_decimais", "1,234.", 123400},
        {"ingles_com_moeda", "US$ 12,500.5", 1250050},
        {"virgula_de_dois_digitos_nao_agrupa", "1,23.4", 123},
        {"virgula_de_quatro_digitos_nao_agrupa", "1,2345.6", 123},
        {"virgula_depois_do_ponto", "1.234,56", 123456},
        {"dois_pontos_nao_e_ingles", "1,234.5.6", 123},
        {"virgula_apos_o_ponto_nao_e_ingles", "1,234.5,6", 0},
        // Limits: the largest amount with words, and past 64 bits of ten-thousandths.
        {"maior_com_extenso", "999.999.999.999,99", 99999999999999},
        {"maior_contavel", "922.337.203.685.477,58", 92233720368547758},
        {"um_centavo_acima", "922.337.203.685.477,59", std::nullopt},
        {"arredonda_para_fora", "922.337.203.685.477,585", std::nullopt},
        {"quinze_noves", "999999999999999", std::nullopt},
        {"dezesseis_digitos", "1000000000000000", std::nullopt},
        {"muito_longo_zeros", std::string(256, '0'), 0},
        {"muito_longo_noves", std::string(255, '9'), std::nullopt},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

// How a text pasted into "Valor" is read, and whether the reading keeps
// all it says: a reading that drops digits or a minus sign is to be shown.
struct LinhaLeitura {
  const char* texto;
  std::int64_t centavos;
  // What LeituraFiel must answer when given the text together with the centavos read from it.
  bool fiel;
};

TEST(CentavosDoTexto, LeituraFielAoTexto) {
  const auto br = ConfiguracaoFormato::Brasileira();
  const LinhaLeitura linhas[] = {
      // Read whole.
      {"1.234,56", 123456, true},
      {"1,234.56", 123456, true},
      {"R$ 1.500", 150000, true},
      {"150.5", 15050, true},
      {"0,05", 5, true},
      {"000012,30", 1230, true},
      {"100", 10000, true},
      {"", 0, true},
      {"abc", 0, true},
      {"0,00", 0, true},
      // Digits left out of the amount: rounded away, past a second separator,
      // or beyond what can be read at all.
      {"1,2345", 123, false},
      {"1,005", 101, false},
      {"1,23.4", 123, false},
      {"1,2,3", 0, false},
      {"1,234.5.6", 123, false},
      // A minus sign the amount cannot carry.
      {"-50", 5000, false},
      {"-5,50", 550, false},
      {"-", 0, false},
  };
  // Both answers are checked for each text because the amount alone does not tell them apart:
  // "abc" and "1,2,3" both read 0, but only the second loses digits. Leading zeros are no loss,
  // while a lone minus sign is.
  for (const LinhaLeitura& l : linhas) {
    EXPECT_EQ(CentavosDoTexto(l.texto, br), l.centavos) << '"' << l.texto << '"';
    EXPECT_EQ(LeituraFiel(l.texto, l.centavos), l.fiel) << '"' << l.texto << '"';
  }
  // Beyond 255 kept characters nothing is read: the digits were there.
  const std::string longo = "1" + std::string(300, '0');
  // 301 kept characters are over the limit, so the reading is 0 and not empty; LeituraFiel is what
  // tells this 0 from that of an empty field.
  EXPECT_EQ(CentavosDoTexto(longo, br), 0);
  EXPECT_FALSE(LeituraFiel(longo, 0));
}

TEST(CentavosDoTexto, SeparadorPonto) {
  // With the dot as the decimal separator there is nothing to guess.
  EXPECT_EQ(CentavosDoTexto("1,234.56", FormatoComPonto()), 123456);
  // The three digits after the dot do not make it a thousands separator here: 1.500 is one and a
  // half, 150 centavos.
  EXPECT_EQ(CentavosDoTexto("1.500", FormatoComPonto()), 150);
  EXPECT_EQ(CentavosDoTexto("1.005", FormatoComPonto()), 101);
  // The comma is dropped, leaving 1.23456, which rounds down to 123.
  EXPECT_EQ(CentavosDoTexto("1.234,56", FormatoComPonto()), 123);
  EXPECT_EQ(CentavosDoTexto("1.2.3", FormatoComPonto()), 0);
}

TEST(CentavosDoTexto, IgualAoValorArredondadoComDuasCasas) {
  // Texts of at most two decimals give the centavos the mask always printed.
  std::mt19937 gerador(17);
  std::uniform_int_distribution<std::int64_t> valores(0, 99999999999999);
  const auto br = ConfiguracaoFormato::Brasileira();
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t centavos = valores(gerador);
    const std::string texto = FormatarNumero("#,##0.00", static_cast<double>(centavos) / 100, br);
    ASSERT_EQ(CentavosDoTexto(texto, br), centavos) << texto;
    // The integer formatter must agree character by character with the mask applied to a double.
    ASSERT_EQ(FormatarCentavos(centavos, br), texto) << centavos;
  }
}

TEST(FormatarCentavos, Configuracoes) {
  const auto br = ConfiguracaoFormato::Brasileira();
  EXPECT_EQ(FormatarCentavos(0, br), "0,00");
  EXPECT_EQ(FormatarCentavos(5, br), "0,05");
  // The whole part is 0 and carries no sign, so the minus has to come from the amount itself.
  EXPECT_EQ(FormatarCentavos(-5, br), "-0,05");
  EXPECT_EQ(FormatarCentavos(100000, br), "1.000,00");
  EXPECT_EQ(FormatarCentavos(12345678, br), "123.456,78");
  EXPECT_EQ(FormatarCentavos(INT64_MAX, br), "92.233.720.368.547.758,07");
  // The magnitude of INT64_MIN does not fit in a signed 64-bit integer, so simply negating the
  // amount would overflow; the text ends in 08 where that of INT64_MAX ends in 07.
  EXPECT_EQ(FormatarCentavos(INT64_MIN, br), "-92.233.720.368.547.758,08");
  EXPECT_EQ(FormatarCentavos(123456789, FormatoComPonto()), "1,234,567.89");
  auto estreito = br;
  estreito.SeparadorMilhar = "\u202F";
  estreito.SeparadorDecimal = "\u066B";
  EXPECT_EQ(FormatarCentavos(123456789, estreito), "1\u202F234\u202F567\u066B89");
  auto semMilhar = br;
  semMilhar.SeparadorMilhar = "";
  EXPECT_EQ(FormatarCentavos(123456789, semMilhar), "1234567,89");
}

TEST(CentavosDoTexto, OTextoFormatadoVoltaIgual) {
  // Leaving the amount field twice changes nothing, also with unusual separators.
  std::mt19937 gerador(23);
  const std::string alfabeto = "0123456789,.-+ R$\xC3\xA7";
  std::uniform_int_distribution<std::size_t> c(0, alfabeto.size() - 1);
  std::uniform_int_distribution<int> n(0, 30);
  auto estreito = ConfiguracaoFormato::Brasileira();
  estreito.SeparadorMilhar = "\u202F";
  // Covers a comma with dots, a dot with commas, and a thousands separator of several bytes.
  for (const ConfiguracaoFormato& cfg : {ConfiguracaoFormato::Brasileira(), FormatoComPonto(), estreito}) {
    for (int i = 0; i < 20000; ++i) {
      std::string s(static_cast<std::size_t>(n(gerador)), ' ');
      for (char& ch : s) ch = alfabeto[c(gerador)];
      const auto centavos = CentavosDoTexto(s, cfg);
      // Texts of up to 30 characters can hold more digits than can be counted; these have no
      // amount to format.
      if (!centavos) continue;
      ASSERT_GE(*centavos, 0) << s;
      // The first reading may lose something, the second may not: "1,005" reads 101, is written
      // "1,01" and reads 101 again. This also requires that grouped output such as "1.234,56" is
      // not mistaken for the English form.
      ASSERT_EQ(CentavosDoTexto(FormatarCentavos(*centavos, cfg), cfg), centavos) << '"' << s << '"';
    }
  }
}
