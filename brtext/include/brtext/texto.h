// String helpers for UTF-8 texts.
//
// A character is one UTF-8 encoded code point; a byte that does not begin a
// complete sequence (a stray continuation byte, 0xF8..0xFF, a lead byte whose
// continuation bytes are missing) counts as a character of one byte. Positions
// are 1-based and counted in characters. Every routine is total: malformed
// UTF-8 and any position or count give a result, never an error.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brtext {

// 256 bits, value n at bit n % 8 of byte n / 8.
using ConjuntoBytes = std::array<std::uint8_t, 32>;

// The ten ASCII digits.
extern const ConjuntoBytes ConjuntoDigitos;

// True when the byte is in the set.
[[nodiscard]] bool CaractereNoConjunto(unsigned char byte, const ConjuntoBytes& conjunto);

// Valid UTF-8 comes back unchanged; anything else is read as Windows-1252.
[[nodiscard]] std::string GarantirUTF8(std::string_view texto);

// Length in characters.
[[nodiscard]] int Tamanho(std::string_view texto);

// At most `quantidade` characters from character `inicio`.
[[nodiscard]] std::string Copiar(std::string_view texto, int inicio, int quantidade);

// Character position of the first `procurado` at or after `inicio`; 0 when absent.
[[nodiscard]] int Posicao(std::string_view procurado, std::string_view texto, int inicio = 1);

// The text less every byte that is not an ASCII digit.
[[nodiscard]] std::string SomenteNumeros(std::string_view texto);

// Equal after the Unicode upper-casing of MaiusculasUTF8.
[[nodiscard]] bool TextosIguais(std::string_view a, std::string_view b);

// True when every character is the same (case matters); true for 0 or 1 character.
[[nodiscard]] bool TodosCaracteresIguais(std::string_view texto);

// The same for bytes: what TodosCaracteresIguais comes to for a text of
// single-byte characters (ASCII), such as the digits of a CPF or CNPJ.
[[nodiscard]] constexpr bool TodosBytesIguais(std::string_view texto) {
  for (const char c : texto) {
    if (c != texto.front()) return false;
  }
  return true;
}

// The part before the first `delimitador`; the whole text when it does not occur.
[[nodiscard]] std::string TextoAntesDe(std::string_view texto, std::string_view delimitador);

// The first n characters.
[[nodiscard]] std::string Esquerda(std::string_view texto, int n);

// The one Unicode upper-casing of the program (ICU, root locale, no language
// rules). Invalid UTF-8 bytes pass through unchanged.
[[nodiscard]] std::string MaiusculasUTF8(std::string_view texto);

// Only the letters a..z become A..Z; every other byte stays.
[[nodiscard]] std::string MaiusculasASCII(std::string_view texto);

// One byte's ASCII case: only A..Z and a..z change; every other byte (those
// of UTF-8 sequences included) stays.
[[nodiscard]] constexpr char MinusculaASCII(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
[[nodiscard]] constexpr char MaiusculaASCII(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal but for the case of ASCII letters; other bytes compare as they are.
[[nodiscard]] constexpr bool IguaisSemCaixaASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the usual case, in one comparison of the bytes
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (MinusculaASCII(a[i]) != MinusculaASCII(b[i])) return false;
  }
  return true;
}

// The text less the bytes at its start (ApararInicio) or at both ends
// (Aparar) for which `branco(char)` is true. What counts as blank is the
// caller's: each file format has its own.
template <class Predicado>
[[nodiscard]] constexpr std::string_view ApararInicio(std::string_view texto, Predicado branco) {
  while (!texto.empty() && branco(texto.front())) texto.remove_prefix(1);
  return texto;
}
template <class Predicado>
[[nodiscard]] constexpr std::string_view Aparar(std::string_view texto, Predicado branco) {
  texto = ApararInicio(texto, branco);
  while (!texto.empty() && branco(texto.back())) texto.remove_suffix(1);
  return texto;
}

}  // namespace brtext
