#include "suporte/limite.h"

namespace suporte {

// Windows limits no file size per process: the limit is never active.
bool TLimiteArquivos::Disponivel() { return false; }

TLimiteArquivos::TLimiteArquivos(std::uint64_t bytes) { static_cast<void>(bytes); }

TLimiteArquivos::~TLimiteArquivos() = default;

}  // namespace suporte
