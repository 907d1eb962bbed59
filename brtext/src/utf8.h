// Byte-level UTF-8 stepping shared by the modules of brtext (not installed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brtext::interno {

[[nodiscard]] constexpr bool Continuacao(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes of the character at `i` by the library's character rule: a lead byte
// with all its continuation bytes makes one character, any other byte is a
// character of its own. Overlong forms and surrogates are not checked here.
[[nodiscard]] constexpr std::size_t TamanhoCaractere(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (b >= 0xC0 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
  } else if (b >= 0xF0 && b <= 0xF7) {
    n = 4;
  } else {
    return 1;
  }
  if (s.size() - i < n) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if (!Continuacao(static_cast<unsigned char>(s[i + k]))) return 1;
  }
  return n;
}

// Bytes of the well-formed UTF-8 sequence at `i` (Unicode's definition: no
// overlong form, no surrogate, nothing above U+10FFFF); 0 when ill-formed.
[[nodiscard]] constexpr std::size_t TamanhoValido(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  const std::size_t resta = s.size() - i;
  auto c = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    return (resta >= 2 && Continuacao(c(1))) ? 2 : 0;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (resta < 3) return 0;
    const unsigned char b1 = c(1);
    const unsigned char min = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned char max = b0 == 0xED ? 0x9F : 0xBF;
    return (b1 >= min && b1 <= max && Continuacao(c(2))) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (resta < 4) return 0;
    const unsigned char b1 = c(1);
    const unsigned char min = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned char max = b0 == 0xF4 ? 0x8F : 0xBF;
    return (b1 >= min && b1 <= max && Continuacao(c(2)) && Continuacao(c(3))) ? 4 : 0;
  }
  return 0;
}

[[nodiscard]] constexpr bool UTF8Valido(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = TamanhoValido(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

[[nodiscard]] constexpr std::int64_t ContarCaracteres(std::string_view s) {
  std::size_t i = 0;
  std::int64_t n = 0;
  while (i < s.size()) {
    i += TamanhoCaractere(s, i);
    ++n;
  }
  return n;
}

// The characters from `inicio` (1-based), at most `quantidade` of them; a
// window that begins before the text keeps only its part inside the text.
[[nodiscard]] constexpr std::string_view Trecho(std::string_view s, std::int64_t inicio,
                                                std::int64_t quantidade) {
  if (inicio < 1) {
    quantidade -= 1 - inicio;
    inicio = 1;
  }
  if (quantidade <= 0) return {};
  std::size_t de = 0;
  for (std::int64_t k = 1; k < inicio; ++k) {
    if (de >= s.size()) return {};
    de += TamanhoCaractere(s, de);
  }
  if (de >= s.size()) return {};
  std::size_t ate = de;
  for (std::int64_t k = 0; k < quantidade && ate < s.size(); ++k) {
    ate += TamanhoCaractere(s, ate);
  }
  return s.substr(de, ate - de);
}

}  // namespace brtext::interno
