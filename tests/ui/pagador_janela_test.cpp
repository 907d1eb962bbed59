// The payer's CPF/CNPJ and e-mail ("Dados do pagador", Ctrl+R inside
// "Recebi(emos) de"). GIVEN a window on a settings file in a temporary
// folder (the book beside it), WHEN the user opens the dialog by its key,
// types and confirms, issues, completes a payer or issues a receipt again,
// THEN the window, the book and what a screen reader hears carry them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "ui/dadospagador.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"
#include "suporte/dialogos.h"
#include "suporte/formato.h"
#include "suporte/janela.h"

namespace {

// What the user types in the dialog, and what becomes of it.
struct Digitado {
  const char* cpf;
  const char* email;
};

class PagadorNaJanela : public suporte::FormatoBrasileiroTeste {
 protected:
  PagadorNaJanela() : janela_(true) {}
  void SetUp() override {
    ASSERT_TRUE(janela_.Abrir());
    Campo("edtDestinatario")->setText("ANA SOUZA");
    Campo("edtValor")->setText("1500");
  }
  QLineEdit* Campo(const char* nome) { return janela_.Campo(nome); }
  QAction* Acao() { return janela_->findChild<QAction*>("acaoDadosPagador"); }

  // Ctrl+R in the payer's field; in the dialog the fields cleared and typed
  // key by key, then Enter. Returns whether the dialog closed by it, and
  // what it said in `erro` when it did not.
  bool DigitarDados(const Digitado& d, QString* erro = nullptr) {
    bool fechou = false;
    suporte::AoAbrirDialogo<ui::TformDadosPagador> dialogo([&](ui::TformDadosPagador& dlg) {
      auto* cpf = dlg.findChild<QLineEdit*>("edtCPFPagador");
      auto* email = dlg.findChild<QLineEdit*>("edtEmailPagador");
      ASSERT_NE(cpf, nullptr);
      ASSERT_NE(email, nullptr);
      cpf->selectAll();
      QTest::keyClick(cpf, Qt::Key_Delete);
      QTest::keyClicks(cpf, QString::fromUtf8(d.cpf));
      QTest::keyClick(cpf, Qt::Key_Tab);
      email->selectAll();
      QTest::keyClick(email, Qt::Key_Delete);
      QTest::keyClicks(email, QString::fromUtf8(d.email));
      QTest::keyClick(email, Qt::Key_Return);
      fechou = !dlg.isVisible();
      if (erro != nullptr) *erro = dlg.findChild<QLabel*>("lblErroPagador")->text();
      if (!fechou) dlg.reject();
    });
    EXPECT_TRUE(janela_.Ativar());
    Campo("edtDestinatario")->setFocus();
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(dialogo.visto) << "no dialog";
    return fechou;
  }

  suporte::JanelaDeTeste janela_;
};

TEST_F(PagadorNaJanela, DadosPeloAtalhoVaoAoReciboAoLivroEAoLeitorDeTela) {
  // Inside "Recebi(emos) de", with its key in the tooltip.
  QAction* acao = Acao();
  ASSERT_NE(acao, nullptr);
  EXPECT_TRUE(Campo("edtDestinatario")->actions().contains(acao));
  EXPECT_TRUE(acao->toolTip().contains("Ctrl+R")) << acao->toolTip().toStdString();
  EXPECT_EQ(acao->text(), "Dados do pagador");
  const QString nomeSemDados = Campo("edtDestinatario")->accessibleName();

  // Digits alone, masked as the issuer's; the e-mail as typed.
  ASSERT_TRUE(DigitarDados({"12345678909", "ana.souza@exemplo.com.br"}));
  recibo::TRecibo r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.cpfCnpjPagador, "123.456.789-09");
  EXPECT_EQ(r.emailPagador, "ana.souza@exemplo.com.br");
  EXPECT_TRUE(acao->toolTip().contains("123.456.789-09")) << acao->toolTip().toStdString();
  EXPECT_TRUE(acao->toolTip().contains("ana.souza@exemplo.com.br"));
  EXPECT_TRUE(Campo("edtDestinatario")->accessibleName().startsWith("Recebi(emos) de"));
  EXPECT_TRUE(Campo("edtDestinatario")->accessibleName().contains("123.456.789-09"));

