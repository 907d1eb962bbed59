// Where the settings live: the decision on folders made here, and the
// program run from a folder of its own as an ordinary user (nobody, when the
// tests run as root, who passes every permission check) and as root for an
// installed copy.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "nucleo/localconfiguracao.h"
#include "suporte/arquivos.h"

namespace {

void Modo(const QString& caminho, mode_t modo) { ASSERT_EQ(::chmod(caminho.toLocal8Bit().constData(), modo), 0); }

TEST(LocalConfiguracao, AoLadoDoExecutavelNaPastaDoUsuarioOuComPadroesInstalados) {
  QTemporaryDir dir;
  const QString usuario = dir.filePath("config/Quarvel Recibo");
  const QString livre = dir.filePath("livre");
  const QString comLink = dir.filePath("link");
  ASSERT_TRUE(QDir(dir.path()).mkpath("livre") && QDir(dir.path()).mkpath("link"));
  ASSERT_TRUE(QFile::link(dir.filePath("nao-existe.ini"), comLink + "/recibo.ini"));
  struct Caso {
    QString pastaExecutavel, pastaUsuario, arquivo, padroes;
  };
  const Caso casos[] = {
      // A copy unpacked anywhere: beside it.
      {livre, usuario, livre + "/recibo.ini", ""},
      // A link to nothing is a file the user keeps beside it.
      {comLink, usuario, comLink + "/recibo.ini", ""},
      // Installed: the user's folder always, the installed file as defaults.
      {"/usr/bin", usuario, usuario + "/recibo.ini", "/usr/bin/recibo.ini"},
      {"/usr/local/bin", usuario, usuario + "/recibo.ini", "/usr/local/bin/recibo.ini"},
      {"/opt/quarvel/bin", usuario, usuario + "/recibo.ini", "/opt/quarvel/bin/recibo.ini"},
      // Only those two trees: elsewhere a folder that cannot be written
      // (this one does not exist) sends the file to the user's folder, with
      // no defaults.
      {"/usrx/bin", usuario, usuario + "/recibo.ini", ""},
      // No user folder to be had: beside, as before.
      {"/usr/bin", "", "/usr/bin/recibo.ini", ""},
  };
  for (const auto& c : casos) {
    const nucleo::TLocalConfiguracao local = nucleo::LocalConfiguracao(c.pastaExecutavel, c.pastaUsuario);
    EXPECT_EQ(local.arquivo, c.arquivo) << c.pastaExecutavel.toStdString();
    EXPECT_EQ(local.padroes, c.padroes) << c.pastaExecutavel.toStdString();
    EXPECT_EQ(local.pasta, QFileInfo(c.arquivo).path()) << c.pastaExecutavel.toStdString();
  }
}

// The program copied into a folder of its own and run there, as the user
// `nobody` when the tests run as root and as the tests' own user otherwise.
class ComoUsuario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(raiz_.isValid());
    Modo(raiz_.path(), 0755);  // others may pass
    if (Root()) {
      const passwd* pw = ::getpwnam("nobody");
      ASSERT_NE(pw, nullptr);
      uid_ = pw->pw_uid;
      gid_ = pw->pw_gid;
    } else {
      uid_ = ::getuid();
      gid_ = ::getgid();
    }
    config_ = raiz_.filePath("config");
    ASSERT_TRUE(QDir().mkpath(config_));
    DoUsuario(config_);
  }
  void TearDown() override {
    // Back to what the temporary folder can remove.
    for (const QString& pasta : pastasTravadas_) ::chmod(pasta.toLocal8Bit().constData(), 0755);
  }

  static bool Root() { return ::geteuid() == 0; }

  // Makes a path the program's user's.
  void DoUsuario(const QString& caminho) const {
    ASSERT_EQ(::chown(caminho.toLocal8Bit().constData(), uid_, gid_), 0);
  }

  // A folder holding a copy of the program, that the program's user cannot
  // write into (root's when the tests run as root).
  QString PastaDoPrograma(const QString& nome) {
    const QString pasta = raiz_.filePath(nome);
    EXPECT_TRUE(QDir().mkpath(pasta));
    EXPECT_TRUE(QFile::copy(RECIBO_JANELA_USUARIO, pasta + "/quarvel-recibo"));
    Modo(pasta + "/quarvel-recibo", 0755);
    return pasta;
  }
  void Travar(const QString& pasta) {
    Modo(pasta, 0555);
    pastasTravadas_ << pasta;
  }

  // Runs the copy as the program's user; its report, one line a thing.
  // With `limiteArquivo`, no file it writes may grow past that many bytes:
  // a disk that fills up, for root too.
  QStringList Rodar(const QString& programa, QStringList argumentos, bool comoRoot = false,
                    int limiteArquivo = 0) {
    QProcessEnvironment ambiente;
    for (const char* nome : {"PATH", "QT_QPA_FONTDIR", "LC_ALL", "LANG"})
      if (qEnvironmentVariableIsSet(nome)) ambiente.insert(nome, qEnvironmentVariable(nome));
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    ambiente.insert("HOME", config_);
    ambiente.insert("XDG_CONFIG_HOME", config_);
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setWorkingDirectory(raiz_.path());
    QString comando = programa;
    if (limiteArquivo > 0) {
      std::signal(SIGXFSZ, SIG_IGN);  // inherited: the write fails instead of killing it
      argumentos = QStringList{"--fsize=" + QString::number(limiteArquivo), "--", comando} + argumentos;
      comando = "prlimit";
    }
    if (Root() && !comoRoot) {
      argumentos = QStringList{"--reuid=" + QString::number(uid_), "--regid=" + QString::number(gid_),
                               "--clear-groups", comando} + argumentos;
      comando = "setpriv";
    }
    processo.start(comando, argumentos);
    EXPECT_TRUE(processo.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    return QString::fromUtf8(processo.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }

  static QStringList Caixas(const QStringList& relato) { return relato.filter(QRegularExpression("^caixa ")); }

  QTemporaryDir raiz_;
  QString config_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  QStringList pastasTravadas_;
};

TEST_F(ComoUsuario, ArquivoDoUsuarioNumaPastaSemEscritaEGravadoNoLugar) {
  const QString pasta = PastaDoPrograma("programa");
  const QString ini = pasta + "/recibo.ini";
  ASSERT_TRUE(suporte::Escrever(ini, "[Config]\nLocal=ANTIGO\n; nota\n"));
  DoUsuario(ini);
  Modo(ini, 0640);
  Travar(pasta);

  const QStringList relato = Rodar(pasta + "/quarvel-recibo", {"edtLocal=NOVO"});
  EXPECT_TRUE(relato.contains("campo edtLocal=ANTIGO")) << relato.join('\n').toStdString();
  EXPECT_TRUE(Caixas(relato).isEmpty()) << relato.join('\n').toStdString();
  EXPECT_EQ(relato.last(), "janela fechada");
  EXPECT_EQ(suporte::Conteudo(ini),
            "[Config]\nLocal=NOVO\n; nota\nEmitente=\nCPF/CNPJ=\nEndere\xC3\xA7o=\n");
  EXPECT_EQ(QFileInfo(ini).ownerId(), uid_);  // the same file, rewritten in place
  EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"quarvel-recibo", "recibo.ini"}));
  EXPECT_FALSE(QFileInfo::exists(config_ + "/Quarvel Recibo"));  // nowhere else
}

