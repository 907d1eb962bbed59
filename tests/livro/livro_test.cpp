// The book on a SQLite file, in what only the file has: its mode and owner,
// its journal, what else may stand where it goes (another program's
// database, a link, an empty or damaged file), a read-only file, the file
// held in an exclusive lock, and SQLite's result codes as the user reads
// them.
// What the book does, the same on either engine, is in motores_test.cpp.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <set>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "nucleo/arquivos.h"

#include "livro/livro.h"
#include "plataforma/plataforma.h"
#include "suporte/arquivos.h"
#include "suporte/recibos.h"
#include "suporte/sql.h"

namespace {

using livro::Situacao;
using livro::TLivroRecibos;
using suporte::ConexaoCrua;
using suporte::ReciboDoLivro;

// A book's file in a folder of the test's own.
class LivroSqlite : public ::testing::Test {
 protected:
  [[nodiscard]] QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
};

// The message of a file that is not a book of ours.
std::string Alheio(const QString& caminho) {
  return "O arquivo \"" + caminho.toStdString() +
         "\" não é um livro de recibos deste programa; ele não será alterado";
}

// livro_auxiliar with these arguments (as `usuario`, when given): what it
// wrote, and its exit code in `codigo`.
QString Auxiliar(const QStringList& argumentos, int* codigo, const QString& usuario = {}) {
  QProcess p;
  if (usuario.isEmpty()) {
    p.start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), argumentos);
  } else {
    p.start(QStringLiteral("runuser"),
            QStringList{"-u", usuario, "--", QStringLiteral(RECIBO_LIVRO_AUXILIAR)} + argumentos);
  }
  p.waitForFinished(120000);
  *codigo = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// ---- The file: its mode, owner and journal, and what else may stand there ----

using Arquivo = LivroSqlite;

TEST_F(Arquivo, ArquivoSoDoDonoEmWalComEsquemaAtual) {
  { TLivroRecibos livro(dir_.filePath("nova/pasta/recibos.db")); }
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(dir_.filePath("nova/pasta/recibos.db")).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ConexaoCrua c(false, dir_.filePath("nova/pasta/recibos.db"));
  EXPECT_EQ(c.Valor("PRAGMA journal_mode").toString(), "wal");
  EXPECT_EQ(c.Valor("PRAGMA user_version").toInt(), TLivroRecibos::kVersaoEsquema);
}

// A book taken away while the program runs is not made again, empty,
// by the next operation.
TEST_F(Arquivo, LivroApagadoNaoVoltaVazio) {
  TLivroRecibos livro(Caminho());
  ASSERT_TRUE(QFile::remove(Caminho()));
  try {
    livro.Registrar(ReciboDoLivro("ANA"));
    FAIL() << "booked into a book that is gone";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), "Não foi possível gravar no livro de recibos \"" + Caminho().toStdString() +
                                            "\": o arquivo ou a sua pasta não pode ser aberto");
  }
  EXPECT_FALSE(QFile::exists(Caminho()));
}

TEST_F(Arquivo, ArquivoQueNaoELivroDaMensagemSemAlterar) {
  {
    QFile f(Caminho());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
  }
  const std::string antes = suporte::Conteudo(Caminho());
  try {
    TLivroRecibos livro(Caminho());
    FAIL() << "a file that is no book was opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_TRUE(QString::fromUtf8(erro.what()).startsWith("Não foi possível ler o livro de recibos"))
        << erro.what();
  }
  EXPECT_EQ(suporte::Conteudo(Caminho()), antes);
}

