// What a process on each book has loaded (/proc/self/maps of livro_auxiliar):
// on the SQLite book neither libpq, nor the server's module, nor Qt's
// PostgreSQL driver; the module and libpq once a server is named.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// The lines "MAPA: ..." of livro_auxiliar opening `onde`, and what else it wrote.
QString MapasDoAuxiliar(const QString& onde, int quantos) {
  QProcess p;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("RECIBO_AUXILIAR_MAPAS"), QStringLiteral("1"));
  p.setProcessEnvironment(ambiente);
  p.start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), {onde, QString::number(quantos)});
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

TEST(ModuloServidor, SoUmLivroNoServidorCarregaLibpqEOModulo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString arquivo = MapasDoAuxiliar(dir.filePath(QStringLiteral("recibos.db")), 3);
  EXPECT_TRUE(arquivo.startsWith(QStringLiteral("1\n2\n3\n"))) << arquivo.toStdString();
  EXPECT_FALSE(arquivo.contains(QStringLiteral("MAPA:"))) << arquivo.toStdString();

  const QString servidor = MapasDoAuxiliar(QStringLiteral("postgresql://recibos@[servidor/recibos"), 0);
  EXPECT_TRUE(servidor.startsWith(QStringLiteral("ERRO: "))) << servidor.toStdString();
  EXPECT_TRUE(servidor.contains(QStringLiteral("/" RECIBO_ARQUIVO_MODULO_PG))) << servidor.toStdString();
  EXPECT_TRUE(servidor.contains(QStringLiteral("/libpq.so"))) << servidor.toStdString();
  // The driver comes with the first connection, which this setting never makes.
  EXPECT_FALSE(servidor.contains(QStringLiteral("qsqlpsql"))) << servidor.toStdString();
}

}  // namespace
