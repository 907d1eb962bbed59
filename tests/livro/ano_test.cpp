// The book's items, totals, the year of a payer and the backup copy, on
// real SQLite files; the copy taken while another process books.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "csv.h"
#include "livro/livro.h"
#include "plataforma/plataforma.h"

namespace {

using livro::FiltroHistorico;
using livro::Recibo;
using livro::Situacao;
using livro::TLivroRecibos;

// Checks the book through its public calls and then from outside it, each test on a new file in
// its own temporary directory. Most expectations are worked out by the test itself, by summing a
// list or comparing with the receipt it booked, so changing a value in the setup can change a
// total further down. Novo fills the fields no test varies. The migration test strips the schema
// over a raw connection, and the copy tests need the sqlite3 shell and the helper program named by
// RECIBO_LIVRO_AUXILIAR.
Recibo Novo(std::string pagador, std::int64_t centavos, std::string data, std::string referente = "ALUGUEL") {
  Recibo r;
  r.valorCentavos = centavos;
  r.local = "SÃO PAULO";
  r.data = std::move(data);
  r.pagador = std::move(pagador);
  r.referente = std::move(referente);
  r.emitente = "MARIA & FILHOS";
  r.cpfCnpj = "111.444.777-35";
  return r;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty directory and
// numbers its receipts from 1. The directory goes with the fixture.
class Ano : public ::testing::Test {
 protected:
  QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
};

// What the sqlite3 shell says of a database file: its integrity and a count.
QString Sqlite3(const QString& arquivo, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), arquivo, sql});
  // Also false when sqlite3 cannot be started, so a machine without the shell shows this text in
  // the failed comparison.
  if (!p.waitForFinished(60000)) return QStringLiteral("(sqlite3 não terminou)");
  // Errors are joined to the output so that a failed query gives a text matching neither "ok" nor
  // a count.
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

TEST_F(Ano, ItensGravadosELidosNaOrdem) {
  TLivroRecibos livro(Caminho());
  Recibo r = Novo("ANA", 202000, "2026-12-16");
  // The items add up to the amount of the receipt: 150000 + 45000 + 12000 - 5000 = 202000. A
  // discount is an item with a negative amount.
  r.itens = {{"ALUGUEL", 150000}, {"CONDOMÍNIO", 45000}, {"IPTU", 12000}, {"DESCONTO", -5000}};
  const std::int64_t numero = livro.Registrar(r);
  const std::int64_t semItens = livro.Registrar(Novo("BRUNO", 100, "2026-12-16"));
  EXPECT_EQ(livro.Ler(numero)->itens, r.itens);
  EXPECT_TRUE(livro.Ler(semItens)->itens.empty());
  // A receipt's items are its own: the next one's are not mixed in.
  Recibo outro = Novo("CARLA", 300, "2026-12-16");
  outro.itens = {{"ÁGUA", 300}};
  EXPECT_EQ(livro.Ler(livro.Registrar(outro))->itens, outro.itens);
  EXPECT_EQ(livro.Ler(numero)->itens.size(), 4u);
}

// The CSV's last column holds the items as one text.
TEST_F(Ano, CsvComColunaDeItens) {
  TLivroRecibos livro(Caminho());
  Recibo r = Novo("ANA", 145000, "2026-12-16");
  // The semicolon in the description is also the separator of the CSV, so the field has to be
  // quoted in the file and put together again by CamposCsv.
  r.itens = {{"ALUGUEL; DEZ/26", 150000}, {"DESCONTO", -5000}};
  livro.Registrar(r);
  livro.Registrar(Novo("BRUNO", 100, "2026-12-16"));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_EQ(livro.ExportarCsv(buffer), 2);
  // The three bytes ahead of the header, the length of a UTF-8 byte order mark, are cut off. The
  // file ends in a line break, and the empty piece after it is skipped, which leaves the header
  // and two rows.
  const QStringList linhas = QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 3);
  EXPECT_TRUE(linhas[0].endsWith(QString::fromUtf8(";Substituído por;Itens")));
  // Rows come newest first, so BRUNO, booked last, is on the first line after the header.
  const std::vector<QString> bruno = CamposCsv(linhas[1]);
  const std::vector<QString> ana = CamposCsv(linhas[2]);
  ASSERT_EQ(bruno.size(), 21u);
  ASSERT_EQ(ana.size(), 21u);
  EXPECT_EQ(bruno[20], "");
  EXPECT_EQ(ana[20], "ALUGUEL; DEZ/26 1.500,00; DESCONTO -50,00");
}

