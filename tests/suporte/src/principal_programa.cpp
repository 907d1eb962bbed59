// The main() of the test programs that check the texts the user reads: they
// start exactly as the program does (the catalogs, the program's own
// application object, Qt answered from the resource-string table).
#include <gtest/gtest.h>

#include "suporte/programa.h"
#include "suporte/plataformateste.h"

int main(int argc, char** argv) {
  suporte::EscolherPlataformaDeTeste();
  suporte::AplicacaoDoPrograma aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