// What another program could have left where the book goes; each must be
// refused with the message naming the path, the file left byte for byte
// (and no journal of ours beside it).
TEST_F(Arquivo, ArquivoQueNaoENossoFicaIntocado) {
  struct Caso {
    const char* nome;
    std::function<void(const QString& alvo)> preparar;
    bool link;  // recibos.db is a link to the file
  };
  auto sqlite = [](std::vector<const char*> comandos) {
    return [comandos](const QString& alvo) {
      ConexaoCrua c(false, alvo);
      for (const char* sql : comandos) ASSERT_TRUE(c.Exec(QString::fromLatin1(sql))) << sql;
    };
  };
  const Caso casos[] = {
      {"banco de outro programa por um link",
       sqlite({"CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT)", "INSERT INTO clientes VALUES (1, 'X')"}), true},
      {"banco de outro programa copiado", sqlite({"CREATE TABLE clientes (id INTEGER PRIMARY KEY)"}), false},
      {"recibos de outra forma",
       sqlite({"CREATE TABLE recibos (numero INTEGER PRIMARY KEY, valor REAL)", "PRAGMA user_version = 1"}), false},
      {"nossas tabelas e mais uma",
       sqlite({"CREATE TABLE recibos (numero INTEGER PRIMARY KEY AUTOINCREMENT, emitido_em, valor_centavos,"
               " local, data, pagador, endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj,"
               " endereco_emitente, saida, situacao)",
               "CREATE TABLE outra (x)", "PRAGMA user_version = 1"}),
       false},
      {"outra marca de aplicação", sqlite({"CREATE TABLE t (x)", "PRAGMA application_id = 1234"}), false},
      {"banco vazio de outro programa", sqlite({"PRAGMA user_version = 0", "CREATE TABLE t (x)", "DROP TABLE t"}), false},
      {"arquivo vazio por um link", [](const QString& alvo) {
         QFile f(alvo);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
       }, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(c.link ? "outro.sqlite" : "recibos.db");
    c.preparar(alvo);
    ASSERT_TRUE(QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString livro = pasta.filePath("recibos.db");
    if (c.link) {
      ASSERT_TRUE(QFile::link(alvo, livro));
    }
    const std::string antes = suporte::Conteudo(alvo);
    const QStringList arquivosAntes = QDir(pasta.path()).entryList(QDir::Files | QDir::System);
    try {
      TLivroRecibos aberto(livro);
      ADD_FAILURE() << "opened";
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()), Alheio(livro));
    }
    EXPECT_EQ(suporte::Conteudo(alvo), antes);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::System), arquivosAntes);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
  }
}

