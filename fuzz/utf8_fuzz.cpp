// The UTF-8 helpers of brtext on any bytes: total functions, and what they
// promise about UTF-8 holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "brtext/texto.h"
#include "comum.h"

// Draws a signed start and count from the input, so that negative, zero and too large values reach
// the cutting functions, then a sought text up to the first NUL and the text itself. Results are
// compared with the text and with its length n, on which the later checks of Esquerda and Posicao
// rest. Most promises about valid output are asked only of valid input; GarantirUTF8 must keep its
// own for any bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  fuzz::Entrada e(dados, tamanho);
  const int inicio = static_cast<int>(static_cast<std::int16_t>(e.Inteiro(2)));
  const int quantidade = static_cast<int>(static_cast<std::int16_t>(e.Inteiro(2)));
  const std::string_view procurado = e.Ate('\0');
  const std::string_view texto = e.Resto();
  const bool valido = fuzz::UTF8Valido(texto);

  const std::string garantido = brtext::GarantirUTF8(texto);
  FUZZ_EXIGIR(fuzz::UTF8Valido(garantido), garantido);
  // Without this, a function that returned an empty string would pass the check above.
  if (valido) FUZZ_EXIGIR(garantido == texto, garantido);

  const int n = brtext::Tamanho(texto);
  FUZZ_EXIGIR(n >= 0 && static_cast<std::size_t>(n) <= texto.size(), texto);

  const std::string copia = brtext::Copiar(texto, inicio, quantidade);
  FUZZ_EXIGIR(copia.size() <= texto.size(), copia);
  FUZZ_EXIGIR(texto.find(copia) != std::string_view::npos, copia);
  if (valido) FUZZ_EXIGIR(fuzz::UTF8Valido(copia), copia);

  const std::string esquerda = brtext::Esquerda(texto, quantidade);
  FUZZ_EXIGIR(texto.starts_with(esquerda), esquerda);
  // A count past the end stops at n: asking 10 of "três" gives 4.
  FUZZ_EXIGIR(brtext::Tamanho(esquerda) == (quantidade <= 0 ? 0 : std::min(quantidade, n)),
              esquerda);

  const int pos = brtext::Posicao(procurado, texto, inicio);
  FUZZ_EXIGIR(pos >= 0, texto);
  // Between valid texts an occurrence begins at a character (elsewhere it
  // may begin inside one, and its position counts the cut bytes).
  if (pos > 0 && valido && fuzz::UTF8Valido(procurado)) {
    FUZZ_EXIGIR(pos <= n, texto);
    // Positions start at 1, 0 being no match. Copying up to n characters from pos reaches the end,
    // so the copy must begin with the sought text.
    FUZZ_EXIGIR(brtext::Copiar(texto, pos, n).starts_with(procurado), procurado);
  }

  const std::string numeros = brtext::SomenteNumeros(texto);
  for (const char c : numeros) FUZZ_EXIGIR(c >= '0' && c <= '9', numeros);

  const std::string antes = brtext::TextoAntesDe(texto, procurado);
  FUZZ_EXIGIR(texto.starts_with(antes), antes);

  (void)brtext::TodosCaracteresIguais(texto);
  FUZZ_EXIGIR(brtext::TextosIguais(texto, texto), texto);

  const std::string maiusculas = brtext::MaiusculasUTF8(texto);
  if (valido) {
    FUZZ_EXIGIR(fuzz::UTF8Valido(maiusculas), maiusculas);
  }
  const std::string ascii = brtext::MaiusculasASCII(texto);
  // Only the ASCII form must keep the size, as Unicode capitals can take a different number of
  // bytes.
  FUZZ_EXIGIR(ascii.size() == texto.size(), ascii);
  return 0;
}
