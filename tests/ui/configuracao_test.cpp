// The settings file through the window: what a file may hold, what the
// fields show, what the file holds after a close; files that cannot be read
// or written, and the choice the user then has. GIVEN a settings file in a
// temporary folder, WHEN the window opens and closes, THEN ...
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "nucleo/arquivoini.h"
#include "nucleo/configuracao.h"
#include "ui/formprincipal.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"

using namespace std::string_literals;

namespace {

constexpr const char* kCampos[] = {"edtLocal", "edtEmitente", "edtCPF", "edtEnderecoEmitente"};

QString Texto(QWidget& w, const char* nome) { return w.findChild<QLineEdit*>(nome)->text(); }

bool Fechar(QWidget& w) {
  w.findChild<QPushButton*>("btnSair")->click();
  return !w.isVisible();
}

struct CasoArquivo {
  const char* nome;
  std::string arquivo;      // the file as the user left it
  const char* campos[4];    // Local, Emitente, CPF/CNPJ, Endereço as the window shows them
  std::string depois;       // the file after closing with "Sair"
};

TEST(Configuracao, OQueOArquivoTrazOsCamposMostramEOFechamentoDeixa) {
  const std::string local60(60, 'L'), endereco90 = "RUA " + std::string(86, 'E');
  const std::string vazias = "CPF/CNPJ=\nEndere\xC3\xA7o=\n";
  const CasoArquivo casos[] = {
      {"linhas terminadas em CR",
       "[Config]\rLocal=a\rEmitente=b\r",
       {"A", "B", "", ""},
       "[Config]\nLocal=A\nEmitente=B\n" + vazias},
      {"linhas terminadas em CR LF",
       "[Config]\r\nEmitente=b\r\nLocal=a\r\n",
       {"A", "B", "", ""},
       "[Config]\nEmitente=B\nLocal=A\n" + vazias},
      {"os três fins de linha misturados",
       "; nota\r[Config]\nLocal=a\r\nEmitente=b\rCPF/CNPJ=1\n",
       {"A", "B", "1", ""},
       "; nota\n[Config]\nLocal=A\nEmitente=B\nCPF/CNPJ=1\nEndere\xC3\xA7o=\n"},
      {"valor em Latin-1",
       "[Config]\nEmitente=JO\xC3O DA SILVA\n",
       {"", "JOÃO DA SILVA", "", ""},
       "[Config]\nEmitente=JO\xC3\x83O DA SILVA\nLocal=\n" + vazias},
      {"brancos nas pontas, entre aspas",
       "[Config]\nLocal=\"  s\xC3\xA3o paulo \"\n",
       {"  SÃO PAULO ", "", "", ""},
       "[Config]\nLocal=\"  S\xC3\x83O PAULO \"\nEmitente=\n" + vazias},
      {"aspas que são do valor",
       "[Config]\nEmitente=\"\"BAR DO Z\xC3\x89\"\"\nLocal=\"'X'\"\n",
       {"'X'", "\"BAR DO ZÉ\"", "", ""},
       "[Config]\nEmitente=\"\"BAR DO Z\xC3\x89\"\"\nLocal=\"'X'\"\n" + vazias},
      {"valores além do limite de digitação",
       "[Config]\nLocal=" + local60 + "\nCPF/CNPJ=12.345.678/0001-95 FILIAL\nEndere\xC3\xA7o=" +
           endereco90 + "\n",
       {local60.c_str(), "", "12.345.678/0001-95 FILIAL", endereco90.c_str()},
       "[Config]\nLocal=" + local60 + "\nCPF/CNPJ=12.345.678/0001-95 FILIAL\nEndere\xC3\xA7o=" +
           endereco90 + "\nEmitente=\n"},
      {"NUL num valor vira um branco ao gravar",
       "[Config]\nEmitente=A\0B\n"s,
       {"", "A\0B", "", ""},  // compared up to the NUL; the file shows the rest
       "[Config]\nEmitente=A B\nLocal=\n" + vazias},
      {"BOM e última linha sem fim",
       "\xEF\xBB\xBF[Config]\nLocal=x",
       {"X", "", "", ""},
       "\xEF\xBB\xBF[Config]\nLocal=X\nEmitente=\n" + vazias},
      {"arquivo vazio",
       "",
       {"", "", "", ""},
       "[Config]\nLocal=\nEmitente=\n" + vazias},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString ini = dir.filePath("recibo.ini");
    ASSERT_TRUE(suporte::Escrever(ini, c.arquivo));
    std::unique_ptr<ui::TformPrincipal> w;
    const QStringList caixas = suporte::FecharCaixas([&] { w = std::make_unique<ui::TformPrincipal>(ini); });
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(" / ").toStdString();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Texto(*w, kCampos[i]).left(Texto(*w, kCampos[i]).indexOf(QChar(0))),
                QString::fromUtf8(c.campos[i]))
          << kCampos[i];
    w->show();
    EXPECT_TRUE(Fechar(*w));
    EXPECT_EQ(suporte::Conteudo(ini), c.depois);
  }
}

