// Cancelling and correcting in "Recibos emitidos", the payment form inside
// the amount field, "Visualizar" and the issuers' completions, as a user
// does them: GIVEN a window on a settings file in a temporary folder (the
// book beside it) and HOME in another, WHEN the user acts with real keys,
// THEN the book, the fields and the list say so.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QProcess>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "i18n/mensagens.h"
#include "impressao/comando.h"
#include "livro/livro.h"
#include "ui/acoes.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"

namespace {

// Drives the main window and its history window with key and mouse events, then reads the result
// back from the book, the fields and the list model. Tests open their own TLivroRecibos on the
// window's book path, either to seed it before the window reads it or to check it after an action.
// Modal dialogs block the call that opens them, so a Responder has to be built before that key or
// click; its timer then fires inside the dialog's own event loop. The fixture gives a test its
// window and folders, and SalvarComEnter is the shared way to issue a receipt.
constexpr const char* kE2E = "E0000000020261216120012345678901";

// Amounts are in centavos, so 250010 is 2.500,10. The words are written out by hand to match and
// are not derived from the number.
livro::Recibo Exemplo(const char* pagador, const char* emitente = "MARIA & FILHOS") {
  livro::Recibo r;
  r.valorCentavos = 250010;
  r.local = "SÃO PAULO";
  r.data = "2026-12-16";
  r.pagador = pagador;
  r.enderecoPagador = "RUA DAS FLORES, 10";
  r.valorExtenso = "DOIS MIL E QUINHENTOS REAIS E DEZ CENTAVOS";
  r.referente = "ALUGUEL";
  r.emitente = emitente;
  r.cpfCnpj = "111.444.777-35";
  r.enderecoEmitente = "AV. BRASIL, 500";
  r.saida = "PDF";
  return r;
}

// The text of a PDF's page as pdftotext reads it.
std::string TextoDoPdf(const QString& arquivo) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral(RECIBO_PDFTOTEXT), {"-layout", arquivo, "-"});
  EXPECT_TRUE(pdftotext.waitForFinished(10000)) << arquivo.toStdString();
  return pdftotext.readAllStandardOutput().toStdString();
}

class CancelamentoNaJanela : public ::testing::Test {
 protected:
  CancelamentoNaJanela() : janela_(true) {}
  void SetUp() override { ASSERT_TRUE(janela_.Abrir()); }
  QLineEdit* Campo(const char* nome) { return janela_.Campo(nome); }
  QString Livro() const { return janela_.Livro(); }
  void Ativar(QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The platform's window is active a moment before the widget is (where
    // the keys' shortcuts go).
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }, 2000));
  }
  // Ctrl+H, and the window of the receipts issued once it shows.
  ui::TformRecibos* AbrirRecibos() {
    QTest::keyClick(Campo("edtLocal"), Qt::Key_H, Qt::ControlModifier);
    ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela_.get());
    EXPECT_NE(recibos, nullptr);
    return recibos;
  }
  // Ctrl+S in the payer's field, the file dialog answered by Enter.
  void SalvarComEnter() {
    Ativar(janela_.get());
    suporte::RespostaDialogo<QFileDialog> dialogo([](QFileDialog& d) {
      auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
      if (nome != nullptr) QTest::keyClick(nome, Qt::Key_Return);
      return false;
    });
    Campo("edtDestinatario")->setFocus();
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogo.visto) << "no file dialog";
  }

  suporte::JanelaDeTeste janela_;
};

