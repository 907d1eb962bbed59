// The year's statement of every payer beside the bare query that reads the
// same rows, in one run, on a book of N receipts of one year (N the first
// argument: 10000, 100000 or 1000000; 10000 when none is given).
//
// Target: the statement (the book read, the totals made, the PDF written
// whole to a file) in at most 10 times the bare query ("razao" <= 10).
//
// The book: N receipts of 2025, about ten a payer (a tenant's year), a
// third of them with items (rent, condomínio and IPTU with the month
// named), a few cancelled; made once per size into the build folder and
// reused by later runs.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "livro/livro.h"
#include "nucleo/saida.h"
#include "carga.h"

namespace {

constexpr int kAno = 2025;
int recibos_ = 10'000;

QString Pasta() { return QStringLiteral(RECIBO_BENCH_PASTA "/informe-%1").arg(recibos_); }
QString Arquivo() { return QDir(Pasta()).filePath(QStringLiteral("recibos.db")); }

const char* const kNomes[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "ANTÔNIO", "FRANCISCA", "CARLOS", "PAULO",
                              "ADRIANA", "LUCAS", "JULIANA", "MARCOS", "PATRÍCIA", "PEDRO", "ALINE", "RAFAEL"};
const char* const kSobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES",
                                   "PEREIRA", "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO"};
const char* const kMeses[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                              "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

// Payer `p` of about N / 10: names of three words and a number.
QString Pagador(int p) {
  return QString::fromUtf8(kNomes[p % 16]) + ' ' + QString::fromUtf8(kSobrenomes[(p / 16) % 14]) + ' ' +
         QString::fromUtf8(kSobrenomes[(p / 224) % 14]) + QStringLiteral(" %1").arg(p / 3136);
}

bool Pronto() { return bench::QuantidadeNoLivro(Arquivo()) >= recibos_; }

void Gerar() {
  QDir(Pasta()).removeRecursively();
  QDir().mkpath(Pasta());
  { livro::TLivroRecibos criar(Arquivo()); }
  std::fprintf(stderr, "Generating a book of %d receipts in %s ...\n", recibos_, qPrintable(Arquivo()));
  bench::TCargaLivro carga(Arquivo());
  QSqlQuery item(carga.Banco());
  item.prepare(QStringLiteral("INSERT INTO itens (numero, ordem, descricao, centavos) VALUES (?, ?, ?, ?)"));
  const int pagadores = std::max(1, recibos_ / 10);
  for (int i = 0; i < recibos_; ++i) {
    bench::TReciboGerado r;
    r.numero = i + 1;
    r.data = QDate(kAno, 1, 1).addDays((i * 365LL) / recibos_);
    const QString mes = QString::fromUtf8(kMeses[r.data.month() - 1]);
    r.centavos = 100000 + (i * 7919LL) % 200000;
    r.pagador = Pagador(static_cast<int>((i * 7919LL) % pagadores));
    r.enderecoPagador = QStringLiteral("RUA DAS FLORES, 10");
    r.referente = QStringLiteral("ALUGUEL ") + mes;
    r.situacao = i % 97 == 0 ? QStringLiteral("cancelado") : QStringLiteral("emitido");
    carga.Inserir(r);
    if (i % 3 == 0) {
      const QString descricoes[] = {QStringLiteral("ALUGUEL ") + mes, QString::fromUtf8("CONDOMÍNIO ") + mes,
                                    QStringLiteral("IPTU")};
      for (int o = 0; o < 3; ++o) {
        item.bindValue(0, i + 1);
        item.bindValue(1, o + 1);
        item.bindValue(2, descricoes[o]);
        item.bindValue(3, 30000 + o * 1000);
        item.exec();
      }
    }
  }
  QSqlQuery(carga.Banco()).exec(QStringLiteral("UPDATE livro_recibos SET ultimo_numero = %1").arg(recibos_));
  item = QSqlQuery();
  carga.Concluir(false);
}

// The anchor: the year's rows in the statement's order and their items,
// every column read, on one connection, nothing made of them.
double SegundosConsultaPura() {
  QElapsedTimer relogio;
  relogio.start();
  std::int64_t soma = 0;
  {
    auto bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pura"));
    bd.setDatabaseName(Arquivo());
    bd.open();
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM recibos WHERE data >= ? AND data <= ? ORDER BY pagador, data, numero"));
    q.addBindValue(QStringLiteral("%1-01-01").arg(kAno));
    q.addBindValue(QStringLiteral("%1-12-31").arg(kAno));
    q.exec();
    const int colunas = q.record().count();
    while (q.next()) {
      for (int c = 0; c < colunas; ++c) soma += q.value(c).toString().size();
    }
    QSqlQuery itens(bd);
    itens.setForwardOnly(true);
    itens.exec(QStringLiteral("SELECT numero, descricao, centavos FROM itens ORDER BY numero, ordem"));
    while (itens.next()) soma += itens.value(1).toString().size() + itens.value(2).toLongLong();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("pura"));
  benchmark::DoNotOptimize(soma);
  return static_cast<double>(relogio.nsecsElapsed()) / 1e9;
}

// The statement of every payer of the year as the window and the command
// line write it, to a PDF file; and the bare query, in turns.
void BM_InformeDeTodosComparado(benchmark::State& estado) {
  livro::TLivroRecibos livro(Arquivo());
  const QString pdf = QDir(Pasta()).filePath(QStringLiteral("informe.pdf"));
  double nosso = 0, pura = 0;
  for (auto _ : estado) {
    QElapsedTimer relogio;
    relogio.start();
    nucleo::GravarInformeConferido(livro, kAno, std::nullopt, pdf, {Arquivo()});
    nosso += static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    pura += SegundosConsultaPura();
  }
  const auto n = static_cast<double>(estado.iterations());
  estado.counters["recibos"] = recibos_;
  estado.counters["informe_s"] = nosso / n;
  estado.counters["consulta_s"] = pura / n;
  estado.counters["razao"] = pura > 0 ? nosso / pura : 0;
  estado.counters["MB"] = static_cast<double>(QFileInfo(pdf).size()) / 1e6;
  QFile::remove(pdf);
}
BENCHMARK(BM_InformeDeTodosComparado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The size, before the benchmark's own options.
  if (argc > 1 && argv[1][0] != '-') {
    recibos_ = std::max(1, std::atoi(argv[1]));
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
  }
  QGuiApplication aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!Pronto()) Gerar();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
