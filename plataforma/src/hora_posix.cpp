// The local time on POSIX: the C library's, with the zone's offset it
// reports beside the fields.
#include "plataforma/plataforma.h"

#include <time.h>

#include <ctime>

#include "hora_interno.h"

namespace plataforma {

std::optional<THoraLocal> HoraLocal(std::int64_t segundosUtc) {
  const auto t = static_cast<std::time_t>(segundosUtc);
  if (static_cast<std::int64_t>(t) != segundosUtc) return std::nullopt;  // a 32-bit time_t
  // The zone as TZ names it now: localtime_r, unlike localtime, need not
  // read it again, and tzset costs nothing while it stays the same.
  ::tzset();
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return std::nullopt;  // the year beyond an int
  return interno::HoraDosCampos(local, local.tm_gmtoff);
}

}  // namespace plataforma