// Ours: marked with our id from the start and when an older book is
// migrated; a book of ours opened up to others is the owner's alone again.
TEST_F(Arquivo, LivroNossoMarcadoEDoDonoSo) {
  { TLivroRecibos criar(Caminho()); }
  {
    ConexaoCrua c(false, Caminho());
    EXPECT_EQ(c.Valor("PRAGMA application_id").toLongLong(), TLivroRecibos::kIdAplicacao);
  }
  ASSERT_TRUE(QFile::setPermissions(Caminho(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));
  TLivroRecibos livro(Caminho());
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(Caminho()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // An empty file of our own (a first start cut short) is taken.
  QTemporaryDir outra;
  { QFile(outra.filePath("recibos.db")).open(QIODevice::WriteOnly); }
  TLivroRecibos vazio(outra.filePath("recibos.db"));
  EXPECT_EQ(vazio.Registrar(ReciboDoLivro("ANA")), 1);
}

// Root working in a user's folder leaves the user's book: it takes the
// folder's owner and group, and SQLite gives its journal the book's.
TEST_F(Arquivo, CriadoPeloRootNaPastaDeOutroFicaDoDonoDaPasta) {
  if (!plataforma::Superusuario()) GTEST_SKIP() << "only root can give a file to another user";
  QProcess chown;
  chown.start("chown", {"nobody:nogroup", dir_.path()});
  ASSERT_TRUE(chown.waitForFinished());
  ASSERT_EQ(chown.exitCode(), 0);
  TLivroRecibos livro(Caminho());
  livro.Registrar(ReciboDoLivro("ANA"));
  struct stat pasta {}, info {};
  ASSERT_EQ(::stat(QFile::encodeName(dir_.path()).constData(), &pasta), 0);
  ASSERT_EQ(::stat(QFile::encodeName(Caminho()).constData(), &info), 0);
  EXPECT_EQ(info.st_uid, pasta.st_uid);
  EXPECT_EQ(info.st_gid, pasta.st_gid);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The user opens it and books.
  int codigo = -1;
  const QString saida = Auxiliar({Caminho(), "1"}, &codigo, QStringLiteral("nobody"));
  EXPECT_EQ(codigo, 0) << saida.toStdString();
  EXPECT_EQ(saida.trimmed(), "2");
}

// Something another program put in a book of ours that could change what
// is stored (the amount rewritten after each booking): refused before
// anything is written, the file byte for byte; the receipt stays as printed.
TEST_F(Arquivo, ObjetoQueNaoENossoNoEsquemaRecusadoAntesDeGravar) {
  const struct {
    const char* nome;
    const char* sql;
  } casos[] = {
      {"gatilho_valor",
       "CREATE TRIGGER gatilho_valor AFTER INSERT ON recibos BEGIN UPDATE recibos SET valor_centavos = 1; END"},
      {"totais_inclusao",  // one of ours by name, another body
       "CREATE TRIGGER totais_inclusao AFTER INSERT ON recibos BEGIN UPDATE recibos SET valor_centavos = 1; END"},
      {"visao", "CREATE VIEW visao AS SELECT numero FROM recibos"},
      {"indice_meu", "CREATE INDEX indice_meu ON recibos (referente)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("recibos.db");
    { TLivroRecibos(caminho).Registrar(ReciboDoLivro("ANA")); }
    {
      ConexaoCrua bd(false, caminho);
      if (std::string_view(c.nome) == "totais_inclusao") {
        ASSERT_TRUE(bd.Exec("DROP TRIGGER totais_inclusao"));
      }
      ASSERT_TRUE(bd.Exec(QString::fromLatin1(c.sql)));
    }
    const std::string antes = suporte::Conteudo(caminho);
    try {
      TLivroRecibos livro(caminho);
      ADD_FAILURE() << "opened";
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()), "O livro de recibos \"" + caminho.toStdString() + "\" contém \"" +
                                              c.nome + "\", que não é deste programa e poderia alterar os recibos;"
                                              " ele não será usado");
    }
    EXPECT_EQ(suporte::Conteudo(caminho), antes);
  }
  // A book holding only what ours hold opens.
  EXPECT_NO_THROW(TLivroRecibos(Caminho()).Registrar(ReciboDoLivro("BIA")));
}

// A book others may change, or of another user, is not used as it is: its
// receipts could be other than the ones issued. Told, the file unchanged.
TEST_F(Arquivo, LivroQueOutrosPodemAlterarRecusado) {
  { TLivroRecibos(Caminho()).Registrar(ReciboDoLivro("ANA")); }
  const std::string aberto = "O livro de recibos \"" + Caminho().toStdString() +
                             "\" pode ser alterado por outros usuários; ele não será usado enquanto não for só do"
                             " seu dono (chmod 600)";
  const std::string deOutro =
      "O livro de recibos \"" + Caminho().toStdString() + "\" pertence a outro usuário; ele não será usado";
  const std::string antes = suporte::Conteudo(Caminho());
  for (const int modo : {0620, 0602, 0666}) {
    SCOPED_TRACE(modo);
    ASSERT_EQ(::chmod(QFile::encodeName(Caminho()).constData(), static_cast<mode_t>(modo)), 0);
    try {
      TLivroRecibos livro(Caminho());
      ADD_FAILURE() << "opened";
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()), aberto);
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Caminho()).constData(), &info), 0);
    EXPECT_EQ(static_cast<int>(info.st_mode & 0777), modo);
  }
  ASSERT_EQ(::chmod(QFile::encodeName(Caminho()).constData(), 0644), 0);
  EXPECT_EQ(suporte::Conteudo(Caminho()), antes);
  if (!plataforma::Superusuario()) return;
  // Root with a book of nobody's in root's folder; nobody with root's book.
  ASSERT_EQ(QProcess::execute("chown", {"65534:65534", Caminho()}), 0);
  try {
    TLivroRecibos livro(Caminho());
    ADD_FAILURE() << "opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), deOutro);
  }
  ASSERT_EQ(QProcess::execute("chown", {"0:0", Caminho()}), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  int codigo = -1;
  const QString saida = Auxiliar({Caminho(), "1"}, &codigo, QStringLiteral("nobody"));
  EXPECT_EQ(codigo, 2);
  EXPECT_EQ(saida.trimmed().toStdString(), "ERRO: " + deOutro);
  EXPECT_EQ(suporte::Conteudo(Caminho()), antes);
}

