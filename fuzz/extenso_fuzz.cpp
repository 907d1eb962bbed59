// The amount in words, and the text routines beside it. The words with the
// program's currency names are read back into the amount they were written
// for; any currency name gives valid UTF-8; CompletarEsquerda gives exactly
// the width asked.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brtext/extenso.h"
#include "brtext/texto.h"
#include "comum.h"

namespace {

// Checks the words by reading them back: LerExtenso splits a text, Numero values each word by the
// tables below, and the values gather in groups that a scale or currency word closes. The entry
// point draws a raw number, a width, an offset and texts from the input in a fixed order, then
// compares that reading with the rounded amount. The last two digits of an amount are below one
// centavo, so this limit stands for 999,999,999,999.99 Reais.
constexpr std::int64_t kLimite = 9'999'999'999'999'900;

constexpr std::array<std::string_view, 10> kUnidades{
    "", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
// The index is added to 10, so entry 3 is 13. The spelling must match the written one exactly, or
// Numero gives -1.
constexpr std::array<std::string_view, 10> kDezenove{
    "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito",
    "dezenove"};
constexpr std::array<std::string_view, 10> kDezenas{
    "", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
    "noventa"};
constexpr std::array<std::string_view, 10> kCentenas{
    "", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
    "setecentos", "oitocentos", "novecentos"};

// Values one word, or gives -1 when no table holds it. The guards on i skip the empty entries,
// which stand there only to keep index and value in step.
int Numero(std::string_view palavra) {
  if (palavra == "cem" || palavra == "Cem") return 100;
  for (int i = 0; i < 10; ++i) {
    if (palavra == kUnidades[static_cast<std::size_t>(i)] && i > 0) return i;
    if (palavra == kDezenove[static_cast<std::size_t>(i)]) return 10 + i;
    if (palavra == kDezenas[static_cast<std::size_t>(i)] && i > 1) return 10 * i;
    if (palavra == kCentenas[static_cast<std::size_t>(i)] && i > 0) return 100 * i;
  }
  return -1;
}

// Reads "Um mil, duzentos e três Reais e cinco centavos" back into
// centavos; -1 when a word is not where it may stand.
std::int64_t LerExtenso(std::string texto) {
  // The tables are in lower case, while the text may begin with a capital.
  if (!texto.empty() && texto[0] >= 'A' && texto[0] <= 'Z') texto[0] = static_cast<char>(texto[0] + 32);
  std::vector<std::string> palavras;
  std::string atual;
  // The added blank ends the last word, which would otherwise never be pushed.
  for (const char c : texto + " ") {
    if (c == ' ' || c == ',') {
      if (!atual.empty()) palavras.push_back(atual);
      atual.clear();
    } else {
      atual.push_back(c);
    }
  }
  // In "Um mil, duzentos e três Reais e cinco centavos", mil turns grupo 1 into total 1000, grupo
  // then reaches 203, Reais stores 1203 and clears both, and centavos takes 5: the result is
  // 120305.
  std::int64_t total = 0, grupo = 0, reais = -1, centavos = 0;
  bool moeda = false;
  for (const auto& p : palavras) {
    if (p == "e" || p == "de") continue;
    if (p == "real" || p == "Real" || p == "Reais") {
      // A second currency word is refused, as is "Real" for anything but exactly 1, or "Reais" for
      // 1.
      if (moeda || (p == "Real") != (total + grupo == 1)) return -1;
      reais = total + grupo;
      total = grupo = 0;
      moeda = true;
    } else if (p == "centavo" || p == "centavos") {
      if (grupo == 0 || (p == "centavo") != (grupo == 1)) return -1;
      centavos = grupo;
      grupo = 0;
    } else if (p == "mil") {
      total += grupo * 1000;
      grupo = 0;
    } else if (p == "milhão" || p == "milhões") {
      total += grupo * 1'000'000;
      grupo = 0;
    } else if (p == "bilhão" || p == "bilhões") {
      total += grupo * 1'000'000'000;
      grupo = 0;
    } else {
      const int n = Numero(p);
      if (n < 0) return -1;
      grupo += n;
    }
  }
  if (grupo != 0 || total != 0) return -1;
  // reais is still -1 when the text names only centavos, so it counts as 0 here: "cinco centavos"
  // gives 5.
  return (reais < 0 ? 0 : reais) * 100 + centavos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  fuzz::Entrada e(dados, tamanho);
  const auto bruto = static_cast<std::int64_t>(e.Inteiro(8));
  // Widths up to 2047 either way: a wide fill of a long pattern is only slow.
  const auto largura = static_cast<std::int32_t>(static_cast<std::int16_t>(e.Inteiro(2)) % 2048);
  const auto deslocamento = static_cast<std::int32_t>(static_cast<std::int16_t>(e.Inteiro(2)));
  const std::string_view singular = e.Ate('\0');
  const std::string_view plural = e.Ate('\0');
  const std::string_view preenchimento = e.Ate('\0');
  const std::string_view texto = e.Resto();

  // The amount: mostly inside the range the words are written for.
  const std::int64_t valor = (bruto & 1) ? bruto >> 1 : (bruto >> 1) % (kLimite + 1);

  const std::string comNomes = brtext::ValorPorExtenso(singular, plural, valor);
  FUZZ_EXIGIR(fuzz::UTF8Valido(comNomes), comNomes);

  const std::string extenso = brtext::ValorPorExtenso("Real", "Reais", valor);
  // Negative amounts fall in the second case, with those that round to no centavo. From 50 on,
  // halves round up: 149 reads back as 1 centavo, 150 as 2.
  if (valor > kLimite) {
    FUZZ_EXIGIR(extenso == "Valor muito extenso", extenso);
  } else if (valor < 50) {
    FUZZ_EXIGIR(extenso.empty(), extenso);
  } else {
    FUZZ_EXIGIR(LerExtenso(extenso) == (valor + 50) / 100, extenso);
  }

  const std::string ate999 = brtext::Extenso1_999(static_cast<std::uint32_t>(bruto) % 1100);
  (void)brtext::ExtensoDigito(static_cast<char>(bruto), static_cast<std::uint8_t>(bruto >> 8));

  const int n = brtext::Tamanho(texto);
  const std::string direita = brtext::Direita(texto, deslocamento, largura);
  FUZZ_EXIGIR(texto.find(direita) != std::string_view::npos, direita);
  FUZZ_EXIGIR(brtext::Tamanho(direita) <= std::max(largura, 0), direita);

  const std::string completo = brtext::CompletarEsquerda(texto, largura, preenchimento);
  FUZZ_EXIGIR(brtext::Tamanho(completo) == std::max(largura, 0), completo);
  // A text longer than the width cannot be kept whole, so only one that fits must stand intact at
  // the end.
  if (largura >= 0 && n <= largura) FUZZ_EXIGIR(completo.ends_with(texto), completo);
  (void)ate999;
  return 0;
}
