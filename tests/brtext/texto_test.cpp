/*
 * Checks the text functions of brtext, mostly by tables of input and expected output, with random
 * loops where a table would be too small. Lengths, cuts and positions are counted in characters,
 * from 1, and stray or truncated bytes count one each. Hex renders bytes in failure messages,
 * while Utf8Valido judges the converter's output without calling the library. In the parametrized
 * suites a row struct feeds a fixture and its single TEST_P body. The random generators have fixed
 * seeds, so a failing round comes back on the next run.
 */
#include "brtext/texto.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace brtext;

namespace {

// Bytes as hex, so a failure shows malformed UTF-8 readably.
std::string Hex(std::string_view s) {
  static constexpr char d[] = "0123456789ABCDEF";
  std::string r;
  for (const char c : s) {
    // Where char is signed, 0xC3 would be negative without this cast, and b >> 4 would index
    // before the start of d.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      r.push_back(c);
    } else {
      r += "\\x";
      r.push_back(d[b >> 4]);
      r.push_back(d[b & 15]);
    }
  }
  return r;
}

// The lead byte sets n, the number of continuation bytes, and the range of the first of them; then
// the whole sequence is checked and skipped. An empty text is valid.
bool Utf8Valido(std::string_view s) {
  // Independent check (Unicode Table 3-7), kept apart from the library's.
  std::size_t i = 0;
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    const unsigned c = b(i);
    std::size_t n = 0;
    // These bounds apply to the second byte alone. Narrowing them shuts out overlong forms after
    // E0 and F0, surrogates after ED, and values above 10FFFF after F4.
    unsigned lo = 0x80, hi = 0xBF;
    if (c < 0x80) { ++i; continue; }
    if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c == 0xE0) { n = 2; lo = 0xA0; }
    else if (c >= 0xE1 && c <= 0xEC) n = 2;
    else if (c == 0xED) { n = 2; hi = 0x9F; }
    else if (c >= 0xEE && c <= 0xEF) n = 2;
    else if (c == 0xF0) { n = 3; lo = 0x90; }
    else if (c >= 0xF1 && c <= 0xF3) n = 3;
    else if (c == 0xF4) { n = 3; hi = 0x8F; }
    else return false;
    // i + n is the index of the sequence's last byte, so this must come before the reads below.
    // For "\xE3\x80", n is 2 and 0 + 2 >= 2 rejects it.
    if (i + n >= s.size()) return false;
    if (b(i + 1) < lo || b(i + 1) > hi) return false;
    for (std::size_t k = 2; k <= n; ++k) {
      if ((b(i + k) & 0xC0) != 0x80) return false;
    }
    i += n + 1;
  }
  return true;
}

}  // namespace

TEST(Conjunto, DigitosSaoExatamenteDeZeroANove) {
  // An int counter, because an unsigned char would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(CaractereNoConjunto(static_cast<unsigned char>(b), ConjuntoDigitos),
              b >= '0' && b <= '9')
        << "byte " << b;
  }
  ConjuntoBytes so255{};
  // Element 31, bit 7 stands for byte 255, since 31 * 8 + 7 = 255. Byte 254 is bit 6 of the same
  // element, so a test of the whole element would wrongly accept it.
  so255[31] = 0x80;
  EXPECT_TRUE(CaractereNoConjunto(255, so255));
  EXPECT_FALSE(CaractereNoConjunto(254, so255));
}

// ---- characters and positions ----

struct LinhaTamanho {
  // Becomes part of the test's name through the lambda below, so it must be unique in its table
  // and made of letters, digits and underscores.
  const char* nome;
  std::string texto;
  int esperado;
};

class TamanhoTeste : public testing::TestWithParam<LinhaTamanho> {};

TEST_P(TamanhoTeste, ContaCaracteres) {
  EXPECT_EQ(Tamanho(GetParam().texto), GetParam().esperado) << Hex(GetParam().texto);
}

