// The main() of the window's test programs: one application object of the
// program's own kind (its error handler at the event loop's edge) for the
// whole run.
#include <gtest/gtest.h>

#include "ui/aplicacao.h"

int main(int argc, char** argv) {
  // Headless unless told otherwise (CTest sets it; test discovery does not).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::TAplicacao aplicacao(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
