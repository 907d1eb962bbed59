// Next month's text on any bytes: a total function that changes only
// months and years, keeps UTF-8 valid, and leaves a text without a digit
// as it is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "brtext/formato.h"
#include "comum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  fuzz::Entrada e(dados, tamanho);
  const std::string_view texto = e.Resto();
  const std::string seguinte = brtext::AvancarMes(texto);
  // A month's name grows by a few bytes at most ("mai" -> "jun", "maio" ->
  // "junho"), a year by one digit.
  FUZZ_EXIGIR(seguinte.size() <= texto.size() * 3 + 8, seguinte);
  if (fuzz::UTF8Valido(texto)) FUZZ_EXIGIR(fuzz::UTF8Valido(seguinte), seguinte);
  bool digito = false;
  for (const char c : texto) digito = digito || (c >= '0' && c <= '9');
  if (!digito) FUZZ_EXIGIR(seguinte == texto, seguinte);
  return 0;
}
