// The local time of instants read in zones the test names: each system's
// tests name the zones in that system's form and set TZ in its own way; the
// check is the same.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "plataforma/plataforma.h"

// An instant, the zone it is read in, and the local time expected there.
struct CasoHora {
  const char* tz;
  std::int64_t utc;
  plataforma::THoraLocal esperada;
};

// Each case read in its zone, which `usar` gives the system: every field
// and the offset.
inline void ConferirHoras(std::initializer_list<CasoHora> casos, void (*usar)(const char*)) {
  for (const CasoHora& c : casos) {
    SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.utc));
    usar(c.tz);
    const std::optional<plataforma::THoraLocal> h = plataforma::HoraLocal(c.utc);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->ano, c.esperada.ano);
    EXPECT_EQ(h->mes, c.esperada.mes);
    EXPECT_EQ(h->dia, c.esperada.dia);
    EXPECT_EQ(h->hora, c.esperada.hora);
    EXPECT_EQ(h->minuto, c.esperada.minuto);
    EXPECT_EQ(h->segundo, c.esperada.segundo);
    EXPECT_EQ(h->deslocamento, c.esperada.deslocamento);
  }
}
