// The local time on POSIX: the C library's, with the zone's offset it
// reports beside the fields.
#include "plataforma/plataforma.h"

#include <time.h>

#include <ctime>

namespace plataforma {

std::optional<THoraLocal> HoraLocal(std::int64_t segundosUtc) {
  const auto t = static_cast<std::time_t>(segundosUtc);
  if (static_cast<std::int64_t>(t) != segundosUtc) return std::nullopt;  // a 32-bit time_t
  // The zone as TZ names it now: localtime_r, unlike localtime, need not
  // read it again, and tzset costs nothing while it stays the same.
  ::tzset();
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return std::nullopt;  // the year beyond an int
  return THoraLocal{static_cast<std::int64_t>(local.tm_year) + 1900,
                    static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday),
                    static_cast<unsigned>(local.tm_hour),
                    static_cast<unsigned>(local.tm_min),
                    static_cast<unsigned>(local.tm_sec),
                    static_cast<std::int32_t>(local.tm_gmtoff)};
}

}  // namespace plataforma