// While another copy holds the book open, closing the export's connection
// does not end the WAL: the export itself gives the disk back.
TEST_F(Arquivo, ExportacaoDevolveOWalAoDisco) {
  TLivroRecibos livro(Caminho());
  ConexaoCrua outra(false, Caminho());  // another copy's connection, idle
  ASSERT_TRUE(outra.Valor("SELECT count(*) FROM recibos").isValid());
  livro::Recibo r = ReciboDoLivro(std::string(900, 'A'));
  for (std::string* texto : {&r.enderecoPagador, &r.referente, &r.emitente, &r.enderecoEmitente}) {
    *texto = std::string(900, 'R');
  }
  for (int i = 0; i < 300; ++i) livro.Registrar(r);
  const QString wal = Caminho() + QStringLiteral("-wal");
  ASSERT_GT(QFileInfo(wal).size(), 1 << 20);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro.ExportarCsv(buffer), 300);
  EXPECT_EQ(QFileInfo(wal).size(), 0);
  EXPECT_EQ(livro.Quantidade(), 300);
  // Also when the export is stopped.
  for (int i = 0; i < 300; ++i) livro.Registrar(r);
  ASSERT_GT(QFileInfo(wal).size(), 1 << 20);
  QBuffer parado;
  parado.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro.ExportarCsv(parado, {}, [](std::int64_t) { return false; }), 600);
  EXPECT_EQ(QFileInfo(wal).size(), 0);
}

// Root writes any file: the read-only case runs as the user "nobody".
TEST_F(Arquivo, LivroSomenteLeituraDaMensagemEmPortugues) {
  {
    TLivroRecibos livro(Caminho());
    livro.Registrar(ReciboDoLivro("ANA"));
  }
  QString usuario;
  if (plataforma::Superusuario()) {
    usuario = QStringLiteral("nobody");
    QProcess chown;
    chown.start("chown", {"-R", "nobody", dir_.path()});
    ASSERT_TRUE(chown.waitForFinished());
    ASSERT_EQ(chown.exitCode(), 0);
  }
  ASSERT_TRUE(QFile::setPermissions(Caminho(), QFileDevice::ReadOwner));
  const std::string antes = suporte::Conteudo(Caminho());
  int codigo = -1;
  const QString saida = Auxiliar({Caminho(), "1"}, &codigo, usuario);
  EXPECT_EQ(codigo, 2) << saida.toStdString();
  EXPECT_EQ(saida.trimmed().toStdString(),
            "ERRO: O livro de recibos \"" + Caminho().toStdString() +
                "\" não pode ser gravado: ele é somente leitura");
  EXPECT_EQ(suporte::Conteudo(Caminho()), antes);
}

// The same, met for real: what the user reads has no word of SQLite's.
TEST_F(Arquivo, ArquivosEstragadosDaoMensagemInteira) {
  // A book whose pages were overwritten after its header.
  {
    TLivroRecibos livro(Caminho());
    for (int i = 0; i < 50; ++i) livro.Registrar(ReciboDoLivro("ANA " + std::to_string(i)));
  }
  {
    QFile f(Caminho());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 8192);
    f.seek(4096);
    f.write(QByteArray(static_cast<qsizetype>(f.size() - 4096), '\x55'));
  }
  try {
    TLivroRecibos livro(Caminho());
    static_cast<void>(livro.Quantidade());
    FAIL() << "a damaged book read";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), "Não foi possível ler o livro de recibos \"" + Caminho().toStdString() +
                                            "\": o arquivo está danificado");
  }
  // A link to nothing.
  const QString link = dir_.filePath("link/recibos.db");
  QDir(dir_.path()).mkpath("link");
  ASSERT_TRUE(QFile::link(dir_.filePath("nada.db"), link));
  try {
    TLivroRecibos livro(link);
    FAIL() << "a link to nothing opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), "Não foi possível abrir o livro de recibos \"" + link.toStdString() +
                                            "\": Arquivo ou pasta inexistente");
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath("nada.db")));
}

// ---- Its locks: another program holding the file for itself ----

using Travas = LivroSqlite;

