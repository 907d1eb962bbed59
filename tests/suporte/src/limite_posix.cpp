#include "suporte/limite.h"

#include <sys/resource.h>

#include <csignal>

namespace suporte {

bool TLimiteArquivos::Disponivel() { return true; }

TLimiteArquivos::TLimiteArquivos(std::uint64_t bytes) {
  rlimit limite{};
  if (::getrlimit(RLIMIT_FSIZE, &limite) != 0) return;
  anterior_ = limite.rlim_cur;
  // A write past the limit fails with EFBIG instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  limite.rlim_cur = static_cast<rlim_t>(bytes);
  ativo_ = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
}

TLimiteArquivos::~TLimiteArquivos() {
  if (!ativo_) return;
  rlimit limite{};
  ::getrlimit(RLIMIT_FSIZE, &limite);
  limite.rlim_cur = static_cast<rlim_t>(anterior_);
  ::setrlimit(RLIMIT_FSIZE, &limite);
}

}  // namespace suporte