TEST_F(CancelamentoNaJanela, DeleteMotivoObrigatorioEnterCancelaEUmaVezSo) {
  {
    livro::TLivroRecibos livro(Livro());
    livro.Concluir(livro.Registrar(Exemplo("JOSÉ DA SILVA")), livro::Situacao::Emitido);
    livro.Registrar(Exemplo("ANA"));
  }
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  auto* tabela = recibos->findChild<QTableView*>("tblRecibos");
  auto* cancelar = recibos->findChild<QPushButton*>("btnCancelarRecibo");
  ASSERT_NE(cancelar, nullptr);
  EXPECT_FALSE(cancelar->toolTip().isEmpty());
  Ativar(recibos);
  tabela->selectRow(1);  // number 1, JOSÉ
  ASSERT_EQ(recibos->Modelo()->Numero(tabela->currentIndex().row()), 1);
  tabela->setFocus();

  bool okComVazio = true, okComEspacos = true;
  suporte::RespostaDialogo<QDialog> motivo(
      [&](QDialog& d) {
        auto* campo = d.findChild<QLineEdit*>("edtMotivo");
        auto* ok = d.findChild<QPushButton*>("btnConfirmarCancelamento");
        if (campo == nullptr || ok == nullptr) return false;
        okComVazio = ok->isEnabled();
        QTest::keyClicks(campo, "   ");
        okComEspacos = ok->isEnabled();
        campo->clear();
        QTest::keyClicks(campo, "valor errado");
        QTest::keyClick(campo, Qt::Key_Return);
        return false;  // Enter has accepted it
      },
      QStringLiteral("dlgMotivoCancelamento"));
  QTest::keyClick(tabela, Qt::Key_Delete);
  ASSERT_TRUE(motivo.visto);
  EXPECT_FALSE(okComVazio);
  EXPECT_FALSE(okComEspacos);

  livro::TLivroRecibos livro(Livro());
  const livro::Recibo r = *livro.Ler(1);
  EXPECT_EQ(r.situacao, livro::Situacao::Cancelado);
  EXPECT_EQ(r.motivoCancelamento, "valor errado");
  EXPECT_EQ(livro.Ler(2)->situacao, livro::Situacao::Emitindo);
  // The row stays, set apart: status, struck through, grey; no second cancel.
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->Cancelado(1); }, 2000));
  const QModelIndex situacao = recibos->Modelo()->index(1, livro::ColSituacao);
  EXPECT_EQ(situacao.data().toString(), livro::TextoSituacao(livro::Situacao::Cancelado));
  EXPECT_TRUE(situacao.data(Qt::FontRole).value<QFont>().strikeOut());
  EXPECT_FALSE(recibos->Modelo()->index(0, livro::ColSituacao).data(Qt::FontRole).value<QFont>().strikeOut());
  tabela->selectRow(1);
  EXPECT_FALSE(cancelar->isEnabled());
  EXPECT_FALSE(recibos->findChild<QPushButton*>("btnCorrigir")->isEnabled());
  QString aviso;
  suporte::RespostaDialogo<QMessageBox> recusa([&](QMessageBox& m) {
    aviso = m.text();
    return true;
  });
  suporte::RespostaDialogo<QDialog> semMotivo([](QDialog&) { return false; }, QStringLiteral("dlgMotivoCancelamento"));
  tabela->setFocus();
  QTest::keyClick(tabela, Qt::Key_Delete);
  ASSERT_TRUE(QTest::qWaitFor([&] { return recusa.visto; }, 2000));
  EXPECT_EQ(aviso.toStdString(), i18n::Formatar(i18n::mensagens::sjacancelado.Texto(), {"000001"}));
  EXPECT_FALSE(semMotivo.visto);
  // Search and the range of dates still find it.
  auto* busca = recibos->findChild<QLineEdit*>("edtBusca");
  QTest::keyClicks(busca, "jose");
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 1; }, 2000));
  EXPECT_EQ(recibos->Modelo()->Numero(0), 1);
  EXPECT_TRUE(recibos->Modelo()->Cancelado(0));
}

TEST_F(CancelamentoNaJanela, CorrigirLevaOsTextosEEmitirLigaOsDois) {
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo r = Exemplo("JOSÉ DA SILVA");
    r.formaPagamento = "PIX";
    r.referenciaPagamento = kE2E;
    livro.Concluir(livro.Registrar(r), livro::Situacao::Emitido);
  }
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  recibos->findChild<QTableView*>("tblRecibos")->selectRow(0);
  auto* corrigir = recibos->findChild<QPushButton*>("btnCorrigir");
  ASSERT_NE(corrigir, nullptr);
  QTest::mouseClick(corrigir, Qt::LeftButton);
  EXPECT_EQ(Campo("edtDestinatario")->text(), QString::fromUtf8("JOSÉ DA SILVA"));
  EXPECT_EQ(Campo("edtValor")->text(), "2.500,10");
  EXPECT_EQ(Campo("edtReferente")->text(), "ALUGUEL");
  EXPECT_EQ(Campo("edtEmitente")->text(), "MARIA & FILHOS");
  EXPECT_EQ(Campo("edtCPF")->text(), "111.444.777-35");
  EXPECT_EQ(janela_->findChild<QLabel*>("lblUltimoRecibo")->text().toStdString(),
            i18n::Formatar(i18n::mensagens::scorrigirrecibo.Texto(), {"000001"}));
  EXPECT_EQ(janela_->ReciboDoFormulario().substitui, 1);
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "PIX");
  // The user fixes the amount and saves the PDF.
  Campo("edtValor")->setText("2050,10");
  SalvarComEnter();
  {
    livro::TLivroRecibos livro(Livro());
    ASSERT_EQ(livro.Quantidade(), 2);
    const livro::Recibo velho = *livro.Ler(1), novo = *livro.Ler(2);
    EXPECT_EQ(velho.situacao, livro::Situacao::Cancelado);
    EXPECT_EQ(velho.motivoCancelamento, "Substituído pelo Nº 000002");
    EXPECT_EQ(velho.substituidoPor, 2);
    EXPECT_EQ(novo.substitui, 1);
    EXPECT_EQ(novo.situacao, livro::Situacao::Emitido);
    EXPECT_EQ(novo.valorCentavos, 205010);
    EXPECT_EQ(novo.referenciaPagamento, kE2E);
  }
  // On paper, the replacing receipt says what it replaces.
  EXPECT_NE(TextoDoPdf(janela_.Casa("Recibo 000002 - JOSÉ DA SILVA.pdf")).find("Substitui o recibo Nº 000001"),
            std::string::npos);
  // The history names the other on each row; the next receipt is no correction.
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 2; }, 2000));
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  EXPECT_EQ(recibos->Modelo()->index(0, livro::ColSituacao).data().toString(),
            livro::TextoSituacao(livro::Situacao::Emitido) + QString::fromUtf8(" (substitui o Nº 000001)"));
  EXPECT_EQ(recibos->Modelo()->index(1, livro::ColSituacao).data().toString(),
            livro::TextoSituacao(livro::Situacao::Cancelado) + QString::fromUtf8(" (substituído pelo Nº 000002)"));
  EXPECT_EQ(janela_->ReciboDoFormulario().substitui, 0);
}