// A sequence counts as one character by its shape, even when overlong: "\xC0\x80" gives 1. A
// truncated one falls apart into bytes, so "\xE3\x80" gives 2, and a lead byte does not swallow
// the ASCII after it: "a\xC3(b" gives 4.
INSTANTIATE_TEST_SUITE_P(
    Tabela, TamanhoTeste,
    testing::ValuesIn(std::vector<LinhaTamanho>{
        {"vazio", "", 0},
        {"acao_seis_bytes", "ação", 4},
        {"emoji_quatro_bytes", "\xF0\x9F\x98\x80", 1},
        {"continuacao_solta", "\x80\x80", 2},
        {"bytes_F8_a_FF", "\xF8\xFF", 2},
        {"tres_bytes_truncado", "\xE3\x80", 2},
        {"quatro_bytes_truncado", "\xF0\x9F\x98", 3},
        {"lider_seguido_de_ascii", "a\xC3(b", 4},
        {"lider_no_fim", "ab\xC3", 3},
        {"sobrelongo_conta_como_um", "\xC0\x80", 1},
        {"nul_no_meio", std::string("a\0b", 3), 3},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

struct LinhaCopiar {
  const char* nome;
  std::string texto;
  int inicio;
  int quantidade;
  std::string esperado;
};

class CopiarTeste : public testing::TestWithParam<LinhaCopiar> {};

TEST_P(CopiarTeste, Recorta) {
  const auto& l = GetParam();
  // The window is laid out first and then clipped to the text. From 0 for 3 it covers positions 0,
  // 1 and 2, of which only 1 and 2 exist, hence "ab"; from -1 it keeps just "a".
  EXPECT_EQ(Copiar(l.texto, l.inicio, l.quantidade), l.esperado)
      << Hex(l.texto) << " from " << l.inicio << " for " << l.quantidade;
}

// The rows with INT32_MAX have a start plus count beyond the range of int, so an end computed in
// int would overflow.
INSTANTIATE_TEST_SUITE_P(
    Tabela, CopiarTeste,
    testing::ValuesIn(std::vector<LinhaCopiar>{
        {"acao_2_2", "ação", 2, 2, "çã"},
        {"inicio_zero", "abcdef", 0, 3, "ab"},
        {"inicio_menos_um", "abcdef", -1, 3, "a"},
        {"inicio_menos_cinco", "abcdef", -5, 3, ""},
        {"passa_do_fim", "abc", 3, 5, "c"},
        {"depois_do_fim", "abc", 4, 1, ""},
        {"quantidade_zero", "abc", 2, 0, ""},
        {"quantidade_negativa", "abc", 1, -4, ""},
        {"extremos_int", "abc", INT32_MIN, INT32_MAX, ""},
        {"inicio_maximo", "abc", INT32_MAX, 1, ""},
        {"tudo", "abc", 1, INT32_MAX, "abc"},
        {"mal_formado_por_caracteres", "\xC3\x80\x80z", 2, 2, "\x80z"},
        {"truncado_no_fim", "a\xE3\x80", 2, 1, "\xE3"},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

struct LinhaPosicao {
  const char* nome;
  std::string procurado;
  std::string texto;
  // A start below 1 finds nothing here, whereas Copiar clips it.
  int inicio;
  int esperado;
};

class PosicaoTeste : public testing::TestWithParam<LinhaPosicao> {};

TEST_P(PosicaoTeste, Encontra) {
  const auto& l = GetParam();
  EXPECT_EQ(Posicao(l.procurado, l.texto, l.inicio), l.esperado)
      << Hex(l.procurado) << " in " << Hex(l.texto) << " from " << l.inicio;
}

// The result counts from the start of the text, not from inicio. The needle "\xA7" is the second
// byte of "ç": the text before it, "a\xC3", counts as two characters, which gives 3.
INSTANTIATE_TEST_SUITE_P(
    Tabela, PosicaoTeste,
    testing::ValuesIn(std::vector<LinhaPosicao>{
        {"cedilha", "ç", "ação", 1, 2},
        {"ausente", "x", "abc", 1, 0},
        {"procurado_vazio", "", "abc", 1, 0},
        {"a_partir_de_2", "a", "abca", 2, 4},
        {"inicio_zero", "a", "abc", 0, 0},
        {"inicio_negativo", "a", "abc", -3, 0},
        {"inicio_no_ultimo", "c", "abc", 3, 3},
        {"inicio_apos_o_fim", "c", "abc", 4, 0},
        {"inicio_muito_alem", "c", "abc", INT32_MAX, 0},
        {"conta_caracteres_antes", "o", "ação", 1, 4},
        {"depois_de_multibyte_com_inicio", "o", "ação", 3, 4},
        {"dentro_de_um_caractere", "\xA7", "ação", 1, 3},
        {"texto_vazio", "a", "", 1, 0},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(SomenteNumeros, GuardaSoDigitosASCII) {
  EXPECT_EQ(SomenteNumeros("246.813.579-28"), "24681357928");
  EXPECT_EQ(SomenteNumeros(""), "");
  EXPECT_EQ(SomenteNumeros("nº 12"), "12");
  EXPECT_EQ(SomenteNumeros("\xEF\xBC\x91\xEF\xBC\x92"), "") << "full-width digits are not digits";
  // The literal is split because "\02" would be read as one octal escape and "\xFF3" as one hex
  // escape. The length 5 keeps the bytes after the NUL.
  EXPECT_EQ(SomenteNumeros(std::string("1\0" "2\xFF" "3", 5)), "123");
}

TEST(TextosIguais, SemDistinguirCaixa) {
  EXPECT_TRUE(TextosIguais("ExTranslation", "EXTRANSLATION"));
  EXPECT_TRUE(TextosIguais("ação", "AÇÃO"));
  // Equal only because "ß" grows to "SS"; comparing one character with one character would fail.
  EXPECT_TRUE(TextosIguais("straße", "STRASSE"));
  EXPECT_TRUE(TextosIguais("", ""));
  EXPECT_FALSE(TextosIguais("a", "a "));
  EXPECT_FALSE(TextosIguais("ação", "acao"));
  EXPECT_TRUE(TextosIguais("a\xFF", "A\xFF"));
  // Ill-formed bytes must stay distinct: replacing each by the same substitute character would
  // make these two equal.
  EXPECT_FALSE(TextosIguais("a\xFF", "A\xFE"));
}

// Whole characters are compared, not just their first bytes: in "\xC3\xA3\xC3\xA3\xC3" the last C3
// starts like the others but is a character by itself, so the answer is false.
TEST(TodosCaracteresIguais, Tabela) {
  struct {
    std::string texto;
    bool esperado;
  } const linhas[] = {
      {"", true},       {"7", true},          {"1111", true},
      {"ãã", true},     {"\x80\x80", true},   {"1112", false},
      {"aA", false},    {"111.111.111-11", false},
      {"ã\xC3", false},  // a truncated lead byte is its own character
      {"\xC3\xA3\xC3\xA3\xC3", false},
      {"a\xC3\xA3", false},  // an ASCII first character, then a longer one
      {"1\x80", false},
      {"\x7F\x7F\x7F", true},
  };
  for (const auto& l : linhas) {
    EXPECT_EQ(TodosCaracteresIguais(l.texto), l.esperado) << Hex(l.texto);
  }
}

// Bytes: the same answer wherever every character is one byte; "ãã" has
// equal characters of unequal bytes.
TEST(TodosBytesIguais, Tabela) {
  for (const std::string_view t : {"", "7", "1111", "1112", "aA", "00000000000000", "00000000000001"}) {
    EXPECT_EQ(TodosBytesIguais(t), TodosCaracteresIguais(t)) << t;
  }
  EXPECT_TRUE(TodosBytesIguais("\x80\x80"));
  EXPECT_FALSE(TodosBytesIguais("\xC3\xA3\xC3\xA3"));
  // Also requires the function to be usable in constant expressions; otherwise the build stops
  // here.
  static_assert(TodosBytesIguais("999") && !TodosBytesIguais("998"));
}

TEST(TextoAntesDe, Tabela) {
  EXPECT_EQ(TextoAntesDe("EXTRANSLATION_LCLSTRCONSTS", "_"), "EXTRANSLATION");
  EXPECT_EQ(TextoAntesDe("SORTASC", "_"), "SORTASC");
  EXPECT_EQ(TextoAntesDe("_X", "_"), "");
  // An empty separator counts as absent. A plain find of "" would hit at 0 and cut the text down
  // to nothing.
  EXPECT_EQ(TextoAntesDe("abc", ""), "abc");
  EXPECT_EQ(TextoAntesDe("ação_x", "_"), "ação");
  EXPECT_EQ(TextoAntesDe("ab--cd--ef", "--"), "ab");
}

TEST(Esquerda, Tabela) {
  EXPECT_EQ(Esquerda("24681357928", 9), "246813579");
  EXPECT_EQ(Esquerda("abc", 0), "");
  EXPECT_EQ(Esquerda("abc", -1), "");
  EXPECT_EQ(Esquerda("abc", 10), "abc");
  // Three characters, but five bytes.
  EXPECT_EQ(Esquerda("ação", 3), "açã");
}

// ---- encodings ----

TEST(GarantirUTF8, TabelaDeCasos) {
  struct {
    const char* nome;
    // One bad byte makes the whole text be read as Windows-1252, its well-formed parts included:
    // "ê\xEA" is C3 AA EA and becomes "Ãªê". Some literals are split so that a following hex
    // digit, as in "es", does not join the escape.
    std::string entrada;
    std::string esperado;
  } const linhas[] = {
      {"ascii", "cem reais", "cem reais"},
      {"vazio", "", ""},
      {"utf8_valido", "três milhões", "três milhões"},
      {"latin1_e_circunflexo", "tr\xEAs", "três"},
      {"latin1_o_til", "milh\xF5" "es", "milhões"},
      {"cp1252_euro", "\x80", "€"},
      {"cp1252_aspas", "\x93x\x94", "“x”"},
      {"cp1252_travessao", "a\x96" "b", "a–b"},
      {"cp1252_buraco_81", "\x81", "\xC2\x81"},
      {"cp1252_y_trema", "\x9F", "Ÿ"},
      {"sobrelongo_nao_e_utf8", "\xC0\xAF", "À¯"},
      {"surrogate_nao_e_utf8", "\xED\xA0\x80", "í\xC2\xA0€"},
      {"misto_converte_tudo", "ê\xEA", "Ãªê"},
  };
  for (const auto& l : linhas) {
    EXPECT_EQ(GarantirUTF8(l.entrada), l.esperado) << l.nome << ": " << Hex(l.entrada);
  }
}

TEST(GarantirUTF8, QualquerByteViraUTF8EValidoFicaIgual) {
  std::mt19937 gerador(20260701);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> tamanho(0, 24);
  for (int i = 0; i < 20000; ++i) {
    // Short lengths let both branches below run: long random strings are rarely valid UTF-8, while
    // about one round in 25 draws length 0.
    std::string s(static_cast<std::size_t>(tamanho(gerador)), '\0');
    for (char& c : s) c = static_cast<char>(byte(gerador));
    const std::string r = GarantirUTF8(s);
    ASSERT_TRUE(Utf8Valido(r)) << Hex(s) << " -> " << Hex(r);
    if (Utf8Valido(s)) {
      ASSERT_EQ(r, s) << Hex(s);
    } else {
      // One code point per byte, each byte at least one byte long.
      ASSERT_GE(r.size(), s.size());
    }
  }
}

// ---- upper case ----

TEST(MaiusculasUTF8, Tabela) {
  struct {
    const char* nome;
    std::string entrada;
    std::string esperado;
  } const linhas[] = {
      {"acentos", "ação três à é ü", "AÇÃO TRÊS À É Ü"},
      {"sem_regra_turca", "i ı", "I I"},
      {"eszett_cresce", "ß", "SS"},
      {"ligadura_fi", "ﬁm", "FIM"},
      {"grego", "αβγ", "ΑΒΓ"},
      {"ja_maiusculo", "RECIBO 123", "RECIBO 123"},
      {"vazio", "", ""},
      {"nul_preservado", std::string("a\0b", 3), std::string("A\0B", 3)},
      {"continuacao_solta", "a\x80z", "A\x80Z"},
      {"truncado_no_meio", "a\xE3\x80z", "A\xE3\x80Z"},
      {"truncado_no_fim", "ç\xC3", "Ç\xC3"},
      {"byte_ff", "\xFF" "abc\xFE", "\xFF" "ABC\xFE"},
      {"surrogate_passa", "\xED\xA0\x80q", "\xED\xA0\x80Q"},
      {"sobrelongo_passa", "\xC0\xAFw", "\xC0\xAFW"},
      {"acima_de_10FFFF_passa", "\xF4\x90\x80\x80k", "\xF4\x90\x80\x80K"},
      {"latin1_entre_utf8", "ã\xE3ã", "Ã\xE3Ã"},
  };
  // The result may differ in length from the input: "ﬁ" takes three bytes and "FI" two. Ill-formed
  // bytes keep their value and place, and the letters around them still change.
  for (const auto& l : linhas) {
    EXPECT_EQ(MaiusculasUTF8(l.entrada), l.esperado) << l.nome << ": " << Hex(l.entrada);
  }
}

// Texts of ASCII letters and ill-formed bytes only (whatever they join into
// next to each other has no case of its own): the Unicode upper case must
// then be exactly the ASCII one, with every ill-formed byte in place.
TEST(MaiusculasUTF8, BytesInvalidosPassamIntactos) {
  // A new piece must not complete a lower-case letter with a neighbour. "\xC3" then "\x80" forms
  // "À", already upper case, but adding "\xA3" could form "ã" and break the comparison with the
  // ASCII version.
  const std::vector<std::string> pedacos = {"a", "z", "Q", " ", "\x80", "\xFF", "\xF8",
                                            "\xC3", "\xE3\x80", "\xF0\x9F\x98", "\xC0\x80",
                                            "\xED\xB0\x80", "m"};
  std::mt19937 gerador(7);
  std::uniform_int_distribution<std::size_t> escolha(0, pedacos.size() - 1);
  for (int i = 0; i < 5000; ++i) {
    std::string s;
    // The same distribution also picks the count, so a text has 0 to 12 pieces.
    const int n = static_cast<int>(escolha(gerador));
    for (int k = 0; k < n; ++k) s += pedacos[escolha(gerador)];
    ASSERT_EQ(MaiusculasUTF8(s), MaiusculasASCII(s)) << Hex(s);
  }
}

TEST(MaiusculasUTF8, TextoLongoSemPerda) {
  std::string s;
  // Each round adds 10 bytes, 200,000 in all, and its "\xFF" interrupts the valid text 20,000
  // times.
  for (int i = 0; i < 20000; ++i) s += "ação ß\xFF";
  const std::string r = MaiusculasUTF8(s);
  std::string esperado;
  for (int i = 0; i < 20000; ++i) esperado += "AÇÃO SS\xFF";
  EXPECT_EQ(r, esperado);
}

TEST(MaiusculasASCII, SoAteZ) {
  EXPECT_EQ(MaiusculasASCII("ação três abc"), "AçãO TRêS ABC");
  EXPECT_EQ(MaiusculasASCII("\xFF{`}"), "\xFF{`}");
}

// Every byte: only the 26 letters change, each into its other case; the
// neighbours of the ranges ('@', '[', '`', '{') and every byte of UTF-8 stay.
TEST(CaixaASCII, SoAsLetrasDeAAZMudam) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool maiuscula = b >= 'A' && b <= 'Z';
    const bool minuscula = b >= 'a' && b <= 'z';
    // The two cases lie 32 apart: 'A' is 65 and 'a' is 97. The number b is printed because c may
    // be unprintable.
    EXPECT_EQ(MinusculaASCII(c), maiuscula ? static_cast<char>(b + 32) : c) << b;
    EXPECT_EQ(MaiusculaASCII(c), minuscula ? static_cast<char>(b - 32) : c) << b;
  }
}

TEST(IguaisSemCaixaASCII, Tabela) {
  struct Linha {
    std::string_view a, b;
    bool esperado;
  };
  // '@' and '`' differ only in bit 0x20, as do the last bytes of "ç" and "Ç", so a comparison that
  // merely ignored that bit would fail these rows.
  const Linha linhas[] = {
      {"", "", true},
      {std::string_view(), "", true},  // a view with no data at all
      {"Modulo.SChave", "modulo.schave", true},
      {"EXTRANSLATION", "ExTranslation", true},
      {"abc", "abd", false},
      {"abc", "abcd", false},             // a prefix is not equal
      {"@[`{", "`{@[", false},            // the neighbours of the letters are no case pair
      {"\xC3\xA7", "\xC3\x87", false},    // "ç" and "Ç": not ASCII
      {"a\xC3\xA7", "A\xC3\xA7", true},
  };
  for (const auto& l : linhas) {
    // Both orders are tried, so that in the prefix row the longer text stands once on each side.
    EXPECT_EQ(IguaisSemCaixaASCII(l.a, l.b), l.esperado) << Hex(l.a) << " / " << Hex(l.b);
    EXPECT_EQ(IguaisSemCaixaASCII(l.b, l.a), l.esperado) << Hex(l.b) << " / " << Hex(l.a);
  }
}

TEST(Aparar, TiraDasPontasOQueOPredicadoDiz) {
  const auto branco = [](char c) { return c == ' ' || c == '\t'; };
  struct Linha {
    std::string_view texto, aparado, inicio;
  };
  const Linha linhas[] = {
      {"", "", ""},
      {" \t ", "", ""},
      {"  a b\t", "a b", "a b\t"},
      {"a", "a", "a"},
      {"\n a \n", "\n a \n", "\n a \n"},  // the caller says what is blank
  };
  for (const auto& l : linhas) {
    EXPECT_EQ(Aparar(l.texto, branco), l.aparado) << Hex(l.texto);
    EXPECT_EQ(ApararInicio(l.texto, branco), l.inicio) << Hex(l.texto);
  }
  // A view into the text, not a copy.
  const std::string_view texto = "  x  ";
  // Two blanks are skipped, so the view starts at offset 2. It is valid only as long as the text
  // it points into.
  EXPECT_EQ(Aparar(texto, branco).data(), texto.data() + 2);
}
