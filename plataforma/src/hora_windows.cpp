// The local time on Windows: the C run time's localtime_s, which keeps no
// offset beside the fields; the offset is what the local fields read as UTC
// (_mkgmtime) less the instant.
#include "plataforma/plataforma.h"

#include <ctime>

#include "hora_interno.h"

namespace plataforma {

std::optional<THoraLocal> HoraLocal(std::int64_t segundosUtc) {
  const auto t = static_cast<std::time_t>(segundosUtc);
  if (static_cast<std::int64_t>(t) != segundosUtc) return std::nullopt;  // a 32-bit time_t
  ::_tzset();  // the zone as TZ or the system names it now
  std::tm local{};
  // EINVAL for an instant before 1970 or after the year 3000.
  if (::localtime_s(&local, &t) != 0) return std::nullopt;
  std::tm campos = local;
  const std::time_t comoUtc = ::_mkgmtime(&campos);
  if (comoUtc == static_cast<std::time_t>(-1)) return std::nullopt;
  return interno::HoraDosCampos(local, comoUtc - t);
}

}  // namespace plataforma