// Opens a FIFO's writing end after a while, so that a reader blocked in
// open() comes back instead of holding the test up for good. It waits for
// the test to be done, not for a fixed time: a program that did not block
// ends it at once.
class Desbloqueador {
 public:
  explicit Desbloqueador(const QString& fifo)
      : linha_([this, caminho = fifo.toStdString()] {
          std::unique_lock trava(mutex_);
          const auto acabou = [this] { return fim_; };
          if (sinal_.wait_for(trava, std::chrono::seconds(10), acabou)) return;
          // Blocked for that long: open the other end until the test is done
          // (the reader may open it again).
          do {
            const int fd = ::open(caminho.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
              precisou_ = true;
              ::close(fd);
            }
          } while (!sinal_.wait_for(trava, std::chrono::milliseconds(10), acabou));
        }) {}
  ~Desbloqueador() {
    {
      const std::lock_guard trava(mutex_);
      fim_ = true;
    }
    sinal_.notify_one();
    linha_.join();
  }
  [[nodiscard]] bool Precisou() const { return precisou_; }

 private:
  std::mutex mutex_;
  std::condition_variable sinal_;
  bool fim_ = false;
  std::atomic<bool> precisou_{false};
  std::thread linha_;
};

struct CasoIlegivel {
  const char* nome;
  std::function<void(const QString&)> criar;
  bool fifo = false;
};

TEST(Configuracao, OQueNaoEArquivoComumDaOErroNaHoraEAEscolhaDeixaSair) {
  const CasoIlegivel casos[] = {
      {"FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(p.toLocal8Bit().constData(), 0600), 0); },
       true},
      {"link para /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }},
      {"pasta", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }},
      {"arquivo de mais de 1 MB",
       [](const QString& p) {
         ASSERT_TRUE(suporte::Escrever(p, "[Config]\nLocal=X\n" + std::string(1024 * 1024, '\n')));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString ini = dir.filePath("recibo.ini");
    c.criar(ini);
    struct stat antes {};
    ASSERT_EQ(::lstat(ini.toLocal8Bit().constData(), &antes), 0);
    std::optional<Desbloqueador> desbloqueador;
    if (c.fifo) desbloqueador.emplace(ini);

    std::unique_ptr<ui::TformPrincipal> w;
    const QStringList caixas = suporte::FecharCaixas([&] { w = std::make_unique<ui::TformPrincipal>(ini); });
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith("Unable to open file \"" + ini + "\"\n")) << caixas[0].toStdString();
    EXPECT_EQ(w->windowTitle(), "Quarvel Recibo");  // the rest of the start was skipped
    for (const char* campo : kCampos) EXPECT_EQ(Texto(*w, campo), "") << campo;

    // Closing cannot save: the user is asked, and leaves without saving.
    w->show();
    bool fechou = false;
    const QStringList escolhas =
        suporte::ResponderCaixas([&] { fechou = Fechar(*w); }, QStringList{"btnFecharSemSalvar"});
    ASSERT_EQ(escolhas.size(), 1);
    EXPECT_TRUE(escolhas[0].startsWith("Unable to create file \"" + ini + "\"\n"))
        << escolhas[0].toStdString();
    EXPECT_TRUE(fechou);
    if (desbloqueador) {
      EXPECT_FALSE(desbloqueador->Precisou()) << "the program blocked opening it";
    }
    struct stat depois {};
    ASSERT_EQ(::lstat(ini.toLocal8Bit().constData(), &depois), 0);
    EXPECT_EQ(depois.st_mode, antes.st_mode);
    EXPECT_EQ(depois.st_size, antes.st_size);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"recibo.ini"});
  }
}

// A disk that fills up: a file size limit, which holds for root too.
class DiscoCheio {
 public:
  DiscoCheio() {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &antes_);
    rlimit limite = antes_;
    limite.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &limite);
  }
  ~DiscoCheio() { Esvaziar(); }
  void Esvaziar() { setrlimit(RLIMIT_FSIZE, &antes_); }

 private:
  rlimit antes_{};
};

