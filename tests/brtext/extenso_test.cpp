/*
 * Checks the conversion of amounts into Portuguese words, together with the digit, group and
 * padding functions beside it. Tables fix exact wordings, rounding and limits; the two sweeps at
 * the end need no stored wordings, because Problema has Ler turn each text back into centavos and
 * compares the result with its own rounding of the amount. Amounts are whole numbers of
 * ten-thousandths of the currency unit, so 10000 is one Real.
 */
#include "brtext/extenso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <unordered_map>
#include <string>
#include <vector>

using namespace brtext;

// ---- the words of one group ----

TEST(ExtensoDigito, TabelasECasas) {
  // The second argument picks the word table: 0 for units, 1 for ten to nineteen, 2 for tens, 3
  // for hundreds. A '1' in the tens gives no word because the teens table supplies it, as when '4'
  // with 1 gives "quatorze".
  EXPECT_EQ(ExtensoDigito('3', 0), "três");
  EXPECT_EQ(ExtensoDigito('0', 0), "");
  EXPECT_EQ(ExtensoDigito('0', 1), "dez");
  EXPECT_EQ(ExtensoDigito('4', 1), "quatorze");
  EXPECT_EQ(ExtensoDigito('1', 2), "");
  EXPECT_EQ(ExtensoDigito('5', 2), "cinquenta");
  EXPECT_EQ(ExtensoDigito('1', 3), "cento");
  EXPECT_EQ(ExtensoDigito('9', 3), "novecentos");
  EXPECT_EQ(ExtensoDigito('5', 4), "<Erro ExtensoDigito>");
  EXPECT_EQ(ExtensoDigito('5', 255), "<Erro ExtensoDigito>");
  EXPECT_EQ(ExtensoDigito('x', 0), "<Erro ExtensoDigito>");
  EXPECT_EQ(ExtensoDigito('\0', 3), "<Erro ExtensoDigito>");
}

// Zero has no word, and 1000 and above yield the error text instead of a cut-off number. 100 alone
// is "Cem", with a capital, while 101 starts with "cento".
TEST(Extenso1_999, Tabela) {
  const std::map<std::uint32_t, std::string> linhas = {
      {0, ""},
      {1, "um"},
      {10, "dez"},
      {15, "quinze"},
      {20, "vinte"},
      {21, "vinte e um"},
      {100, "Cem"},
      {101, "cento e um"},
      {110, "cento e dez"},
      {111, "cento e onze"},
      {200, "duzentos"},
      {250, "duzentos e cinquenta"},
      {303, "trezentos e três"},
      {999, "novecentos e noventa e nove"},
      {1000, "<Erro Extenso1_999>"},
      {UINT32_MAX, "<Erro Extenso1_999>"},
  };
  for (const auto& [n, esperado] : linhas) EXPECT_EQ(Extenso1_999(n), esperado) << n;
}

// ---- Direita and CompletarEsquerda ----

TEST(Direita, Tabela) {
  // `deslocamento` counts from the right, 1 being the last character, and `quantidade` reaches
  // left from there: "abcdef" with 2 and 3 ends at e and gives "cde". Both count characters, not
  // bytes, so "ões" is three. Some of the INT32 rows hold an offset and a count whose sum does not
  // fit in 32 bits.
  struct {
    std::string texto;
    std::int32_t deslocamento, quantidade;
    std::string esperado;
  } const linhas[] = {
      {"abcdef", 1, 3, "def"},
      {"ab", 1, 3, "ab"},
      {"", 1, 2, ""},
      {"abcdef", 2, 3, "cde"},
      {"abcdef", 1, 0, ""},
      {"abcdef", 1, -1, ""},
      {"abc", 4, 1, ""},
      // An offset above 1 past the start keeps the window's part inside the text.
      {"abcdef", 3, 5, "abcd"},
      {"milhões", 1, 3, "ões"},
      {"milhão", 1, 2, "ão"},
      {"abc", INT32_MIN, 2, ""},
      {"abc", INT32_MIN, INT32_MAX, ""},
      {"abc", INT32_MAX, INT32_MAX, ""},
      {"abc", 1, INT32_MAX, "abc"},
      {"a\xC3\xA3\x80", 1, 2, "\xC3\xA3\x80"},
  };
  for (const auto& l : linhas) {
    EXPECT_EQ(Direita(l.texto, l.deslocamento, l.quantidade), l.esperado)
        << '"' << l.texto << "\" " << l.deslocamento << ' ' << l.quantidade;
  }
}

