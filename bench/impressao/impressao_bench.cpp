// Drawing the receipt (targets: image under 5 ms, PDF under 20 ms) and the
// print command from the dialog's acceptance to the job in the CUPS queue.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QTimer>

#include "brtext/formato.h"
#include "impressao/canvasqpainter.h"
#include "impressao/comando.h"
#include "impressao/recibo.h"
#include "suporte/recibos.h"
#include "suporte/servidorcups.h"

namespace {

using namespace impressao;

// The receipt's area (200 x 135 mm) at the given ppi, cleared once. Qt's
// raster engine fills glyphs larger than its cache's limit as paths every
// time: 10 pt is 83 px at 600 ppi, 42 px at 300 ppi; the program raises the
// limit at its start (GuardarGlifosGrandes), and so does this benchmark.
void BM_ReciboImagem(benchmark::State& state) {
  const int ppi = static_cast<int>(state.range(0));
  QImage imagem(qRound(200 / 25.4 * ppi), qRound(135 / 25.4 * ppi),
                QImage::Format_ARGB32_Premultiplied);
  imagem.setDotsPerMeterX(qRound(ppi / 0.0254));
  imagem.setDotsPerMeterY(qRound(ppi / 0.0254));
  imagem.fill(Qt::white);
  const recibo::TRecibo dados = suporte::DadosDaPagina();
  for (auto _ : state) {
    QPainter painter(&imagem);
    CanvasQPainter canvas(painter);
    ImprimirRecibo(canvas, dados);
  }
}
BENCHMARK(BM_ReciboImagem)->ArgName("ppi")->Arg(600)->Arg(300)->Unit(benchmark::kMillisecond);

// A whole A4 PDF document in memory, from the writer to its last byte.
void BM_ReciboPdf(benchmark::State& state) {
  const recibo::TRecibo dados = suporte::DadosDaPagina();
  qint64 bytes = 0;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter pdf(&buffer);
      pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
      QPainter painter(&pdf);
      CanvasQPainter canvas(painter);
      ImprimirRecibo(canvas, dados);
    }
    bytes = buffer.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReciboPdf)->Unit(benchmark::kMillisecond);

// From the acceptance of the dialog until the job stands in the queue (Qt
// hands the document to the server before the command returns); each job is
// then looked up in the queue, outside the timing.
void BM_ComandoImpressaoCups(benchmark::State& state) {
  std::string motivo;
  const auto servidor = suporte::ServidorCups::Abrir(motivo);
  if (!servidor) {
    state.SkipWithError(("skipped: " + motivo).c_str());
    return;
  }
  qputenv("PRINTER", servidor->Fila().toUtf8());
  const recibo::TRecibo dados = suporte::DadosDaPagina();
  for (auto _ : state) {
    const int antes = servidor->UltimoId();
    QElapsedTimer relogio;
    QTimer aceitar;
    QObject::connect(&aceitar, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        aceitar.stop();
        relogio.start();
        d->accept();
      }
    });
    aceitar.start(5);
    bool duasVias = false;
    if (!EscolherImpressora(nullptr, duasVias)) {
      state.SkipWithError("the print dialog was cancelled");
      return;
    }
    ImprimirPagina([&dados](Canvas& canvas, double) { ImprimirRecibo(canvas, dados); });
    state.SetIterationTime(static_cast<double>(relogio.nsecsElapsed()) / 1e9);
    if (servidor->UltimoId() <= antes) {
      state.SkipWithError("no job reached the queue");
      return;
    }
  }
}
BENCHMARK(BM_ComandoImpressaoCups)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // Nothing is shown: the print dialog is answered by the benchmark itself.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the program starts.
  GuardarGlifosGrandes();
  QApplication aplicacao(argc, argv);
  brtext::FormatoPadrao() = brtext::ConfiguracaoFormato::Brasileira();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