TEST_F(CancelamentoNaJanela, VisualizarNaoTomaNumeroESalvarDeLaEmite) {
  Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
  Campo("edtValor")->setText("100");
  QString titulo;
  bool acoes = false;
  suporte::RespostaDialogo<QPrintPreviewDialog> olhar([&](QPrintPreviewDialog& d) {
    titulo = d.windowTitle();
    acoes = d.findChild<QAction*>("acaoImprimir") != nullptr && d.findChild<QAction*>("acaoSalvarPdf") != nullptr;
    return false;  // closed without printing
  });
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(olhar.visto);
  EXPECT_EQ(titulo, "Visualizar recibo");
  EXPECT_TRUE(acoes);
  // Nothing booked: no book at all yet.
  EXPECT_FALSE(QFile::exists(Livro()));
  auto* botao = janela_->findChild<QPushButton*>("btnVisualizar");
  ASSERT_NE(botao, nullptr);
  EXPECT_FALSE(botao->toolTip().isEmpty());
  EXPECT_FALSE(botao->accessibleName().isEmpty());

  // "Salvar PDF" from the preview goes the normal way: the save dialog, booked.
  Ativar(janela_.get());
  suporte::RespostaDialogo<QPrintPreviewDialog> salvar([](QPrintPreviewDialog& d) {
    if (QAction* pdf = d.findChild<QAction*>("acaoSalvarPdf")) pdf->trigger();
    return false;
  });
  suporte::RespostaDialogo<QFileDialog> arquivo([](QFileDialog& d) {
    if (auto* nome = d.findChild<QLineEdit*>("fileNameEdit")) QTest::keyClick(nome, Qt::Key_Return);
    return false;
  });
  QTest::mouseClick(botao, Qt::LeftButton);
  ASSERT_TRUE(salvar.visto);
  ASSERT_TRUE(arquivo.visto);
  livro::TLivroRecibos livro(Livro());
  EXPECT_EQ(livro.Quantidade(), 1);
  EXPECT_EQ(livro.Ler(1)->pagador, "JOSÉ DA SILVA");
}

