// The main() of the test programs without windows: the catalogs first, so
// that the messages are the program's own Portuguese, then the application
// object.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "i18n/traducoes.h"
#include "suporte/fimdoteste.h"

namespace {

// The run, its application object gone when it returns.
int Rodar(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  i18n::CarregarTraducoes();
  QCoreApplication aplicacao(argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { return suporte::FimDoTeste(Rodar(argc, argv)); }
