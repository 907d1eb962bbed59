// The command line's outputs where only a POSIX system has them: hard and
// symbolic links to the book, devices, FIFOs, links and folders of other
// users, run as root and as nobody.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "linhacomando_programa.h"

namespace {

// Through a link or a hard link, an output is still the book: refused as
// the book by name is, the links left as they were.
TEST_F(LinhaDeComando, SaidaPorLinkOuLinkDuroNuncaELivro) {
  Preencher();
  EscreverConfiguracao();
  const QString duro = Arquivo("duro.db");
  ASSERT_EQ(::link(QFile::encodeName(Livro()).constData(), QFile::encodeName(duro).constData()), 0);
  const QString link = Arquivo("link.db");
  ASSERT_TRUE(QFile::link(Livro(), link));
  const QByteArray livroAntes = Resumo(Livro());
  ConferirSaidasDoProprioPrograma({
      {{"--exportar-csv", duro}, Livro()},
      {{"--exportar-csv", link}, Livro()},
      {{"--informe-anual", "2026", "--saida", link}, Livro()},
      {{"--copia-de-seguranca", duro}, Livro()},
  });
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Resumo(duro), livroAntes);
}

// A device, a FIFO and a link of another user are no output: refused at
// once, each left as it was, also run as root, who could write them all.
void ConferirSaidasRecusadas(const std::function<Resultado(const QStringList&)>& rodar, const QString& pasta,
                             const QString& linkAlheio, const QString& alvoAlheio) {
  const QString fifo = pasta + "/fila.csv";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
  const QByteArray alvoAntes = Resumo(alvoAlheio);
  const struct {
    QStringList argumentos;
    const char* causa;
  } casos[] = {
      {{"--exportar-csv", "/dev/full"}, "Não é um arquivo comum"},
      {{"--exportar-csv", fifo}, "Não é um arquivo comum"},
      {{"--informe-anual", "2026", "--saida", fifo}, "Não é um arquivo comum"},
      {{"--copia-de-seguranca", "/dev/null"}, "Não é um arquivo comum"},
      {{"--exportar-csv", linkAlheio}, "é um link de outro usuário"},
      {{"--informe-anual", "2026", "--saida", linkAlheio}, "é um link de outro usuário"},
      {{"--copia-de-seguranca", linkAlheio}, "é um link de outro usuário"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos.join(' ').toStdString());
    const Resultado r = rodar(c.argumentos);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.causa))) << r.erros.toStdString();
  }
  struct stat info {};
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(QFileInfo(linkAlheio).isSymLink());
  EXPECT_EQ(Resumo(alvoAlheio), alvoAntes);
}

TEST_F(LinhaDeComando, SaidaEmDispositivoFifoOuLinkDeOutroRecusada) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user is made by root";
  Preencher();
  // Root: a link another user planted, to a file of root's.
  const QString alvo = Arquivo("do root.txt");
  {
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("de root");
  }
  const QString link = Arquivo("plantado.csv");
  ASSERT_TRUE(QFile::link(alvo, link));
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
  ConferirSaidasRecusadas([this](const QStringList& a) { return Rodar(a); }, fora_.path(), link, alvo);

  // The user nobody, with a book of their own: a link of root's is no
  // link of theirs.
  QTemporaryDir pasta;
  for (const QString& p : {dir_.path(), pasta.path()}) {
    QProcess chown;
    chown.start("chown", {"-R", "nobody:nogroup", p});
    ASSERT_TRUE(chown.waitForFinished());
    ASSERT_EQ(chown.exitCode(), 0);
  }
  ASSERT_EQ(::chmod(QFile::encodeName(fora_.path()).constData(), 0755), 0);
  const QString deRoot = pasta.filePath("de root.csv");
  ASSERT_TRUE(QFile::link(alvo, deRoot));
  ConferirSaidasRecusadas([this](const QStringList& a) { return Rodar(a, QStringLiteral("nobody")); }, pasta.path(),
                          deRoot, alvo);
}

// Root writing a job's output in a user's folder leaves the user's file.
TEST_F(LinhaDeComando, SaidaDoRootNaPastaDoUsuarioEDoUsuario) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file away";
  Preencher();
  QTemporaryDir pasta;
  ASSERT_EQ(::chown(QFile::encodeName(pasta.path()).constData(), 65534, 65534), 0);
  for (const QStringList& argumentos : {QStringList{"--exportar-csv", pasta.filePath("r.csv")},
                                        QStringList{"--informe-anual", "2026", "--saida", pasta.filePath("i.pdf")},
                                        QStringList{"--copia-de-seguranca", pasta.filePath("c.db")}}) {
    SCOPED_TRACE(argumentos.join(' ').toStdString());
    const Resultado r = Rodar(argumentos);
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(argumentos.back()).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
  }
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"c.db", "i.pdf", "r.csv"}));
}

}  // namespace