TEST_F(CancelamentoNaJanela, FormaDePagamentoPixConferidaGuardadaELembrada) {
  Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
  Campo("edtValor")->setText("100");
  QAction* acao = Campo("edtValor")->findChild<QAction*>("acaoFormaPagamento");
  ASSERT_NE(acao, nullptr);
  EXPECT_TRUE(acao->toolTip().contains(QString::fromUtf8("não informada"))) << acao->toolTip().toStdString();
  QString aviso;
  suporte::RespostaDialogo<QMessageBox> erro([&](QMessageBox& m) {
    aviso = m.text();
    return true;
  });
  bool ficouAberto = false;
  suporte::RespostaDialogo<QDialog> dialogo(
      [&](QDialog& d) {
        auto* formas = d.findChild<QComboBox*>("cmbFormaPagamento");
        auto* ref = d.findChild<QLineEdit*>("edtReferenciaPagamento");
        auto* ok = d.findChild<QPushButton*>("btnOkPagamento");
        if (formas == nullptr || ref == nullptr || ok == nullptr) return false;
        formas->setCurrentIndex(formas->findText("Dinheiro"));
        EXPECT_FALSE(ref->isEnabled());  // cash has no reference
        formas->setCurrentIndex(formas->findText("PIX"));
        EXPECT_TRUE(ref->isEnabled());
        QTest::keyClicks(ref, "E123");
        QTest::mouseClick(ok, Qt::LeftButton);  // refused, said at once
        ficouAberto = d.isVisible();
        ref->clear();
        QTest::keyClicks(ref, kE2E);
        QTest::mouseClick(ok, Qt::LeftButton);
        return false;
      },
      QStringLiteral("dlgFormaPagamento"));
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_G, Qt::ControlModifier);
  ASSERT_TRUE(dialogo.visto);
  EXPECT_TRUE(erro.visto);
  EXPECT_TRUE(ficouAberto);
  EXPECT_EQ(aviso.toStdString(), i18n::Formatar(i18n::mensagens::spixinvalido.Texto(), {"E123"}));
  EXPECT_TRUE(acao->toolTip().contains(QString("PIX - ") + kE2E)) << acao->toolTip().toStdString();
  SalvarComEnter();
  {
    livro::TLivroRecibos livro(Livro());
    ASSERT_EQ(livro.Quantidade(), 1);
    EXPECT_EQ(livro.Ler(1)->formaPagamento, "PIX");
    EXPECT_EQ(livro.Ler(1)->referenciaPagamento, kE2E);
  }
  // "Novo recibo" starts from the default form ("Não informada" until one
  // is chosen as such), not from the last receipt's, nor its identifier;
  // nothing of that one payment is in recibo.ini after closing.
  Ativar(janela_.get());
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "");
  EXPECT_EQ(janela_->ReciboDoFormulario().referenciaPagamento, "");
  janela_->close();
  QFile ini(janela_.Ini());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("PIX"));
  ASSERT_TRUE(janela_.Abrir());
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "");
}

// The payment form across receipts, with real keys: what the window shows
// beside "Valor" is what goes on paper; a cheque receipt's form does not
// pass to the next payer's or to an empty one; the default form is the
// dialog's choice, kept in recibo.ini; "Emitir de novo" is paid as the
// receipt it copies.
TEST_F(CancelamentoNaJanela, FormaDePagamentoEntreDoisRecibos) {
  auto* mostrada = janela_->findChild<QLabel*>("lblFormaPagamento");
  ASSERT_NE(mostrada, nullptr);
  EXPECT_TRUE(mostrada->isVisible());
  EXPECT_EQ(mostrada->text(), QString::fromUtf8("Não informada"));
  // Chooses `forma` in the dialog by the keyboard (Ctrl+G), ticking it as
  // the default when asked.
  auto escolher = [&](const char* forma, const char* referencia, bool padrao) {
    Ativar(janela_.get());
    suporte::RespostaDialogo<QDialog> dialogo(
        [&](QDialog& d) {
          auto* formas = d.findChild<QComboBox*>("cmbFormaPagamento");
          auto* ref = d.findChild<QLineEdit*>("edtReferenciaPagamento");
          auto* marca = d.findChild<QCheckBox*>("chkPadraoPagamento");
          if (formas == nullptr || ref == nullptr || marca == nullptr) return false;
          formas->setCurrentIndex(formas->findText(QString::fromUtf8(forma)));
          ref->setText(referencia);
          if (padrao != marca->isChecked()) QTest::keyClick(marca, Qt::Key_Space);
          return true;
        },
        QStringLiteral("dlgFormaPagamento"));
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(dialogo.visto) << forma;
    Ativar(janela_.get());
  };
  Campo("edtDestinatario")->setText("ANA SOUZA");
  Campo("edtValor")->setText("100");
  escolher("Cheque", "123456", false);
  EXPECT_EQ(mostrada->text(), "Cheque");
  SalvarComEnter();
  // GIVEN a receipt paid by cheque WHEN the next customer's name is typed
  // over the last one THEN the form is the default again, in sight.
  Ativar(janela_.get());
  QLineEdit* pagador = Campo("edtDestinatario");
  pagador->setFocus();
  pagador->selectAll();
  QTest::keyClicks(pagador, "bruno lima");
  EXPECT_EQ(mostrada->text(), QString::fromUtf8("Não informada"));
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "");
  escolher("PIX", "", false);
  SalvarComEnter();
  // An empty receipt after it: Novo recibo.
  Ativar(janela_.get());
  QTest::keyClick(pagador, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(mostrada->text(), QString::fromUtf8("Não informada"));
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "");
  {
    livro::TLivroRecibos livro(Livro());
    ASSERT_EQ(livro.Quantidade(), 2);
    EXPECT_EQ(livro.Ler(1)->formaPagamento, "Cheque");
    EXPECT_EQ(livro.Ler(1)->referenciaPagamento, "123456");
    EXPECT_EQ(livro.Ler(2)->formaPagamento, "PIX");
  }
  // A form chosen before the payer is typed stays theirs.
  escolher("Dinheiro", "", false);
  QTest::keyClicks(pagador, "CARLA");
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "Dinheiro");
  // The default is the dialog's choice: kept at once, and Novo recibo and
  // the next start begin with it.
  escolher("Dinheiro", "", false);
  escolher("Transferência", "", true);
  escolher("Cartão", "", false);  // for this receipt only
  QTest::keyClick(pagador, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "Transferência");
  EXPECT_EQ(mostrada->text(), QString::fromUtf8("Transferência"));
  {
    QFile ini(janela_.Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QString::fromUtf8("FormaPagamentoPadrao=Transferência")));
  }
  // "Emitir de novo": the form of the receipt copied, not that payment's
  // cheque number.
  livro::Recibo copiado = Exemplo("DORA");
  copiado.formaPagamento = "Cheque";
  copiado.referenciaPagamento = "987";
  janela_->EmitirDeNovo(copiado);
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "Cheque");
  EXPECT_EQ(janela_->ReciboDoFormulario().referenciaPagamento, "");
  EXPECT_EQ(mostrada->text(), "Cheque");
  janela_->close();
  ASSERT_TRUE(janela_.Abrir());
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "Transferência");
  // Unticked on the default, new receipts start from none again.
  escolher("Transferência", "", false);
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "");
}

