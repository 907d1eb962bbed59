// The main() of the test programs that draw, print or show dialogs: they
// start as the program does, the catalogs loaded before the application
// object exists and the translator installed right after, so that the texts
// of the paper and of Qt's dialogs are the ones the user reads.
#include <gtest/gtest.h>

#include <QApplication>

#include "i18n/traducoes.h"
#include "suporte/plataformateste.h"
#include "suporte/fimdoteste.h"

namespace {

// The run, its application object gone when it returns.
int Rodar(int argc, char** argv) {
  suporte::EscolherPlataformaDeTeste();
  i18n::CarregarTraducoes();
  QApplication aplicacao(argc, argv);
  i18n::InstalarTradutorQt(aplicacao);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { return suporte::FimDoTeste(Rodar(argc, argv)); }
