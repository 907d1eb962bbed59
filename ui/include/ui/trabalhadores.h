// The program's worker threads: one pool for every work done off the
// window's thread (the history's reads, the year's statement, a book's
// migration), kept for the whole run.
#pragma once

#include <functional>
#include <memory>

class QSemaphore;
class QThreadPool;

namespace ui {

// The pool itself, made on first use and never destroyed: its workers are
// ended by the system with the process.
QThreadPool& Trabalhadores();

// One work handed to the pool; Esperar blocks until it has ended (at once
// when it already has).
class TTarefa {
 public:
  explicit TTarefa(std::function<void()> trabalho);
  void Esperar();

 private:
  std::shared_ptr<QSemaphore> fim_;
};

// Runs `trabalho` on a worker, this thread's events but the user's input
// running until it ends (the caller holds no connection meanwhile).
void NoTrabalhador(const std::function<void()>& trabalho);

}  // namespace ui
