// Hashing and comparing keys without regard to ASCII case, for the index by
// key (keys are ASCII; other bytes compare as they are).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "brtext/texto.h"

namespace i18n::detalhe {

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
    return brtext::IguaisSemCaixaASCII(a, b);
  }
};

}  // namespace i18n::detalhe
