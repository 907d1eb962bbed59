// "Emitir o mês" and "Emitir de novo" from a cancelled receipt, in
// "Recibos emitidos". GIVEN a window on a settings file in a temporary folder
// (the book beside it, HOME of its own), WHEN the user acts with real keys
// on the real dialog, THEN ...
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "livro/livro.h"
#include "nucleo/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/formato.h"
#include "suporte/janela.h"
#include "suporte/recibos.h"
#include "ui/campos.h"
#include "ui/emitirmes.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"

namespace {

using ui::TformEmitirMes;

// The month before today's, and its text as a receipt refers to it.
QDate DiaDoMesAnterior() {
  const QDate hoje = QDate::currentDate();
  return QDate(hoje.year(), hoje.month(), 1).addMonths(-1).addDays(4);
}
std::string MesAno(QDate d) { return d.toString(QStringLiteral("MM/yyyy")).toStdString(); }

class MesNaJanela : public suporte::FormatoBrasileiroTeste {
 protected:
  MesNaJanela() : janela_(true) {}
  void SetUp() override { ASSERT_TRUE(janela_.Abrir()); }
  std::int64_t Registrar(recibo::TRecibo r, bool cancelar = false) {
    livro::TLivroRecibos livro(janela_.Livro());
    const std::int64_t n = livro.Registrar(r);
    livro.Concluir(n, recibo::Situacao::Emitido);
    if (cancelar) livro.Cancelar(n, "Emitido por engano");
    return n;
  }
  ui::TformRecibos* AbrirRecibos() {
    janela_->btnRecibosClick();
    return suporte::HistoricoMostrado(*janela_.get());
  }
  // F2 on the list's current cell, `texto` typed over it, Enter.
  static void EditarValor(QTableWidget& tabela, const char* texto) {
    QTest::keyClick(&tabela, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(texto));
    QTest::keyClick(editor, Qt::Key_Return);
    suporte::AtenderPendentes();  // the view commits the edit in a queued call
  }

