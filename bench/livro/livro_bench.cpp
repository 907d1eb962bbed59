// The receipt book with 1,000,000 receipts: booking one (durable), the
// history window's first rows, a search, the payers' and the issuers'
// completions per keystroke, the CSV export (time, and the peak memory it
// adds), the footer's totals, a payer's statement of a year and the backup.
//
// Targets: booking <= 20 ms; first rows <= 200 ms; search <= 100 ms;
// completions <= 20 ms a keystroke; the footer's count and total of any
// list <= 100 ms; one payer's statement of a year <= 200 ms; the backup in
// at most 3 times the sqlite3 shell's ".backup" (in turns, in one run);
// the export in constant memory and in at most 1.5 times the time the sqlite3 shell takes to write the same columns
// of the same book (BM_ExportarCsvComparada, both measured in turns); the
// server's export within 1.5 times `psql \copy` of the same columns and rows
// (BM_ExportarCsvServidorComparada, by the rows' number: 10^4, 10^5, 10^6).
//
// The book is generated once into the build folder (about a minute) and
// reused by later runs; RECIBO_BENCH_LIVRO names another file.
//
// Each benchmark runs on both books, side by side ("/sqlite", "/postgres"):
// the PostgreSQL one on the database RECIBO_BENCH_PG_URI names (a libpq URI;
// a database for the benchmark alone), which the first run fills with a
// copy of the SQLite book ("Copiar livro para o servidor") and later runs
// reuse. Without it the server's benchmarks stop with that reason. The
// targets are the SQLite book's, the server being on a local socket.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableView>
#include <QVariant>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "livro/livro.h"
#include "nucleo/configuracao.h"
#include "ui/emissao.h"
#include "ui/historico.h"
#include "nucleo/saida.h"
#include "impressao/informe.h"
#include "carga.h"

namespace {

constexpr int kRecibos = 1'000'000;

QString Pasta() {
  const QString outra = qEnvironmentVariable("RECIBO_BENCH_LIVRO");
  return outra.isEmpty() ? QStringLiteral(RECIBO_BENCH_PASTA "/livro-grande") : QFileInfo(outra).absolutePath();
}
QString Arquivo() { return QDir(Pasta()).filePath(QStringLiteral("recibos.db")); }

// The book's payers: about 100,000, as a small business meets over the years.
QString Pagador(int i) { return bench::ReciboDoLivroGrande(i).pagador; }

bool Pronto() { return bench::QuantidadeNoLivro(Arquivo()) >= kRecibos; }

void Gerar() {
  QFile::remove(Arquivo());
  QDir().mkpath(Pasta());
  { livro::TLivroRecibos criar(Arquivo()); }
  std::fprintf(stderr, "Generating a book of %d receipts in %s ...\n", kRecibos, qPrintable(Arquivo()));
  bench::TCargaLivro carga(Arquivo());
  for (int i = 0; i < kRecibos; ++i) {
    carga.Inserir(bench::ReciboDoLivroGrande(i));
    if (i % 100000 == 99999) std::fprintf(stderr, "  %d\n", i + 1);
  }
  carga.Concluir(true);
}

enum class Motor { Sqlite, Postgres };
constexpr Motor kSqlite = Motor::Sqlite;
constexpr Motor kPostgres = Motor::Postgres;

QString UriServidor() { return qEnvironmentVariable("RECIBO_BENCH_PG_URI"); }

// The book of `motor`, or null with the benchmark stopped and the reason.
std::unique_ptr<livro::TLivro> Abrir(Motor motor, benchmark::State& estado) {
  if (motor == Motor::Sqlite) return std::make_unique<livro::TLivroRecibos>(Arquivo());
  if (UriServidor().isEmpty()) {
    estado.SkipWithError("RECIBO_BENCH_PG_URI is unset: no PostgreSQL server to measure");
    return nullptr;
  }
  try {
    auto livro = std::make_unique<livro::TLivroPostgres>(UriServidor());
    if (livro->Quantidade() < kRecibos) {
      estado.SkipWithError("the server's book is not the benchmark's (see RECIBO_BENCH_PG_URI)");
      return nullptr;
    }
    return livro;
  } catch (const livro::ErroLivro& erro) {
    estado.SkipWithError(erro.what());
    return nullptr;
  }
}

// The server's book filled with the SQLite book's receipts, once.
void PrepararServidor() {
  if (UriServidor().isEmpty()) return;
  try {
    livro::TLivroPostgres livro(UriServidor());
    if (livro.Quantidade() > 0) return;
    std::fprintf(stderr, "Copying the book of %d receipts to the server %s ...\n", kRecibos,
                 qPrintable(livro.Servidor()));
    QElapsedTimer relogio;
    relogio.start();
    livro.CopiarDe(Arquivo());
    std::fprintf(stderr, "  copied in %.1f s\n", static_cast<double>(relogio.elapsed()) / 1000.0);
  } catch (const livro::ErroLivro& erro) {
    std::fprintf(stderr, "%s\n", erro.what());
  }
}

long PicoKb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// First, while the process is small: the peak it adds is the export's own.
void BM_ExportarCsv(benchmark::State& estado, Motor motor) {
  const auto aberto = Abrir(motor, estado);
  if (!aberto) return;
  livro::TLivro& livro = *aberto;
  const QString csv = QDir(Pasta()).filePath(QStringLiteral("recibos.csv"));
  const long antes = PicoKb();
  std::int64_t linhas = 0;
  for (auto _ : estado) {
    QFile arquivo(csv);
    arquivo.open(QIODevice::WriteOnly);
    linhas = livro.ExportarCsv(arquivo);
  }
  estado.counters["linhas"] = static_cast<double>(linhas);
  estado.counters["pico_acrescido_kB"] = static_cast<double>(PicoKb() - antes);
  QFile::remove(csv);
}
BENCHMARK_CAPTURE(BM_ExportarCsv, sqlite, kSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ExportarCsv, postgres, kPostgres)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same columns of the same book, newest first, by the sqlite3 shell.
double SegundosShell(const QString& csv) {
  const QString sql = QStringLiteral(
      "SELECT numero, data, emitido_em, pagador, endereco_pagador, valor_centavos, valor_extenso,"
      " referente, emitente, cpf_cnpj, endereco_emitente, local, saida, situacao FROM recibos"
      " ORDER BY numero DESC;");
  QElapsedTimer relogio;
  relogio.start();
  QProcess shell;
  shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), QStringLiteral("-csv"),
                                          QStringLiteral("-separator"), QStringLiteral(";"),
                                          QStringLiteral("-cmd"), QStringLiteral(".once %1").arg(csv),
                                          Arquivo(), sql});
  if (!shell.waitForFinished(600000) || shell.exitCode() != 0) return -1;
  return static_cast<double>(relogio.nsecsElapsed()) / 1e9;
}

