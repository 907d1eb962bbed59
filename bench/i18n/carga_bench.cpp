// What start-up spends on the catalogs, and our PO parser beside GNU msgfmt
// and polib on the same text: all embedded catalogs joined into one file.
//
// msgfmt and polib run as processes, timed from start to exit in the same
// run; "startup" rows time the process doing no parsing, so the parse cost is
// the difference. msgfmt reports the joined text's repeated English texts
// (the same msgid in two catalogs, the many headers) as duplicates and exits
// with 1, after reading all of it. polib's row "only the parse" is the time
// python measures around polib.pofile() alone.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QDir>
#include <QString>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "i18n/po.h"
#include "i18n/tabelarecursos.h"
#include "i18n/traducoes.h"

extern char** environ;

namespace {

const QString kPasta = QString::fromLatin1(i18n::kPastaCatalogos);

const std::string& Juntos() {
  static const std::string juntos = i18n::JuntarCatalogos(kPasta, i18n::ListarCatalogos(kPasta));
  return juntos;
}

const std::string& ArquivoJuntos() {
  static const std::string caminho = [] {
    std::string c = QDir::tempPath().toStdString() + "/recibo-catalogos-juntos.po";
    std::ofstream(c, std::ios::binary) << Juntos();
    return c;
  }();
  return caminho;
}

void Contadores(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Juntos().size()));
}

// The whole of start-up's share, as main() runs it (Qt's texts registered
// in the global table by the first call).
void BM_CarregarTraducoes(benchmark::State& state) {
  for (auto _ : state) i18n::CarregarTraducoes();
  Contadores(state);
}
BENCHMARK(BM_CarregarTraducoes)->Unit(benchmark::kMicrosecond);

// The same on a new table each time: registering Qt's 1,800 texts included.
void BM_CarregarTraducoesTabelaNova(benchmark::State& state) {
  for (auto _ : state) {
    i18n::TabelaRecursos tabela;
    i18n::RegistrarTextosQt(tabela);
    i18n::CarregarTraducoes(kPasta, tabela);
    benchmark::DoNotOptimize(tabela.Quantidade());
  }
  Contadores(state);
}
BENCHMARK(BM_CarregarTraducoesTabelaNova)->Unit(benchmark::kMicrosecond);

void BM_ListarEJuntar(benchmark::State& state) {
  for (auto _ : state) {
    auto juntos = i18n::JuntarCatalogos(kPasta, i18n::ListarCatalogos(kPasta));
    benchmark::DoNotOptimize(juntos.data());
  }
  Contadores(state);
}
BENCHMARK(BM_ListarEJuntar)->Unit(benchmark::kMicrosecond);

// Our parser alone: every entry of the joined text, no catalogue.
void BM_LeitorPO(benchmark::State& state) {
  const std::string& juntos = Juntos();
  std::size_t entradas = 0;
  for (auto _ : state) {
    i18n::LeitorPO leitor(juntos);
    i18n::EntradaPO e;
    entradas = 0;
    while (leitor.Proxima(e)) ++entradas;
    benchmark::DoNotOptimize(entradas);
  }
  state.counters["entradas"] = static_cast<double>(entradas);
  Contadores(state);
}
BENCHMARK(BM_LeitorPO)->Unit(benchmark::kMicrosecond);

// Runs a program with its output thrown away; its exit status.
int Executar(const std::vector<std::string>& argumentos) {
  std::vector<char*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int erro = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  if (erro != 0) return -1;
  int estado = 0;
  waitpid(pid, &estado, 0);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

void BM_msgfmt(benchmark::State& state) {
  const std::vector<std::string> comando = {RECIBO_MSGFMT, "-o", "/dev/null", ArquivoJuntos()};
  for (auto _ : state) {
    if (Executar(comando) < 0) state.SkipWithError("msgfmt did not run");
  }
  Contadores(state);
}
BENCHMARK(BM_msgfmt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_msgfmtStartup(benchmark::State& state) {
  const std::vector<std::string> comando = {RECIBO_MSGFMT, "--version"};
  for (auto _ : state) {
    if (Executar(comando) != 0) state.SkipWithError("msgfmt did not run");
  }
}
BENCHMARK(BM_msgfmtStartup)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_polib(benchmark::State& state) {
  const std::vector<std::string> comando = {
      RECIBO_PYTHON_POLIB, "-c", "import sys, polib; polib.pofile(sys.argv[1])", ArquivoJuntos()};
  for (auto _ : state) {
    if (Executar(comando) != 0) state.SkipWithError("polib did not run");
  }
  Contadores(state);
}
BENCHMARK(BM_polib)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_polibStartup(benchmark::State& state) {
  const std::vector<std::string> comando = {RECIBO_PYTHON_POLIB, "-c", "import polib"};
  for (auto _ : state) {
    if (Executar(comando) != 0) state.SkipWithError("python did not run");
  }
}
BENCHMARK(BM_polibStartup)->Unit(benchmark::kMicrosecond)->UseRealTime();

// polib.pofile() alone, as python times it: one process runs the rounds.
void BM_polibOnlyTheParse(benchmark::State& state) {
  const std::string programa =
      std::string(RECIBO_PYTHON_POLIB) +
      " -c 'import sys, time, polib\n"
      "for _ in range(int(sys.argv[2])):\n"
      "    t = time.perf_counter(); polib.pofile(sys.argv[1]); print(time.perf_counter() - t)' " +
      ArquivoJuntos() + " ";
  std::vector<double> tempos;
  const int rodadas = 20;
  if (FILE* p = popen((programa + std::to_string(rodadas)).c_str(), "r")) {
    double t = 0;
    while (std::fscanf(p, "%lf", &t) == 1) tempos.push_back(t);
    pclose(p);
  }
  if (tempos.empty()) {
    state.SkipWithError("polib did not run");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) state.SetIterationTime(tempos[i++ % tempos.size()]);
  Contadores(state);
}
BENCHMARK(BM_polibOnlyTheParse)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

}  // namespace

// The first call of the process is timed apart, before anything is warm: it
// is what a start of the program pays (fresh memory, first touch of the
// resources), and it is reported in the run's context.
int main(int argc, char** argv) {
  rusage antes{};
  getrusage(RUSAGE_SELF, &antes);
  timespec cpuAntes{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuAntes);
  const auto inicio = std::chrono::steady_clock::now();
  i18n::CarregarTraducoes();
  const auto fim = std::chrono::steady_clock::now();
  timespec cpuDepois{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuDepois);
  rusage depois{};
  getrusage(RUSAGE_SELF, &depois);
  benchmark::AddCustomContext(
      "primeira_carga_us",
      std::to_string(std::chrono::duration<double, std::micro>(fim - inicio).count()));
  benchmark::AddCustomContext(
      "primeira_carga_cpu_us",
      std::to_string(static_cast<double>(cpuDepois.tv_sec - cpuAntes.tv_sec) * 1e6 +
                     static_cast<double>(cpuDepois.tv_nsec - cpuAntes.tv_nsec) / 1e3));
  benchmark::AddCustomContext("primeira_carga_faltas_de_pagina",
                              std::to_string(depois.ru_minflt - antes.ru_minflt));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
