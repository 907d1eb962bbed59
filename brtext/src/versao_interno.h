// What the version reader did, for its tests (not installed).
#pragma once

#include <cstdint>

namespace brtext::interno {

// Bytes of note sections and segments that the last LerVersaoArquivo of the
// calling thread read and examined.
[[nodiscard]] std::uint64_t BytesDeNotasExaminados();

}  // namespace brtext::interno