// Ours and the shell's in turns, in one run: the figures and their ratio.
void BM_ExportarCsvComparada(benchmark::State& estado) {
  livro::TLivroRecibos livro(Arquivo());
  const QString csv = QDir(Pasta()).filePath(QStringLiteral("recibos.csv"));
  const QString csvShell = QDir(Pasta()).filePath(QStringLiteral("recibos-shell.csv"));
  double nosso = 0, shell = 0;
  for (auto _ : estado) {
    QElapsedTimer relogio;
    relogio.start();
    QFile arquivo(csv);
    arquivo.open(QIODevice::WriteOnly);
    benchmark::DoNotOptimize(livro.ExportarCsv(arquivo));
    arquivo.close();
    nosso += static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    const double s = SegundosShell(csvShell);
    if (s < 0) {
      estado.SkipWithError("the sqlite3 shell (package sqlite3) did not run");
      break;
    }
    shell += s;
  }
  const auto n = static_cast<double>(estado.iterations());
  estado.counters["nosso_s"] = nosso / n;
  estado.counters["shell_s"] = shell / n;
  estado.counters["razao"] = shell > 0 ? nosso / shell : 0;
  QFile::remove(csv);
  QFile::remove(csvShell);
}
BENCHMARK(BM_ExportarCsvComparada)->Unit(benchmark::kMillisecond)->Iterations(3);

// The server's export of the newest `linhas` receipts (whole days of the
// book's 300) beside `psql \copy` of the same columns of the same rows, in
// turns in one run. Target: ours within 1.5 times psql's time.
QString FiltroDosDias(std::int64_t linhas, QDate& de) {
  const QDate ultimo = QDate(2016, 1, 1).addDays((kRecibos - 1) / 300);
  de = ultimo.addDays(-((linhas + 299) / 300 - 1));
  return QStringLiteral("WHERE r.data >= '%1'").arg(de.toString(Qt::ISODate));
}