TEST_F(ComoUsuario, GravacaoNoLugarQueFalhaDeixaOArquivoComoEstava) {
  const QString pasta = PastaDoPrograma("programa");
  const QString ini = pasta + "/recibo.ini";
  const std::string antigo = "[Config]\nLocal=ANTIGO\n; nota\n";
  ASSERT_TRUE(suporte::Escrever(ini, antigo));
  DoUsuario(ini);
  Travar(pasta);

  // The new text is longer than the disk has room for.
  const QStringList relato = Rodar(pasta + "/quarvel-recibo",
                                   {"edtEnderecoEmitente=RUA DE NOME MUITO COMPRIDO, 1000"}, false, 64);
  EXPECT_EQ(Caixas(relato),
            QStringList{QString("caixa Não foi possível criar o arquivo \"%1\" | Arquivo grande demais").arg(ini)})
      << relato.join('\n').toStdString();
  EXPECT_EQ(relato.last(), "janela fechada");  // answered "Fechar sem salvar"
  EXPECT_EQ(suporte::Conteudo(ini), antigo);
}

TEST_F(ComoUsuario, ArquivoSomenteLeituraELidoEOFechamentoDeixaEscolher) {
  const QString pasta = PastaDoPrograma("programa");
  const QString ini = pasta + "/recibo.ini";
  const std::string dono = "[Config]\nEmitente=DONO\nLocal=CIDADE\n";
  ASSERT_TRUE(suporte::Escrever(ini, dono));
  Modo(ini, 0444);
  Travar(pasta);

  const QStringList relato =
      Rodar(pasta + "/quarvel-recibo", {"--responder=cancelar,tentar,fechar", "edtEmitente=OUTRO"});
  const QString esperado = QString("caixa Não foi possível criar o arquivo \"%1\" | Permissão negada").arg(ini);
  EXPECT_EQ(relato, (QStringList{"campo edtLocal=CIDADE", "campo edtEmitente=DONO", "campo edtCPF=",
                                 "campo edtEnderecoEmitente=",
                                 esperado, "janela aberta",      // Cancelar: the window stays
                                 esperado, esperado, "janela fechada"}))  // Tentar, then Fechar sem salvar
      << relato.join('\n').toStdString();
  EXPECT_EQ(suporte::Conteudo(ini), dono);
}

