// Hashing and comparing keys without regard to ASCII case, for the indexes
// by key (keys are ASCII; other bytes compare as they are).
#pragma once

#include <cstddef>
#include <string_view>

namespace i18n::detalhe {

[[nodiscard]] inline char MinusculaASCII(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct HashSemCaixa {
  std::size_t operator()(std::string_view s) const noexcept {
    std::size_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : s) h = (h ^ static_cast<unsigned char>(MinusculaASCII(c))) * 1099511628211ull;
    return h;
  }
};

struct IgualSemCaixa {
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (MinusculaASCII(a[i]) != MinusculaASCII(b[i])) return false;
    }
    return true;
  }
};

}  // namespace i18n::detalhe
