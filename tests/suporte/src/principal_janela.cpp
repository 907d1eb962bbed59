// The main() of the window's test programs: one application object of the
// program's own kind (its error handler at the event loop's edge) for the
// whole run.
#include <gtest/gtest.h>

#include "ui/aplicacao.h"
#include "suporte/plataformateste.h"
#include "suporte/fimdoteste.h"

namespace {

// The run, its application object gone when it returns.
int Rodar(int argc, char** argv) {
  suporte::EscolherPlataformaDeTeste();
  ui::TAplicacao aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { return suporte::FimDoTeste(Rodar(argc, argv)); }
