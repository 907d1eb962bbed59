// The window's stall as the benchmarks measure it: the longest time its
// event loop did not run.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace bench {

// Over this, the book has stopped the window: the benchmark fails.
inline constexpr double kTravamentoMaximoMs = 16.0;

// The longest gap between ticks of a 1 ms timer while `pronto` is false, in
// milliseconds; the window's events run meanwhile. With `rodar`, it is what
// runs (its own event loop inside) instead of waiting here for `pronto`.
template <typename Pronto, typename Rodar = void (*)()>
double MaiorIntervalo(Pronto&& pronto, Rodar&& rodar = [] {}) {
  QElapsedTimer relogio;
  relogio.start();
  qint64 anterior = relogio.nsecsElapsed(), maior = 0;
  QTimer batida;
  batida.setTimerType(Qt::PreciseTimer);
  batida.setInterval(1);
  QObject::connect(&batida, &QTimer::timeout, [&] {
    const qint64 agora = relogio.nsecsElapsed();
    maior = std::max(maior, agora - anterior);
    anterior = agora;
  });
  batida.start();
  rodar();
  while (!pronto()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const qint64 agora = relogio.nsecsElapsed();
  maior = std::max(maior, agora - anterior);
  return static_cast<double>(maior) / 1e6;
}

}  // namespace bench
