// The main() of the core's test programs: a GUI application object for the
// fonts and the PDF writer, and no widgets (the core runs without them).
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "suporte/plataformateste.h"

int main(int argc, char** argv) {
  suporte::EscolherPlataformaDeTeste();
  QGuiApplication aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
