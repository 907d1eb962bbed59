// Money amounts in Brazilian Portuguese words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brtext {

// Amount in ten-thousandths (reais x 10000), 0 to 9999999999999900, in words:
// UTF-8, first letter capital; empty below one centavo (under 50);
// "Valor muito extenso" above the limit.
[[nodiscard]] std::string ValorPorExtenso(std::string_view singular, std::string_view plural,
                                          std::int64_t dezMilesimos);

// 0..999 in words (empty for 0); "<Erro Extenso1_999>" above 999.
[[nodiscard]] std::string Extenso1_999(std::uint32_t numero);

// Word of one digit by its place: 0 units, 1 ten to nineteen, 2 tens, 3 hundreds.
[[nodiscard]] std::string ExtensoDigito(char digito, std::uint8_t casa);

// `quantidade` characters ending at the `deslocamento`-th from the right.
[[nodiscard]] std::string Direita(std::string_view texto, std::int32_t deslocamento,
                                  std::int32_t quantidade);

// The text filled on the left with `preenchimento` up to `largura` characters,
// then cut to its right-most `largura` characters.
[[nodiscard]] std::string CompletarEsquerda(std::string_view texto, std::int32_t largura,
                                            std::string_view preenchimento);

}  // namespace brtext