double SegundosPsql(const QString& csv, const QString& onde) {
  const QString sql = QStringLiteral(
      "\\copy (SELECT r.numero, r.data, r.emitido_em, r.pagador, r.endereco_pagador, r.valor_centavos,"
      " r.valor_extenso, r.referente, r.emitente, r.cpf_cnpj, r.endereco_emitente, r.local, r.saida,"
      " r.situacao, r.forma_pagamento, r.referencia_pagamento, r.motivo_cancelamento, r.cancelado_em,"
      " r.substitui, r.substituido_por, coalesce((SELECT string_agg(i.descricao || chr(31) || i.centavos,"
      " chr(30) ORDER BY i.ordem) FROM itens i WHERE i.numero = r.numero), '') FROM recibos r %1"
      " ORDER BY r.numero DESC) TO '%2' WITH (FORMAT csv, DELIMITER ';')").arg(onde, csv);
  QElapsedTimer relogio;
  relogio.start();
  QProcess psql;
  psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), UriServidor(),
                                      QStringLiteral("-c"), sql});
  if (!psql.waitForFinished(600000) || psql.exitCode() != 0) return -1;
  return static_cast<double>(relogio.nsecsElapsed()) / 1e9;
}

void BM_ExportarCsvServidorComparada(benchmark::State& estado) {
  const auto aberto = Abrir(kPostgres, estado);
  if (!aberto) return;
  livro::FiltroHistorico filtro;
  QDate de;
  const QString onde = FiltroDosDias(estado.range(0), de);
  filtro.de = de;
  const QString csv = QDir(Pasta()).filePath(QStringLiteral("servidor.csv"));
  const QString csvPsql = QDir(Pasta()).filePath(QStringLiteral("servidor-psql.csv"));
  double nosso = 0, psql = 0;
  std::int64_t linhas = 0;
  for (auto _ : estado) {
    QElapsedTimer relogio;
    relogio.start();
    QFile arquivo(csv);
    arquivo.open(QIODevice::WriteOnly);
    linhas = aberto->ExportarCsv(arquivo, filtro);
    arquivo.close();
    nosso += static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    const double s = SegundosPsql(csvPsql, onde);
    if (s < 0) {
      estado.SkipWithError("psql (package postgresql-client) did not run");
      break;
    }
    psql += s;
  }
  const auto n = static_cast<double>(estado.iterations());
  estado.counters["linhas"] = static_cast<double>(linhas);
  estado.counters["nosso_s"] = nosso / n;
  estado.counters["psql_s"] = psql / n;
  estado.counters["razao"] = psql > 0 ? nosso / psql : 0;
  QFile::remove(csv);
  QFile::remove(csvPsql);
}
BENCHMARK(BM_ExportarCsvServidorComparada)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegistrarDuravel(benchmark::State& estado, Motor motor) {
  const auto aberto = Abrir(motor, estado);
  if (!aberto) return;
  livro::TLivro& livro = *aberto;
  livro::Recibo r;
  r.pagador = "MARIA SILVA SANTOS";
  r.valorCentavos = 12345;
  r.data = "2026-12-16";
  r.referente = "ALUGUEL 12/2026";
  for (auto _ : estado) benchmark::DoNotOptimize(livro.Registrar(r));
}
BENCHMARK_CAPTURE(BM_RegistrarDuravel, sqlite, kSqlite)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(BM_RegistrarDuravel, postgres, kPostgres)->Unit(benchmark::kMillisecond)->Iterations(50);

