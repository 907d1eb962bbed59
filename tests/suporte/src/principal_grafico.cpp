// The main() of the core's test programs: a GUI application object for the
// fonts and the PDF writer, and no widgets (the core runs without them).
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "suporte/plataformateste.h"
#include "suporte/fimdoteste.h"

namespace {

// The run, its application object gone when it returns.
int Rodar(int argc, char** argv) {
  suporte::EscolherPlataformaDeTeste();
  QGuiApplication aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { return suporte::FimDoTeste(Rodar(argc, argv)); }
