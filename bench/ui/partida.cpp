// Start-up of the program to its first shown window, against a bare Qt window
// with the same controls (the toolkit's floor): wall time from spawn to exit,
// and the peak resident set of the child. Both programs leave as soon as
// their window has been shown when RECIBO_SAIR_AO_MOSTRAR=1.
//
// Targets: the program within 1.10 times the floor's time and within 3 MiB
// of its peak RSS, with no server named (the settings beside the program
// name none): libpq and Qt's PostgreSQL driver are then not loaded at all.
// BM_PartidaComparada measures them, and a summary against them is printed
// after the runs, with the shared libraries each start loaded (the dynamic
// loader's own list, LD_DEBUG=files) that the floor's did not.
//
// A command-line job's start ("--help") is measured likewise against a bare
// Qt Core application (BM_TrabalhoComparado): within 1.2 times its time.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Execucao {
  bool ok = false;
  double segundos = 0;
  long picoKB = 0;  // ru_maxrss
  double cpu = 0;   // user and system time of the child, seconds
  std::string erro;
};

// The environment of the children: ours, plus the exit hook and a headless
// platform unless one was chosen.
std::vector<std::string> Ambiente() {
  std::vector<std::string> v;
  bool plataforma = false;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "RECIBO_SAIR_AO_MOSTRAR=", 23) == 0) continue;
    if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) == 0) plataforma = true;
    v.emplace_back(*e);
  }
  v.emplace_back("RECIBO_SAIR_AO_MOSTRAR=1");
  if (!plataforma) v.emplace_back("QT_QPA_PLATFORM=offscreen");
  return v;
}

// A program and its one argument (none where null).
struct Comando {
  const char* programa;
  const char* argumento = nullptr;
};

// `pidFilho`, when given, gets the child's id; `extra` goes into its environment.
Execucao Executar(const Comando& comando, const std::vector<std::string>& extra = {}, pid_t* pidFilho = nullptr) {
  const char* const programa = comando.programa;
  static const std::vector<std::string> ambiente = Ambiente();
  std::vector<char*> envp;
  for (const auto& s : ambiente) envp.push_back(const_cast<char*>(s.c_str()));
  for (const auto& s : extra) envp.push_back(const_cast<char*>(s.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(programa), const_cast<char*>(comando.argumento), nullptr};

  // The children's output would only disturb the report.
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);

  Execucao r;
  const auto inicio = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int falha = posix_spawn(&pid, programa, &acoes, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  if (falha != 0) {
    r.erro = std::string("cannot start ") + programa + ": " + std::strerror(falha);
    return r;
  }
  if (pidFilho != nullptr) *pidFilho = pid;
  // A program that ignores the exit hook would never end: wait 20 s at most.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    if (poll(&p, 1, 20000) == 0) {
      kill(pid, SIGKILL);
      r.erro = std::string(programa) + " did not leave after showing its window "
               "(does it honour RECIBO_SAIR_AO_MOSTRAR=1?)";
    }
    close(pidfd);
  }
  int estado = 0;
  rusage uso{};
  while (wait4(pid, &estado, 0, &uso) < 0 && errno == EINTR) {
  }
  r.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  r.picoKB = uso.ru_maxrss;
  r.cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
          static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
  if (r.erro.empty() && !(WIFEXITED(estado) && WEXITSTATUS(estado) == 0)) {
    r.erro = std::string(programa) + " ended abnormally (status " + std::to_string(estado) + ")";
  }
  r.ok = r.erro.empty();
  return r;
}

