// The amount field's change handler on the real window: what every
// keystroke in the amount costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "ui/formprincipal.h"

namespace {

const char* const kValores[] = {"1234,5", "999.999.999.999,99", "0,01", "17,15", "1.000.000,00",
                                "2.500.000,00", "12.345,67", "101"};

void BM_edtValorChange(benchmark::State& estado) {
  QTemporaryDir dir;
  ui::TformPrincipal janela(dir.filePath("recibo.ini"));
  auto* valor = janela.findChild<QLineEdit*>("edtValor");
  std::size_t i = 0;
  for (auto _ : estado) {
    // The text is set with the window's signals blocked, so that only the
    // handler itself is timed.
    valor->blockSignals(true);
    valor->setText(QString::fromLatin1(kValores[i++ % std::size(kValores)]));
    valor->blockSignals(false);
    janela.edtValorChange();
  }
}
BENCHMARK(BM_edtValorChange);

// A keystroke's whole path: the text set, upper-cased, the change signalled
// and the words written.
void BM_TextoDoValor(benchmark::State& estado) {
  QTemporaryDir dir;
  ui::TformPrincipal janela(dir.filePath("recibo.ini"));
  auto* valor = janela.findChild<QLineEdit*>("edtValor");
  std::size_t i = 0;
  for (auto _ : estado) valor->setText(QString::fromLatin1(kValores[i++ % std::size(kValores)]));
}
BENCHMARK(BM_TextoDoValor);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