// The footer's totals are the count and sum of the rows the history's list
// holds, for each kind of filter.
TEST_F(Ano, TotaisSaoOsDaLista) {
  TLivroRecibos livro(Caminho());
  const char* referentes[] = {"ALUGUEL 11/2026", "CONDOMÍNIO", "ALUGUEL 12/2026", "LUZ"};
  for (int i = 0; i < 40; ++i) {
    // Dates run from 2026-01-01 in steps of nine days to 2026-12-18 (39 * 9 = 351 days later), so
    // the filter that starts in 2027 must find nothing.
    const QDate data = QDate(2026, 1, 1).addDays(i * 9);
    // Amounts are all different. The one for i = 1 is 10137 centavos, which is what the filter
    // "101,37" looks for.
    const std::int64_t n = livro.Registrar(Novo(i % 3 == 0 ? "ANA SOUZA" : "BRUNO LIMA", 10000 + i * 137,
                                                data.toString(Qt::ISODate).toStdString(), referentes[i % 4]));
    livro.Concluir(n, i % 5 == 0 ? Situacao::Falhou : Situacao::Emitido);  // a change of situation counts once
  }
  const FiltroHistorico filtros[] = {
      {},
      {QStringLiteral("aluguel"), {}, {}},
      {QStringLiteral("ana"), QDate(2026, 3, 1), QDate(2026, 8, 31)},
      {{}, QDate(2026, 2, 10), QDate(2026, 6, 30)},
      {{}, QDate(2027, 1, 1), {}},
      {QStringLiteral("12"), {}, {}},        // a number and words
      {QStringLiteral("101,37"), {}, {}},    // an amount
      {QStringLiteral("ninguém"), {}, {}},
  };
  for (const FiltroHistorico& f : filtros) {
    std::int64_t quantidade = 0, total = 0;
    // The limit of 1000 is far above the 40 receipts, so this single page is the whole list. With
    // more receipts than the limit the sums would fall short of the totals.
    for (const livro::LinhaHistorico& l : livro.PaginaHistorico(f, nullptr, 1000)) {
      ++quantidade;
      total += l.valorCentavos;
    }
    const livro::TotaisHistorico t = livro.Totais(f);
    const std::string nome = f.texto.toStdString() + (f.de ? " de " + f.de->toString(Qt::ISODate).toStdString() : "");
    EXPECT_EQ(t.quantidade, quantidade) << nome;
    EXPECT_EQ(t.totalCentavos, total) << nome;
    EXPECT_EQ(t.cancelados, 0) << nome;
    EXPECT_EQ(t.totalCanceladosCentavos, 0) << nome;
  }
  // The eight receipts closed as Falhou (i = 0, 5, ... 35) are counted too.
  EXPECT_EQ(livro.Totais({}).quantidade, 40);
}

// A book of the version before gets the items' table and the days'
// totals of the receipts it already holds.
TEST_F(Ano, LivroAnteriorGanhaItensETotais) {
  {
    TLivroRecibos livro(Caminho());
    livro.Registrar(Novo("ANA", 5000, "2025-01-02"));
    livro.Registrar(Novo("ANA", 7000, "2025-01-02"));
    livro.Registrar(Novo("BRUNO", 1100, "2025-03-04"));
  }
  {
    // The handle and the query live in this block because Qt wants no copy of a connection alive
    // when removeDatabase is called. The book above is closed by its own block before its tables
    // are dropped.
    auto bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("versao4"));
    bd.setDatabaseName(Caminho());
    ASSERT_TRUE(bd.open());
    QSqlQuery q(bd);
    // Takes away what came after version 4 and sets the version back, so that the next opening
    // migrates the file.
    for (const char* sql : {"DROP TRIGGER totais_inclusao", "DROP TRIGGER totais_alteracao",
                            "DROP TRIGGER totais_exclusao", "DROP INDEX recibos_totais", "DROP TABLE itens",
                            "DROP TABLE totais_dia",
                            "PRAGMA user_version = 4"}) {
      ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
    }
    bd.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("versao4"));
  TLivroRecibos livro(Caminho());
  const livro::TotaisHistorico t = livro.Totais({});
  EXPECT_EQ(t.quantidade, 3);
  // 5000 + 7000 + 1100, the first two on the same day.
  EXPECT_EQ(t.totalCentavos, 13100);
  EXPECT_EQ(livro.Totais({{}, QDate(2025, 3, 1), {}}).totalCentavos, 1100);
  Recibo r = Novo("CARLA", 900, "2025-03-05");
  r.itens = {{"LUZ", 900}};
  EXPECT_EQ(livro.Ler(livro.Registrar(r))->itens, r.itens);
  // 13100 + 900: receipts booked after the migration reach the totals as well.
  EXPECT_EQ(livro.Totais({}).totalCentavos, 14000);
}

