// Throughput of the routines the amount and CPF/CNPJ fields call on every
// keystroke or exit. Inputs come from a fixed seed, so every run and the npm
// peers (bench/peers) see the same ones.
#include "brtext/cpfcnpj.h"
#include "brtext/extenso.h"
#include "brtext/formato.h"
#include "brtext/texto.h"
#include "brtext/versao.h"

#include <sys/mman.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t Quantidade = 1 << 14;
constexpr std::int64_t Limite = 9'999'999'999'999'900;

// splitmix64: small, portable, the same sequence everywhere.
struct Gerador {
  std::uint64_t estado;
  std::uint64_t operator()() {
    std::uint64_t z = (estado += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::uint64_t Ate(std::uint64_t n) { return (*this)() % n; }  // bias irrelevant here
};

// Amounts spread over the number of digits (1 to 16), so small and large
// amounts weigh alike; all within 0..Limite.
std::vector<std::int64_t> Valores() {
  Gerador g{20260701};
  std::vector<std::int64_t> v;
  v.reserve(Quantidade);
  for (std::size_t i = 0; i < Quantidade; ++i) {
    std::uint64_t teto = 1;
    for (std::uint64_t d = 1 + g.Ate(16); d > 0; --d) teto *= 10;
    v.push_back(static_cast<std::int64_t>(g.Ate(teto < Limite ? teto : Limite + 1)));
  }
  return v;
}

// Amounts uniform over the whole range: nearly all in the hundreds of billions.
std::vector<std::int64_t> ValoresFaixaToda() {
  Gerador g{17};
  std::vector<std::int64_t> v;
  for (std::size_t i = 0; i < Quantidade; ++i) v.push_back(static_cast<std::int64_t>(g.Ate(Limite + 1)));
  return v;
}

char Dv(const std::string& base, bool cpf) {
  int soma = 0;
  int peso = 2;
  const int fim = cpf ? 11 : 9;
  for (std::size_t i = base.size(); i-- > 0;) {
    soma += (base[i] - '0') * peso;
    peso = peso < fim ? peso + 1 : 2;
  }
  const int r = soma % 11;
  return r < 2 ? '0' : static_cast<char>('0' + 11 - r);
}

// CPFs and CNPJs, a quarter each plain and masked; half of them valid, the
// other half with the last check digit off by one.
std::vector<std::string> Documentos() {
  Gerador g{4242};
  std::vector<std::string> v;
  v.reserve(Quantidade);
  for (std::size_t i = 0; i < Quantidade; ++i) {
    const bool cpf = i % 4 < 2;
    const bool mascara = i % 2 == 1;
    std::string s(cpf ? 9 : 12, '0');
    for (char& c : s) c = static_cast<char>('0' + g.Ate(10));
    if (!cpf && s.substr(8, 4) == "0000") s[11] = '1';
    s += Dv(s, cpf);
    s += Dv(s, cpf);
    if (g.Ate(2) == 0) s.back() = static_cast<char>('0' + (s.back() - '0' + 1) % 10);
    if (mascara) s = cpf ? brtext::FormatarCPF(s) : brtext::FormatarCNPJ(s);
    v.push_back(s);
  }
  return v;
}

void ValorPorExtenso(benchmark::State& estado, const std::vector<std::int64_t>& valores) {
  std::size_t i = 0;
  for (auto _ : estado) {
    std::string s = brtext::ValorPorExtenso("Real", "Reais", valores[i++ & (Quantidade - 1)]);
    benchmark::DoNotOptimize(s);
  }
  estado.SetItemsProcessed(estado.iterations());
}

void BM_ValorPorExtenso(benchmark::State& estado) {
  static const auto valores = Valores();
  ValorPorExtenso(estado, valores);
}
BENCHMARK(BM_ValorPorExtenso);

void BM_ValorPorExtenso_FaixaToda(benchmark::State& estado) {
  static const auto valores = ValoresFaixaToda();
  ValorPorExtenso(estado, valores);
}
BENCHMARK(BM_ValorPorExtenso_FaixaToda);

void BM_CPFOuCNPJValido(benchmark::State& estado) {
  static const auto documentos = Documentos();
  std::size_t i = 0;
  for (auto _ : estado) {
    bool v = brtext::CPFOuCNPJValido(documentos[i++ & (Quantidade - 1)]);
    benchmark::DoNotOptimize(v);
  }
  estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_CPFOuCNPJValido);

void BM_FormatarCPFOuCNPJ(benchmark::State& estado) {
  static const auto documentos = Documentos();
  std::size_t i = 0;
  for (auto _ : estado) {
    std::string s = brtext::FormatarCPFOuCNPJ(documentos[i++ & (Quantidade - 1)]);
    benchmark::DoNotOptimize(s);
  }
  estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_FormatarCPFOuCNPJ);

// The amount field's exit and the printed receipt format with this mask.
void BM_FormatarNumero(benchmark::State& estado) {
  static const auto valores = Valores();
  const auto cfg = brtext::ConfiguracaoFormato::Brasileira();
  std::size_t i = 0;
  for (auto _ : estado) {
    const double x = static_cast<double>(valores[i++ & (Quantidade - 1)]) / 10000.0;
    std::string s = brtext::FormatarNumero("#,##0.00", x, cfg);
    benchmark::DoNotOptimize(s);
  }
  estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_FormatarNumero);

// Every typed letter of an upper-case field.
void BM_MaiusculasUTF8(benchmark::State& estado) {
  const std::string texto = "Rua das Acácias, 123 - São João da Boa Vista";
  for (auto _ : estado) {
    std::string s = brtext::MaiusculasUTF8(texto);
    benchmark::DoNotOptimize(s);
  }
  estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_MaiusculasUTF8);

// The version note of a hostile file: 65,535 section headers that all name
// one 1 MiB region of notes, our note named last (a file of 5 MB). Each byte
// of the file is examined a bounded number of times, so this costs about as
// much as reading the file.
void BM_LerVersaoArquivo_NotasRepetidas(benchmark::State& estado) {
  constexpr std::uint64_t kRegiao = 64, kTamanhoRegiao = 1 << 20, kSecoes = 65535;
  constexpr std::uint64_t kNossa = kRegiao + kTamanhoRegiao, kCabecalhos = kNossa + 28;
  std::vector<unsigned char> b(kCabecalhos + kSecoes * 64, 0);
  auto por = [&](std::uint64_t pos, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b[pos + static_cast<std::uint64_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
  };
  std::memcpy(b.data(), "\x7F" "ELF\x02\x01\x01", 7);
  por(40, kCabecalhos, 8), por(58, 64, 2), por(60, kSecoes, 2);
  por(kNossa, 8, 4), por(kNossa + 4, 8, 4), por(kNossa + 8, 1, 4);
  std::memcpy(b.data() + kNossa + 12, "Quarvel", 8);
  por(kNossa + 20, 0x00010002, 4), por(kNossa + 24, 1, 4);
  for (std::uint64_t i = 0; i < kSecoes; ++i) {
    const std::uint64_t h = kCabecalhos + i * 64;
    const bool ultima = i == kSecoes - 1;
    por(h + 4, 7, 4);  // SHT_NOTE
    por(h + 24, ultima ? kNossa : kRegiao, 8), por(h + 32, ultima ? 28 : kTamanhoRegiao, 8);
    por(h + 48, 4, 8);
  }
  const int fd = memfd_create("bench-elf", MFD_CLOEXEC);
  if (fd < 0 || pwrite(fd, b.data(), b.size(), 0) != static_cast<ssize_t>(b.size())) {
    estado.SkipWithError("memfd");
    return;
  }
  const std::string nome = "/proc/self/fd/" + std::to_string(fd);
  for (auto _ : estado) {
    brtext::TVersaoArquivo v;
    brtext::LerVersaoArquivo(nome, v);
    if (v.ParteAlta != 0x00010002) estado.SkipWithError("version not found");
    benchmark::DoNotOptimize(v);
  }
  estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(b.size()));
  close(fd);
}
BENCHMARK(BM_LerVersaoArquivo_NotasRepetidas)->Unit(benchmark::kMillisecond);

bool GravarEntradas(const std::string& pasta) {
  std::ofstream valores(pasta + "/valores.txt");
  for (const std::int64_t v : Valores()) valores << v << '\n';
  std::ofstream documentos(pasta + "/documentos.txt");
  for (const std::string& d : Documentos()) documentos << d << '\n';
  return valores.good() && documentos.good();
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view Opcao = "--gravar-entradas=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with(Opcao)) {
      if (GravarEntradas(std::string(a.substr(Opcao.size())))) return 0;
      std::cerr << "bench_brtext: cannot write the inputs into " << a.substr(Opcao.size()) << '\n';
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
