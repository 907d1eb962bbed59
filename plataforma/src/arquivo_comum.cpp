// What TArquivo does the same way on every system, over its own calls.
#include "plataforma/plataforma.h"

#include <cerrno>
#include <utility>

namespace plataforma {

TArquivo::TArquivo(TArquivo&& outro) noexcept : alca_(std::exchange(outro.alca_, kFechado)) {}

TArquivo& TArquivo::operator=(TArquivo&& outro) noexcept {
  // The file this one held is closed with `velho`.
  TArquivo velho(std::move(outro));
  std::swap(alca_, velho.alca_);
  return *this;
}

bool TArquivo::LerTudoEm(std::uint64_t posicao, void* destino, std::size_t n) const {
  auto* p = static_cast<unsigned char*>(destino);
  while (n > 0) {
    const std::int64_t lidos = LerEm(posicao, p, n);
    if (lidos < 0) return false;
    if (lidos == 0) {
      errno = EIO;
      return false;
    }
    p += lidos;
    posicao += static_cast<std::uint64_t>(lidos);
    n -= static_cast<std::size_t>(lidos);
  }
  return true;
}

}  // namespace plataforma