// The year of one payer, or of every payer: that year only, in the order
// of payer, date and number, items included.
TEST_F(Ano, RecibosDoAnoDeUmPagadorOuDeTodos) {
  TLivroRecibos livro(Caminho());
  // This receipt and the one of 2027-01-01 lie one day outside the year, while those of 2026-01-01
  // and 2026-12-31 lie on its edges and belong to it.
  livro.Registrar(Novo("ANA", 100, "2025-12-31"));
  const std::int64_t a1 = livro.Registrar(Novo("ANA", 200, "2026-03-01"));
  const std::int64_t b1 = livro.Registrar(Novo("BRUNO", 300, "2026-01-01"));
  // Booked after a1 but dated before it, so an order by number alone would put the two the wrong
  // way round.
  Recibo comItens = Novo("ANA", 400, "2026-01-15");
  comItens.itens = {{"ALUGUEL", 500}, {"DESCONTO", -100}};
  const std::int64_t a0 = livro.Registrar(comItens);
  const std::int64_t a2 = livro.Registrar(Novo("ANA", 500, "2026-12-31"));
  livro.Registrar(Novo("ANA", 600, "2027-01-01"));
  livro.Registrar(Novo("ANA SOUZA", 700, "2026-05-05"));  // another payer, the same beginning

  const std::vector<Recibo> ana = livro.RecibosDoAno(2026, std::string("ANA"));
  std::vector<std::int64_t> numeros;
  std::int64_t total = 0;
  for (const Recibo& r : ana) {
    numeros.push_back(r.numero);
    total += r.valorCentavos;
  }
  EXPECT_EQ(numeros, (std::vector<std::int64_t>{a0, a1, a2}));
  // 400 + 200 + 500.
  EXPECT_EQ(total, 1100);
  ASSERT_EQ(ana.size(), 3u);
  EXPECT_EQ(ana[0].itens, comItens.itens);
  EXPECT_TRUE(ana[1].itens.empty());

  const std::vector<Recibo> todos = livro.RecibosDoAno(2026, std::nullopt);
  std::vector<std::string> pagadores;
  for (const Recibo& r : todos) pagadores.push_back(r.pagador);
  EXPECT_EQ(pagadores, (std::vector<std::string>{"ANA", "ANA", "ANA", "ANA SOUZA", "BRUNO"}));
  EXPECT_EQ(todos.back().numero, b1);
  EXPECT_TRUE(livro.RecibosDoAno(2026, std::string("NINGUÉM")).empty());
  EXPECT_TRUE(livro.RecibosDoAno(1999, std::nullopt).empty());
}