  suporte::JanelaDeTeste janela_;
};

// The month's list by keys: last month's payers, none ticked, Space ticks
// one, F2 changes its amount (read as Valor reads it, the words following),
// "Emitir" issues it as a PDF in the PDF folder, and the list then leaves it out.
TEST_F(MesNaJanela, EmitirOMesComTeclas) {
  const QDate anterior = DiaDoMesAnterior();
  const std::string data = anterior.toString(Qt::ISODate).toStdString();
  recibo::TRecibo ana = suporte::ReciboDoLivro("ANA", 100000, data);
  ana.referente = "ALUGUEL " + MesAno(anterior);
  Registrar(ana);
  recibo::TRecibo bia = suporte::ReciboDoLivro("BIA", 150000, data);
  bia.itens = {{"ALUGUEL " + MesAno(anterior), 120000, false}, {"IPTU", 30000, true}};
  Registrar(bia);
  Registrar(suporte::ReciboDoLivro("CARLA", 100000, data));
  Registrar(suporte::ReciboDoLivro("CARLA", 100000, QDate::currentDate().toString(Qt::ISODate).toStdString()));
  Registrar(suporte::ReciboDoLivro("DANI", 100000, data), true);

  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  QString mensagem;
  suporte::RespostaDialogo<QMessageBox> resultado([&mensagem](QMessageBox& caixa) {
    mensagem = caixa.text();
    EXPECT_EQ(caixa.objectName(), "msgMesEmitido");
    return true;
  });
  bool visto = false;
  suporte::AoAbrirDialogo<TformEmitirMes> dialogo([&](TformEmitirMes& d) {
    visto = true;
    auto* tabela = d.findChild<QTableWidget*>("tblMes");
    auto* emitir = d.findChild<QPushButton*>("btnEmitir");
    ASSERT_NE(tabela, nullptr);
    ASSERT_NE(emitir, nullptr);
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(d.findChild<QDateEdit*>("dtpMes")->date(), QDate(hoje.year(), hoje.month(), 1));
    EXPECT_TRUE(d.findChild<QRadioButton*>("rbPdf")->isChecked());
    // GIVEN last month's payers, as they would be issued now, none ticked.
    ASSERT_EQ(tabela->rowCount(), 2);
    EXPECT_EQ(tabela->item(0, TformEmitirMes::ColPagador)->text(), "ANA");
    EXPECT_EQ(tabela->item(1, TformEmitirMes::ColPagador)->text(), "BIA");
    const std::string seguinte = MesAno(anterior.addMonths(1));
    EXPECT_EQ(tabela->item(0, TformEmitirMes::ColReferente)->text().toStdString(), "ALUGUEL " + seguinte);
    EXPECT_EQ(tabela->item(1, TformEmitirMes::ColValor)->text(), "1.500,00");
    for (int linha = 0; linha < 2; ++linha) {
      EXPECT_EQ(tabela->item(linha, TformEmitirMes::ColPagador)->checkState(), Qt::Unchecked) << linha;
    }
    EXPECT_FALSE(emitir->isEnabled());
    EXPECT_TRUE(d.Marcados().empty());
    // An itemised amount is its items' sum: not edited here.
    EXPECT_FALSE(tabela->item(1, TformEmitirMes::ColValor)->flags() & Qt::ItemIsEditable);

    // WHEN Space on ANA's row, then F2 on its amount, typed, and Enter.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    tabela->setFocus();
    ASSERT_EQ(tabela->currentRow(), 0);
    QTest::keyClick(tabela, Qt::Key_Space);
    EXPECT_EQ(tabela->item(0, TformEmitirMes::ColPagador)->checkState(), Qt::Checked);
    EXPECT_TRUE(emitir->isEnabled());
    // Enter in the list issues nothing: a receipt says the money came, and
    // only "Emitir" itself says so.
    const std::int64_t antes = livro::TLivroRecibos(janela_.Livro()).Quantidade();
    QTest::keyClick(tabela, Qt::Key_Return);
    suporte::AtenderPendentes();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(livro::TLivroRecibos(janela_.Livro()).Quantidade(), antes);
    QTest::keyClick(tabela, Qt::Key_Right);
    QTest::keyClick(tabela, Qt::Key_Right);
    // Each amount read as Valor reads it: one that cannot be counted stays
    // as typed, is said and cannot be issued; one read otherwise than
    // typed is shown with its reading; the words follow the amount.
    const struct {
      const char* digitado;
      const char* mostrado;
      std::int64_t centavos;  // 0: refused
      bool aviso;
    } valores[] = {
        {"1.234,5", "1.234,50", 123450, false},
        {"999999999999999999999", "999999999999999999999", 0, true},
        {"-50", "50,00", 5000, true},
        {"1234,50", "1.234,50", 123450, false},
    };
    for (const auto& v : valores) {
      SCOPED_TRACE(v.digitado);
      ASSERT_NO_FATAL_FAILURE(EditarValor(*tabela, v.digitado));
      QTableWidgetItem* valor = tabela->item(0, TformEmitirMes::ColValor);
      EXPECT_EQ(valor->text(), v.mostrado);
      EXPECT_EQ(valor->toolTip().isEmpty(), !v.aviso) << valor->toolTip().toStdString();
      if (v.centavos == 0) {
        EXPECT_THROW(static_cast<void>(d.Marcados()), std::exception);
        continue;
      }
      const std::vector<recibo::TRecibo> marcados = d.Marcados();
      ASSERT_EQ(marcados.size(), 1U);
      EXPECT_EQ(marcados[0].valorCentavos, v.centavos);
      EXPECT_EQ(marcados[0].valorExtenso, ui::ValorPorExtensoDoRecibo(v.centavos));
    }

    // Tab past the choice (PDF, as it starts) to "Emitir", Space; the message
    // at the end says what went out.
    QTest::keyClick(tabela, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.findChild<QRadioButton*>("rbPdf"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), emitir);
    QTest::keyClick(emitir, Qt::Key_Space);
    EXPECT_TRUE(resultado.visto);
    // THEN ANA has this month's receipt: only BIA is left to issue.
    ASSERT_EQ(tabela->rowCount(), 1);
    EXPECT_EQ(tabela->item(0, TformEmitirMes::ColPagador)->text(), "BIA");
    d.reject();
  });
  recibos->findChild<QPushButton*>("btnEmitirMes")->click();
  ASSERT_TRUE(visto);
  EXPECT_TRUE(mensagem.contains("Recibos emitidos: 1.")) << mensagem.toStdString();

  livro::TLivroRecibos livro(janela_.Livro());
  ASSERT_EQ(livro.Quantidade(), 6);
  const std::optional<recibo::TRecibo> novo = livro.Ler(6);
  ASSERT_TRUE(novo.has_value());
  EXPECT_EQ(novo->pagador, "ANA");
  EXPECT_EQ(novo->valorCentavos, 123450);
  EXPECT_EQ(novo->data, QDate::currentDate().toString(Qt::ISODate).toStdString());
  EXPECT_EQ(novo->referente, "ALUGUEL " + MesAno(anterior.addMonths(1)));
  EXPECT_EQ(novo->situacao, recibo::Situacao::Emitido);
  const QString pdf = QDir(ui::PastaDocumentos()).filePath("Recibo 000006 - ANA.pdf");
  EXPECT_EQ(novo->saida, pdf.toStdString());
  EXPECT_TRUE(nucleo::PdfCompleto(pdf)) << pdf.toStdString();
}

// "Emitir de novo" on a cancelled receipt copies the one that replaced it;
// on one cancelled and not replaced it says so and copies nothing.
TEST_F(MesNaJanela, EmitirDeNovoDeUmCancelado) {
  recibo::TRecibo errado = suporte::ReciboDoLivro("ANA", 100000, "2026-02-05");
  errado.referente = "ALUGUEL 02/2026 (ERRADO)";
  Registrar(errado);  // 1, replaced by 2
  recibo::TRecibo certo = suporte::ReciboDoLivro("ANA", 110000, "2026-02-06");
  certo.referente = "ALUGUEL 02/2026";
  certo.substitui = 1;
  Registrar(certo);
  Registrar(suporte::ReciboDoLivro("BRUNO", 100000, "2026-02-07"), true);  // 3
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  auto* tabela = recibos->findChild<QTableView*>("tblRecibos");
  ASSERT_EQ(recibos->Modelo()->rowCount(), 3);
  ASSERT_EQ(recibos->Modelo()->Numero(2), 1);
  tabela->selectRow(2);
  recibos->findChild<QPushButton*>("btnEmitirDeNovo")->click();
  EXPECT_EQ(janela_.Campo("edtReferente")->text(), "ALUGUEL 03/2026");
  EXPECT_EQ(janela_.Campo("edtValor")->text(), "1.100,00");

  janela_.Campo("edtDestinatario")->setText("OUTRO");
  QString mensagem;
  suporte::RespostaDialogo<QMessageBox> aviso([&mensagem](QMessageBox& caixa) {
    mensagem = caixa.text();
    return true;
  });
  ASSERT_EQ(recibos->Modelo()->Numero(0), 3);
  tabela->selectRow(0);
  recibos->findChild<QPushButton*>("btnEmitirDeNovo")->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return aviso.visto; }, 2000));
  EXPECT_TRUE(mensagem.contains(QString::fromUtf8("000003 está cancelado e não foi substituído"))) << mensagem.toStdString();
  EXPECT_EQ(janela_.Campo("edtDestinatario")->text(), "OUTRO");  // nothing copied
}

}  // namespace
