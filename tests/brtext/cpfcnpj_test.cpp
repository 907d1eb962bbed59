/*
 * Pins down how brtext sums weighted digits, derives modulo-11 check digits, and validates and
 * masks CPF and CNPJ numbers, alphanumeric CNPJ included. Tables fix named cases by hand; random
 * tests then check rules over many generated texts. Validation accepts a number only bare or in
 * its exact mask, whereas the formatters also mask by digit count without testing check digits.
 * The random validation test gets its expected digits from Dv and written-out weights, the random
 * formatting test from the library's DigitoModulo11.
 */
#include "brtext/cpfcnpj.h"
#include "brtext/texto.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <random>
#include <string>
#include <vector>

using namespace brtext;

// The arguments after the text are the weight the cycle starts from, the weight it ends at, and
// the weight of the rightmost character. Weights are handed out from right to left, and an empty
// text sums to 0.
TEST(SomaPonderada, PesosCiclicos) {
  EXPECT_EQ(SomaPonderada("", 2, 9, 2), 0);
  // 2..9 from the right: 1*2 + 1*3 + ... + 1*9 + 1*2
  EXPECT_EQ(SomaPonderada("111111111", 2, 9, 2), 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 2);
  EXPECT_EQ(SomaPonderada("246813579", 2, 11, 2), 240);
  // Start above end: the weight goes down, then back to the start.
  EXPECT_EQ(SomaPonderada("1111", 9, 7, 9), 9 + 8 + 7 + 9);
  // A first weight of its own, then the cycle from the start weight.
  EXPECT_EQ(SomaPonderada("111", 2, 9, 9), 9 + 2 + 3);
  EXPECT_EQ(SomaPonderada("111", 5, 5, 5), 15);
  EXPECT_EQ(SomaPonderada("9", 255, 255, 255), 9 * 255);
}

// The digit comes from the weighted sum modulo 11: a remainder of 0 or 1 gives '0', any other
// gives 11 minus it. The weights run from 2 to 9 unless others are passed; CPF needs 2 to 11
// because its second digit covers ten characters without a wrap.
TEST(DigitoModulo11, Tabela) {
  EXPECT_EQ(DigitoModulo11(""), '0');
  EXPECT_EQ(DigitoModulo11("135792460001"), '0');
  EXPECT_EQ(DigitoModulo11("1357924600010"), '1');
  // Sum 240 leaves 9, and 11 - 9 = 2; with that 2 appended the sum is 289, which leaves 3 and
  // gives 8. These are the check digits 28 of the CPF used in the tables below.
  EXPECT_EQ(DigitoModulo11("246813579", 2, 11), '2');
  EXPECT_EQ(DigitoModulo11("2468135792", 2, 11), '8');
  EXPECT_EQ(DigitoModulo11("12ABC34501DE"), '3') << "letters count as code - 48";
  EXPECT_EQ(DigitoModulo11("12ABC34501DE3"), '5');
}

// ---- validation ----

struct LinhaValido {
  // Becomes part of the test's name, so it must be unique in the table and hold only ASCII
  // letters, digits and underscores.
  const char* nome;
  std::string texto;
  bool cpf;
  bool cnpj;
};

class ValidacaoTeste : public testing::TestWithParam<LinhaValido> {};

TEST_P(ValidacaoTeste, CPFCNPJEAmbos) {
  const auto& l = GetParam();
  EXPECT_EQ(CPFValido(l.texto), l.cpf) << '"' << l.texto << '"';
  EXPECT_EQ(CNPJValido(l.texto), l.cnpj) << '"' << l.texto << '"';
  EXPECT_EQ(CPFOuCNPJValido(l.texto), l.cpf || l.cnpj) << '"' << l.texto << '"';
}

