// The settings file reader and writer, on fixture files and on files made
// in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "i18n/mensagens.h"
#include "nucleo/arquivoini.h"

namespace {

std::string Fixture(const char* nome) { return std::string(RECIBO_DADOS_NUCLEO) + "/" + nome; }

std::string Conteudo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return "<sem arquivo>";
  return f.readAll().toStdString();
}

// A writable copy of a fixture, as "recibo.ini" in the given folder.
QString CopiaDe(const QTemporaryDir& dir, const char* fixture) {
  const QString caminho = dir.filePath("recibo.ini");
  QFile::copy(QString::fromStdString(Fixture(fixture)), caminho);
  QFile(caminho).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return caminho;
}

void Escrever(const QString& caminho, const std::string& dados) {
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(dados.data(), static_cast<qint64>(dados.size()));
}

struct CasoLeitura {
  const char* arquivo;
  const char* chave;
  const char* esperado;
};

TEST(ArquivoIni, LeituraSegueAsRegrasDeArquivosEditadosAMao) {
  const CasoLeitura casos[] = {
      {"so_emitente.ini", "Emitente", "X"},
      {"so_emitente.ini", "Local", "<padrão>"},
      {"chave_minuscula.ini", "Emitente", "X"},             // section and key in another case
      {"endereco_latin1.ini", "Endereço", "<padrão>"},      // ç in one byte is another key
      {"endereco_latin1.ini", "Local", "CIDADE"},
      {"outras_secoes.ini", "Local", "são paulo"},
      {"outras_secoes.ini", "Chave", "<padrão>"},           // belongs to another section
      {"bom_aspas.ini", "Emitente", "EMPRESA LTDA"},        // BOM skipped, blanks and quotes dropped
      {"bom_aspas.ini", "Local", "CIDADE"},                 // single quotes too
      {"bom_aspas.ini", "CPF/CNPJ", "246.813.579-28"},      // tabs and CR around the value
      {"nao_existe.ini", "Emitente", "<padrão>"},
  };
  for (const auto& c : casos) {
    const nucleo::TArquivoIni ini(Fixture(c.arquivo));
    EXPECT_EQ(ini.LerTexto("Config", c.chave, "<padrão>"), c.esperado)
        << c.arquivo << " / " << c.chave;
  }
}

TEST(ArquivoIni, AspasDesiguaisOuSozinhasFicam) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  Escrever(caminho, "[Config]\nA=\"X'\nB=\"\nC=\"\"\nD=x\"y\"\n");
  const nucleo::TArquivoIni ini(caminho.toStdString());
  EXPECT_EQ(ini.LerTexto("Config", "A", "?"), "\"X'");
  EXPECT_EQ(ini.LerTexto("Config", "B", "?"), "\"");
  EXPECT_EQ(ini.LerTexto("Config", "C", "?"), "");
  EXPECT_EQ(ini.LerTexto("Config", "D", "?"), "x\"y\"");
}

TEST(ArquivoIni, ArquivoNovoTemASecaoEAsChavesNaOrdemDeEscrita) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  nucleo::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("Config", "Local", "CIDADE");
  ini.EscreverTexto("Config", "Emitente", "");
  ini.EscreverTexto("Config", "CPF/CNPJ", "246.813.579-28");
  ini.EscreverTexto("Config", "Endereço", "RUA");
  ini.Gravar();
  EXPECT_EQ(Conteudo(caminho),
            "[Config]\nLocal=CIDADE\nEmitente=\nCPF/CNPJ=246.813.579-28\nEndere\xC3\xA7o=RUA\n");
}

TEST(ArquivoIni, ReescritaGuardaOQueNaoEDoPrograma) {
  QTemporaryDir dir;
  const QString caminho = CopiaDe(dir, "outras_secoes.ini");
  {
    nucleo::TArquivoIni ini(caminho.toStdString());
    ini.EscreverTexto("Config", "Local", "SÃO PAULO");  // in place
    ini.EscreverTexto("Config", "Emitente", "E");       // at the end of its section
    ini.Gravar();
  }
  EXPECT_EQ(Conteudo(caminho),
            "; feito a mão\n[Outra]\nChave=valor\n\n[Config]\n# comentário\nLocal=SÃO PAULO\n"
            "Emitente=E\n\n[Depois]\nX=1\n");
}

