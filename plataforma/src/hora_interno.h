// The local time from the C library's fields, for both systems' readers.
#pragma once

#include <cstdint>
#include <ctime>

#include "plataforma/plataforma.h"

namespace plataforma::interno {

// `local` as THoraLocal, with the zone's offset the system gave beside it.
[[nodiscard]] inline THoraLocal HoraDosCampos(const std::tm& local, std::int64_t deslocamento) {
  return THoraLocal{static_cast<std::int64_t>(local.tm_year) + 1900, static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday),           static_cast<unsigned>(local.tm_hour),
                    static_cast<unsigned>(local.tm_min),            static_cast<unsigned>(local.tm_sec),
                    static_cast<std::int32_t>(deslocamento)};
}

}  // namespace plataforma::interno
