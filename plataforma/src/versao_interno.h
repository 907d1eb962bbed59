// What the version reader did, for its tests (not installed).
#pragma once

#include <cstdint>

namespace plataforma::interno {

// Bytes of note sections and segments that the last LerVersaoRecurso of the
// calling thread read and examined.
[[nodiscard]] std::uint64_t BytesDeNotasExaminados();

}  // namespace plataforma::interno
