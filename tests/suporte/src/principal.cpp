// The main() of the test programs without windows: the catalogs first, so
// that the messages are the program's own Portuguese, then the application
// object.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "i18n/traducoes.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  i18n::CarregarTraducoes();
  QCoreApplication aplicacao(argc, argv);
  return RUN_ALL_TESTS();
}