// The last form used, as earlier copies kept it in recibo.ini, is not a
// default: a new receipt starts from none, and the key stays as it was.
TEST_F(CancelamentoNaJanela, UltimaFormaDeCopiaAntigaNaoEPadrao) {
  janela_.Fechar();
  ASSERT_TRUE(suporte::Escrever(janela_.Ini(), "[Config]\nFormaPagamento=Cheque\n"));
  ASSERT_TRUE(janela_.Abrir());
  EXPECT_EQ(janela_->ReciboDoFormulario().formaPagamento, "");
  EXPECT_EQ(janela_->findChild<QLabel*>("lblFormaPagamento")->text(), QString::fromUtf8("Não informada"));
  janela_->close();
  EXPECT_NE(suporte::Conteudo(janela_.Ini()).find("FormaPagamento=Cheque"), std::string::npos);
  EXPECT_EQ(suporte::Conteudo(janela_.Ini()).find("FormaPagamentoPadrao"), std::string::npos);
}

// The same texts with another payment form is another receipt on paper:
// no question about reprinting the last one.
TEST_F(CancelamentoNaJanela, OutraFormaDePagamentoNaoEOMesmoRecibo) {
  Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
  Campo("edtValor")->setText("100");
  SalvarComEnter();
  Ativar(janela_.get());
  suporte::RespostaDialogo<QDialog> dinheiro(
      [](QDialog& d) {
        auto* formas = d.findChild<QComboBox*>("cmbFormaPagamento");
        if (formas != nullptr) formas->setCurrentIndex(formas->findText("Dinheiro"));
        return true;
      },
      QStringLiteral("dlgFormaPagamento"));
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_G, Qt::ControlModifier);
  ASSERT_TRUE(dinheiro.visto);
  suporte::RespostaDialogo<QMessageBox> pergunta([](QMessageBox&) { return false; });
  SalvarComEnter();
  EXPECT_FALSE(pergunta.visto);
  livro::TLivroRecibos livro(Livro());
  ASSERT_EQ(livro.Quantidade(), 2);
  EXPECT_EQ(livro.Ler(1)->formaPagamento, "");
  EXPECT_EQ(livro.Ler(2)->formaPagamento, "Dinheiro");
}

TEST_F(CancelamentoNaJanela, EmitentesDoLivroCompletamCpfEEndereco) {
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo a = Exemplo("X", "MARIA & FILHOS");
    livro.Registrar(a);
    livro::Recibo b = Exemplo("X", "MARCOS LTDA");
    b.cpfCnpj = "11.222.333/0001-81";
    b.enderecoEmitente = "RUA DO COMÉRCIO, 1";
    livro.Registrar(b);
  }
  QLineEdit* emitente = Campo("edtEmitente");
  emitente->clear();
  emitente->setFocus();
  // Three keystrokes: "M", "A", then Down and Enter on the first offered.
  QTest::keyClicks(emitente, "ma");
  QCompleter* completar = emitente->completer();
  ASSERT_NE(completar, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return completar->popup()->isVisible(); }, 2000));
  EXPECT_EQ(completar->completionCount(), 2);
  suporte::RespostaDialogo<QDialog> semImpressao([](QDialog&) { return false; });
  QTest::keyClick(completar->popup(), Qt::Key_Down);
  QTest::keyClick(completar->popup(), Qt::Key_Return);
  EXPECT_FALSE(semImpressao.visto);  // Enter on the list only chooses
  EXPECT_EQ(emitente->text(), "MARCOS LTDA");
  EXPECT_EQ(Campo("edtCPF")->text(), "11.222.333/0001-81");
  EXPECT_EQ(Campo("edtEnderecoEmitente")->text(), QString::fromUtf8("RUA DO COMÉRCIO, 1"));
}

}  // namespace


