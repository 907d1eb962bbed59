#pragma once
// A disk with little room left, as far as this process goes: while a
// TLimiteArquivos lives, a file this process writes stops at `bytes` (the
// write past it fails with EFBIG). Linux has the per-process limit for it
// (RLIMIT_FSIZE); Windows has none, and there Ativo() says so.
#include <cstdint>

namespace suporte {

class TLimiteArquivos {
 public:
  explicit TLimiteArquivos(std::uint64_t bytes);
  ~TLimiteArquivos();
  TLimiteArquivos(const TLimiteArquivos&) = delete;
  TLimiteArquivos& operator=(const TLimiteArquivos&) = delete;

  // Whether the limit holds (false where the system has no such limit).
  [[nodiscard]] bool Ativo() const { return ativo_; }
  // Whether this system has such a limit at all.
  [[nodiscard]] static bool Disponivel();

 private:
  bool ativo_ = false;
  std::uint64_t anterior_ = 0;
};

}  // namespace suporte
