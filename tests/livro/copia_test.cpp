// The backup of a SQLite book: whole and the owner's alone even while
// another process books, and nothing left behind where it cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "livro/livro.h"
#include "plataforma/plataforma.h"
#include "suporte/recibos.h"

namespace {

using livro::TLivroRecibos;
using suporte::ReciboDoLivro;

class Copia : public ::testing::Test {
 protected:
  [[nodiscard]] QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
};

// What the sqlite3 shell says of a database file: its integrity and a count.
QString Sqlite3(const QString& arquivo, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral(RECIBO_SQLITE3), {QStringLiteral("-readonly"), arquivo, sql});
  if (!p.waitForFinished(60000)) return QStringLiteral("(sqlite3 não terminou)");
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The backup while another process books: every copy is whole (sqlite3's
// integrity check) and holds the receipts 1..n without a gap; the copy is
// the owner's alone.
TEST_F(Copia, CopiaInteiraEnquantoOutroProcessoRegistra) {
  { TLivroRecibos livro(Caminho()); }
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
    EXPECT_EQ(contagem[0], contagem[1]) << "a copy with a gap: " << copia.toStdString();
    const std::int64_t n = contagem[0].toLongLong();
    EXPECT_GE(n, maior);
    maior = n;
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(copia).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    if (rodando && n > 0 && n < 400) durante = true;
    if (!rodando) break;
  }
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
TEST_F(Copia, CopiaMortaTemSeusRestosRemovidosNaProxima) {
  TLivroRecibos livro(Caminho());
  livro.Registrar(ReciboDoLivro("ANA", 100, "2026-01-01"));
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

TEST_F(Copia, CopiaQueNaoPodeSerGravadaNaoDeixaNada) {
  TLivroRecibos livro(Caminho());
  livro.Registrar(ReciboDoLivro("ANA", 100, "2026-01-01"));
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
  arquivos.removeAll(QStringLiteral("recibos.db"));
  arquivos.removeAll(QStringLiteral("recibos.db-wal"));
  arquivos.removeAll(QStringLiteral("recibos.db-shm"));
  EXPECT_TRUE(arquivos.isEmpty()) << arquivos.join(' ').toStdString();
  EXPECT_EQ(livro.Quantidade(), 1);
}

}  // namespace