// "Configurações": reached by the Preferences key from a field of the main
// window and by the history's button, and one setting with the print
// dialog's "Duas vias por folha" tab, either way round.
TEST_F(CancelamentoNaJanela, ConfiguracoesDuasViasNoPassoDoDialogoDeImpressao) {
  // GIVEN no choice yet. WHEN the Preferences key in a field: the dialog,
  // unchecked; checked and confirmed, it is in the file at once.
  const QList<QKeySequence> teclas = ui::TeclasPreferencias();
  ASSERT_FALSE(teclas.isEmpty());
  const QKeyCombination preferencias = teclas.first()[0];
  bool desmarcado = false;
  suporte::RespostaDialogo<QDialog> marcar(
      [&](QDialog& d) {
        auto* vias = d.findChild<QCheckBox*>("chkDuasVias");
        if (vias == nullptr) return false;
        desmarcado = !vias->isChecked();
        QTest::keyClick(vias, Qt::Key_Space);
        return true;
      },
      QStringLiteral("dlgConfiguracoes"));
  QTest::keyClick(Campo("edtDestinatario"), preferencias.key(), preferencias.keyboardModifiers());
  ASSERT_TRUE(marcar.visto) << "the Preferences key opened no settings dialog";
  EXPECT_TRUE(desmarcado);
  EXPECT_NE(suporte::Conteudo(janela_.Ini()).find("DuasVias=1"), std::string::npos);
  EXPECT_EQ(Campo("edtDestinatario")->text(), "") << "the key reached the field";

  // THEN the print dialog's tab shows it checked; unchecked there and the
  // receipt printed, the settings dialog shows it unchecked.
  Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
  Campo("edtValor")->setText("100");
  impressao::Impressora().setOutputFileName(janela_.Casa("impresso.pdf"));
  bool marcadoNaImpressao = false;
  suporte::RespostaDialogo<QPrintDialog> imprimir([&](QPrintDialog& d) {
    auto* vias = d.findChild<QCheckBox*>("chkDuasVias");
    if (vias == nullptr) return false;
    marcadoNaImpressao = vias->isChecked();
    vias->setChecked(false);
    return true;
  });
  Ativar(janela_.get());
  QTest::mouseClick(janela_->findChild<QPushButton*>("btnImprimir"), Qt::LeftButton);
  ASSERT_TRUE(imprimir.visto);
  EXPECT_TRUE(marcadoNaImpressao);
  // To the file, or to the queue the dialog chose where a print server offers one.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return suporte::Conteudo(janela_.Ini()).find("DuasVias=0") != std::string::npos; }, 3000));

  // From the history's button, over the history window; Cancelar keeps the file.
  Ativar(janela_.get());
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  auto* botao = recibos->findChild<QPushButton*>("btnConfiguracoes");
  ASSERT_NE(botao, nullptr);
  EXPECT_EQ(botao->text(), "Configurações");
  bool marcadoDepois = true;
  QWidget* sobre = nullptr;
  suporte::RespostaDialogo<QDialog> ver(
      [&](QDialog& d) {
        marcadoDepois = d.findChild<QCheckBox*>("chkDuasVias")->isChecked();
        sobre = d.parentWidget();
        d.findChild<QCheckBox*>("chkDuasVias")->setChecked(true);
        return false;
      },
      QStringLiteral("dlgConfiguracoes"));
  const std::string antes = suporte::Conteudo(janela_.Ini());
  QTest::mouseClick(botao, Qt::LeftButton);
  ASSERT_TRUE(ver.visto);
  EXPECT_FALSE(marcadoDepois) << "the print dialog's choice did not reach the settings dialog";
  EXPECT_EQ(sobre, recibos);
  EXPECT_NE(antes.find("DuasVias=0"), std::string::npos);
  EXPECT_EQ(suporte::Conteudo(janela_.Ini()), antes);
}

