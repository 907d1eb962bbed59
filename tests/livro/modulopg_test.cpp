// The server's engine as a module loaded at need: a second process (livro_
// auxiliar, with the program's catalogs) opens its book; for a program
// without the module, a copy of it in a folder of the test's own, which is
// also the one folder named for modules. The SQLite book never needs the
// module; a server book with no module, or with a file there that is no
// module, is refused with the user's message, and the process ends as it
// should; with the module, its messages are the program's translated ones.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// A setting libpq cannot read: only the module can say so.
constexpr char kConexaoQuebrada[] = "postgresql://recibos@[servidor/recibos";

struct Saida {
  int codigo = -1;
  QString texto;
};

// livro_auxiliar opening `onde` and booking `quantos` receipts: the build's
// own, or, with `pasta`, a copy of it there, with the modules looked for
// there only (a Windows build keeps the module beside every program).
Saida Auxiliar(const QString& onde, int quantos, const QString& pasta = {}) {
  QProcess p;
  QString programa = QStringLiteral(RECIBO_LIVRO_AUXILIAR);
  if (!pasta.isEmpty()) {
    const QString copia = pasta + QLatin1Char('/') + QFileInfo(programa).fileName();
    if (!QFileInfo::exists(copia) && !QFile::copy(programa, copia)) return {-1, QStringLiteral("no copy at ") + copia};
    programa = copia;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("RECIBO_PASTA_MODULOS"), QDir::toNativeSeparators(pasta));
    p.setProcessEnvironment(ambiente);
  }
  p.start(programa, {onde, QString::number(quantos)});
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

TEST(ModuloServidor, ServidorSemModuloDizPorQueEOArquivoSegueSemEle) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString vazia = dir.filePath(QStringLiteral("vazia"));
  const QString falsa = dir.filePath(QStringLiteral("falsa"));
  ASSERT_TRUE(QDir().mkpath(vazia));
  ASSERT_TRUE(QDir().mkpath(falsa));
  {
    QFile arquivo(falsa + QStringLiteral("/" RECIBO_ARQUIVO_MODULO_PG));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("isto não é uma biblioteca\n");
  }
  const QString nativo = QDir::toNativeSeparators(falsa + QStringLiteral("/" RECIBO_ARQUIVO_MODULO_PG));
  const struct {
    const char* caso;
    QString pasta;
    QString esperado;
  } casos[] = {
      {"no module in any folder", vazia,
       QStringLiteral("ERRO: O suporte a servidor PostgreSQL não está instalado: o arquivo " RECIBO_ARQUIVO_MODULO_PG
                      " não está em nenhuma das pastas do programa (") +
           QDir::toNativeSeparators(vazia)},
      {"a file of that name that is no library", falsa,
       QStringLiteral("ERRO: O suporte a servidor PostgreSQL não está instalado: ") + nativo +
           QStringLiteral(" não pôde ser carregado (")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const Saida s = Auxiliar(QString::fromLatin1(kConexaoQuebrada), 0, c.pasta);
    EXPECT_EQ(s.codigo, 2) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.startsWith(c.esperado)) << s.texto.toStdString();
    // The SQLite book beside it works all the same.
    const Saida arquivo = Auxiliar(dir.filePath(QStringLiteral("recibos.db")), 2, c.pasta);
    EXPECT_EQ(arquivo.codigo, 0) << arquivo.texto.toStdString();
    EXPECT_EQ(arquivo.texto.trimmed().split(QLatin1Char('\n')).size(), 2) << arquivo.texto.toStdString();
  }
}

TEST(ModuloServidor, MensagensDoModuloSaoAsTraduzidasDoPrograma) {
  // Reading the setting is the module's (libpq's); the message it gives is
  // the program's catalog's, not the module's own default text.
  const Saida s = Auxiliar(QString::fromLatin1(kConexaoQuebrada), 0);
  EXPECT_EQ(s.codigo, 2);
  EXPECT_EQ(s.texto.trimmed().section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("ERRO: A configuração Livro= \"") + QString::fromLatin1(kConexaoQuebrada) +
                QStringLiteral("\" não é uma conexão PostgreSQL (postgresql://usuario@servidor/banco ou service=nome)"));
}

}  // namespace
