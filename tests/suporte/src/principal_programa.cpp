// The main() of the test programs that check the texts the user reads: they
// start exactly as the program does (the catalogs, the program's own
// application object, Qt answered from the resource-string table).
#include <gtest/gtest.h>

#include "suporte/programa.h"
#include "suporte/plataformateste.h"
#include "suporte/fimdoteste.h"

namespace {

// The run, its application object gone when it returns.
int Rodar(int argc, char** argv) {
  suporte::EscolherPlataformaDeTeste();
  suporte::AplicacaoDoPrograma aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { return suporte::FimDoTeste(Rodar(argc, argv)); }
