// Reading the settings file as the window does at start (the file and the
// four values): a file as the program writes it, and the largest file it
// accepts, a megabyte of blank lines. Targets for the largest: within 50 ms
// of CPU, and memory of one view (16 bytes) per line besides the file's
// bytes, never a copy of each line (measure the peak with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "nucleo/arquivoini.h"

namespace {

void Ler(benchmark::State& estado, const std::string& dados) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly)) {
    estado.SkipWithError("cannot write the file");
    return;
  }
  f.write(dados.data(), static_cast<qint64>(dados.size()));
  f.close();
  const std::string nome = caminho.toStdString();
  for (auto _ : estado) {
    const nucleo::TArquivoIni ini(nome);
    for (const char* chave : {"Emitente", "CPF/CNPJ", "Local", "Endere\xC3\xA7o"})
      benchmark::DoNotOptimize(ini.LerTexto("Config", chave, ""));
  }
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations()) *
                           static_cast<std::int64_t>(dados.size()));
}

void BM_LerArquivoComum(benchmark::State& estado) {
  Ler(estado,
      "[Config]\nLocal=CIDADE EXEMPLO\nEmitente=EMPRESA EXEMPLO LTDA\n"
      "CPF/CNPJ=99.999.999/9999-99\nEndere\xC3\xA7o=RUA DO EXEMPLO, 100\n");
}
BENCHMARK(BM_LerArquivoComum);

void BM_LerUmMegabyteDeLinhasEmBranco(benchmark::State& estado) {
  const std::string cabeca = "[Config]\nLocal=X\n";
  Ler(estado, cabeca + std::string(nucleo::TArquivoIni::kTamanhoMaximo - cabeca.size(), '\n'));
}
BENCHMARK(BM_LerUmMegabyteDeLinhasEmBranco)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
