// The program's launcher, run as the user runs it: the help it answers
// itself, with the text the jobs gave it with every catalog applied (this
// program's main applies them as the program did); what it hands to the
// jobs' module, which says it as before; and a copy of it with a module
// missing, one that is no library, or one of another version: a message in
// Portuguese naming the file, exit status 1, never a crash nor a run of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "i18n/mensagens.h"

namespace {

struct Resultado {
  int codigo = -1;  // -2 for a crash
  QByteArray saida;
  QByteArray erros;
};

// `programa` with `argumentos`, no display, its modules looked for in
// `modulos` when given.
Resultado Rodar(const QString& programa, const QStringList& argumentos, const QString& modulos = {}) {
  QProcess p;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.remove(QStringLiteral("DISPLAY"));
  ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("plataforma-que-nao-existe"));
  QTemporaryDir casa;
  ambiente.insert(QStringLiteral("HOME"), casa.path());
  if (!modulos.isEmpty()) ambiente.insert(QStringLiteral("RECIBO_PASTA_MODULOS"), QDir::toNativeSeparators(modulos));
  p.setProcessEnvironment(ambiente);
  p.start(programa, argumentos);
  Resultado r;
  if (!p.waitForFinished(60000)) return r;
  r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  // The console's line ends, where Windows writes them.
  r.saida = p.readAllStandardOutput().replace("\r\n", "\n");
  r.erros = p.readAllStandardError().replace("\r\n", "\n");
  return r;
}

TEST(Lancador, AjudaEAMesmaDosTrabalhosByteAByte) {
  const QByteArray esperada = QByteArray(i18n::mensagens::sajuda.Texto().data(),
                                         static_cast<qsizetype>(i18n::mensagens::sajuda.Texto().size())) + "\n";
  ASSERT_TRUE(esperada.startsWith("Uso: quarvel-recibo [OPÇÃO]\n")) << esperada.toStdString();
  const QStringList ajudas[] = {{"--help"}, {"-h"}, {"--h"}, {"-h", "-help", "--help", "-h"}};
  for (const QStringList& argumentos : ajudas) {
    SCOPED_TRACE(argumentos.join(' ').toStdString());
    const Resultado r = Rodar(QStringLiteral(RECIBO_PROGRAMA), argumentos);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.saida, esperada);
    EXPECT_EQ(r.erros, "");
  }
}

// What only looks like the help goes to the jobs, which answer as they did.
TEST(Lancador, OQueNaoESoAjudaVaiAosTrabalhos) {
  const struct {
    QStringList argumentos;
    QByteArray erro;
  } casos[] = {
      {{"---help"}, "Opção desconhecida \"-help\"; veja --help\n"},
      {{"-h", "--HELP"}, "Opção desconhecida \"--HELP\"; veja --help\n"},
      {{"--help=x"}, "Opção desconhecida \"--help=x\"; veja --help\n"},
      {{"--help", "--exportar-csv"}, "A opção --exportar-csv precisa de um valor\n"},
      {{"--help", "--mes", "05"}, "A opção --mes só vale com --carne-leao\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos.join(' ').toStdString());
    const Resultado r = Rodar(QStringLiteral(RECIBO_PROGRAMA), c.argumentos);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.erros, c.erro);
    EXPECT_EQ(r.saida, "");
  }
}

TEST(Lancador, ModuloQueFaltaOuNaoServeEDitoSemQueda) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The program alone in a folder: the build's modules are nowhere near it.
  const QString programa = dir.filePath(QFileInfo(QStringLiteral(RECIBO_PROGRAMA)).fileName());
  ASSERT_TRUE(QFile::copy(QStringLiteral(RECIBO_PROGRAMA), programa));
  const QString vazia = dir.filePath("vazia");
  const QString falsa = dir.filePath("falsa");
  const QString outra = dir.filePath("outra");
  for (const QString& pasta : {vazia, falsa, outra}) ASSERT_TRUE(QDir().mkpath(pasta));
  for (const char* arquivo : {RECIBO_ARQUIVO_JANELA, RECIBO_ARQUIVO_TRABALHOS}) {
    QFile f(falsa + QLatin1Char('/') + QString::fromLatin1(arquivo));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma biblioteca\n");
    ASSERT_TRUE(QFile::copy(QStringLiteral(RECIBO_MODULO_OUTRA_VERSAO), outra + QLatin1Char('/') + arquivo));
  }
  const auto nativo = [](const QString& pasta, const char* arquivo) {
    return QDir::toNativeSeparators(pasta + QLatin1Char('/') + QString::fromLatin1(arquivo)).toUtf8();
  };
  const struct {
    const char* caso;
    QStringList argumentos;
    const char* arquivo;
  } pedidos[] = {
      {"the window", {}, RECIBO_ARQUIVO_JANELA},
      {"a job", {"--exportar-csv", dir.filePath("recibos.csv")}, RECIBO_ARQUIVO_TRABALHOS},
  };
  for (const auto& p : pedidos) {
    const struct {
      const char* caso;
      QString pasta;
      QByteArray inicio;
    } casos[] = {
        {"missing", vazia,
         QByteArray("O programa não está completo: o arquivo ") + p.arquivo +
             " não está em nenhuma das pastas do programa (" + QDir::toNativeSeparators(vazia).toUtf8()},
        {"no library", falsa,
         "O programa não está completo: " + nativo(falsa, p.arquivo) + " não pôde ser carregado ("},
        {"another version", outra,
         "O programa não está completo: " + nativo(outra, p.arquivo) +
             " não pôde ser carregado (ele é de outra versão do programa (0.0.0.9)); instale-o de novo\n"},
    };
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(p.caso) + ", module " + c.caso);
      const Resultado r = Rodar(programa, p.argumentos, c.pasta);
      EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
      EXPECT_TRUE(r.erros.startsWith(c.inicio)) << r.erros.toStdString();
      EXPECT_TRUE(r.erros.endsWith("; instale-o de novo\n")) << r.erros.toStdString();
      EXPECT_EQ(r.saida, "");
    }
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("recibos.csv")));
  // The help needs no module.
  const Resultado ajuda = Rodar(programa, {"--help"}, vazia);
  EXPECT_EQ(ajuda.codigo, 0) << ajuda.erros.toStdString();
  EXPECT_TRUE(ajuda.saida.startsWith("Uso: quarvel-recibo [OPÇÃO]\n"));
}

}  // namespace