// The window of the receipts issued, from its creation to its first rows shown.
void BM_HistoricoPrimeirasLinhas(benchmark::State& estado, Motor motor) {
  if (!Abrir(motor, estado)) return;
  nucleo::TConfiguracao configuracao(
      nucleo::LocalConfiguracaoNoArquivo(QDir(Pasta()).filePath(QStringLiteral("recibo.ini"))));
  if (motor == Motor::Postgres) configuracao.DefinirConexaoLivro(UriServidor());
  ui::TEmissor emissor(configuracao);
  for (auto _ : estado) {
    auto recibos = std::make_unique<ui::TformRecibos>(emissor);
    recibos->show();
    // The first page is read on a worker: the time is until its rows are in
    // the list, at most ten seconds.
    QElapsedTimer espera;
    espera.start();
    while (recibos->Modelo()->rowCount() == 0 && espera.elapsed() < 10'000) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    if (recibos->Modelo()->rowCount() == 0) {
      estado.SkipWithError("no rows within 10 s");
      break;
    }
    estado.PauseTiming();
    recibos.reset();
    estado.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_HistoricoPrimeirasLinhas, sqlite, kSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_HistoricoPrimeirasLinhas, postgres, kPostgres)->Unit(benchmark::kMillisecond)->Iterations(10);

// A search as the history runs it: the query and the model's first page.
void BM_Busca(benchmark::State& estado, Motor motor, const char* texto) {
  const auto aberto = Abrir(motor, estado);
  if (!aberto) return;
  livro::TLivro& livro = *aberto;
  std::size_t linhas = 0;
  for (auto _ : estado) {
    linhas = livro.PaginaHistorico({QString::fromUtf8(texto), {}, {}}, nullptr, ui::TModeloHistorico::kPagina).size();
    benchmark::DoNotOptimize(linhas);
  }
  estado.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK_CAPTURE(BM_Busca, palavra_comum_sqlite, kSqlite, "silva")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, palavra_comum_postgres, kPostgres, "silva")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, duas_palavras_sqlite, kSqlite, "maria rocha")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, duas_palavras_postgres, kPostgres, "maria rocha")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, nome_completo_sqlite, kSqlite, "francisca barbosa andrade 7")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, nome_completo_postgres, kPostgres, "francisca barbosa andrade 7")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, referente_sqlite, kSqlite, "pintura 3/2019")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, referente_postgres, kPostgres, "pintura 3/2019")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, numero_sqlite, kSqlite, "654321")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, numero_postgres, kPostgres, "654321")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, nada_sqlite, kSqlite, "xyzw")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Busca, nada_postgres, kPostgres, "xyzw")->Unit(benchmark::kMillisecond)->Iterations(20);

// 100 kB of words pasted into the search box: only its beginning counts.
void BM_BuscaColada(benchmark::State& estado, Motor motor) {
  const auto aberto = Abrir(motor, estado);
  if (!aberto) return;
  livro::TLivro& livro = *aberto;
  QString texto;
  for (int i = 0; texto.size() < 100000; ++i) texto += Pagador(i) + QLatin1Char(' ');
  for (auto _ : estado) {
    benchmark::DoNotOptimize(livro.PaginaHistorico({texto, {}, {}}, nullptr, ui::TModeloHistorico::kPagina));
  }
}
BENCHMARK_CAPTURE(BM_BuscaColada, sqlite, kSqlite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_BuscaColada, postgres, kPostgres)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Periodo(benchmark::State& estado, Motor motor) {
  const auto aberto = Abrir(motor, estado);
  if (!aberto) return;
  livro::TLivro& livro = *aberto;
  for (auto _ : estado) {
    benchmark::DoNotOptimize(livro.PaginaHistorico({QString(), QDate(2018, 3, 1), QDate(2018, 3, 31)},
                                                   nullptr, ui::TModeloHistorico::kPagina));
  }
}
BENCHMARK_CAPTURE(BM_Periodo, sqlite, kSqlite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Periodo, postgres, kPostgres)->Unit(benchmark::kMillisecond)->Iterations(20);

