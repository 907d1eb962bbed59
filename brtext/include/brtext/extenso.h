// Money amounts in Brazilian Portuguese words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brtext {

// Amount in ten-thousandths (reais x 10000), 0 to 9999999999999900, in words:
// UTF-8, first letter capital; empty below one centavo (under 50) and for a
// negative amount; "Valor muito extenso" above the limit. Rounded to whole
// centavos with half a centavo going up, in integers. The currency name
// agrees with the whole reais written (1,995 gives "Dois Reais"); a name that
// is not UTF-8 is read as Windows-1252.
[[nodiscard]] std::string ValorPorExtenso(std::string_view singular, std::string_view plural,
                                          std::int64_t dezMilesimos);
// The largest amount ValorPorExtenso writes out: 999.999.999.999,99.
inline constexpr std::int64_t kLimiteExtensoDezMilesimos = 9'999'999'999'999'900;

// 0..999 in words (empty for 0); "<Erro Extenso1_999>" above 999.
[[nodiscard]] std::string Extenso1_999(std::uint32_t numero);

// Word of one digit by its place: 0 units, 1 ten to nineteen, 2 tens, 3 hundreds;
// "<Erro ExtensoDigito>" for another place or a character that is not a digit.
[[nodiscard]] std::string ExtensoDigito(char digito, std::uint8_t casa);

// `quantidade` characters ending at the `deslocamento`-th from the right
// (1 = the last); a window that begins before the text keeps only its part
// inside the text. Empty for a text shorter than `deslocamento`.
[[nodiscard]] std::string Direita(std::string_view texto, std::int32_t deslocamento,
                                  std::int32_t quantidade);

// The text filled on the left with `preenchimento` up to `largura` characters,
// then cut to its right-most `largura` characters.
[[nodiscard]] std::string CompletarEsquerda(std::string_view texto, std::int32_t largura,
                                            std::string_view preenchimento);

}  // namespace brtext