// "Duas vias por folha" chosen for printing does not pass to a PDF: the
// save dialog shows it unticked, and ticked there the PDF has two copies.
TEST_F(CancelamentoNaJanela, PdfEmUmaViaSalvoPedidoNoDialogo) {
  janela_.Fechar();
  ASSERT_TRUE(suporte::Escrever(janela_.Ini(), "[Config]\nDuasVias=1\n"));
  ASSERT_TRUE(janela_.Abrir());
  for (const bool duas : {false, true}) {
    SCOPED_TRACE(duas);
    Campo("edtDestinatario")->setText(duas ? "DUAS VIAS" : "UMA VIA");
    Campo("edtValor")->setText("100");
    bool marcada = true;
    Ativar(janela_.get());
    suporte::RespostaDialogo<QFileDialog> dialogo([&](QFileDialog& d) {
      auto* vias = d.findChild<QCheckBox*>("chkDuasVias");
      auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
      if (vias == nullptr || nome == nullptr) return false;
      marcada = vias->isChecked();
      if (duas) QTest::keyClick(vias, Qt::Key_Space);
      QTest::keyClick(nome, Qt::Key_Return);
      return false;
    });
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(dialogo.visto);
    EXPECT_FALSE(marcada);
    const std::string texto =
        TextoDoPdf(janela_.Casa(duas ? "Recibo 00000%1 - DUAS VIAS.pdf" : "Recibo 00000%1 - UMA VIA.pdf")
                       .arg(duas ? 2 : 1));
    std::size_t vias = 0;
    for (std::size_t p = texto.find("RECIBO"); p != std::string::npos; p = texto.find("RECIBO", p + 1)) ++vias;
    EXPECT_EQ(vias, duas ? 2u : 1u) << texto;
  }
  // The printer's choice stays the printer's.
  EXPECT_NE(suporte::Conteudo(janela_.Ini()).find("DuasVias=1"), std::string::npos);
}

// What acts on the selected receipt follows the selection: off in an empty
// book, after a search that finds nothing and with the row unselected (its
// keys in the list then open nothing), on again with a row; cancelling and
// correcting stay off for a cancelled receipt. What acts on the list or
// the window stays on throughout.
TEST_F(CancelamentoNaJanela, AcoesDoReciboSeguemASelecao) {
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  auto* tabela = recibos->findChild<QTableView*>("tblRecibos");
  const struct {
    const char* acao;
    bool doRecibo;     // needs a selected receipt
    bool comCancelado;  // on with a cancelled one selected
  } casos[] = {
      {"acaoReimprimir", true, true},      {"acaoEmitirDeNovo", true, true},   {"acaoCancelarRecibo", true, false},
      {"acaoCorrigir", true, false},       {"acaoEnviarEmail", true, false},   {"acaoCopiarPdf", true, false},
      {"acaoExportarCsv", false, true},    {"acaoEmitirMes", false, true},     {"acaoInformeAnual", false, true},
      {"acaoFechar", false, true},         {"acaoConfiguracoes", false, true},
  };
  // `comRecibo`: a receipt selected, `cancelado`: that one cancelled.
  auto conferir = [&](const char* quando, bool comRecibo, bool cancelado) {
    for (const auto& c : casos) {
      auto* acao = recibos->findChild<QAction*>(c.acao);
      ASSERT_NE(acao, nullptr) << c.acao;
      const bool esperado = !c.doRecibo || (comRecibo && (!cancelado || c.comCancelado));
      EXPECT_EQ(acao->isEnabled(), esperado) << c.acao << " " << quando;
    }
  };
  conferir("in an empty book", false, false);

  {
    livro::TLivroRecibos livro(Livro());
    livro.Concluir(livro.Registrar(Exemplo("JOSÉ DA SILVA")), livro::Situacao::Emitido);
    livro.Concluir(livro.Registrar(Exemplo("ANA")), livro::Situacao::Emitido);
    livro.Cancelar(1, "valor errado");
  }
  auto* busca = recibos->findChild<QLineEdit*>("edtBusca");
  auto buscar = [&](const QString& texto, int linhas) {
    busca->clear();
    QTest::keyClicks(busca, texto);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == linhas && !recibos->Consultando(); },
                                3000))
        << texto.toStdString();
  };
  buscar(QStringLiteral("jose"), 1);
  ASSERT_TRUE(recibos->Modelo()->Cancelado(0));
  conferir("with the cancelled JOSÉ selected", true, true);
  buscar(QStringLiteral("nenhum pagador assim"), 0);
  conferir("after a search that found nothing", false, false);
  buscar(QStringLiteral("a"), 2);  // both, the newest (ANA, 2) selected
  ASSERT_EQ(recibos->Modelo()->Numero(tabela->currentIndex().row()), 2);
  conferir("with ANA selected", true, false);

  // Ctrl and a click on the selected row unselects it.
  Ativar(recibos);
  const QRect linha = tabela->visualRect(recibos->Modelo()->index(0, livro::ColPagador));
  QTest::mouseClick(tabela->viewport(), Qt::LeftButton, Qt::ControlModifier, linha.center());
  ASSERT_TRUE(tabela->selectionModel()->selectedRows().isEmpty());
  conferir("with the row unselected", false, false);
  QApplication::clipboard()->setText(QStringLiteral("antes"));
  tabela->setFocus();
  const struct {
    const char* nome;
    QKeyCombination tecla;
  } teclas[] = {
      {"Enter", QKeyCombination(Qt::Key_Return)},
      {"Delete", QKeyCombination(Qt::Key_Delete)},
      {"Ctrl+E", QKeyCombination(Qt::ControlModifier, Qt::Key_E)},
      {"Ctrl+Shift+C", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C)},
  };
  for (const auto& t : teclas) {
    suporte::RespostaDialogo<QDialog> nenhum([](QDialog&) { return false; });
    const QStringList caixas = suporte::FecharCaixas([&] {
      QTest::keyClick(tabela, t.tecla.key(), t.tecla.keyboardModifiers());
      suporte::AtenderPendentes();
    });
    EXPECT_TRUE(caixas.isEmpty()) << t.nome << ": " << caixas.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(nenhum.visto) << t.nome;
  }
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));  // no PDF copied
  EXPECT_EQ(livro::TLivroRecibos(Livro()).Ler(2)->situacao, livro::Situacao::Emitido);
}