TEST(Configuracao, GravacaoQueFalhaPerguntaTentarFecharOuCancelar) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("recibo.ini");
  const std::string antigo = "[Config]\nLocal=ANTIGO\n";
  ASSERT_TRUE(suporte::Escrever(ini, antigo));
  {
    ui::TformPrincipal w(ini);
    w.show();
    w.findChild<QLineEdit*>("edtEnderecoEmitente")->setText("RUA NOVA DE UM ENDERECO QUE NAO CABE");
    DiscoCheio disco;

    // Cancelar: the window stays open with its contents, the file as it was.
    bool fechou = true;
    QStringList caixas = suporte::ResponderCaixas([&] { fechou = Fechar(w); }, QStringList{"btnCancelar"});
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0], "Unable to create file \"" + ini + "\"\nFile too large");
    EXPECT_FALSE(fechou);
    EXPECT_EQ(suporte::Conteudo(ini), antigo);

    // Tentar novamente: asked again while the disk is full; then it has room.
    caixas = suporte::ResponderCaixas([&] { fechou = Fechar(w); }, [&disco](int n, QMessageBox&) {
      if (n == 1) disco.Esvaziar();
      return QStringLiteral("btnTentarNovamente");
    });
    EXPECT_EQ(caixas.size(), 2);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(suporte::Conteudo(ini),
              "[Config]\nLocal=ANTIGO\nEmitente=\nCPF/CNPJ=\nEndere\xC3\xA7o=RUA NOVA DE UM "
              "ENDERECO QUE NAO CABE\n");
  }
  // Fechar sem salvar: the window closes and the file stays as it was.
  ui::TformPrincipal w(ini);
  w.show();
  w.findChild<QLineEdit*>("edtLocal")->setText("OUTRO LOCAL QUE NAO SERA GUARDADO");
  const std::string guardado = suporte::Conteudo(ini);
  DiscoCheio disco;
  bool fechou = false;
  const QStringList caixas =
      suporte::ResponderCaixas([&] { fechou = Fechar(w); }, QStringList{"btnFecharSemSalvar"});
  EXPECT_EQ(caixas.size(), 1);
  EXPECT_TRUE(fechou);
  EXPECT_EQ(suporte::Conteudo(ini), guardado);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"recibo.ini"});
}

TEST(Configuracao, LinkParaArquivoQueNaoExisteLeComoNenhumEGravaNoAlvo) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("dados"));
  const QString ini = dir.filePath("recibo.ini");
  ASSERT_EQ(::symlink("dados/meu-recibo.ini", ini.toLocal8Bit().constData()), 0);  // relative
  std::unique_ptr<ui::TformPrincipal> w;
  const QStringList caixas = suporte::FecharCaixas([&] { w = std::make_unique<ui::TformPrincipal>(ini); });
  EXPECT_TRUE(caixas.isEmpty()) << caixas.join(" / ").toStdString();
  EXPECT_EQ(w->windowTitle(), "Quarvel Recibo " RECIBO_VERSAO_PROJETO);
  w->findChild<QLineEdit*>("edtLocal")->setText("PELO LINK");
  w->show();
  EXPECT_TRUE(Fechar(*w));
  EXPECT_TRUE(QFileInfo(ini).isSymLink());
  EXPECT_EQ(suporte::Conteudo(dir.filePath("dados/meu-recibo.ini")),
            "[Config]\nLocal=PELO LINK\nEmitente=\nCPF/CNPJ=\nEndere\xC3\xA7o=\n");
}

TEST(Configuracao, PadroesInstaladosValemEnquantoOUsuarioNaoTemOsSeus) {
  QTemporaryDir dir;
  const QString padroes = dir.filePath("instalado/recibo.ini");
  const QString doUsuario = dir.filePath("config/recibo.ini");
  ASSERT_TRUE(QDir(dir.path()).mkpath("instalado"));
  ASSERT_TRUE(suporte::Escrever(padroes, "[Config]\nLocal=PADRAO\nEmitente=FIRMA\n"));
  const nucleo::TLocalConfiguracao local{dir.filePath("config"), doUsuario, padroes};
  {
    ui::TformPrincipal w(local);
    EXPECT_EQ(Texto(w, "edtLocal"), "PADRAO");
    EXPECT_EQ(Texto(w, "edtEmitente"), "FIRMA");
    w.findChild<QLineEdit*>("edtEmitente")->setText("EU");
    w.show();
    EXPECT_TRUE(Fechar(w));
  }
  EXPECT_EQ(suporte::Conteudo(doUsuario),
            "[Config]\nLocal=PADRAO\nEmitente=EU\nCPF/CNPJ=\nEndere\xC3\xA7o=\n");
  EXPECT_EQ(suporte::Conteudo(padroes), "[Config]\nLocal=PADRAO\nEmitente=FIRMA\n");

  // From now on the user's own file holds.
  ASSERT_TRUE(suporte::Escrever(padroes, "[Config]\nLocal=OUTRO\n"));
  ui::TformPrincipal w(local);
  EXPECT_EQ(Texto(w, "edtLocal"), "PADRAO");
  EXPECT_EQ(Texto(w, "edtEmitente"), "EU");
}

}  // namespace
