// The office sets up its server in the window, against the test server of
// scripts/test (RECIBO_TESTE_PG_URI; skipped with the reason without it).
// GIVEN a desk with its book on this computer, WHEN the settings are opened
// by their key and the server's parts typed, THEN "Testar conexão" says what
// the server holds (or why it cannot be reached) and writes nothing there,
// OK writes Livro= as a URI that libpq reads back into those parts, the
// caption names the server and the book used is the server's; choosing
// this computer again gives the caption back as it was. And a desk whose
// book is on a server offers the issuers of the server's book.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include "i18n/mensagens.h"
#include "livro/conexao.h"
#include "livro/livro.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"
#include "suporte/sql.h"
#include "ui/acoes.h"
#include "ui/configuracoes.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"

namespace {

namespace msg = i18n::mensagens;

QString UriServidor() { return qEnvironmentVariable("RECIBO_TESTE_PG_URI"); }
QString PastaSocket() { return QUrlQuery(QUrl(UriServidor())).queryItemValue(QStringLiteral("host")); }
QString Usuario() { return QUrl(UriServidor()).userName(); }
QString Banco() { return QUrl(UriServidor()).path().mid(1); }

bool Comando(const char* variavel) {
  const QString comando = qEnvironmentVariable(variavel);
  return !comando.isEmpty() && QProcess::execute(QStringLiteral("sh"), {"-c", comando}) == 0;
}

// The value of Livro= in the settings file as written.
QString LivroNoIni(const QString& ini) {
  QFile f(ini);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<sem arquivo>");
  for (const QByteArray& linha : f.readAll().split('\n')) {
    if (linha.startsWith("Livro=")) return QString::fromUtf8(linha.mid(6)).trimmed();
  }
  return QStringLiteral("<sem Livro=>");
}

class ConfiguracoesDoServidor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (UriServidor().isEmpty()) {
      GTEST_SKIP() << "no PostgreSQL server for the tests: RECIBO_TESTE_PG_URI is unset (scripts/test starts one as root)";
    }
    suporte::ConexaoCrua bd(true, UriServidor());
    ASSERT_TRUE(bd.Aberta());
    bd.Exec(QStringLiteral("SET client_min_messages = warning"));
    bd.Exec(QStringLiteral("DROP TABLE IF EXISTS totais_dia, itens, reimpressoes, recibos, livro_recibos CASCADE"));
    bd.Exec(QStringLiteral("DROP FUNCTION IF EXISTS recibos_totais_dia(), recibos_totais_inclusao()"));
  }
  static bool LivroNoServidorExiste() {
    suporte::ConexaoCrua bd(true, UriServidor());
    return bd.Valor(QStringLiteral("SELECT to_regclass('livro_recibos') IS NOT NULL")).toBool();
  }

  // The settings opened by their key in the payer's field, `responder`
  // given the dialog as it shows; the dialog must close itself (Enter or Esc).
  void AbrirConfiguracoes(const std::function<void(ui::TformConfiguracoes&)>& responder) {
    ASSERT_TRUE(janela_.Ativar());
    suporte::RespostaDialogo<ui::TformConfiguracoes> resposta(false, responder);
    QLineEdit* pagador = janela_.Campo("edtDestinatario");
    pagador->setFocus();
    QTest::keySequence(pagador, ui::TeclasPreferencias().front());
    EXPECT_TRUE(resposta.visto) << "the settings did not open";
  }

  // The server's parts typed into the dialog's fields, the server chosen.
  static void DigitarServidor(ui::TformConfiguracoes& d, const QString& banco) {
    QTest::mouseClick(d.findChild<QRadioButton*>("rdbLivroServidor"), Qt::LeftButton);
    for (const auto& [nome, texto] : {std::pair{"edtHost", PastaSocket()}, std::pair{"edtBanco", banco},
                                      std::pair{"edtUsuario", Usuario()}}) {
      auto* campo = d.findChild<QLineEdit*>(nome);
      ASSERT_NE(campo, nullptr) << nome;
      campo->clear();
      QTest::keyClicks(campo, texto);
    }
  }

  static QString TesteDeConexao(ui::TformConfiguracoes& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("btnTestarConexao"), Qt::LeftButton);
    return d.findChild<QLabel*>("lblTesteConexao")->text();
  }

  suporte::JanelaDeTeste janela_{true};
};

