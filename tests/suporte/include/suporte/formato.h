// The format settings of the tests: Brazilian for every case of a fixture,
// whatever the machine's locale, and a variant with "." as the decimal
// separator for the cases that must not take the Brazilian one for granted.
#pragma once

#include <gtest/gtest.h>

#include "brtext/formato.h"

namespace suporte {

// The program's format settings are Brazilian during each case; the
// settings as they were come back afterwards.
class FormatoBrasileiroTeste : public ::testing::Test {
 protected:
  FormatoBrasileiroTeste() : anterior_(brtext::FormatoPadrao()) {
    brtext::FormatoPadrao() = brtext::ConfiguracaoFormato::Brasileira();
  }
  ~FormatoBrasileiroTeste() override { brtext::FormatoPadrao() = anterior_; }

 private:
  brtext::ConfiguracaoFormato anterior_;
};

// The Brazilian settings with the separators the other way round: "." for
// decimals, "," for thousands.
[[nodiscard]] inline brtext::ConfiguracaoFormato FormatoComPonto() {
  brtext::ConfiguracaoFormato c = brtext::ConfiguracaoFormato::Brasileira();
  c.SeparadorDecimal = ".";
  c.SeparadorMilhar = ",";
  return c;
}

}  // namespace suporte