  // The dialog opens again on what was given; an alphanumeric CNPJ in
  // small letters is taken in capitals and masked.
  ASSERT_TRUE(DigitarDados({"12abc34501de35", ""}));
  r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.cpfCnpjPagador, "12.ABC.345/01DE-35");
  EXPECT_EQ(r.emailPagador, "");

  // Issued to a PDF (Ctrl+S, the file dialog answered by Enter): the book
  // keeps them.
  suporte::RespostaDialogo<QFileDialog> salvar([](QFileDialog& d) {
    auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
    if (nome != nullptr) QTest::keyClick(nome, Qt::Key_Return);
    return false;
  });
  ASSERT_TRUE(janela_.Ativar());
  Campo("edtDestinatario")->setFocus();
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(salvar.visto);
  {
    livro::TLivroRecibos livro(janela_.Livro());
    const auto lido = livro.Ler(1);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->cpfCnpjPagador, "12.ABC.345/01DE-35");
    EXPECT_EQ(lido->emailPagador, "");
  }

  // "Novo recibo" (Ctrl+N) clears them with the payer.
  ASSERT_TRUE(janela_.Ativar());
  Campo("edtDestinatario")->setFocus();
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_N, Qt::ControlModifier);
  r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.cpfCnpjPagador, "");
  EXPECT_EQ(r.emailPagador, "");
  EXPECT_FALSE(acao->toolTip().contains("12.ABC"));
  EXPECT_EQ(Campo("edtDestinatario")->accessibleName(), nomeSemDados);
}

// What the dialog refuses, saying why and staying open, and what it takes.
TEST_F(PagadorNaJanela, DialogoConfereCpfCnpjEEmail) {
  namespace msg = i18n::mensagens;
  struct Caso {
    Digitado digitado;
    const char* motivo;  // "" where the dialog closes
  };
  const std::string digitos(msg::scpfdigitos.Texto()), tamanho(msg::scpftamanho.Texto());
  const Caso casos[] = {
      {{"123.456.789-00", ""}, digitos.c_str()},        // a CPF's check digits wrong
      {{"1234567890", ""}, tamanho.c_str()},            // ten digits: neither
      {{"11.222.333/0001-80", ""}, digitos.c_str()},    // a CNPJ's check digits wrong
      {{"12.ABC.345/01DE-36", ""}, digitos.c_str()},    // alphanumeric, wrong digit
      {{"", "ana@exemplo"}, "ana@exemplo"},            // a domain of one label
      {{"", "ana exemplo@x.com"}, "ana exemplo@x.com"},  // a blank
      {{"", "@exemplo.com"}, "@exemplo.com"},
      {{"", "ana@@exemplo.com"}, "ana@@exemplo.com"},
      {{"111.444.777-35", "a@b"}, "a@b"},              // the CPF good, the e-mail not
      {{"11222333000181", "contas@loja.com.br"}, ""},
      {{"", ""}, ""},                                  // nothing: nothing stated
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.digitado.cpf) + " / " + c.digitado.email);
    QString erro;
    const bool fechou = DigitarDados(c.digitado, &erro);
    EXPECT_EQ(fechou, *c.motivo == '\0') << erro.toStdString();
    if (!fechou) {
      EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
    }
  }
  // Refused entries left the receipt as the last accepted one had it.
  const recibo::TRecibo r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.cpfCnpjPagador, "");
  EXPECT_EQ(r.emailPagador, "");
}