TEST_F(ComoUsuario, PastaSemEscritaESemArquivoUsaAPastaDoUsuario) {
  const QString pasta = PastaDoPrograma("programa");
  Travar(pasta);
  const QStringList relato = Rodar(pasta + "/quarvel-recibo", {"edtLocal=AQUI"});
  EXPECT_TRUE(Caixas(relato).isEmpty()) << relato.join('\n').toStdString();
  EXPECT_EQ(relato.last(), "janela fechada");
  EXPECT_EQ(suporte::Conteudo(config_ + "/Quarvel Recibo/recibo.ini"),
            "[Config]\nLocal=AQUI\nEmitente=\nCPF/CNPJ=\nEndere\xC3\xA7o=\n");
  EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"quarvel-recibo"});
}

// A copy installed under /opt, run as root: nothing is written beside it.
TEST_F(ComoUsuario, CopiaInstaladaRodandoComoRootGuardaNaPastaDoUsuario) {
  if (!Root()) GTEST_SKIP() << "putting a copy under /opt needs root";
  char modelo[] = "/opt/quarvel-recibo-teste.XXXXXX";
  ASSERT_NE(::mkdtemp(modelo), nullptr);
  const QString pasta = QString::fromLocal8Bit(modelo);
  struct Remover {
    QString pasta;
    ~Remover() { QDir(pasta).removeRecursively(); }
  } remover{pasta};
  Modo(pasta, 0755);
  ASSERT_TRUE(QFile::copy(RECIBO_JANELA_USUARIO, pasta + "/quarvel-recibo"));
  Modo(pasta + "/quarvel-recibo", 0755);
  const std::string padroes = "[Config]\nLocal=PADRAO\n";
  ASSERT_TRUE(suporte::Escrever(pasta + "/recibo.ini", padroes));
  ASSERT_EQ(::chown(config_.toLocal8Bit().constData(), 0, 0), 0);

  QStringList relato = Rodar(pasta + "/quarvel-recibo", {"edtEmitente=EU"}, true);
  EXPECT_TRUE(relato.contains("campo edtLocal=PADRAO")) << relato.join('\n').toStdString();
  EXPECT_TRUE(Caixas(relato).isEmpty()) << relato.join('\n').toStdString();
  EXPECT_EQ(relato.last(), "janela fechada");
  const QString doUsuario = config_ + "/Quarvel Recibo/recibo.ini";
  EXPECT_EQ(suporte::Conteudo(doUsuario), "[Config]\nLocal=PADRAO\nEmitente=EU\nCPF/CNPJ=\nEndere\xC3\xA7o=\n");
  EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"quarvel-recibo", "recibo.ini"}));
  EXPECT_EQ(suporte::Conteudo(pasta + "/recibo.ini"), padroes);

  // The user's own file holds from then on.
  ASSERT_TRUE(suporte::Escrever(pasta + "/recibo.ini", "[Config]\nLocal=OUTRO\n"));
  relato = Rodar(pasta + "/quarvel-recibo", {}, true);
  EXPECT_TRUE(relato.contains("campo edtLocal=PADRAO")) << relato.join('\n').toStdString();
  EXPECT_TRUE(relato.contains("campo edtEmitente=EU")) << relato.join('\n').toStdString();
}

}  // namespace