TEST_F(ConfiguracoesDoServidor, EscrevemLivroEAJanelaNomeiaOServidor) {
  ASSERT_TRUE(janela_.Abrir());
  const QString titulo = janela_->windowTitle();
  EXPECT_FALSE(titulo.contains(QStringLiteral("Livro:"))) << titulo.toStdString();
  const QString descricao = Usuario() + QLatin1Char('@') + PastaSocket() + QLatin1Char('/') + Banco();
  QString teste;
  AbrirConfiguracoes([&](ui::TformConfiguracoes& d) {
    DigitarServidor(d, Banco());
    teste = TesteDeConexao(d);
    QTest::keyClick(d.findChild<QLineEdit*>("edtUsuario"), Qt::Key_Return);  // OK, the default
  });
  // The test read the empty database and made nothing there.
  EXPECT_EQ(teste.toStdString(), i18n::Formatar(msg::stesteservidorvazio.Texto(), {descricao.toStdString()}));
  const QString livro = LivroNoIni(janela_.Ini());
  EXPECT_EQ(livro, livro::ConexaoDoServidor({PastaSocket(), "", Banco(), Usuario(), "", "", {}}));
  const std::optional<livro::TServidorLivro> partes = livro::LerServidorLivro(livro);
  ASSERT_TRUE(partes.has_value()) << livro.toStdString();
  EXPECT_EQ(partes->host, PastaSocket());
  EXPECT_EQ(partes->banco, Banco());
  EXPECT_EQ(partes->usuario, Usuario());
  EXPECT_EQ(janela_->windowTitle(), titulo + " - Livro: servidor " + PastaSocket() + "/" + Banco());

  // The history reads the server's book now: made there, none beside the settings.
  ASSERT_TRUE(janela_.Ativar());
  QTest::keyClick(janela_.Campo("edtDestinatario"), Qt::Key_H, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    auto* r = janela_->findChild<ui::TformRecibos*>("formRecibos");
    return r != nullptr && r->isVisible();
  }, 3000));
  EXPECT_TRUE(LivroNoServidorExiste());
  EXPECT_FALSE(QFile::exists(janela_.Livro()));
  // With the book on the server the test counts its receipts.
  {
    livro::TLivroPostgres servidor(UriServidor());
    livro::Recibo r;
    r.pagador = "ANA";
    r.valorCentavos = 1000;
    r.data = "2026-12-16";
    servidor.Registrar(r);
  }
  AbrirConfiguracoes([&](ui::TformConfiguracoes& d) {
    teste = TesteDeConexao(d);
    QTest::keyClick(d.findChild<QPushButton*>("btnTestarConexao"), Qt::Key_Escape);
  });
  EXPECT_EQ(teste.toStdString(), i18n::Formatar(msg::stesteservidor.Texto(), {descricao.toStdString(), "1", "000002"}));
  EXPECT_EQ(LivroNoIni(janela_.Ini()), livro);  // Esc keeps the setting

  // Back to this computer: Livro= empty, the caption as it was.
  AbrirConfiguracoes([&](ui::TformConfiguracoes& d) {
    QTest::mouseClick(d.findChild<QRadioButton*>("rdbLivroLocal"), Qt::LeftButton);
    QTest::keyClick(d.findChild<QRadioButton*>("rdbLivroLocal"), Qt::Key_Return);
  });
  EXPECT_EQ(LivroNoIni(janela_.Ini()), "");
  EXPECT_EQ(janela_->windowTitle(), titulo);
}

TEST_F(ConfiguracoesDoServidor, TesteDeConexaoDizPorQueNaoConectaENadaGrava) {
  ASSERT_TRUE(janela_.Abrir());
  QString teste;
  AbrirConfiguracoes([&](ui::TformConfiguracoes& d) {
    DigitarServidor(d, QStringLiteral("nao_existe"));
    teste = TesteDeConexao(d);
    QTest::keyClick(d.findChild<QLineEdit*>("edtBanco"), Qt::Key_Escape);
  });
  const std::string descricao = (Usuario() + QLatin1Char('@') + PastaSocket() + QStringLiteral("/nao_existe")).toStdString();
  EXPECT_EQ(teste.toStdString(),
            i18n::Formatar(msg::slivroservidor.Texto(), {descricao, std::string(msg::scausasembanco.Texto())}));
  EXPECT_EQ(LivroNoIni(janela_.Ini()), "<sem arquivo>");
  EXPECT_FALSE(LivroNoServidorExiste());
}

// A desk whose book is on a server that was out of reach as the window
// opened: once the server is back, typing an issuer offers the server's.
TEST_F(ConfiguracoesDoServidor, EmitentesDeUmaMesaNovaVemDoServidor) {
  {
    livro::TLivroPostgres servidor(UriServidor());
    livro::Recibo r;
    r.pagador = "ANA";
    r.valorCentavos = 1000;
    r.data = "2026-12-16";
    r.emitente = "MARIA DAS DORES";
    r.cpfCnpj = "111.444.777-35";
    r.enderecoEmitente = "RUA B, 2";
    servidor.Registrar(r);
  }
  {
    QFile ini(janela_.Ini());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Config]\nLivro=" + UriServidor().toUtf8() + "\n");
  }
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_PARAR"));
  const bool aberta = janela_.Abrir();
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_INICIAR"));
  ASSERT_TRUE(aberta);
  QLineEdit* emitente = janela_.Campo("edtEmitente");
  emitente->clear();
  emitente->setFocus();
  QTest::keyClicks(emitente, QStringLiteral("mar"));
  QCompleter* completar = emitente->completer();
  ASSERT_NE(completar, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return completar->popup()->isVisible(); }, 2000)) << "no issuers offered";
  QTest::keyClick(completar->popup(), Qt::Key_Down);
  QTest::keyClick(completar->popup(), Qt::Key_Return);
  EXPECT_EQ(emitente->text(), "MARIA DAS DORES");
  EXPECT_EQ(janela_.Campo("edtCPF")->text(), "111.444.777-35");
  EXPECT_EQ(janela_.Campo("edtEnderecoEmitente")->text(), "RUA B, 2");
  EXPECT_FALSE(QFile::exists(janela_.Livro()));
}

}  // namespace
