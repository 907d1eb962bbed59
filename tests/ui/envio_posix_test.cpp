// "Enviar por e-mail" on Linux as the desktop meets it: a stand-in for
// xdg-email first on PATH records the arguments it gets (NUL between them,
// so a line break in the text stays one argument) and exits as told; a
// stand-in for xdg-open records the folder opened when there is no mail
// program. No session bus: the file manager is not asked over D-Bus.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDevice>
#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "impressao/comando.h"
#include "livro/livro.h"
#include "nucleo/arquivos.h"
#include "nucleo/configuracao.h"
#include "nucleo/localconfiguracao.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/recibos.h"
#include "ui/emissao.h"
#include "ui/envio.h"

namespace {

class EnvioNoLinux : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    caminhoAntigo_ = qgetenv("PATH");
    barramentoAntigo_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Only the stand-ins: the system's own xdg-email must not be found.
    qputenv("PATH", Programas().toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_TRUE(QDir(dir_.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Recibos de março"));
    ASSERT_TRUE(suporte::Escrever(dir_.filePath("recibo.ini"), "[Config]\nDuasVias=0\n"));
    configuracao_.Ler();
    configuracao_.DefinirPastaPdf(Pasta());
    emissor_ = std::make_unique<ui::TEmissor>(configuracao_);
    Substituto("xdg-open", 0);
  }
  void TearDown() override {
    qputenv("PATH", caminhoAntigo_);
    if (!barramentoAntigo_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", barramentoAntigo_);
  }
  [[nodiscard]] QString Programas() const { return dir_.filePath("bin"); }
  [[nodiscard]] QString Pasta() const { return dir_.filePath("Recibos de março"); }
  [[nodiscard]] QString Registro(const QString& programa) const { return dir_.filePath(programa + ".args"); }
  // A program of that name on PATH that writes its arguments and exits with `codigo`.
  void Substituto(const QString& programa, int codigo) {
    const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\nexit %2\n")
                               .arg(Registro(programa))
                               .arg(codigo);
    const QString arquivo = QDir(Programas()).filePath(programa);
    ASSERT_TRUE(suporte::Escrever(arquivo, script.toStdString()));
    ASSERT_TRUE(QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
  }
  // The arguments the stand-in got; none when it did not run.
  [[nodiscard]] QStringList Argumentos(const QString& programa) const {
    QFile f(Registro(programa));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lista = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
    if (!lista.isEmpty() && lista.back().isEmpty()) lista.removeLast();
    return lista;
  }
  // xdg-open runs on its own (QDesktopServices does not wait for it).
  [[nodiscard]] QStringList ArgumentosQuandoRodar(const QString& programa) const {
    QElapsedTimer relogio;
    relogio.start();
    while (!QFile::exists(Registro(programa)) && relogio.elapsed() < 5000) QTest::qWait(20);
    QTest::qWait(50);  // its file written whole
    return Argumentos(programa);
  }
  std::int64_t NoPapel(const char* pagador) {
    livro::TLivro* livro = emissor_->Livro(true);
    const std::int64_t n = livro->Registrar(suporte::ReciboDoLivro(pagador));
    livro->Concluir(n, recibo::Situacao::Emitido);
    return n;
  }
  // "Enviar por e-mail" of receipt `n`, with the texts of the message boxes it shows.
  QStringList Enviar(std::int64_t n) {
    QWidget janela;
    return suporte::FecharCaixas([&] { ui::EnviarPorEmail(&janela, *emissor_, n); });
  }

  QTemporaryDir dir_;
  QByteArray caminhoAntigo_;
  QByteArray barramentoAntigo_;
  nucleo::TConfiguracao configuracao_{nucleo::LocalConfiguracaoNoArquivo(dir_.filePath("recibo.ini"))};
  std::unique_ptr<ui::TEmissor> emissor_;
};

// A receipt on paper: its reprint's PDF made first and attached, each
// argument exactly; no address (the payer has no e-mail), and no message.
TEST_F(EnvioNoLinux, XdgEmailRecebeOPdfOAssuntoEOTexto) {
  Substituto("xdg-email", 0);
  NoPapel("ANA SOUZA");
  const std::int64_t n = NoPapel("JOSÉ DA SILVA");
  EXPECT_EQ(Enviar(n), QStringList{});
  const QString pdf = QDir(Pasta()).filePath("Recibo 000002 - JOSÉ DA SILVA.pdf");
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(Argumentos("xdg-email"),
            (QStringList{"--attach", pdf, "--subject", "Recibo Nº 000002", "--body",
                         "Olá,\n\nSegue anexo o recibo Nº 000002, de 16/12/2026, no valor de R$ 100,00.\n\n"
                         "Atenciosamente,\nMARIA & FILHOS"}));
  EXPECT_EQ(Argumentos("xdg-open"), QStringList{});  // the folder is not shown
}

// No mail program: xdg-email says so (3), or there is none on PATH. The
// message names the receipt and the file, and the PDF's folder is opened.
TEST_F(EnvioNoLinux, SemProgramaDeEmailAvisaEAbreAPasta) {
  struct Caso {
    const char* nome;
    int codigo;  // -1: no xdg-email at all
    const char* inicio;
  };
  const Caso casos[] = {
      {"xdg-email sem programa", 3, "Nenhum programa de e-mail foi encontrado para enviar o recibo Nº "},
      {"sem xdg-email", -1, "Nenhum programa de e-mail foi encontrado para enviar o recibo Nº "},
      {"programa que falhou", 4, "O programa de e-mail não pôde preparar a mensagem do recibo Nº "},
  };
  for (const Caso& c : casos) {
    QFile::remove(QDir(Programas()).filePath("xdg-email"));
    QFile::remove(Registro("xdg-open"));
    if (c.codigo >= 0) Substituto("xdg-email", c.codigo);
    const std::int64_t n = NoPapel("JOSÉ DA SILVA");
    const QString numero = QString::fromStdString(recibo::NumeroSeisDigitos(n));
    const QString pdf = QDir(Pasta()).filePath("Recibo " + numero + " - JOSÉ DA SILVA.pdf");
    const QStringList caixas = Enviar(n);
    ASSERT_EQ(caixas.size(), 1) << c.nome;
    EXPECT_EQ(caixas[0], QString::fromUtf8(c.inicio) + numero +
                             ".\n\nA pasta do PDF será aberta com o arquivo selecionado, para que você o anexe a "
                             "uma mensagem:\n" + pdf)
        << c.nome;
    EXPECT_EQ(ArgumentosQuandoRodar("xdg-open"), QStringList{QUrl::fromLocalFile(Pasta()).toString()}) << c.nome;
    EXPECT_TRUE(QFile::exists(pdf)) << c.nome;
  }
}

// The main window's offer: off until a receipt is issued, then Ctrl+E's
// action sends that one.
TEST_F(EnvioNoLinux, UltimoEmitidoOferecidoDepoisDeEmitir) {
  Substituto("xdg-email", 0);
  QWidget janela;
  auto* aviso = new QLabel(&janela);
  QAction* acao = ui::CriarEnvioDoUltimo(janela, *aviso, *emissor_);
  auto* botao = aviso->findChild<QToolButton*>("btnEnviarUltimo");
  ASSERT_NE(botao, nullptr);
  EXPECT_FALSE(acao->isEnabled());
  EXPECT_TRUE(botao->isHidden());
  const QString sugerido = nucleo::NomeSugeridoPdf("ANA SOUZA");
  const nucleo::TResultado r = emissor_->EmitirPdf(suporte::ReciboDoLivro("ANA SOUZA"),
                                                   {dir_.filePath(sugerido), sugerido, impressao::PaginaPdf()},
                                                   nucleo::TSemLivro::Perguntar);
  ASSERT_EQ(r.tipo, nucleo::TResultado::Tipo::Feito) << r.texto;
  EXPECT_TRUE(acao->isEnabled());
  EXPECT_FALSE(botao->isHidden());
  // Its whole text at the notice's right end, the notice's text left of it.
  EXPECT_EQ(botao->width(), botao->sizeHint().width());
  EXPECT_EQ(botao->x() + botao->width(), aviso->width());
  EXPECT_EQ(aviso->contentsMargins().right(), botao->width());
  EXPECT_EQ(acao->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(suporte::FecharCaixas([&] { acao->trigger(); }), QStringList{});
  const QStringList argumentos = Argumentos("xdg-email");
  ASSERT_EQ(argumentos.size(), 6) << argumentos.join('|').toStdString();
  EXPECT_EQ(argumentos[1], dir_.filePath("Recibo 000001 - ANA SOUZA.pdf"));
  EXPECT_EQ(argumentos[3], "Recibo Nº 000001");
  // Another book: the offer goes.
  emissor_->TrocarLivro();
  EXPECT_FALSE(acao->isEnabled());
  EXPECT_TRUE(botao->isHidden());
}

}  // namespace