// Each button of both windows shows its command: caption and tooltip as the
// action has them, enabled with it, and a click triggers it.
TEST_F(CancelamentoNaJanela, BotoesMostramSuasAcoes) {
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  const struct {
    QWidget* janela;
    const char* botao;
    const char* acao;
  } casos[] = {
      {janela_.get(), "btnImprimir", "acaoImprimir"},     {janela_.get(), "btnSair", "acaoSair"},
      {janela_.get(), "btnRecibos", "acaoRecibos"},       {janela_.get(), "btnSalvarPdf", "acaoSalvarPdf"},
      {janela_.get(), "btnNovoRecibo", "acaoNovoRecibo"}, {janela_.get(), "btnVisualizar", "acaoVisualizar"},
      {recibos, "btnReimprimir", "acaoReimprimir"},       {recibos, "btnExportarCsv", "acaoExportarCsv"},
      {recibos, "btnFechar", "acaoFechar"},               {recibos, "btnCancelarRecibo", "acaoCancelarRecibo"},
      {recibos, "btnCorrigir", "acaoCorrigir"},           {recibos, "btnEmitirDeNovo", "acaoEmitirDeNovo"},
      {recibos, "btnInformeAnual", "acaoInformeAnual"},   {recibos, "btnCopiarLivro", "acaoCopiarLivro"},
      {recibos, "btnConfiguracoes", "acaoConfiguracoes"}, {recibos, "btnCarneLeao", "acaoCarneLeao"},
      {recibos, "btnEmitirMes", "acaoEmitirMes"},
  };
  for (const auto& c : casos) {
    auto* botao = c.janela->findChild<QPushButton*>(c.botao);
    auto* acao = c.janela->findChild<QAction*>(c.acao);
    ASSERT_NE(botao, nullptr) << c.botao;
    ASSERT_NE(acao, nullptr) << c.acao;
    if (!botao->text().isEmpty()) {
      EXPECT_EQ(botao->text(), acao->text()) << c.botao;
    }
    EXPECT_EQ(botao->isEnabled(), acao->isEnabled()) << c.botao;
    if (!botao->toolTip().isEmpty()) {
      EXPECT_EQ(botao->toolTip(), acao->toolTip()) << c.botao;
    }
  }
  // The tooltips name the keys the actions have.
  EXPECT_EQ(janela_->findChild<QPushButton*>("btnRecibos")->toolTip(), "Recibos emitidos (Ctrl+H)");
  EXPECT_EQ(janela_->findChild<QPushButton*>("btnVisualizar")->toolTip(),
            "Visualizar o recibo antes de emitir (Ctrl+P)");
  EXPECT_TRUE(janela_->findChild<QPushButton*>("btnVisualizar")->text().isEmpty());  // a glyph only
  // Disabled with its action (no receipt to cancel in an empty book), and
  // enabled again with it.
  auto* cancelar = recibos->findChild<QAction*>("acaoCancelarRecibo");
  auto* botao = recibos->findChild<QPushButton*>("btnCancelarRecibo");
  cancelar->setEnabled(false);
  EXPECT_FALSE(botao->isEnabled());
  cancelar->setEnabled(true);
  EXPECT_TRUE(botao->isEnabled());
  // A click triggers the action.
  QSignalSpy disparos(recibos->findChild<QAction*>("acaoFechar"), &QAction::triggered);
  QTest::mouseClick(recibos->findChild<QPushButton*>("btnFechar"), Qt::LeftButton);
  EXPECT_EQ(disparos.count(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return janela_->findChild<ui::TformRecibos*>("formRecibos") == nullptr; }, 2000));
}