TEST(CompletarEsquerda, Tabela) {
  // The width is in characters; a longer text keeps its right end. The repeated fill is also cut
  // on its left, so its last character stands next to the text: "7" to width 4 with "ab" needs
  // three characters and takes "bab". An empty fill means blanks, and a width of zero or less
  // gives an empty text.
  struct {
    std::string texto;
    std::int32_t largura;
    std::string preenchimento, esperado;
  } const linhas[] = {
      {"12345", 3, "0", "345"},
      {"7", 4, "ab", "bab7"},
      {"", 3, "", "   "},
      {"123,45", 15, "0", "000000000123,45"},
      {"abc", 3, "0", "abc"},
      {"abc", 0, "0", ""},
      {"abc", INT32_MIN, "0", ""},
      {"ação", 6, "ç", "ççação"},
      {"x", 4, "ãé", "éãéx"},
      {"", 1, "xyz", "z"},
      // A fill that is not UTF-8 is read as Windows-1252: its bytes cannot
      // join each other or the text into fewer characters than asked.
      {"\xA9", 3, "\xC3", "ÃÃ\xA9"},
      {"x", 4, "\xAC\xE2\x82", "¬â‚x"},
      {"ab", 5, "\xFF", "ÿÿÿab"},
  };
  for (const auto& l : linhas) {
    EXPECT_EQ(CompletarEsquerda(l.texto, l.largura, l.preenchimento), l.esperado)
        << '"' << l.texto << "\" " << l.largura << " \"" << l.preenchimento << '"';
  }
}

// ---- ValorPorExtenso ----

struct LinhaExtenso {
  const char* nome;
  std::int64_t dezMilesimos;
  std::string esperado;
};

class ValorPorExtensoTeste : public testing::TestWithParam<LinhaExtenso> {};

TEST_P(ValorPorExtensoTeste, ComReal) {
  EXPECT_EQ(ValorPorExtenso("Real", "Reais", GetParam().dezMilesimos), GetParam().esperado)
      << GetParam().dezMilesimos;
}

