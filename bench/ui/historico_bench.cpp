// "Recibos emitidos" on books of 10^4, 10^5 and 10^6 receipts (the last
// argument of each benchmark): what a search costs and whether the window
// waits for it.
//
// BM_Travamento: the window's event loop while a search and its footer's
// totals are read (a letter typed in the search box, the list and the
// footer then read): a QTimer at 1 ms records the longest time the loop
// did not run, as the counter "travamento_ms". Over 16 ms the benchmark
// fails (SkipWithError, and a non-zero exit at the end). Beside it, its
// anchor: the same loop with nothing searched ("ocioso"), the timer's own
// jitter on this machine.
//
// BM_Busca / BM_Totais: the first page and the totals of each search of
// the history, on the SQLite book (FTS5, the anchor) and on the server's
// (the target: at most 2x SQLite's), side by side. The newest receipts of
// each book (a tenth, at most 18,000) match no "ma": a search whose matches
// are not among the newest rows.
//
// The books are generated once into RECIBO_BENCH_PASTA (the build folder)
// and reused; the server's is RECIBO_BENCH_PG_URI's database (a database for
// the benchmark alone), filled by "Copiar livro para o servidor" from the
// SQLite book of the size measured, when it holds another size.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "livro/conexao.h"
#include "livro/livro.h"
#include "nucleo/configuracao.h"
#include "nucleo/localconfiguracao.h"
#include "ui/emissao.h"
#include "ui/historico.h"
#include "carga.h"
#include "intervalo.h"
#include "travamento.h"