TEST(ArquivoIni, ChaveEmOutraCodificacaoFicaEAChaveUTF8EntraAoLado) {
  QTemporaryDir dir;
  const QString caminho = CopiaDe(dir, "endereco_latin1.ini");
  nucleo::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("Config", "Endereço", "RUA NOVA");
  ini.Gravar();
  EXPECT_EQ(Conteudo(caminho),
            "[Config]\nEndere\xE7o=RUA LATINA\nLocal=CIDADE\nEndere\xC3\xA7o=RUA NOVA\n");
}

TEST(ArquivoIni, BOMVoltaNaReescritaEChaveGuardaSuaGrafia) {
  QTemporaryDir dir;
  const QString caminho = CopiaDe(dir, "bom_aspas.ini");
  nucleo::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("config", "EMITENTE", "OUTRA");
  ini.Gravar();
  EXPECT_EQ(Conteudo(caminho),
            "\xEF\xBB\xBF[Config]\nEmitente=OUTRA\nLocal='CIDADE'\nCPF/CNPJ=\t246.813.579-28\t\n");
}

TEST(ArquivoIni, ArquivoQueNaoAbreDaErroComOCaminho) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  ASSERT_TRUE(QDir().mkdir(caminho));  // a folder where the file should be: fails even as root
  try {
    nucleo::TArquivoIni ini(caminho.toStdString());
    FAIL() << "no error";
  } catch (const nucleo::ErroExecucao& e) {
    EXPECT_NE(std::string(e.what()).find(caminho.toStdString()), std::string::npos) << e.what();
  }
}

TEST(ArquivoIni, GravacaoQueFalhaDeixaOArquivoComoEstava) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  const std::string antigo = "[Config]\nLocal=ANTIGO\n";
  Escrever(caminho, antigo);
  nucleo::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("Config", "Local", std::string(4096, 'N'));
  // A disk that fills up half-way through the write, even for root: a file
  // size limit below the new content.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit antes{};
  getrlimit(RLIMIT_FSIZE, &antes);
  rlimit limite = antes;
  limite.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  EXPECT_THROW(ini.Gravar(), nucleo::ErroExecucao);
  setrlimit(RLIMIT_FSIZE, &antes);
  EXPECT_EQ(Conteudo(caminho), antigo);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"recibo.ini"});  // no leftovers
}

TEST(ArquivoIni, ValoresVoltamComoForamEscritosENuncaQuebramOArquivo) {
  struct Caso {
    std::string valor;
    const char* linha;  // as it stands in the file
    std::string lido;   // what reading it gives back
  };
  using namespace std::string_literals;
  const Caso casos[] = {
      {"EMPRESA", "Emitente=EMPRESA", "EMPRESA"},
      {"RUA X, 100\r\nCENTRO", "Emitente=RUA X, 100 CENTRO", "RUA X, 100 CENTRO"},  // CR LF: one blank
      {"A\rB\nC", "Emitente=A B C", "A B C"},
      {"ACME\n[Outra]\nLocal=x", "Emitente=ACME [Outra] Local=x", "ACME [Outra] Local=x"},
      {"A\0B"s, "Emitente=A B", "A B"},
      {" A ", "Emitente=\" A \"", " A "},  // blanks at the ends kept by quotes
      {"\tA", "Emitente=\"\tA\"", "\tA"},
      {"\"BAR DO Z\xC3\x89\"", "Emitente=\"\"BAR DO Z\xC3\x89\"\"", "\"BAR DO Z\xC3\x89\""},
      {"'X'", "Emitente=\"'X'\"", "'X'"},
      {"\"\"", "Emitente=\"\"\"\"", "\"\""},
      {"'X\"", "Emitente='X\"", "'X\""},  // unequal quotes are read as they are
      {"\"", "Emitente=\"", "\""},
      {"A \"B\"", "Emitente=A \"B\"", "A \"B\""},
      {"", "Emitente=", ""},
  };
  for (const auto& c : casos) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath("recibo.ini");
    {
      nucleo::TArquivoIni ini(caminho.toStdString());
      ini.EscreverTexto("Config", "Emitente", c.valor);
      ini.Gravar();
    }
    EXPECT_EQ(Conteudo(caminho), "[Config]\n" + std::string(c.linha) + "\n") << c.linha;
    const nucleo::TArquivoIni lido(caminho.toStdString());
    EXPECT_EQ(lido.LerTexto("Config", "Emitente", "?"), c.lido) << c.linha;
  }
  // Section and key names cannot break it either.
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  nucleo::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("Con\nfig", "Chave\r\n[X]", "v");
  ini.Gravar();
  EXPECT_EQ(Conteudo(caminho), "[Con fig]\nChave [X]=v\n");
}

