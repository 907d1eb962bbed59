// Brazilian format settings for every case of a fixture, whatever the
// machine's locale; the settings as they were come back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "brtext/formato.h"

namespace impressao::teste {

class FormatoBrasileiroTeste : public ::testing::Test {
 protected:
  FormatoBrasileiroTeste() : anterior_(brtext::FormatoPadrao()) {
    brtext::FormatoPadrao() = brtext::ConfiguracaoFormato::Brasileira();
  }
  ~FormatoBrasileiroTeste() override { brtext::FormatoPadrao() = anterior_; }

 private:
  brtext::ConfiguracaoFormato anterior_;
};

}  // namespace impressao::teste