namespace {

using bench::MaiorIntervalo;

QString Pasta(std::int64_t recibos) {
  return QStringLiteral(RECIBO_BENCH_PASTA "/historico-%1").arg(recibos);
}
QString Arquivo(std::int64_t recibos) { return QDir(Pasta(recibos)).filePath(QStringLiteral("recibos.db")); }

// The newest receipts, which no "ma" finds.
std::int64_t SemMa(std::int64_t recibos) { return std::min<std::int64_t>(18'000, recibos / 10); }

// Receipt `i` (from 0) of a book of `recibos`: the large book's, but for
// the newest, which no "ma" finds.
bench::TReciboGerado Recibo(std::int64_t i, std::int64_t recibos) {
  bench::TReciboGerado r = bench::ReciboDoLivroGrande(i);
  if (i >= recibos - SemMa(recibos)) {
    r.pagador = QStringLiteral("LUCAS DIAS %1").arg(i % 97);
    r.referente = QStringLiteral("FRETE");
  }
  return r;
}

// The SQLite book of `recibos` receipts, made when missing: 300 receipts a
// day from 2016, through the book's own triggers (search words, totals).
void Gerar(std::int64_t recibos) {
  if (bench::QuantidadeNoLivro(Arquivo(recibos)) == recibos) return;
  QFile::remove(Arquivo(recibos));
  QDir().mkpath(Pasta(recibos));
  { livro::TLivroRecibos criar(Arquivo(recibos)); }
  std::fprintf(stderr, "Generating a book of %lld receipts in %s ...\n", static_cast<long long>(recibos),
               qPrintable(Arquivo(recibos)));
  bench::TCargaLivro carga(Arquivo(recibos));
  for (std::int64_t i = 0; i < recibos; ++i) carga.Inserir(Recibo(i, recibos));
  carga.Concluir(true);
}

QString UriServidor() { return qEnvironmentVariable("RECIBO_BENCH_PG_URI"); }

// The server's book holding the SQLite book of `recibos`: emptied and
// copied again when it holds another.
bool PrepararServidor(std::int64_t recibos, benchmark::State& estado) {
  if (UriServidor().isEmpty()) {
    estado.SkipWithError("RECIBO_BENCH_PG_URI is unset: no PostgreSQL server to measure");
    return false;
  }
  try {
    livro::TLivroPostgres livro(UriServidor());
    if (livro.Quantidade() == recibos) return true;
    {
      auto bd = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("esvaziar"));
      QStringList opcoes;
      for (const auto& [chave, valor] : livro::ParametrosConexao(UriServidor()).value_or(decltype(livro::ParametrosConexao({}))::value_type{})) {
        opcoes << QString::fromStdString(chave + "=" + valor);
      }
      bd.setConnectOptions(opcoes.join(QLatin1Char(';')));
      bd.open();
      // The book's tables and functions gone: the book is made again empty.
      QSqlQuery(bd).exec(
          QStringLiteral("DROP TABLE IF EXISTS totais_dia, itens, reimpressoes, recibos, livro_recibos CASCADE"));
      QSqlQuery(bd).exec(QStringLiteral(
          "DROP FUNCTION IF EXISTS recibos_totais_dia(), recibos_totais_inclusao(), livro_recibos_contador(),"
          " recibo_registrar, recibo_saida, recibo_item, recibo_concluir, recibo_reimprimir,"
          " recibo_concluir_reimpressao, recibo_cancelar"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("esvaziar"));
    std::fprintf(stderr, "Copying the book of %lld receipts to the server ...\n", static_cast<long long>(recibos));
    livro::TLivroPostgres(UriServidor()).CopiarDe(Arquivo(recibos));
    return true;
  } catch (const livro::ErroLivro& erro) {
    estado.SkipWithError(erro.what());
    return false;
  }
}

enum class Motor { Sqlite, Postgres };

std::unique_ptr<livro::TLivro> Abrir(Motor motor, std::int64_t recibos, benchmark::State& estado) {
  Gerar(recibos);
  if (motor == Motor::Sqlite) return std::make_unique<livro::TLivroRecibos>(Arquivo(recibos));
  if (!PrepararServidor(recibos, estado)) return nullptr;
  return std::make_unique<livro::TLivroPostgres>(UriServidor());
}

void BM_Busca(benchmark::State& estado, Motor motor, const char* texto) {
  const auto livro = Abrir(motor, estado.range(0), estado);
  if (!livro) return;
  const livro::FiltroHistorico filtro{QString::fromUtf8(texto), {}, {}};
  std::size_t linhas = 0;
  for (auto _ : estado) {
    linhas = livro->PaginaHistorico(filtro, nullptr, ui::TModeloHistorico::kPagina).size();
    benchmark::DoNotOptimize(linhas);
  }
  estado.counters["linhas"] = static_cast<double>(linhas);
}

void BM_Totais(benchmark::State& estado, Motor motor, const char* texto) {
  const auto livro = Abrir(motor, estado.range(0), estado);
  if (!livro) return;
  const livro::FiltroHistorico filtro{QString::fromUtf8(texto), {}, {}};
  livro::TotaisHistorico totais;
  for (auto _ : estado) {
    totais = livro->Totais(filtro);
    benchmark::DoNotOptimize(totais);
  }
  estado.counters["recibos"] = static_cast<double>(totais.quantidade);
}

// `texto` typed in the search box of the history of the SQLite book (or,
// with nullptr, nothing: the anchor), until the list and the footer show
// what the book says of it.
void BM_Travamento(benchmark::State& estado, Motor motor, const char* texto) {
  const std::int64_t recibos = estado.range(0);
  if (!Abrir(motor, recibos, estado)) return;
  nucleo::TConfiguracao configuracao(
      nucleo::LocalConfiguracaoNoArquivo(QDir(Pasta(recibos)).filePath(QStringLiteral("recibo.ini"))));
  configuracao.DefinirConexaoLivro(motor == Motor::Postgres ? UriServidor() : QString());
  ui::TEmissor emissor(configuracao);
  ui::TformRecibos recibosEmitidos(emissor);
  recibosEmitidos.show();
  auto* busca = recibosEmitidos.findChild<QLineEdit*>(QStringLiteral("edtBusca"));
  auto* rodape = recibosEmitidos.findChild<QLabel*>(QStringLiteral("lblTotais"));
  const QString esperado =
      texto == nullptr ? QString() : ui::TextoTotais(emissor.Livro(true)->Totais({QString::fromUtf8(texto), {}, {}}));
  const auto mostrado = [&] { return !recibosEmitidos.Consultando() && recibosEmitidos.Modelo()->rowCount() > 0; };
  MaiorIntervalo(mostrado);
  double pior = 0;
  for (auto _ : estado) {
    if (texto == nullptr) {
      // As long as a search takes, with nothing to do but the timer.
      QElapsedTimer tempo;
      tempo.start();
      pior = std::max(pior, MaiorIntervalo([&] { return tempo.elapsed() >= 300; }));
      continue;
    }
    busca->setText(QString::fromUtf8(texto));
    pior = std::max(pior, MaiorIntervalo([&] { return rodape->text() == esperado && mostrado(); }));
    estado.PauseTiming();
    busca->clear();
    MaiorIntervalo([&] { return rodape->text() != esperado && mostrado(); });
    estado.ResumeTiming();
  }
  estado.counters["travamento_ms"] = pior;
  if (texto != nullptr) bench::JulgarTravamento(estado, pior, "during a search");
}

// Every benchmark of one size, then of the next: the server's book is
// copied once a size.
void Registrar() {
  struct Busca {
    const char* nome;
    const char* texto;
  };
  static constexpr Busca kBuscas[] = {
      {"um_digito", "1"},         {"uma_letra", "m"},
      {"ma_longe_dos_novos", "ma"}, {"palavra_comum", "silva"},
      {"duas_palavras", "maria rocha"}, {"nome_completo", "francisca barbosa andrade 7"},
      {"referente", "pintura 3/2019"}, {"numero", "6543"},
      {"nada", "xyzw"},
  };
  const auto nome = [](const char* familia, const char* caso, Motor motor) {
    return std::string(familia) + "/" + caso + (motor == Motor::Postgres ? "_postgres" : "_sqlite");
  };
  constexpr Motor kMotores[] = {Motor::Sqlite, Motor::Postgres};
  // Each size apart, each case on both books side by side.
  for (const std::int64_t recibos : {10'000, 100'000, 1'000'000}) {
    const auto tamanho = [recibos](benchmark::internal::Benchmark* b) {
      b->ArgName("recibos")->Arg(recibos)->Unit(benchmark::kMillisecond);
    };
    for (const Busca& b : kBuscas) {
      for (const Motor motor : kMotores) {
        tamanho(benchmark::RegisterBenchmark(nome("BM_Busca", b.nome, motor).c_str(), BM_Busca, motor, b.texto)
                    ->Iterations(20));
      }
    }
    for (const Busca& b : {kBuscas[0], kBuscas[1]}) {
      for (const Motor motor : kMotores) {
        tamanho(benchmark::RegisterBenchmark(nome("BM_Totais", b.nome, motor).c_str(), BM_Totais, motor, b.texto)
                    ->Iterations(5));
      }
    }
    tamanho(benchmark::RegisterBenchmark("BM_Travamento/ocioso", BM_Travamento, Motor::Sqlite, nullptr)->Iterations(3));
    for (const Busca& b : {kBuscas[0], kBuscas[1]}) {
      for (const Motor motor : kMotores) {
        tamanho(benchmark::RegisterBenchmark(nome("BM_Travamento", b.nome, motor).c_str(), BM_Travamento, motor,
                                             b.texto)
                    ->Iterations(5));
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RodarComJanela(argc, argv, Registrar, "during a search"); }