TEST(ArquivoIni, AteUmMegabyteELidoAlemDissoNao) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  const std::string cabeca = "[Config]\nLocal=X\n";
  std::string dados = cabeca + std::string(nucleo::TArquivoIni::kTamanhoMaximo - cabeca.size(), '\n');
  Escrever(caminho, dados);
  {
    nucleo::TArquivoIni ini(caminho.toStdString());
    EXPECT_EQ(ini.LerTexto("Config", "Local", "?"), "X");
    ini.EscreverTexto("Config", "Local", "Y");
    ini.Gravar();
  }
  dados[cabeca.size() - 2] = 'Y';
  EXPECT_EQ(Conteudo(caminho), dados);  // every blank line kept
  Escrever(caminho, dados + "\n");
  try {
    nucleo::TArquivoIni ini(caminho.toStdString());
    FAIL() << "no error";
  } catch (const nucleo::TErroArquivo& e) {
    EXPECT_EQ(std::string(e.what()),
              "Unable to open file \"" + caminho.toStdString() + "\"\nLarger than 1 MB");
  }
}

}  // namespace

namespace {

struct stat Estado(const QString& caminho) {
  struct stat info {};
  ::stat(QFile::encodeName(caminho).constData(), &info);
  return info;
}

}  // namespace

// Root saving a user's unpacked copy's settings: a new file takes the
// folder's owner and group, a rewritten one keeps its own; the user can
// still open it.
TEST(ArquivoIni, RootGravandoNaPastaDeOutroDeixaOArquivoDoDono) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  QTemporaryDir dir;
  ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);  // nobody:nogroup
  const QString caminho = dir.filePath("recibo.ini");
  {
    nucleo::TArquivoIni ini(caminho.toStdString());
    ini.EscreverTexto("Config", "Local", "CIDADE");
    ini.Gravar();
  }
  EXPECT_EQ(Estado(caminho).st_uid, 65534u);
  EXPECT_EQ(Estado(caminho).st_gid, 65534u);
  // Another owner in the same folder: the rewrite keeps it.
  ASSERT_EQ(::chown(QFile::encodeName(caminho).constData(), 1, 1), 0);
  ASSERT_TRUE(QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  {
    nucleo::TArquivoIni ini(caminho.toStdString());
    ini.EscreverTexto("Config", "Local", "OUTRA");
    ini.Gravar();
  }
  EXPECT_EQ(Estado(caminho).st_uid, 1u);
  EXPECT_EQ(Estado(caminho).st_gid, 1u);
  EXPECT_EQ(Estado(caminho).st_mode & 0777, 0600u);
  EXPECT_EQ(Conteudo(caminho), "[Config]\nLocal=OUTRA\n");
}

namespace {

// A settings file that is a link another user planted (to a file only root
// may read): read as settings, never written through, the target and the
// link left as they were; the user's own link is written through.
TEST(ArquivoIni, LinkDeOutroUsuarioLidoENuncaGravado) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user is made by root";
  QTemporaryDir dir;
  const QString alvo = dir.filePath("só do root");
  {
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Config]\nLocal=SEGREDO\n");
  }
  ASSERT_TRUE(QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  const QString caminho = dir.filePath("recibo.ini");
  ASSERT_TRUE(QFile::link(alvo, caminho));
  ASSERT_EQ(::lchown(QFile::encodeName(caminho).constData(), 65534, 65534), 0);
  nucleo::TArquivoIni ini(caminho.toStdString());
  EXPECT_EQ(ini.LerTexto("Config", "Local", ""), "SEGREDO");
  ini.EscreverTexto("Config", "Emitente", "ANA");
  try {
    ini.Gravar();
    ADD_FAILURE() << "written through the link";
  } catch (const nucleo::TErroArquivo& erro) {
    EXPECT_EQ(erro.Causa(), std::string(i18n::mensagens::scausalinkalheio.Texto()));
  }
  EXPECT_EQ(Conteudo(alvo), "[Config]\nLocal=SEGREDO\n");
  EXPECT_TRUE(QFileInfo(caminho).isSymLink());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
  // Root's own link to root's file: written through, the link kept.
  ASSERT_EQ(::lchown(QFile::encodeName(caminho).constData(), 0, 0), 0);
  ini.Gravar();
  EXPECT_EQ(Conteudo(alvo), "[Config]\nLocal=SEGREDO\nEmitente=ANA\n");
  EXPECT_TRUE(QFileInfo(caminho).isSymLink());
}

}  // namespace