// The backup while another process books: every copy is whole (sqlite3's
// integrity check) and holds the receipts 1..n without a gap; the copy is
// the owner's alone.
TEST_F(Ano, CopiaInteiraEnquantoOutroProcessoRegistra) {
  { TLivroRecibos livro(Caminho()); }
  // The block above has already created the file with its tables, so neither process has to do so
  // while the other is at work.
  QProcess outro;
  outro.start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), {Caminho(), QStringLiteral("400")});
  ASSERT_TRUE(outro.waitForStarted());
  TLivroRecibos livro(Caminho());
  int copias = 0;
  std::int64_t maior = 0;
  bool durante = false;
  while (copias < 30) {
    const bool rodando = outro.state() == QProcess::Running;
    const QString copia = dir_.filePath(QStringLiteral("copia%1.db").arg(copias++));
    livro.CopiaDeSeguranca(copia);
    ASSERT_EQ(Sqlite3(copia, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << copia.toStdString();
    const QStringList contagem =
        Sqlite3(copia, QStringLiteral("SELECT count(*) || ' ' || coalesce(max(numero), 0) FROM recibos")).split(' ');
    ASSERT_EQ(contagem.size(), 2);
    // Numbers are unique and start at 1, so count and highest number agree only when none is
    // missing: 1, 2, 4 would give "3 4". An empty book gives "0 0".
    EXPECT_EQ(contagem[0], contagem[1]) << "a copy with a gap: " << copia.toStdString();
    const std::int64_t n = contagem[0].toLongLong();
    // A later copy may hold more receipts than the one before, never fewer.
    EXPECT_GE(n, maior);
    maior = n;
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(copia).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The process state alone would not prove an overlap; a count strictly between 0 and 400 shows
    // that the copy fell in the middle of the booking.
    if (rodando && n > 0 && n < 400) durante = true;
    if (!rodando) break;
  }
  // The last copy may only be taken after the other process has ended, or it could hold fewer than
  // 400 receipts.
  ASSERT_TRUE(outro.waitForFinished(120000));
  EXPECT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
  EXPECT_TRUE(durante) << "no copy was taken while the other process was booking";
  const QString ultima = dir_.filePath(QStringLiteral("final.db"));
  livro.CopiaDeSeguranca(ultima);
  EXPECT_EQ(Sqlite3(ultima, QStringLiteral("SELECT count(*) FROM recibos")), QStringLiteral("400"));
  // The copy is a book of ours: it opens and reads as one.
  EXPECT_EQ(TLivroRecibos(ultima).Quantidade(), 400);
}

// A backup killed on its way leaves its copy and SQLite's journal of it
// beside the destination, each as large as the book: the next backup there
// removes them once their process has ended, and leaves alone those of a
// backup still running and every other file.
TEST_F(Ano, CopiaMortaTemSeusRestosRemovidosNaProxima) {
  TLivroRecibos livro(Caminho());
  livro.Registrar(Novo("ANA", 100, "2026-01-01"));
  QProcess morto;
  morto.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(morto.waitForStarted());
  const auto idMorto = static_cast<std::uint64_t>(morto.processId());
  const std::optional<std::uint64_t> inicioMorto = plataforma::InicioProcesso(idMorto);
  ASSERT_TRUE(inicioMorto.has_value());
  morto.kill();
  ASSERT_TRUE(morto.waitForFinished());
  const std::uint64_t eu = plataforma::IdProcesso();
  const QString copia = dir_.filePath(QStringLiteral("copia.db"));
  const QString mortos[] = {
      QStringLiteral("copia.db.%1-%2-0.tmp").arg(idMorto).arg(*inicioMorto),
      QStringLiteral("copia.db.%1-%2-0.tmp-journal").arg(idMorto).arg(*inicioMorto),
      QStringLiteral("copia.db.%1-3.tmp").arg(idMorto),  // as named before the start time was in it
  };
  const QString ficam[] = {
      // A backup of this process still going, one of a later process
      // given the dead one's id, and files that are no backup's.
      QStringLiteral("copia.db.%1-%2-0.tmp").arg(eu).arg(*plataforma::InicioProcesso(eu)),
      QStringLiteral("copia.db.%1-%2-0.tmp-journal").arg(eu).arg(*plataforma::InicioProcesso(eu)),
      QStringLiteral("copia.db.notas.tmp"),
      QStringLiteral("outra.db.%1-0.tmp").arg(idMorto),
      QStringLiteral("copia.db.%1-0.tmp.bak").arg(idMorto),
  };
  auto escrever = [this](const QString& nome, const QByteArray& bytes) {
    QFile f(dir_.filePath(nome));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  for (const QString& nome : mortos) ASSERT_TRUE(escrever(nome, QByteArray(4096, 'x')));
  for (const QString& nome : ficam) ASSERT_TRUE(escrever(nome, QByteArray(16, 'y')));
  livro.CopiaDeSeguranca(copia);
  for (const QString& nome : mortos) EXPECT_FALSE(QFile::exists(dir_.filePath(nome))) << nome.toStdString();
  for (const QString& nome : ficam) EXPECT_TRUE(QFile::exists(dir_.filePath(nome))) << nome.toStdString();
  EXPECT_EQ(TLivroRecibos(copia).Quantidade(), 1);
}

TEST_F(Ano, CopiaQueNaoPodeSerGravadaNaoDeixaNada) {
  TLivroRecibos livro(Caminho());
  livro.Registrar(Novo("ANA", 100, "2026-01-01"));
  // The destinations are a path in a directory that does not exist, a directory in place of a
  // file, and the book itself, which has a message of its own.
  const struct {
    QString destino;
    std::string trecho;
  } casos[] = {
      {dir_.filePath(QStringLiteral("nao/existe/copia.db")), "Não foi possível gravar a cópia de segurança"},
      {dir_.path(), "Não foi possível gravar a cópia de segurança"},
      {Caminho(), "é o próprio livro de recibos"},
  };
  for (const auto& c : casos) {
    try {
      livro.CopiaDeSeguranca(c.destino);
      ADD_FAILURE() << "copied to " << c.destino.toStdString();
    } catch (const livro::ErroLivro& erro) {
      EXPECT_NE(std::string(erro.what()).find(c.trecho), std::string::npos) << erro.what();
    }
  }
  // Nothing left beside the book but the book's own files.
  QStringList arquivos = QDir(dir_.path()).entryList(QDir::Files);
  // While the book is open SQLite may keep its write-ahead log and shared-memory files beside it,
  // so these are expected.
  arquivos.removeAll(QStringLiteral("recibos.db"));
  arquivos.removeAll(QStringLiteral("recibos.db-wal"));
  arquivos.removeAll(QStringLiteral("recibos.db-shm"));
  EXPECT_TRUE(arquivos.isEmpty()) << arquivos.join(' ').toStdString();
  // The attempt to copy the book onto itself must leave its receipt in place.
  EXPECT_EQ(livro.Quantidade(), 1);
}

}  // namespace
