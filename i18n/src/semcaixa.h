// Hashing and comparing keys without regard to ASCII case, for the indexes
// by key (keys are ASCII; other bytes compare as they are).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace i18n::detalhe {

[[nodiscard]] inline char MinusculaASCII(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Eight bytes at a time. Every byte is hashed with its 0x20 bit set, which
// makes "A" and "a" alike (and a few other pairs, which the comparison then
// tells apart): keys equal without regard to case hash alike.
struct HashSemCaixa {
  std::size_t operator()(std::string_view s) const noexcept {
    constexpr std::uint64_t kDobra = 0x2020202020202020ull;
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    const char* p = s.data();
    std::size_t n = s.size();
    auto misturar = [&h](std::uint64_t v) {
      h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    };
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t v;
      std::memcpy(&v, p, 8);
      misturar(v | kDobra);
    }
    if (n > 0) {
      std::uint64_t v = 0;
      std::memcpy(&v, p, n);
      misturar(v | kDobra);
    }
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

struct IgualSemCaixa {
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    // An empty view may have no data at all, which memcmp must not be given.
    if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (MinusculaASCII(a[i]) != MinusculaASCII(b[i])) return false;
    }
    return true;
  }
};

}  // namespace i18n::detalhe