// Another program holds the book (locking_mode EXCLUSIVE and a write): the
// payers' completions give up at once instead of waiting.
TEST_F(Travas, CompletarNaoEsperaLivroPreso) {
  TLivroRecibos livro(Caminho(), 3000);
  livro.Registrar(ReciboDoLivro("MARIA"));
  ConexaoCrua outra(false, Caminho());
  ASSERT_TRUE(outra.Exec("PRAGMA locking_mode = EXCLUSIVE"));
  ASSERT_TRUE(outra.Exec("BEGIN IMMEDIATE"));
  ASSERT_TRUE(outra.Exec("UPDATE recibos SET local = 'X'"));
  ASSERT_TRUE(outra.Exec("COMMIT"));
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_THROW(static_cast<void>(livro.Pagadores(QStringLiteral("MA"))), livro::ErroLivro);
  EXPECT_LT(relogio.elapsed(), 500);
}

// ---- SQLite's result codes ----

// Every message whole, for what SQLite says while reading and writing.
TEST(MensagemErroSqlite, CadaCodigoEmPortuguesComOCaminho) {
  const QString c = QStringLiteral("/home/ana/recibos.db");
  const std::string ler = "Não foi possível ler o livro de recibos \"/home/ana/recibos.db\": ";
  const std::string gravar = "Não foi possível gravar no livro de recibos \"/home/ana/recibos.db\": ";
  const std::string emUso = "O livro de recibos \"/home/ana/recibos.db\" está em uso por outra cópia do programa; "
                            "tente de novo em instantes";
  struct Caso {
    int codigo;
    bool escrita;
    std::string esperado;
  };
  const Caso casos[] = {
      {26, false, ler + "o arquivo não é um banco de dados"},          // SQLITE_NOTADB
      {26, true, gravar + "o arquivo não é um banco de dados"},
      {11, false, ler + "o arquivo está danificado"},                  // SQLITE_CORRUPT
      {267, true, gravar + "o arquivo está danificado"},               // SQLITE_CORRUPT_VTAB
      {10, false, ler + "Erro de entrada/saída"},                      // SQLITE_IOERR
      {778, true, gravar + "Erro de entrada/saída"},                   // SQLITE_IOERR_WRITE
      {13, true, "O disco do livro de recibos \"/home/ana/recibos.db\" está cheio"},  // SQLITE_FULL
      {5, true, emUso},                                                // SQLITE_BUSY
      {517, false, emUso},                                             // SQLITE_BUSY_SNAPSHOT
      {6, true, emUso},                                                // SQLITE_LOCKED
      {8, true, "O livro de recibos \"/home/ana/recibos.db\" não pode ser gravado: ele é somente leitura"},
      {1032, true, "O livro de recibos \"/home/ana/recibos.db\" não pode ser gravado: ele é somente leitura"},
      {14, false, ler + "o arquivo ou a sua pasta não pode ser aberto"},  // SQLITE_CANTOPEN
      {3, true, gravar + "Permissão negada"},                          // SQLITE_PERM
      {23, false, ler + "Permissão negada"},                           // SQLITE_AUTH
      {1, true, gravar + "o arquivo não tem a forma de um livro de recibos"},  // no such column, table exists
      {17, false, ler + "o arquivo não tem a forma de um livro de recibos"},   // SQLITE_SCHEMA
      {7, false, ler + "Memória insuficiente"},                        // SQLITE_NOMEM
      {18, true, gravar + "erro 18 do banco de dados"},                // SQLITE_TOOBIG: the number
  };
  for (const Caso& k : casos) {
    EXPECT_EQ(livro::MensagemErroSqlite(k.codigo, k.escrita, c), k.esperado) << k.codigo << " " << k.escrita;
  }
  // With the system's reason behind an I/O failure, that reason.
  const std::string cheio = "O disco do livro de recibos \"/home/ana/recibos.db\" está cheio";
  const std::string montagem =
      "O livro de recibos \"/home/ana/recibos.db\" está num disco somente leitura; nada pode ser gravado nele ali";
  struct CasoSistema {
    int codigo, erro;
    bool escrita;
    std::string esperado;
  };
  const CasoSistema sistema[] = {
      {778, ENOSPC, true, cheio},      // SQLITE_IOERR_WRITE
      {10, EDQUOT, false, cheio},
      {13, ENOSPC, true, cheio},       // SQLITE_FULL
      {14, EROFS, false, montagem},    // SQLITE_CANTOPEN
      {8, EROFS, true, montagem},      // SQLITE_READONLY
      {10, ENAMETOOLONG, true, gravar + "Nome de arquivo muito longo"},
      {14, EACCES, false, ler + "Permissão negada"},
      {14, ENOENT, false, ler + "o arquivo ou a sua pasta não pode ser aberto"},  // says no more than the code
      {5, ENOSPC, true, emUso},        // not an I/O failure: the code says it
      {26, EROFS, false, ler + "o arquivo não é um banco de dados"},
  };
  for (const CasoSistema& k : sistema) {
    EXPECT_EQ(livro::MensagemErroSqlite(k.codigo, k.escrita, c, k.erro), k.esperado) << k.codigo << " " << k.erro;
  }
}

