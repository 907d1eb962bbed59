// Small helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Well-formed UTF-8 as Unicode defines it (no overlong form, no surrogate,
// nothing above U+10FFFF). Written apart from brtext's own check on purpose:
// the targets judge brtext's output with it.
inline bool UTF8Valido(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    if ((b0 & 0xE0) == 0xC0) {
      n = 2;
      cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
      n = 3;
      cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
      n = 4;
      cp = b0 & 0x07u;
    } else {
      return false;
    }
    if (s.size() - i < n) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    const std::uint32_t minimo = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// Stops the run with a message: libFuzzer reports the abort as a crash and
// keeps the input that caused it.
[[noreturn]] inline void Falha(const char* propriedade, std::string_view detalhe = {}) {
  std::fprintf(stderr, "property broken: %s\n", propriedade);
  if (!detalhe.empty())
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(detalhe.size() > 400 ? 400 : detalhe.size()),
                 detalhe.data());
  std::abort();
}

#define FUZZ_EXIGIR(condicao, detalhe) \
  do {                                 \
    if (!(condicao)) ::fuzz::Falha(#condicao, (detalhe)); \
  } while (0)

// Reads the input from the front: fixed-size fields, then the rest.
class Entrada {
 public:
  Entrada(const std::uint8_t* dados, std::size_t tamanho)
      : resto_(reinterpret_cast<const char*>(dados), tamanho) {}

  std::uint8_t Byte() {
    if (resto_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(resto_.front());
    resto_.remove_prefix(1);
    return b;
  }
  std::uint64_t Inteiro(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | Byte();
    return v;
  }
  // Up to the first `separador` (removed), or the whole rest.
  std::string_view Ate(char separador) {
    const auto p = resto_.find(separador);
    std::string_view t = resto_.substr(0, p);
    resto_.remove_prefix(p == std::string_view::npos ? resto_.size() : p + 1);
    return t;
  }
  std::string_view Resto() {
    std::string_view t = resto_;
    resto_ = {};
    return t;
  }

 private:
  std::string_view resto_;
};

}  // namespace fuzz