// A reason said grows the dialog by its lines; once the user edits the
// field it was about (not the other one), the reason goes, with its room
// and with what a screen reader hears of the field: the dialog is as it
// opened.
TEST_F(PagadorNaJanela, MotivoSaiAoCorrigirEODialogoVoltaAoTamanho) {
  const struct {
    const char* campo;
    const char* recusado;
    const char* outro;
  } casos[] = {
      {"edtCPFPagador", "123.456.789-00", "edtEmailPagador"},
      {"edtEmailPagador", "ana@exemplo", "edtCPFPagador"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    suporte::AoAbrirDialogo<ui::TformDadosPagador> dialogo([&](ui::TformDadosPagador& dlg) {
      auto* campo = dlg.findChild<QLineEdit*>(c.campo);
      auto* outro = dlg.findChild<QLineEdit*>(c.outro);
      auto* erro = dlg.findChild<QLabel*>("lblErroPagador");
      ASSERT_NE(campo, nullptr);
      ASSERT_NE(outro, nullptr);
      ASSERT_NE(erro, nullptr);
      QApplication::processEvents();
      const QSize antes = dlg.size();
      campo->setFocus();
      QTest::keyClicks(campo, QString::fromUtf8(c.recusado));
      QTest::keyClick(campo, Qt::Key_Return);
      QApplication::processEvents();
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_TRUE(erro->isVisible());
      EXPECT_GT(dlg.height(), antes.height());
      EXPECT_FALSE(campo->accessibleDescription().isEmpty());
      // A key in the other field: the reason still stands.
      outro->setFocus();
      QTest::keyClick(outro, Qt::Key_Space);
      QTest::keyClick(outro, Qt::Key_Backspace);
      QApplication::processEvents();
      EXPECT_TRUE(erro->isVisible());
      EXPECT_FALSE(campo->accessibleDescription().isEmpty());
      // The user sets about correcting it: one key.
      campo->setFocus();
      QTest::keyClick(campo, Qt::Key_Backspace);
      QApplication::processEvents();
      EXPECT_FALSE(erro->isVisible());
      EXPECT_EQ(dlg.size(), antes);
      EXPECT_EQ(campo->accessibleDescription().toStdString(), "");
      dlg.reject();
    });
    ASSERT_TRUE(janela_.Ativar());
    Campo("edtDestinatario")->setFocus();
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(dialogo.visto) << "no dialog";
  }
}

TEST(EmailPlausivel, EnderecosComoUmaPessoaOsDigita) {
  struct Caso {
    std::string email;
    bool plausivel;
  };
  const std::vector<Caso> casos = {
      {"maria@provedor.com.br", true},
      {"maria.souza+recibos@sub.provedor.com", true},
      {"m@x.io", true},
      {"joão@provedor.com.br", true},  // UTF-8 in the name
      {"maria@xn--acougue-6za.com.br", true},
      {"", false},
      {"maria", false},
      {"maria@", false},
      {"@provedor.com", false},
      {"maria@provedor", false},
      {"maria@provedor.", false},
      {"maria@.provedor.com", false},
      {"maria@provedor..com", false},
      {"maria@-provedor.com", false},
      {"maria@provedor-.com", false},
      {".maria@provedor.com", false},
      {"maria.@provedor.com", false},
      {"ma..ria@provedor.com", false},
      {"ma ria@provedor.com", false},
      {"maria@provedor.com\n", false},
      {"maria@pro_vedor.com", false},
      {"\"maria\"@provedor.com", false},
      {"maria@a@provedor.com", false},
      {"maria,jose@provedor.com", false},
      {std::string(64, 'a') + "@provedor.com", true},
      {std::string(65, 'a') + "@provedor.com", false},
      {"maria@" + std::string(63, 'a') + ".com", true},
      {"maria@" + std::string(64, 'a') + ".com", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(ui::EmailPlausivel(c.email), c.plausivel) << c.email;
  // The longest address mail takes, and one byte past it.
  std::string dominio;
  while (dominio.size() < 300) dominio += std::string(59, 'a') + '.';
  const std::string longo = "m@" + dominio.substr(0, 249) + "bb";
  ASSERT_EQ(longo.size(), 253u);
  EXPECT_TRUE(ui::EmailPlausivel(longo + "b"));
  EXPECT_FALSE(ui::EmailPlausivel(longo + "bb"));
}

// Completing a payer of the book fills the CPF/CNPJ and e-mail of their
// newest receipt; changing to another name takes them away again.
TEST_F(PagadorNaJanela, CompletarPagadorTrazDadosDoReciboMaisNovo) {
  {
    livro::TLivroRecibos livro(janela_.Livro());
    livro::Recibo r;
    r.pagador = "MARIA LIMA";
    r.data = "2026-11-05";
    r.cpfCnpjPagador = "111.444.777-35";
    r.emailPagador = "antigo@exemplo.com";
    livro.Registrar(r);
    r.emailPagador = "maria@exemplo.com";
    livro.Registrar(r);
  }
  QLineEdit* pagador = Campo("edtDestinatario");
  ASSERT_TRUE(janela_.Ativar());
  pagador->clear();
  pagador->setFocus();
  QTest::keyClicks(pagador, "ma");
  QCompleter* completar = pagador->completer();
  ASSERT_NE(completar, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return completar->popup()->isVisible(); }, 2000));
  QTest::keyClick(completar->popup(), Qt::Key_Down);
  QTest::keyClick(completar->popup(), Qt::Key_Return);
  EXPECT_EQ(pagador->text(), "MARIA LIMA");
  recibo::TRecibo r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.cpfCnpjPagador, "111.444.777-35");
  EXPECT_EQ(r.emailPagador, "maria@exemplo.com");
  EXPECT_TRUE(Acao()->toolTip().contains("maria@exemplo.com"));
  // Another payer: not theirs.
  QTest::keyClick(pagador, Qt::Key_Backspace);
  r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.cpfCnpjPagador, "");
  EXPECT_EQ(r.emailPagador, "");
}

// "Emitir de novo" from "Recibos emitidos" carries them with the payer.
TEST_F(PagadorNaJanela, EmitirDeNovoLevaOsDados) {
  {
    livro::TLivroRecibos livro(janela_.Livro());
    livro::Recibo r;
    r.pagador = "LOJA X";
    r.data = "2026-11-05";
    r.valorCentavos = 50000;
    r.referente = "ALUGUEL DE NOVEMBRO";
    r.cpfCnpjPagador = "11.222.333/0001-81";
    r.emailPagador = "contas@lojax.com.br";
    livro.Registrar(r);
  }
  janela_->btnRecibosClick();
  auto* recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
  ASSERT_NE(recibos, nullptr);
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  recibos->findChild<QTableView*>("tblRecibos")->selectRow(0);
  recibos->findChild<QPushButton*>("btnEmitirDeNovo")->click();
  const recibo::TRecibo r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.pagador, "LOJA X");
  EXPECT_EQ(r.cpfCnpjPagador, "11.222.333/0001-81");
  EXPECT_EQ(r.emailPagador, "contas@lojax.com.br");
  EXPECT_TRUE(Acao()->toolTip().contains("11.222.333/0001-81"));
}

}  // namespace