// Some rejected rows have correct check digits and fail on another rule: 11111111111 repeats one
// digit, and 13579246000020 has branch 0000 although 20 is what its base yields. Repetition alone
// does not sink a CNPJ with letters: AAAAAAAAAAAA45 is valid. In the row with a full-width digit
// the literal is split because the hex escape would otherwise swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ValidacaoTeste,
    testing::ValuesIn(std::vector<LinhaValido>{
        // CPF
        {"cpf_simples", "24681357928", true, false},
        {"cpf_mascara", "246.813.579-28", true, false},
        {"cpf_segundo_digito_errado", "24681357929", false, false},
        {"cpf_primeiro_digito_errado", "24681357938", false, false},
        {"cpf_repetido", "11111111111", false, false},
        {"cpf_repetido_mascara", "111.111.111-11", false, false},
        {"cpf_brancos_entre_grupos", "246 813 579 28", false, false},
        {"cpf_mascara_parcial", "246813579-28", false, false},
        {"cpf_com_prefixo", "CPF 246.813.579-28", false, false},
        {"cpf_branco_no_fim", "246.813.579-28 ", false, false},
        {"cpf_branco_no_inicio", " 24681357928", false, false},
        {"cpf_separadores_trocados", "246-813-579.28", false, false},
        {"cpf_digitos_cheios", "\xEF\xBC\x92" "4681357928", false, false},
        // CNPJ
        {"cnpj_simples", "13579246000101", false, true},
        {"cnpj_mascara", "13.579.246/0001-01", false, true},
        {"cnpj_filial_0000", "13579246000020", false, false},
        {"cnpj_zeros", "00000000000000", false, false},
        {"cnpj_mascara_parcial", "13.579.246/000101", false, false},
        {"cnpj_digito_errado", "13579246000102", false, false},
        {"cnpj_barra_no_lugar_do_ponto", "13/579.246/0001-01", false, false},
        // neither
        {"vazio", "", false, false},
        {"doze_digitos", "123456789012", false, false},
        {"quinze_digitos", "135792460001011", false, false},
        // alphanumeric CNPJ
        {"alfa_simples", "12ABC34501DE35", false, true},
        {"alfa_mascara", "12.ABC.345/01DE-35", false, true},
        {"alfa_onze_digitos", "ABC45678000146", false, true},
        {"alfa_onze_digitos_mascara", "AB.C45.678/0001-46", false, true},
        {"alfa_uma_letra", "00000000000A04", false, true},
        {"alfa_so_letras", "ABCDEFGHIJKL80", false, true},
        {"alfa_repetido", "AAAAAAAAAAAA45", false, true},
        {"alfa_digito_errado", "12ABC34501DE36", false, false},
        {"alfa_filial_0000", "12ABC345000005", false, false},
        {"alfa_minusculas", "12abc34501de35", false, false},
        {"alfa_mistura_de_caixa", "12ABC34501de35", false, false},
        {"alfa_letra_no_digito", "12ABC34501DE3A", false, false},
        {"alfa_mascara_parcial", "12.ABC.345/01DE35", false, false},
        {"alfa_branco", "12ABC34501DE35 ", false, false},
        {"alfa_prefixo", "CNPJ 12.ABC.345/01DE-35", false, false},
        {"alfa_treze_caracteres", "2ABC34501DE35", false, false},
        {"letra_e_catorze_digitos", "A13579246000101", false, false},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

// A valid masked number stays valid only as it is: one blank anywhere, or any
// one mask character swapped for another, makes it invalid.
TEST(Validacao, MascaraEstrita) {
  for (const std::string valido : {"246.813.579-28", "13.579.246/0001-01", "12.ABC.345/01DE-35"}) {
    ASSERT_TRUE(CPFOuCNPJValido(valido));
    // The bound includes size() so that a trailing blank is tried as well as a leading one: 15
    // positions for the CPF's 14 characters.
    for (std::size_t i = 0; i <= valido.size(); ++i) {
      const std::string s = valido.substr(0, i) + ' ' + valido.substr(i);
      EXPECT_FALSE(CPFOuCNPJValido(s)) << '"' << s << '"';
    }
    for (std::size_t i = 0; i < valido.size(); ++i) {
      if (std::isalnum(static_cast<unsigned char>(valido[i]))) continue;
      for (const char troca : {'.', '-', '/', ' ', '_'}) {
        if (troca == valido[i]) continue;
        std::string s = valido;
        s[i] = troca;
        EXPECT_FALSE(CPFOuCNPJValido(s)) << '"' << s << '"';
      }
    }
  }
}

namespace {

// Check digits written out with the weights of the rules, left to right, so
// the test does not share the library's cycling of weights.
char Dv(std::string_view base, const int* pesos) {
  // The caller must pass at least as many weights as `base` has characters. Letters count as code
  // - 48, as in DigitoModulo11.
  int soma = 0;
  for (std::size_t i = 0; i < base.size(); ++i) soma += (base[i] - '0') * pesos[i];
  const int r = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which are no single digit, so both become '0'. For
  // 246813579 the sum is 240, r is 9 and the result '2'.
  return r < 2 ? '0' : static_cast<char>('0' + 11 - r);
}

// The second table of each pair has one more weight, because the second check digit also covers
// the first.
constexpr int PesosCPF1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int PesosCPF2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int PesosCNPJ1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int PesosCNPJ2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

// Expects 11 or 14 characters: anything but 11 takes the CNPJ shape, and fewer than 12 there would
// make substr throw. Example: 24681357928 becomes 246.813.579-28.
std::string Mascara(const std::string& s) {
  if (s.size() == 11) return s.substr(0, 3) + '.' + s.substr(3, 3) + '.' + s.substr(6, 3) + '-' + s.substr(9);
  return s.substr(0, 2) + '.' + s.substr(2, 3) + '.' + s.substr(5, 3) + '/' + s.substr(8, 4) + '-' +
         s.substr(12);
}

}  // namespace

// For random bases, of the 100 pairs of check digits exactly the computed one
// is valid, bare and masked.
TEST(Validacao, ExatamenteUmParDeDigitosValeParaCadaBase) {
  // The fixed seed repeats the same bases on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 gerador(11);
  const std::string digitos = "0123456789";
  const std::string alfanum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int rodada = 0; rodada < 300; ++rodada) {
    const int tipo = rodada % 3;  // CPF, numeric CNPJ, alphanumeric CNPJ
    const std::string& alfabeto = tipo == 2 ? alfanum : digitos;
    std::uniform_int_distribution<std::size_t> c(0, alfabeto.size() - 1);
    std::string base(tipo == 0 ? 9 : 12, '0');
    for (char& ch : base) ch = alfabeto[c(gerador)];
    // A base drawn without letters would test the numeric kind again, so one letter is forced in.
    if (tipo == 2 && base.find_first_not_of(digitos) == std::string::npos) base[0] = 'Q';
    // Branch 0000 is refused whatever its check digits, which would leave no valid pair and break
    // the count of one below.
    if (tipo != 0 && base.substr(8, 4) == "0000") base[11] = '7';
    std::string certo = base;
    // The order matters: the second digit is computed over the base with the first already
    // appended.
    certo += Dv(certo, tipo == 0 ? PesosCPF1 : PesosCNPJ1);
    certo += Dv(certo, tipo == 0 ? PesosCPF2 : PesosCNPJ2);
    int validos = 0;
    for (int par = 0; par < 100; ++par) {
      std::string s = base;
      s += static_cast<char>('0' + par / 10);
      s += static_cast<char>('0' + par % 10);
      const bool v = tipo == 0 ? CPFValido(s) : CNPJValido(s);
      EXPECT_EQ(v, s == certo) << s;
      EXPECT_EQ(CPFOuCNPJValido(s), s == certo) << s;
      EXPECT_EQ(CPFOuCNPJValido(Mascara(s)), s == certo) << Mascara(s);
      validos += v;
    }
    EXPECT_EQ(validos, 1) << base;
  }
}

// ---- masks ----

struct LinhaMascara {
  const char* nome;
  std::string texto;
  // This and the next two fields are the expected results of FormatarCPF, FormatarCNPJ and
  // FormatarCPFOuCNPJ; a text that a formatter cannot mask is expected back unchanged.
  std::string cpf;
  std::string cnpj;
  std::string ambos;
};

class FormatoTeste : public testing::TestWithParam<LinhaMascara> {};

TEST_P(FormatoTeste, Mascaras) {
  const auto& l = GetParam();
  EXPECT_EQ(FormatarCPF(l.texto), l.cpf) << '"' << l.texto << '"';
  EXPECT_EQ(FormatarCNPJ(l.texto), l.cnpj) << '"' << l.texto << '"';
  EXPECT_EQ(FormatarCPFOuCNPJ(l.texto), l.ambos) << '"' << l.texto << '"';
}

// The formatters go by the number of digits, 11 or 14, and drop whatever else stood around them,
// so wrong check digits are masked too. A valid CNPJ with letters is the exception, and the
// combined formatter must prefer it to the digit count: ABC45678000146 holds 11 digits, yet comes
// out as AB.C45.678/0001-46.
INSTANTIATE_TEST_SUITE_P(
    Tabela, FormatoTeste,
    testing::ValuesIn(std::vector<LinhaMascara>{
        {"vazio", "", "", "", ""},
        {"cpf_digitos", "24681357928", "246.813.579-28", "24681357928", "246.813.579-28"},
        {"cpf_outros_separadores", "246-813-579.28", "246.813.579-28", "246-813-579.28",
         "246.813.579-28"},
        {"cpf_ja_mascarado", "246.813.579-28", "246.813.579-28", "246.813.579-28",
         "246.813.579-28"},
        {"cpf_com_prefixo", "CPF 246.813.579-28", "246.813.579-28", "CPF 246.813.579-28",
         "246.813.579-28"},
        {"cpf_sem_validar", "12345678900", "123.456.789-00", "12345678900", "123.456.789-00"},
        {"cpf_com_brancos", "123 456 789 01", "123.456.789-01", "123 456 789 01",
         "123.456.789-01"},
        {"poucos_digitos", "2468", "2468", "2468", "2468"},
        {"dois_pontos", "12.34", "12.34", "12.34", "12.34"},
        {"cnpj_digitos", "13579246000101", "13579246000101", "13.579.246/0001-01",
         "13.579.246/0001-01"},
        {"cnpj_meio_mascarado", "135792460001-01", "135792460001-01", "13.579.246/0001-01",
         "13.579.246/0001-01"},
        {"cnpj_sem_validar", "12345678000100", "12345678000100", "12.345.678/0001-00",
         "12.345.678/0001-00"},
        {"alfa_simples", "12ABC34501DE35", "12ABC34501DE35", "12.ABC.345/01DE-35",
         "12.ABC.345/01DE-35"},
        {"alfa_ja_mascarado", "12.ABC.345/01DE-35", "12.ABC.345/01DE-35", "12.ABC.345/01DE-35",
         "12.ABC.345/01DE-35"},
        // Letters are kept only for a valid alphanumeric CNPJ; with a wrong
        // check digit the text goes by its count of digits like any other.
        {"alfa_digito_errado", "12ABC34501DE99", "12ABC34501DE99", "12ABC34501DE99",
         "12ABC34501DE99"},
        {"alfa_mascarado_digito_errado", "12.ABC.345/01DE-36", "12.ABC.345/01DE-36",
         "12.ABC.345/01DE-36", "12.ABC.345/01DE-36"},
        // Check digits right, but branch 0000: its 11 digits make a CPF.
        {"alfa_filial_0000", "12ABC345000005", "123.450.000-05", "12ABC345000005",
         "123.450.000-05"},
        // 11 digits among its characters: a CPF mask would drop its letters.
        {"alfa_onze_digitos", "ABC45678000146", "456.780.001-46", "AB.C45.678/0001-46",
         "AB.C45.678/0001-46"},
        {"alfa_onze_digitos_digito_errado", "ABC45678000147", "456.780.001-47", "ABC45678000147",
         "456.780.001-47"},
        // A prefix before a CPF has the shape of an alphanumeric CNPJ, not its
        // check digits.
        {"prefixo_e_cpf", "CPF24681357928", "246.813.579-28", "CPF24681357928", "246.813.579-28"},
        {"prefixo_e_cpf_na_mascara", "CP.F24.681/3579-28", "246.813.579-28", "CP.F24.681/3579-28",
         "246.813.579-28"},
        {"alfa_minusculas", "12abc34501de35", "12abc34501de35", "12abc34501de35", "12abc34501de35"},
        {"alfa_com_brancos", "12 ABC 345 01DE 35", "12 ABC 345 01DE 35", "12 ABC 345 01DE 35",
         "12 ABC 345 01DE 35"},
        {"alfa_fim_com_letra", "12ABC34501DE3X", "12ABC34501DE3X", "12ABC34501DE3X",
         "12ABC34501DE3X"},
        {"texto_livre", "ABC", "ABC", "ABC", "ABC"},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

// Texts of the alphanumeric CNPJ's shape (12 capitals or digits, then two
// digits), random: their letters are kept exactly when the check digits are
// right; otherwise only their digits count.
TEST(Formatacao, AlfanumericoSoQuandoValido) {
  std::mt19937 gerador(11);
  const std::string alfabeto = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::uniform_int_distribution<std::size_t> c(0, alfabeto.size() - 1);
  std::uniform_int_distribution<std::size_t> d(0, 9);
  int validos = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string s(14, ' ');
    for (std::size_t k = 0; k < 14; ++k) s[k] = k < 12 ? alfabeto[c(gerador)] : alfabeto[d(gerador)];
    // One text in eleven gets its right check digits.
    if (i % 11 == 0) {
      // Must come before the next line, whose digit is computed over this one as well.
      s[12] = DigitoModulo11(s.substr(0, 12));
      s[13] = DigitoModulo11(s.substr(0, 13));
    }
    const std::string digitos = SomenteNumeros(s);
    const std::string f = FormatarCPFOuCNPJ(s);
    // Validity is asked first because a valid text may also hold exactly 11 digits and would
    // otherwise be expected as a CPF.
    if (CNPJValido(s)) {
      ++validos;
      ASSERT_EQ(f, s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 3) + "/" +
                       s.substr(8, 4) + "-" + s.substr(12))
          << s;
    } else if (digitos.size() == 11) {
      // Eleven digits means nine among the first twelve characters plus the two check positions.
      // FormatarCPF serves as the reference here; its own mask is fixed by the table above.
      ASSERT_EQ(f, FormatarCPF(digitos)) << s;
    } else if (digitos.size() == 14) {
      ASSERT_EQ(f, FormatarCNPJ(digitos)) << s;
    } else {
      ASSERT_EQ(f, s) << s;
    }
  }
  // The loop gives 1819 texts computed check digits; the floor of 1000 keeps the valid branch from
  // passing because it was hardly entered.
  EXPECT_GT(validos, 1000) << "too few valid texts to tell anything";
}

// Whatever the text, the formatters either give back the text or a mask of
// 14 or 18 characters, and a masked text is a fixed point.
TEST(Formatacao, MascaraEPontoFixo) {
  std::mt19937 gerador(3);
  const std::string alfabeto = "0123456789.-/ AZaz\xC3";
  std::uniform_int_distribution<std::size_t> c(0, alfabeto.size() - 1);
  std::uniform_int_distribution<int> n(0, 20);
  for (int i = 0; i < 20000; ++i) {
    std::string s(static_cast<std::size_t>(n(gerador)), ' ');
    for (char& ch : s) ch = alfabeto[c(gerador)];
    const std::string f = FormatarCPFOuCNPJ(s);
    if (f != s) {
      ASSERT_TRUE(f.size() == 14 || f.size() == 18) << '"' << s << "\" -> \"" << f << '"';
    }
    // Formatting a second time must change nothing: 24681357928 becomes 246.813.579-28, which then
    // stays as it is.
    ASSERT_EQ(FormatarCPFOuCNPJ(f), f) << '"' << s << "\" -> \"" << f << '"';
  }
}