void Medir(benchmark::State& state, const Comando& programa) {
  // The first start pays for the disk cache; it is not counted.
  if (const Execucao r = Executar(programa); !r.ok) {
    state.SkipWithError(r.erro.c_str());
    return;
  }
  double cpuTotal = 0, picoTotal = 0, picoMaior = 0;
  for (auto _ : state) {
    const Execucao r = Executar(programa);
    if (!r.ok) {
      state.SkipWithError(r.erro.c_str());
      return;
    }
    state.SetIterationTime(r.segundos);
    cpuTotal += r.cpu;
    picoTotal += static_cast<double>(r.picoKB) / 1024.0;
    picoMaior = std::max(picoMaior, static_cast<double>(r.picoKB) / 1024.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cpu_filho_ms"] = cpuTotal / n * 1000;
  state.counters["pico_RSS_MB"] = picoTotal / n;
  state.counters["pico_RSS_max_MB"] = picoMaior;
}

// The program measured: the build's own, or another one (an installed copy,
// say) named by RECIBO_BENCH_PROGRAMA.
const char* const kPrograma = [] {
  const char* outro = std::getenv("RECIBO_BENCH_PROGRAMA");
  return outro != nullptr && *outro != '\0' ? outro : RECIBO_PROGRAMA;
}();

void BM_PartidaJanelaMinima(benchmark::State& state) { Medir(state, {RECIBO_JANELA_MINIMA}); }
void BM_PartidaQuarvelRecibo(benchmark::State& state) { Medir(state, {kPrograma}); }

// The comparison against the targets: the floor and the program started in
// turns (in alternating order), so that a busy machine weighs on both alike.
// The iteration time is the program's.
struct Comparacao {
  int n = 0;
  double piso = 0, programa = 0, cpuPiso = 0, cpuPrograma = 0, rssPiso = 0, rssPrograma = 0;
};
Comparacao comparacao, comparacaoTrabalho;

void Comparar(benchmark::State& state, const Comando& chao, const Comando& medido, Comparacao& destino) {
  Comparacao c;
  for (const Comando& p : {chao, medido}) {
    if (const Execucao r = Executar(p); !r.ok) {
      state.SkipWithError(r.erro.c_str());
      return;
    }
  }
  for (auto _ : state) {
    Execucao piso, programa;
    if (c.n % 2 == 0) {
      piso = Executar(chao);
      programa = Executar(medido);
    } else {
      programa = Executar(medido);
      piso = Executar(chao);
    }
    if (!piso.ok || !programa.ok) {
      state.SkipWithError((piso.ok ? programa.erro : piso.erro).c_str());
      return;
    }
    state.SetIterationTime(programa.segundos);
    ++c.n;
    c.piso += piso.segundos;
    c.programa += programa.segundos;
    c.cpuPiso += piso.cpu;
    c.cpuPrograma += programa.cpu;
    c.rssPiso += static_cast<double>(piso.picoKB) / 1024.0;
    c.rssPrograma += static_cast<double>(programa.picoKB) / 1024.0;
  }
  const double n = c.n;
  c = {c.n, c.piso / n, c.programa / n, c.cpuPiso / n, c.cpuPrograma / n, c.rssPiso / n, c.rssPrograma / n};
  state.counters["piso_ms"] = c.piso * 1000;
  state.counters["razao_tempo"] = c.programa / c.piso;
  state.counters["razao_cpu"] = c.cpuPrograma / c.cpuPiso;
  state.counters["piso_RSS_MB"] = c.rssPiso;
  state.counters["pico_RSS_MB"] = c.rssPrograma;
  state.counters["dif_RSS_MB"] = c.rssPrograma - c.rssPiso;
  destino = c;
}

void BM_PartidaComparada(benchmark::State& state) {
  Comparar(state, {RECIBO_JANELA_MINIMA}, {kPrograma}, comparacao);
}
void BM_TrabalhoComparado(benchmark::State& state) {
  Comparar(state, {RECIBO_NUCLEO_MINIMO}, {kPrograma, "--help"}, comparacaoTrabalho);
}

// The shared libraries one start of `comando` loaded, by the dynamic
// loader's own account (each "file=NAME ... generating link map" once),
// dlopen()ed plugins and modules included.
std::set<std::string> Bibliotecas(const Comando& comando) {
  std::string prefixo = (std::filesystem::temp_directory_path() / "bench-partida-XXXXXX").string();
  const int fd = mkstemp(prefixo.data());
  if (fd < 0) return {};
  close(fd);
  pid_t pid = 0;
  const Execucao r = Executar(comando, {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + prefixo}, &pid);
  const std::string registro = prefixo + "." + std::to_string(pid);
  std::set<std::string> nomes;
  std::ifstream entrada(registro);
  for (std::string linha; r.ok && std::getline(entrada, linha);) {
    const auto inicio = linha.find("file=");
    if (inicio == std::string::npos || linha.find("generating link map") == std::string::npos) continue;
    nomes.insert(linha.substr(inicio + 5, linha.find_first_of(" \t", inicio) - inicio - 5));
  }
  std::remove(registro.c_str());
  std::remove(prefixo.c_str());
  return nomes;
}

// What the program loads that the floor does not; whether a library of the
// server (libpq, its module, Qt's PostgreSQL driver) is among them.
bool CompararBibliotecas(const char* titulo, const Comando& chao, const Comando& medido) {
  const std::set<std::string> piso = Bibliotecas(chao), programa = Bibliotecas(medido);
  std::string alem;
  bool servidor = false;
  for (const std::string& b : programa) {
    if (piso.count(b) != 0) continue;
    alem += ' ' + b;
    servidor = servidor || b.find("libpq") != std::string::npos || b.find("recibo-livropg") != std::string::npos ||
               b.find("qsqlpsql") != std::string::npos;
  }
  std::printf("%s: %zu shared libraries loaded against the floor's %zu; beyond the floor's:%s\n", titulo,
              programa.size(), piso.size(), alem.empty() ? " none" : alem.c_str());
  std::printf("  libraries of the server loaded with no server named: %s\n", servidor ? "yes: MISSED" : "none: met");
  return !servidor;
}

constexpr int kVezes = 20;
BENCHMARK(BM_PartidaJanelaMinima)->Iterations(kVezes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartidaQuarvelRecibo)->Iterations(kVezes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartidaComparada)->Iterations(kVezes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrabalhoComparado)->Iterations(kVezes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  if (comparacao.n > 0) {
    const Comparacao& c = comparacao;
    const double razao = c.programa / c.piso;
    const double diferenca = c.rssPrograma - c.rssPiso;
    std::printf("\nstart-up, %d runs each in turns: %.1f ms against the floor's %.1f ms: %.2fx "
                "(target <= 1.10x) %s; CPU %.1f ms against %.1f ms: %.2fx\n",
                c.n, c.programa * 1000, c.piso * 1000, razao, razao <= 1.1 ? "met" : "MISSED",
                c.cpuPrograma * 1000, c.cpuPiso * 1000, c.cpuPrograma / c.cpuPiso);
    std::printf("peak RSS: %.1f MiB against the floor's %.1f MiB: %+.1f MiB (target <= +3 MiB) %s\n",
                c.rssPrograma, c.rssPiso, diferenca, diferenca <= 3.0 ? "met" : "MISSED");
    CompararBibliotecas("start-up", {RECIBO_JANELA_MINIMA}, {kPrograma});
  }
  if (comparacaoTrabalho.n > 0) {
    const Comparacao& c = comparacaoTrabalho;
    const double razao = c.programa / c.piso;
    std::printf("command-line job (--help), %d runs each in turns: %.1f ms against a bare Qt Core "
                "application's %.1f ms: %.2fx (target <= 1.20x) %s; peak RSS %.1f MB against %.1f MB\n",
                c.n, c.programa * 1000, c.piso * 1000, razao, razao <= 1.2 ? "met" : "MISSED", c.rssPrograma,
                c.rssPiso);
    CompararBibliotecas("command-line job (--help)", {RECIBO_NUCLEO_MINIMO}, {kPrograma, "--help"});
  }
  return 0;
}