// One keystroke after another: "M", "MA", ... "MARIA SIL".
void BM_CompletarPorTecla(benchmark::State& estado, Motor motor) {
  const auto aberto = Abrir(motor, estado);
  if (!aberto) return;
  livro::TLivro& livro = *aberto;
  const QString nome = QStringLiteral("MARIA SIL");
  std::size_t ofertas = 0;
  for (auto _ : estado) {
    for (int n = 1; n <= nome.size(); ++n) ofertas += livro.Pagadores(nome.left(n)).size();
  }
  estado.counters["ms_por_tecla"] = benchmark::Counter(
      static_cast<double>(nome.size()) * static_cast<double>(estado.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(ofertas);
}
BENCHMARK_CAPTURE(BM_CompletarPorTecla, sqlite, kSqlite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_CompletarPorTecla, postgres, kPostgres)->Unit(benchmark::kMillisecond)->Iterations(20);

// The issuers' completions, one keystroke after another: "M" ... "MARIA & F"
// (the issuer of every receipt of the book; its newest receipt each time).
void BM_CompletarEmitentePorTecla(benchmark::State& estado) {
  livro::TLivroRecibos livro(Arquivo());
  const QString nome = QStringLiteral("MARIA & F");
  std::size_t ofertas = 0;
  for (auto _ : estado) {
    for (int n = 1; n <= nome.size(); ++n) ofertas += livro.Emitentes(nome.left(n)).size();
  }
  estado.counters["ms_por_tecla"] = benchmark::Counter(
      static_cast<double>(nome.size()) * static_cast<double>(estado.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(ofertas);
}
BENCHMARK(BM_CompletarEmitentePorTecla)->Unit(benchmark::kMillisecond)->Iterations(20);
// The history's footer: the count and total of every receipt a list would
// hold (target <= 100 ms), for the whole book, a range of dates, and searches
// that find many receipts and few; on the server, the whole book, a range
// of dates and a search.
void BM_TotaisRodape(benchmark::State& estado, Motor motor, const char* texto, int anoDe, int anoAte) {
  const auto aberto = Abrir(motor, estado);
  if (!aberto) return;
  livro::TLivro& livro = *aberto;
  livro::FiltroHistorico filtro{QString::fromUtf8(texto), {}, {}};
  if (anoDe > 0) {
    filtro.de = QDate(anoDe, 1, 1);
    filtro.ate = QDate(anoAte, 12, 31);
  }
  livro::TotaisHistorico totais;
  for (auto _ : estado) {
    totais = livro.Totais(filtro);
    benchmark::DoNotOptimize(totais);
  }
  estado.counters["recibos"] = static_cast<double>(totais.quantidade);
}
BENCHMARK_CAPTURE(BM_TotaisRodape, livro_inteiro, kSqlite, "", 0, 0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_TotaisRodape, livro_inteiro_postgres, kPostgres, "", 0, 0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_TotaisRodape, um_ano, kSqlite, "", 2019, 2019)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_TotaisRodape, um_ano_postgres, kPostgres, "", 2019, 2019)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_TotaisRodape, palavra_comum, kSqlite, "silva", 0, 0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_TotaisRodape, palavra_comum_postgres, kPostgres, "silva", 0, 0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_TotaisRodape, referente_comum, kSqlite, "aluguel", 0, 0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_TotaisRodape, palavra_e_periodo, kSqlite, "maria", 2018, 2020)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_TotaisRodape, nome_completo, kSqlite, "francisca barbosa andrade 7", 0, 0)
    ->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_TotaisRodape, valor, kSqlite, "1.234,56", 0, 0)->Unit(benchmark::kMillisecond)->Iterations(20);

// One payer's statement of a year (target <= 200 ms): the book read, the
// totals made and the PDF drawn.
void BM_InformePagador(benchmark::State& estado) {
  livro::TLivroRecibos livro(Arquivo());
  const std::string pagador = Pagador(123457).toStdString();
  std::size_t recibos = 0;
  for (auto _ : estado) {
    const std::vector<livro::Recibo> doAno = livro.RecibosDoAno(2019, pagador);
    recibos = doAno.size();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    impressao::GravarInformePdf(pdf, 2019, impressao::ResumirAno(doAno, nucleo::ReciboCancelado));
    benchmark::DoNotOptimize(pdf.size());
  }
  estado.counters["recibos"] = static_cast<double>(recibos);
}
BENCHMARK(BM_InformePagador)->Unit(benchmark::kMillisecond)->Iterations(10);

// The backup of the whole book (target <= 3 times the sqlite3 shell's
// ".backup" of the same book), both measured in turns in one run.
void BM_CopiaDeSegurancaComparada(benchmark::State& estado) {
  livro::TLivroRecibos livro(Arquivo());
  const QString nossa = QDir(Pasta()).filePath(QStringLiteral("copia.db"));
  const QString doShell = QDir(Pasta()).filePath(QStringLiteral("copia-shell.db"));
  double nosso = 0, shell = 0;
  for (auto _ : estado) {
    QFile::remove(nossa);
    QFile::remove(doShell);
    QElapsedTimer relogio;
    relogio.start();
    livro.CopiaDeSeguranca(nossa);
    nosso += static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    relogio.restart();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {Arquivo(), QStringLiteral(".backup '%1'").arg(doShell)});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
      estado.SkipWithError("the sqlite3 shell (package sqlite3) did not run");
      break;
    }
    shell += static_cast<double>(relogio.nsecsElapsed()) / 1e9;
  }
  const auto n = static_cast<double>(estado.iterations());
  estado.counters["nosso_s"] = nosso / n;
  estado.counters["shell_s"] = shell / n;
  estado.counters["razao"] = shell > 0 ? nosso / shell : 0;
  estado.counters["MB"] = static_cast<double>(QFileInfo(nossa).size()) / 1e6;
  QFile::remove(nossa);
  QFile::remove(doShell);
}
BENCHMARK(BM_CopiaDeSegurancaComparada)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The book is generated by a process of its own, so that its memory does
  // not hide the export's.
  if (argc > 1 && QByteArray(argv[1]) == "--gerar") {
    QCoreApplication aplicacao(argc, argv);
    Gerar();
    return 0;
  }
  QApplication aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!Pronto()) {
    QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--gerar")});
  }
  PrepararServidor();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
