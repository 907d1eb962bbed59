// Test runner: one QApplication for the widget, font and printer tests. It is
// not created while the tests are only being listed, so listing needs no
// display.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<QApplication> aplicacao;
  if (!GTEST_FLAG_GET(list_tests)) aplicacao = std::make_unique<QApplication>(argc, argv);
  return RUN_ALL_TESTS();
}