// ---- Who issues: the identity of the process that left a receipt issuing ----

TEST(ProcessoTerminou, EsteVivoOutroBootNaoEOutraMaquinaNaoSeSabe) {
  // "host machine boot pid start".
  const std::string eu = livro::IdentidadeProcesso();
  EXPECT_FALSE(livro::ProcessoTerminou(eu));
  const QList<QByteArray> p = QByteArray::fromStdString(eu).split(' ');
  ASSERT_EQ(p.size(), 5);
  auto id = [](const QList<QByteArray>& partes) { return partes.join(' ').toStdString(); };
  EXPECT_TRUE(livro::ProcessoTerminou(id({p[0], p[1], "outro-boot", p[3], p[4]})));
  EXPECT_TRUE(livro::ProcessoTerminou(id({p[0], p[1], p[2], p[3], "1"})));  // pid reused
  EXPECT_FALSE(livro::ProcessoTerminou(id({"outra-maquina", "ffffffffffffffffffffffffffffffff", p[2], "1", "1"})));
  EXPECT_TRUE(livro::ProcessoTerminou(""));  // a row from before the program said who issues
  // Old rows name the computer alone: host, boot, pid, start.
  EXPECT_FALSE(livro::ProcessoTerminou(id({p[0], p[2], p[3], p[4]})));
  EXPECT_TRUE(livro::ProcessoTerminou(id({p[0], "outro-boot", p[3], p[4]})));
  EXPECT_FALSE(livro::ProcessoTerminou(id({"outra-maquina", p[2], "1", "1"})));
}

// Another computer with this one's name (a cloned system, "localhost"):
// its receipts being issued after a boot of its own are not taken for
// ours, ended a boot ago. The machine id tells them apart; a computer
// renamed is still this one.
TEST(ProcessoTerminou, MesmoNomeOutraMaquinaNaoSeSabe) {
  const QList<QByteArray> p = QByteArray::fromStdString(livro::IdentidadeProcesso()).split(' ');
  ASSERT_EQ(p.size(), 5);
  if (plataforma::IdentidadeMaquina().empty()) GTEST_SKIP() << "this computer has no machine id";
  ASSERT_EQ(p[1].size(), 32);
  // A keyed hash, not the id the system keeps to itself.
  EXPECT_EQ(p[1].toStdString().find(plataforma::IdentidadeMaquina()), std::string::npos);
  const QByteArray outra(32, 'e');
  auto id = [](const QList<QByteArray>& partes) { return partes.join(' ').toStdString(); };
  EXPECT_FALSE(livro::ProcessoTerminou(id({p[0], outra, "outro-boot", p[3], p[4]})));
  EXPECT_FALSE(livro::ProcessoTerminou(id({p[0], outra, p[2], p[3], "1"})));
  EXPECT_TRUE(livro::ProcessoTerminou(id({"nome-antigo", p[1], "outro-boot", p[3], p[4]})));
  // Without a machine id on the row, the names as before.
  EXPECT_TRUE(livro::ProcessoTerminou(id({p[0], "-", "outro-boot", p[3], p[4]})));
  EXPECT_FALSE(livro::ProcessoTerminou(id({"outra-maquina", "-", "outro-boot", p[3], p[4]})));
}

}  // namespace
