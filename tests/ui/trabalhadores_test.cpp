// The program's workers: a work runs off the caller's thread, the caller's
// events go on meanwhile, the caller gets back whatever the work's length,
// and the worker's thread outlives the work (a thread ended after reading
// the book faulted at its end under Wine).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include "ui/trabalhadores.h"

namespace {

using namespace std::chrono_literals;

TEST(Trabalhadores, CorreNumFioQueSobreviveAoTrabalho) {
  const struct {
    const char* nome;
    void (*rodar)(const std::function<void()>&);
  } modos[] = {
      {"NoTrabalhador", [](const std::function<void()>& t) { ui::NoTrabalhador(t); }},
      {"TTarefa", [](const std::function<void()>& t) { ui::TTarefa(t).Esperar(); }},
  };
  for (const auto& modo : modos) {
    for (const auto duracao : {0ms, 50ms}) {
      QThread* fio = nullptr;
      int feito = 0;
      modo.rodar([&] {
        std::this_thread::sleep_for(duracao);
        fio = QThread::currentThread();
        feito = 42;
      });
      EXPECT_EQ(feito, 42) << modo.nome << " returned before the work ended";
      ASSERT_NE(fio, nullptr) << modo.nome;
      EXPECT_NE(fio, QThread::currentThread()) << modo.nome << " ran the work on the caller's thread";
      EXPECT_TRUE(fio->isRunning()) << modo.nome << ": the worker ended with its work";
    }
  }
}

// A step told to the window while the work goes on is shown then, not after.
TEST(Trabalhadores, OsEventosDoChamadorCorremDuranteOTrabalho) {
  QObject janela;
  std::atomic<bool> mostrado{false};
  bool vistoNoTrabalho = false;
  ui::NoTrabalhador([&] {
    QMetaObject::invokeMethod(&janela, [&mostrado] { mostrado = true; }, Qt::QueuedConnection);
    const QDeadlineTimer prazo(10s);
    while (!mostrado && !prazo.hasExpired()) std::this_thread::sleep_for(5ms);
    vistoNoTrabalho = mostrado;
  });
  EXPECT_TRUE(vistoNoTrabalho);
}

TEST(Trabalhadores, EsperarDeNovoNaoPrende) {
  std::atomic<int> vezes{0};
  ui::TTarefa tarefa([&vezes] { ++vezes; });
  tarefa.Esperar();
  tarefa.Esperar();
  EXPECT_EQ(vezes, 1);
}

}  // namespace
