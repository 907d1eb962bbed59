#include "ui/trabalhadores.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QThreadPool>
#include <utility>

namespace ui {

// Never ended before the process: under Wine a worker thread that ended
// after reading the book faulted in its end-of-thread cleanup (freeing a
// regular-expression stack of Qt's), and the program then hung at exit.
// Waiting workers are ended by the system with the process, without that
// cleanup.
QThreadPool& Trabalhadores() {
  static QThreadPool* const trabalhadores = [] {
    auto* pool = new QThreadPool;
    // A page and the totals side by side, room for a new search's while an
    // interrupted one winds down, and a statement or a migration besides.
    pool->setMaxThreadCount(6);
    pool->setExpiryTimeout(-1);
    return pool;
  }();
  return *trabalhadores;
}

TTarefa::TTarefa(std::function<void()> trabalho) : fim_(std::make_shared<QSemaphore>()) {
  Trabalhadores().start([fim = fim_, trabalho = std::move(trabalho)] {
    trabalho();
    fim->release();
  });
}

void TTarefa::Esperar() {
  // Taken back at once: a second wait does not block.
  fim_->acquire();
  fim_->release();
}

void NoTrabalhador(const std::function<void()>& trabalho) {
  QEventLoop espera;
  // Queued: delivered inside the loop below, even when the work ends first.
  TTarefa tarefa([&trabalho, &espera] {
    trabalho();
    QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
  });
  espera.exec(QEventLoop::ExcludeUserInputEvents);
  tarefa.Esperar();
}

}  // namespace ui
