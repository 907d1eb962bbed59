#include "travamento.h"

#include <QApplication>
#include <cstdio>
#include <string>

#include "intervalo.h"

namespace bench {

namespace {
bool falhou = false;  // a stall over the limit: the program's exit says so
}  // namespace

void JulgarTravamento(benchmark::State& estado, double piorMs, const char* quando) {
  if (piorMs <= kTravamentoMaximoMs) return;
  falhou = true;
  static std::string mensagem;
  mensagem = "the window's event loop stood still " + std::to_string(piorMs) + " ms (over 16 ms) " + quando;
  estado.SkipWithError(mensagem.c_str());
}

int RodarComJanela(int argc, char** argv, void (*registrar)(), const char* quando) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  registrar();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (falhou) std::fprintf(stderr, "FAILED: the window stood still over 16 ms %s (travamento_ms)\n", quando);
  return falhou ? 1 : 0;
}

}  // namespace bench
