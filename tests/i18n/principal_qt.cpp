// Starts the tests as the program starts: the catalogs are loaded before the
// application object exists, the translator is installed right after.
#include <gtest/gtest.h>

#include <QApplication>

#include "i18n/traducoes.h"

int main(int argc, char** argv) {
  // Also when listing the tests at build time, where no display is set.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  i18n::CarregarTraducoes();
  QApplication aplicacao(argc, argv);
  i18n::InstalarTradutorQt(aplicacao);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
