// Opening a book an older version (4) of the program left, of 10^4, 10^5
// and 10^6 receipts (the argument): the program's migration (the book
// opened) beside its anchor, the sqlite3 shell running the same steps on a
// copy of the same file, in turns; and the window's stall while the
// migration runs in view (MigrarComProgresso over a shown window), as the
// counter "travamento_ms": over 16 ms fails the benchmark and the run.
//
// The version-4 books are generated once into RECIBO_BENCH_PASTA and
// copied for each turn.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWidget>
#include <cstdio>
#include <string>

#include "interno.h"
#include "intervalo.h"
#include "travamento.h"
#include "livro/livro.h"
#include "ui/migracao.h"

namespace {

constexpr int kVersaoAntiga = 4;

QString Pasta(std::int64_t recibos) { return QStringLiteral(RECIBO_BENCH_PASTA "/migracao-%1").arg(recibos); }
QString Antigo(std::int64_t recibos) { return QDir(Pasta(recibos)).filePath(QStringLiteral("v4.db")); }
QString Copia(std::int64_t recibos) { return QDir(Pasta(recibos)).filePath(QStringLiteral("recibos.db")); }

// Runs `sql` on the file `arquivo`; false when any statement fails.
bool Rodar(const QString& arquivo, const QStringList& sql) {
  bool ok = true;
  {
    auto bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("antigo"));
    bd.setDatabaseName(arquivo);
    ok = bd.open();
    for (const QString& s : sql) ok = ok && QSqlQuery(bd).exec(s);
  }
  QSqlDatabase::removeDatabase(QStringLiteral("antigo"));
  return ok;
}

// A book of version 4 with `recibos` receipts, made by the schema's own
// steps 1 to 4 and one statement that generates the rows (the triggers of
// those versions fill the search's words).
bool GerarAntigo(std::int64_t recibos) {
  if (livro::VersaoDoLivro(Antigo(recibos)) == kVersaoAntiga) return true;
  QDir().mkpath(Pasta(recibos));
  QFile::remove(Antigo(recibos));
  std::fprintf(stderr, "Generating a version-%d book of %lld receipts ...\n", kVersaoAntiga,
               static_cast<long long>(recibos));
  QStringList sql{QStringLiteral("PRAGMA journal_mode = OFF"), QStringLiteral("BEGIN")};
  for (int v = 1; v <= kVersaoAntiga; ++v) {
    for (const char* s : livro::interno::PassoEsquema(v, livro::interno::Dialeto::Sqlite)) sql << QString::fromUtf8(s);
  }
  sql << QStringLiteral(
             "WITH RECURSIVE n (x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < %1 - 1)"
             " INSERT INTO recibos (emitido_em, valor_centavos, local, data, pagador, endereco_pagador, valor_extenso,"
             " referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
             " SELECT date('2016-01-01', '+' || (x / 300) || ' days') || 'T12:00:00Z', 100 + (x * 7919) % 10000000,"
             " 'SÃO PAULO', date('2016-01-01', '+' || (x / 300) || ' days'), 'PAGADOR ' || (x % 109500),"
             " 'RUA ' || (x % 977), 'CEM REAIS', 'ALUGUEL ' || (x % 12 + 1), 'MARIA & FILHOS', '111.444.777-35',"
             " 'AV. BRASIL, 500', 'PDF', 'emitido' FROM n")
             .arg(recibos)
      << QStringLiteral("COMMIT") << QStringLiteral("PRAGMA journal_mode = DELETE")
      << QStringLiteral("PRAGMA application_id = %1").arg(livro::TLivroSql::kIdAplicacao)
      << QStringLiteral("PRAGMA user_version = %1").arg(kVersaoAntiga);
  return Rodar(Antigo(recibos), sql);
}

// A fresh copy of the old book for a turn, outside the time measured.
bool NovaCopia(benchmark::State& estado) {
  estado.PauseTiming();
  for (const char* resto : {"", "-wal", "-shm", "-journal"}) QFile::remove(Copia(estado.range(0)) + resto);
  const bool ok = QFile::copy(Antigo(estado.range(0)), Copia(estado.range(0)));
  estado.ResumeTiming();
  if (!ok) estado.SkipWithError("the old book could not be copied");
  return ok;
}

// The sqlite3 shell's script of the steps after version 4, as the program
// takes them: WAL, then each step in a transaction of its own.
QByteArray RoteiroShell() {
  QByteArray roteiro = "PRAGMA journal_mode = WAL;\nPRAGMA foreign_keys = OFF;\n";
  for (int v = kVersaoAntiga + 1; v <= livro::TLivroSql::kVersaoEsquema; ++v) {
    roteiro += "BEGIN IMMEDIATE;\n";
    for (const char* s : livro::interno::PassoEsquema(v, livro::interno::Dialeto::Sqlite)) {
      roteiro += QByteArray(s) + ";\n";
    }
    roteiro += "PRAGMA user_version = " + QByteArray::number(v) + ";\nCOMMIT;\n";
  }
  return roteiro;
}

void BM_AbrirLivroAntigo(benchmark::State& estado) {
  if (!GerarAntigo(estado.range(0))) return estado.SkipWithError("the old book could not be made");
  for (auto _ : estado) {
    if (!NovaCopia(estado)) return;
    try {
      livro::TLivroRecibos livro(Copia(estado.range(0)));
    } catch (const livro::ErroLivro& erro) {
      return estado.SkipWithError(erro.what());
    }
  }
}

void BM_AbrirLivroAntigoShell(benchmark::State& estado) {
  if (!GerarAntigo(estado.range(0))) return estado.SkipWithError("the old book could not be made");
  const QByteArray roteiro = RoteiroShell();
  for (auto _ : estado) {
    if (!NovaCopia(estado)) return;
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), Copia(estado.range(0))});
    shell.write(roteiro);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0) {
      return estado.SkipWithError(shell.readAllStandardError().constData());
    }
  }
}

void BM_TravamentoMigracao(benchmark::State& estado) {
  if (!GerarAntigo(estado.range(0))) return estado.SkipWithError("the old book could not be made");
  QWidget janela;
  janela.resize(600, 400);
  janela.show();
  double pior = 0;
  for (auto _ : estado) {
    if (!NovaCopia(estado)) return;
    std::string erro;
    pior = std::max(pior, bench::MaiorIntervalo([] { return true; },
                                                [&] { erro = ui::MigrarComProgresso(&janela, Copia(estado.range(0))); }));
    if (!erro.empty()) return estado.SkipWithError(erro.c_str());
  }
  estado.counters["travamento_ms"] = pior;
  bench::JulgarTravamento(estado, pior, "while migrating");
}

// Each size apart: the program, its anchor, the window.
void Registrar() {
  for (const std::int64_t recibos : {10'000, 100'000, 1'000'000}) {
    const int voltas = recibos >= 1'000'000 ? 2 : 5;
    for (const auto& [nome, funcao] : {std::pair{"BM_AbrirLivroAntigo", &BM_AbrirLivroAntigo},
                                       std::pair{"BM_AbrirLivroAntigoShell", &BM_AbrirLivroAntigoShell},
                                       std::pair{"BM_TravamentoMigracao", &BM_TravamentoMigracao}}) {
      benchmark::RegisterBenchmark(nome, funcao)
          ->ArgName("recibos")
          ->Arg(recibos)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(voltas);
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RodarComJanela(argc, argv, Registrar, "while migrating"); }