// Amounts round half up to the centavo: 49 vanishes, 50 is one centavo, 19950 becomes two Reais.
// The upper limit applies to the unrounded value, since 9999999999999901 is refused though it
// would round to the accepted 999999999999.99. " de" appears only when millions or billions are
// directly followed by the currency. Groups are joined by commas, the last join being " e"; a
// negative amount gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ValorPorExtensoTeste,
    testing::ValuesIn(std::vector<LinhaExtenso>{
        {"v0_00", 0, ""},
        {"v0_0049", 49, ""},
        {"v0_005", 50, "Um centavo"},
        {"v0_01", 100, "Um centavo"},
        {"v0_50", 5000, "Cinquenta centavos"},
        {"v1_00", 10000, "Um Real"},
        {"v1_01", 10100, "Um Real e um centavo"},
        {"v1_2345", 12345, "Um Real e vinte e três centavos"},
        {"v1_99", 19900, "Um Real e noventa e nove centavos"},
        {"v2_00", 20000, "Dois Reais"},
        {"v17_15", 171500, "Dezessete Reais e quinze centavos"},
        {"v21_00", 210000, "Vinte e um Reais"},
        {"v100_00", 1000000, "Cem Reais"},
        {"v101_00", 1010000, "Cento e um Reais"},
        {"v1000_00", 10000000, "Um mil Reais"},
        {"v1000_01", 10000100, "Um mil Reais e um centavo"},
        {"v12345_67", 123456700,
         "Doze mil, trezentos e quarenta e cinco Reais e sessenta e sete centavos"},
        {"v1000000_00", 10000000000, "Um milhão de Reais"},
        {"v1000000_50", 10000005000, "Um milhão de Reais e cinquenta centavos"},
        {"v1000001_00", 10000010000, "Um milhão e um Reais"},
        {"v2000000_00", 20000000000, "Dois milhões de Reais"},
        {"v2500000_00", 25000000000, "Dois milhões e quinhentos mil Reais"},
        {"v100000000_00", 1000000000000, "Cem milhões de Reais"},
        {"v1000000000_00", 10000000000000, "Um bilhão de Reais"},
        {"v1234567_89", 12345678900,
         "Um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete Reais e oitenta "
         "e nove centavos"},
        {"v999999999999_99", 9999999999999900,
         "Novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e "
         "noventa e nove mil, novecentos e noventa e nove Reais e noventa e nove centavos"},
        {"v999999999999_9901", 9999999999999901, "Valor muito extenso"},
        {"v1000000000000_00", 10000000000000000, "Valor muito extenso"},
        // beyond the table
        {"maximo_int64", INT64_MAX, "Valor muito extenso"},
        {"negativo", -10000, ""},
        {"minimo_int64", INT64_MIN, ""},
        {"v1_995_arredonda_para_dois", 19950, "Dois Reais"},
        {"v1_9949", 19949, "Um Real e noventa e nove centavos"},
        {"v0_995_arredonda_para_um", 9950, "Um Real"},
        {"v999999999999_995_no_limite", 9999999999999899, "Novecentos e noventa e nove bilhões, "
         "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, novecentos e "
         "noventa e nove Reais e noventa e nove centavos"},
        {"v1100_00_cem_no_meio", 11000000, "Um mil e Cem Reais"},
        {"v1000000000_01", 10000000100, "Um milhão de Reais e um centavo"},
        {"v2000000001_00", 20000000010000, "Dois bilhões e um Reais"},
        {"v1001000000_00", 10010000000000, "Um bilhão e um milhão de Reais"},
        {"v1000001000_00", 10000010000000, "Um bilhão e um mil Reais"},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(ValorPorExtenso, NomesDaMoeda) {
  EXPECT_EQ(ValorPorExtenso("real", "reais", 30000), "Três reais");
  // A single-byte Latin-1 name is made UTF-8 with the rest of the text.
  EXPECT_EQ(ValorPorExtenso("R\xE9is", "R\xE9is", 30000), "Três Réis");
  EXPECT_EQ(ValorPorExtenso("Réis", "Réis", 10000), "Um Réis");
  // Blanks the names bring to the ends are trimmed; the centavos need no name.
  EXPECT_EQ(ValorPorExtenso("", "", 30000), "Três");
  // Only the ends of the finished text are trimmed, so the name's leading blank stays as a second
  // blank in the middle and the tab at the end goes.
  EXPECT_EQ(ValorPorExtenso(" Real ", " Reais\t", 30000), "Três  Reais");
  EXPECT_EQ(ValorPorExtenso("", "", 50), "Um centavo");
  // Only the comma between the groups of the amount becomes " e"; a comma of
  // the currency name stays where the name has it.
  EXPECT_EQ(ValorPorExtenso("R,", "R,s", 20000), "Dois R,s");
  EXPECT_EQ(ValorPorExtenso("R,", "R,s", 10000), "Um R,");
  EXPECT_EQ(ValorPorExtenso("R,", "R,s", 25000), "Dois R,s e cinquenta centavos");
  // 1001 has two groups and so a single join, " e"; the comma in the name must not be taken for
  // one between groups.
  EXPECT_EQ(ValorPorExtenso("Real, de prata", "Reais, de prata", 10010000),
            "Um mil e um Reais, de prata");
}

namespace {

// Reads our words back into whole centavos, checking agreement as it goes
// (singular scale words only after one, " de" only after a scale of millions
// or billions, "Real" only for one real). nullopt for anything off.
std::optional<std::int64_t> Ler(const std::string& texto, std::string* erro) {
  // Holds only lower-case words; the loop lowers the first letter of a word before looking it up.
  // The keys point at literals, so they stay valid as long as the static table.
  static const std::unordered_map<std::string_view, int> numeros = {
      {"um", 1},          {"dois", 2},          {"três", 3},          {"quatro", 4},
      {"cinco", 5},       {"seis", 6},          {"sete", 7},          {"oito", 8},
      {"nove", 9},        {"dez", 10},          {"onze", 11},         {"doze", 12},
      {"treze", 13},      {"quatorze", 14},     {"quinze", 15},       {"dezesseis", 16},
      {"dezessete", 17},  {"dezoito", 18},      {"dezenove", 19},     {"vinte", 20},
      {"trinta", 30},     {"quarenta", 40},     {"cinquenta", 50},    {"sessenta", 60},
      {"setenta", 70},    {"oitenta", 80},      {"noventa", 90},      {"cem", 100},
      {"cento", 100},     {"duzentos", 200},    {"trezentos", 300},   {"quatrocentos", 400},
      {"quinhentos", 500}, {"seiscentos", 600}, {"setecentos", 700},  {"oitocentos", 800},
      {"novecentos", 900}};
  // Stores the reason through `erro`, which must not be null, and hands back nullopt for the
  // caller to return.
  auto falha = [&](const std::string& m) {
    *erro = m;
    return std::nullopt;
  };
  if (texto.empty()) return 0;
  std::vector<std::string_view> palavras;
  std::string_view resto = texto;
  while (!resto.empty()) {
    const std::size_t fim = std::min(resto.find(' '), resto.size());
    std::string_view p = resto.substr(0, fim);
    resto.remove_prefix(std::min(fim + 1, resto.size()));
    if (p.empty()) return falha("empty word");
    // The comma is dropped here without being judged; Problema counts the commas itself.
    if (p.back() == ',') p.remove_suffix(1);
    palavras.push_back(p);
  }
  // `grupo` gathers the words of the group being read, `total` the groups already multiplied by
  // their scale. "duzentos e trinta e quatro mil" adds 200, 30 and 4, then moves 234000 into
  // `total` and clears `grupo`.
  std::int64_t reais = 0, centavos = 0, grupo = 0, total = 0;
  bool moeda = false;
  // A copy and not a view, because the word may live in `minuscula`, which ends with each pass of
  // the loop.
  std::string anterior;
  for (std::string_view p : palavras) {
    // The capital of the first word, and "Cem" as Extenso1_999 writes it.
    std::string minuscula;
    if (p[0] >= 'A' && p[0] <= 'Z' && p != "Real" && p != "Reais") {
      minuscula = std::string(p);
      minuscula[0] = static_cast<char>(minuscula[0] - 'A' + 'a');
      p = minuscula;
    }
    if (const auto it = numeros.find(p); it != numeros.end()) {
      grupo += it->second;
    } else if (p == "e") {
    } else if (p == "mil") {
      total += grupo * 1000;
      grupo = 0;
    } else if (p == "milhão" || p == "milhões" || p == "bilhão" || p == "bilhões") {
      // The two sides must agree: one goes with a singular word, any other count with a plural.
      if ((grupo == 1) != (p == "milhão" || p == "bilhão")) return falha("agreement of " + std::string(p));
      total += grupo * (p[0] == 'm' ? 1'000'000 : 1'000'000'000);
      grupo = 0;
    } else if (p == "de") {
      if (anterior != "milhão" && anterior != "milhões" && anterior != "bilhão" &&
          anterior != "bilhões")
        return falha("\"de\" after " + std::string(anterior));
    } else if (p == "Real" || p == "Reais") {
      reais = total + grupo;
      if ((reais == 1) != (p == "Real")) return falha("agreement of " + std::string(p));
      // A scale word directly before the currency lacks its "de"; when that is present, `anterior`
      // is "de" and this is false.
      const bool precisaDe = anterior == "milhão" || anterior == "milhões" ||
                             anterior == "bilhão" || anterior == "bilhões";
      if (precisaDe) return falha("missing \"de\"");
      // Cleared so that the centavos start from zero and the check after the loop sees only
      // numbers left without a unit.
      total = grupo = 0;
      moeda = true;
    } else if (p == "centavo" || p == "centavos") {
      centavos = grupo;
      if ((centavos == 1) != (p == "centavo")) return falha("agreement of " + std::string(p));
      grupo = 0;
    } else {
      return falha("unknown word " + std::string(p));
    }
    anterior = p;
  }
  if (grupo != 0 || total != 0) return falha("trailing number");
  if (!moeda && reais != 0) return falha("no currency");
  return reais * 100 + centavos;
}

// What is wrong with the words of one amount; empty when nothing is.
std::string Problema(std::int64_t dezMilesimos) {
  // The names must be these two, the only currency words Ler knows.
  const std::string s = ValorPorExtenso("Real", "Reais", dezMilesimos);
  // Rounds half up on its own, for amounts of zero or more: 19949 gives 199 and 19950 gives 200.
  const std::int64_t centavos = (dezMilesimos + 50) / 100;
  if (centavos == 0) return s.empty() ? "" : "not empty";
  if (s.empty()) return "empty";
  if (!(s[0] >= 'A' && s[0] <= 'Z')) return "no capital";
  if (s.find("  ") != std::string::npos) return "doubled blank";
  if (s.find("<Erro") != std::string::npos) return "error text";
  if (s.back() == ' ') return "trailing blank";
  std::string erro;
  const auto lido = Ler(s, &erro);
  if (!lido) return erro;
  if (*lido != centavos) return "reads back as " + std::to_string(*lido) + " centavos";
  // Only the last join is " e ": parts are the non-zero groups and centavos.
  const std::int64_t reais = centavos / 100;
  // Counts the centavos as one part if there are any; the loop adds one for each three-digit group
  // that is not zero. 1234567.89 has four parts and so three joins, the last being " e", hence two
  // commas.
  int partes = (centavos % 100) != 0;
  for (std::int64_t g = reais; g > 0; g /= 1000) partes += (g % 1000) != 0;
  if (std::count(s.begin(), s.end(), ',') != std::max(0, partes - 2)) return "commas";
  return "";
}

}  // namespace

TEST(ValorPorExtenso, CadaCentavoAteDezMilReais) {
  for (std::int64_t c = 0; c <= 1'000'000; ++c) {
    // Centavos times 100 are ten-thousandths, so no rounding takes place in this sweep; 1,000,001
    // amounts are read back.
    const std::string p = Problema(c * 100);
    ASSERT_EQ(p, "") << c * 100 << ": \"" << ValorPorExtenso("Real", "Reais", c * 100) << '"';
  }
}

TEST(ValorPorExtenso, AmostraAleatoriaAteOLimite) {
  std::mt19937_64 gerador(20260701);
  std::uniform_int_distribution<std::int64_t> todos(0, 9'999'999'999'999'900);
  std::uniform_int_distribution<int> digitos(1, 16);
  for (int i = 0; i < 200'000; ++i) {
    // Half over the whole range, half spread over the number of digits.
    std::int64_t v = todos(gerador);
    if (i % 2 == 1) {
      // An even draw over the range nearly always has 15 or 16 digits, so smaller amounts are made
      // by a remainder: three digits give v % 1000, below 0.10 Real. With 16 digits the remainder
      // leaves v as it is.
      std::int64_t teto = 1;
      for (int d = digitos(gerador); d > 0; --d) teto *= 10;
      v %= teto;
    }
    // The draws need not be whole centavos, so this sweep tests rounding as well.
    const std::string p = Problema(v);
    ASSERT_EQ(p, "") << v << ": \"" << ValorPorExtenso("Real", "Reais", v) << '"';
  }
}
