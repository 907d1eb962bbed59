// "Exportar para o Carnê-Leão" in "Recibos emitidos" as the user meets it:
// GIVEN a window on settings of its own (an issuer, its kind of income) and
// a book beside them, WHEN the user presses the button and answers the real
// dialogs with keys (the year and month, Qt's save dialog), THEN the file
// holds the rows, the message names the files, a refusal is said and writes
// nothing, and the month's total stands beside the footer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "livro/livro.h"
#include "suporte/dialogos.h"
#include "suporte/formato.h"
#include "suporte/janela.h"
#include "ui/campos.h"
#include "ui/historico.h"

namespace {

// What the user answers in the dialogs of one export.
struct TRespostas {
  QString ano;        // typed over the year offered; empty keeps it
  int mesesAbaixo = 0;  // Down presses in the month's list (0: the whole year)
  QString arquivo;    // typed as the file's name
};

// What the dialogs showed.
struct TVisto {
  int anoOferecido = 0;
  QString mesOferecido;
  QString nomeSugerido;
  QString pastaSugerida;
  QStringList mensagens;  // the message boxes' texts, in order
};

// The year the export offers today: the declaration of the year before is
// made until May.
int AnoDeHoje() {
  const QDate hoje = QDate::currentDate();
  return hoje.month() <= 5 ? hoje.year() - 1 : hoje.year();
}

class CarneLeaoNaJanela : public suporte::FormatoBrasileiroTeste {
 protected:
  CarneLeaoNaJanela() : janela_(true) {}

  bool Abrir(const QByteArray& configuracao) {
    QFile ini(janela_.Ini());
    if (!ini.open(QIODevice::WriteOnly)) return false;
    ini.write("[Config]\nEmitente=MARIA PROPRIETARIA\n" + configuracao);
    ini.close();
    return janela_.Abrir();
  }
  ui::TformRecibos* Historico() {
    janela_->btnRecibosClick();
    auto* historico = janela_->findChild<ui::TformRecibos*>("formRecibos");
    // Its list is read on a worker: the month's total follows it.
    if (historico != nullptr) {
      EXPECT_TRUE(suporte::ListaLida(*historico));
    }
    return historico;
  }
  // Books one issued receipt of the issuer.
  void Emitir(const char* pagador, const QDate& data, std::int64_t centavos, const char* cpfPagador = "",
              std::vector<recibo::TItem> itens = {}) const {
    livro::TLivroRecibos livro(janela_.Livro());
    livro::Recibo r;
    r.pagador = pagador;
    r.cpfCnpjPagador = cpfPagador;
    r.data = data.toString(Qt::ISODate).toStdString();
    r.itens = std::move(itens);
    r.valorCentavos = r.itens.empty() ? centavos : recibo::SomaItens(r.itens);
    r.referente = "ALUGUEL";
    r.emitente = "MARIA PROPRIETARIA";
    r.cpfCnpj = "111.444.777-35";
    livro.Concluir(livro.Registrar(r), recibo::Situacao::Emitido);
  }

  // Presses "Exportar para o Carnê-Leão" and answers each dialog as `r` says.
  TVisto Exportar(ui::TformRecibos& historico, const TRespostas& r) {
    TVisto visto;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
        visto.mensagens << caixa->text();
        QTest::keyClick(caixa, Qt::Key_Return);
      } else if (modal->objectName() == "dlgCarneLeao") {
        auto* ano = modal->findChild<QSpinBox*>("spnAnoCarne");
        auto* mes = modal->findChild<QComboBox*>("cmbMesCarne");
        visto.anoOferecido = ano->value();
        visto.mesOferecido = mes->currentText();
        if (!r.ano.isEmpty()) {
          ano->setFocus();
          ano->selectAll();
          QTest::keyClicks(ano, r.ano);
        }
        for (int i = 0; i < r.mesesAbaixo; ++i) QTest::keyClick(mes, Qt::Key_Down);
        QTest::keyClick(ano, Qt::Key_Return);
      } else if (auto* dialogo = qobject_cast<QFileDialog*>(modal)) {
        auto* nome = dialogo->findChild<QLineEdit*>("fileNameEdit");
        visto.nomeSugerido = nome->text();
        visto.pastaSugerida = dialogo->directory().absolutePath();
        nome->setText(r.arquivo);
        QTest::keyClick(nome, Qt::Key_Return);
      }
    });
    relogio.start(20);
    historico.findChild<QPushButton*>("btnCarneLeao")->click();
    relogio.stop();
    return visto;
  }
  static QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  suporte::JanelaDeTeste janela_;
};

TEST_F(CarneLeaoNaJanela, OAnoOferecidoOuUmMesPeloTeclado) {
  ASSERT_TRUE(Abrir("CPF/CNPJ=111.444.777-35\nNaturezaRendimento=aluguel\n"));
  const int ano = AnoDeHoje();
  Emitir("ANA SOUZA", QDate(ano, 1, 5), 150000);
  Emitir("BRUNO LIMA", QDate(ano, 3, 6), 0, "", {{"ALUGUEL", 90000}, {"IPTU", 10000, true}});
  Emitir("CARLA DIAS", QDate(ano + 1, 1, 7), 80000);  // the year after
  ui::TformRecibos* historico = Historico();
  ASSERT_NE(historico, nullptr);

  const QString csv = janela_.Casa("carne.csv");
  const TVisto todo = Exportar(*historico, {{}, 0, csv});
  EXPECT_EQ(todo.anoOferecido, ano);
  EXPECT_EQ(todo.mesOferecido, "O ano todo");
  EXPECT_EQ(todo.nomeSugerido, QStringLiteral("carne-leao-%1.csv").arg(ano));
  // The user's documents (the test's own HOME here; Windows' Documents under Wine).
  EXPECT_EQ(todo.pastaSugerida, QDir(ui::PastaDocumentos()).absolutePath());
  const QByteArray a = QByteArray::number(ano);
  EXPECT_EQ(Ler(csv), "05/01/" + a + ";R01.003.001;;1500,00;;ALUGUEL - Recibo N\xBA 000001;PF\r\n"
                      "06/03/" + a + ";R01.003.001;;1000,00;100,00;ALUGUEL - Recibo N\xBA 000002;PF\r\n");
  ASSERT_EQ(todo.mensagens.size(), 1);
  EXPECT_TRUE(todo.mensagens[0].startsWith("O arquivo do Carnê-Leão foi gravado:\n" + csv + "\n"))
      << todo.mensagens[0].toStdString();

  // Another year typed, and March chosen with the arrow keys.
  const QString marco = janela_.Casa("marco.csv");
  const TVisto mes = Exportar(*historico, {QString::number(ano), 3, marco});
  EXPECT_EQ(mes.nomeSugerido, QStringLiteral("carne-leao-%1-03.csv").arg(ano));
  EXPECT_EQ(Ler(marco), "06/03/" + a + ";R01.003.001;;1000,00;100,00;ALUGUEL - Recibo N\xBA 000002;PF\r\n");
  const QString seguinte = janela_.Casa("seguinte.csv");
  const TVisto depois = Exportar(*historico, {QString::number(ano + 1), 0, seguinte});
  EXPECT_EQ(depois.nomeSugerido, QStringLiteral("carne-leao-%1.csv").arg(ano + 1));
  EXPECT_EQ(Ler(seguinte), "07/01/" + QByteArray::number(ano + 1) +
                               ";R01.003.001;;800,00;;ALUGUEL - Recibo N\xBA 000003;PF\r\n");
  // A period without receipts: an empty file, said so.
  const QString vazio = janela_.Casa("vazio.csv");
  const TVisto nada = Exportar(*historico, {QString::number(ano), 2, vazio});
  ASSERT_EQ(nada.mensagens.size(), 1);
  EXPECT_TRUE(nada.mensagens[0].startsWith("Nenhum recibo válido")) << nada.mensagens[0].toStdString();
  EXPECT_TRUE(QFile::exists(vazio));
}

// Each refusal in the core's words; no file is left. What the issuer's
// settings lack is said before any dialog opens.
TEST_F(CarneLeaoNaJanela, RecusasDitasSemArquivo) {
  const struct {
    const char* caso;
    QByteArray configuracao;
    bool dialogos;  // whether the year and the file are asked first
    QStringList palavras;
  } casos[] = {
      {"CNPJ", "CPF/CNPJ=11.222.333/0001-81\nNaturezaRendimento=aluguel\n", false,
       {"O Carnê-Leão é só de pessoas físicas", "11.222.333/0001-81"}},
      {"no kind of income", "CPF/CNPJ=111.444.777-35\n", false, {"Escolha a natureza do rendimento"}},
      {"payers without CPF", "CPF/CNPJ=111.444.777-35\nNaturezaRendimento=trabalho\nOcupacao=225\n", true,
       {"O trabalho não assalariado pede o CPF de quem pagou", "Nº 000001 - ANA SOUZA"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    janela_.Fechar();
    ASSERT_TRUE(Abrir(c.configuracao));
    QFile::remove(janela_.Livro());
    Emitir("ANA SOUZA", QDate(AnoDeHoje(), 2, 1), 100000);
    Emitir("BRUNO LIMA", QDate(AnoDeHoje(), 2, 2), 100000, "529.982.247-25");
    ui::TformRecibos* historico = Historico();
    ASSERT_NE(historico, nullptr);
    const QString csv = janela_.Casa("recusado.csv");
    const TVisto visto = Exportar(*historico, {{}, 0, csv});
    EXPECT_EQ(visto.anoOferecido != 0, c.dialogos);
    EXPECT_EQ(!visto.nomeSugerido.isEmpty(), c.dialogos);
    ASSERT_EQ(visto.mensagens.size(), 1);
    for (const QString& p : c.palavras) EXPECT_TRUE(visto.mensagens[0].contains(p)) << visto.mensagens[0].toStdString();
    EXPECT_FALSE(visto.mensagens[0].contains("BRUNO")) << visto.mensagens[0].toStdString();
    EXPECT_FALSE(QFile::exists(csv));
    historico->close();
  }
}

// Past 1000 rows a second file, named with the first in the message.
TEST_F(CarneLeaoNaJanela, SegundoArquivoNomeadoNaMensagem) {
  ASSERT_TRUE(Abrir("CPF/CNPJ=111.444.777-35\nNaturezaRendimento=outros\n"));
  {
    livro::TLivroRecibos livro(janela_.Livro());
    for (int i = 0; i < 1001; ++i) {
      livro::Recibo r;
      r.pagador = "ANA SOUZA";
      r.data = QDate(AnoDeHoje(), 4, 1).toString(Qt::ISODate).toStdString();
      r.valorCentavos = 1000;
      r.cpfCnpj = "111.444.777-35";
      livro.Concluir(livro.Registrar(r), recibo::Situacao::Emitido);
    }
  }
  ui::TformRecibos* historico = Historico();
  ASSERT_NE(historico, nullptr);
  const QString csv = janela_.Casa("ano.csv");
  const TVisto visto = Exportar(*historico, {{}, 0, csv});
  ASSERT_EQ(visto.mensagens.size(), 1);
  const QString segundo = janela_.Casa("ano-2.csv");
  EXPECT_TRUE(visto.mensagens[0].startsWith("Os recibos passam de 1000 linhas")) << visto.mensagens[0].toStdString();
  EXPECT_TRUE(visto.mensagens[0].endsWith(csv + "\n" + segundo)) << visto.mensagens[0].toStdString();
  EXPECT_EQ(Ler(csv).count("\r\n"), 1000);
  EXPECT_EQ(Ler(segundo).count("\r\n"), 1);
}

// The month the list's period begins in (this month without one): its
// valid receipts of the issuer, read again as the period or the book change.
TEST_F(CarneLeaoNaJanela, TotalDoMesAoLadoDoRodape) {
  ASSERT_TRUE(Abrir("CPF/CNPJ=111.444.777-35\nNaturezaRendimento=aluguel\n"));
  const QDate hoje = QDate::currentDate();
  const QDate antes = hoje.addMonths(-1);
  Emitir("ANA SOUZA", hoje, 0, "", {{"ALUGUEL", 150000}, {"CONDOMÍNIO", 30050, true}});
  Emitir("BRUNO LIMA", QDate(hoje.year(), hoje.month(), 1), 90000);
  Emitir("CARLA DIAS", antes, 70000);
  ui::TformRecibos* historico = Historico();
  ASSERT_NE(historico, nullptr);
  auto* total = historico->findChild<QLabel*>("lblCarneLeao");
  ASSERT_NE(total, nullptr);
  const QString mes = hoje.toString("MM/yyyy");
  EXPECT_TRUE(total->isVisible());
  EXPECT_EQ(total->text(), "Carnê-Leão " + mes + ": 2.700,50 (2 recibos) · dedução 300,50");

  historico->findChild<QCheckBox*>("chkPeriodo")->setChecked(true);
  historico->findChild<QDateEdit*>("dtpDe")->setDate(QDate(antes.year(), antes.month(), 1));
  const QString esperado = "Carnê-Leão " + antes.toString("MM/yyyy") + ": 700,00 (1 recibo)";
  EXPECT_TRUE(QTest::qWaitFor([&] { return total->text() == esperado; }, 2000)) << total->text().toStdString();

  // Another copy books one more in that month: the next search shows it.
  Emitir("DANIEL REIS", antes, 10000);
  historico->Consultar();
  ASSERT_TRUE(suporte::ListaLida(*historico));
  EXPECT_EQ(total->text(), "Carnê-Leão " + antes.toString("MM/yyyy") + ": 800,00 (2 recibos)");
}

// The month's total follows the book as the list does: what this copy does
// shows at once (a receipt saved as a PDF from the window, a correction:
// the old one replaced, the new one counted), and another copy's
// cancellation, which takes no number, at the next search.
TEST_F(CarneLeaoNaJanela, TotalDoMesSegueOLivroComoALista) {
  ASSERT_TRUE(Abrir("CPF/CNPJ=111.444.777-35\nNaturezaRendimento=aluguel\n"));
  const QDate hoje = QDate::currentDate();
  Emitir("ANA SOUZA", hoje, 150000, "529.982.247-25");
  ui::TformRecibos* historico = Historico();
  ASSERT_NE(historico, nullptr);
  auto* total = historico->findChild<QLabel*>("lblCarneLeao");
  ASSERT_NE(total, nullptr);
  const QString mes = "Carnê-Leão " + hoje.toString("MM/yyyy") + ": ";
  EXPECT_EQ(total->text(), mes + "1.500,00 (1 recibo)");
  // Saves the form as a PDF with Ctrl+S, the file dialog answered by Enter.
  auto salvar = [this] {
    suporte::RespostaDialogo<QFileDialog> dialogo([](QFileDialog& d) {
      if (auto* nome = d.findChild<QLineEdit*>("fileNameEdit")) QTest::keyClick(nome, Qt::Key_Return);
      return false;
    });
    EXPECT_TRUE(janela_.Ativar());
    janela_.Campo("edtDestinatario")->setFocus();
    QTest::keyClick(janela_.Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogo.visto) << "no file dialog";
  };
  janela_.Campo("edtDestinatario")->setText("BRUNO LIMA");
  janela_.Campo("edtValor")->setText("900");
  salvar();
  EXPECT_TRUE(QTest::qWaitFor([&] { return total->text() == mes + "2.400,00 (2 recibos)"; }, 3000))
      << total->text().toStdString();

  // "Corrigir" on Ana's receipt: the same amount under a new number.
  ASSERT_TRUE(QTest::qWaitFor([&] { return historico->Modelo()->rowCount() == 2; }, 2000));
  ASSERT_TRUE(suporte::ListaLida(*historico));
  auto* lista = historico->findChild<QTableView*>("tblRecibos");
  for (int i = 0; i < historico->Modelo()->rowCount(); ++i) {
    if (historico->Modelo()->Numero(i) == 1) lista->selectRow(i);
  }
  historico->findChild<QPushButton*>("btnCorrigir")->click();
  ASSERT_EQ(janela_->ReciboDoFormulario().substitui, 1);
  janela_.Campo("edtValor")->setText("1600");
  salvar();
  EXPECT_TRUE(QTest::qWaitFor([&] { return total->text() == mes + "2.500,00 (2 recibos)"; }, 3000))
      << total->text().toStdString();

  // Another copy cancels one (the next number stays as it was): the next
  // search shows it in the list and in the total alike.
  livro::TLivroRecibos(janela_.Livro()).Cancelar(2, "ERRADO");
  historico->Consultar();
  ASSERT_TRUE(suporte::ListaLida(*historico));
  EXPECT_EQ(total->text(), mes + "1.600,00 (1 recibo)");
}

// The issuer typed in the window this session (the settings file is written
// on closing): the history's total and export take the window's CPF/CNPJ,
// not the one the program started with.
TEST_F(CarneLeaoNaJanela, EmitenteDigitadoNaJanelaValeSemFecharOPrograma) {
  const struct {
    const char* caso;
    QByteArray configuracao;
    const char* digitado;
    bool total;            // the month's total shown
    QString palavra;       // in the one message of the export
  } casos[] = {
      {"CPF typed where there was none", "NaturezaRendimento=aluguel\n", "11144477735", true,
       "O arquivo do Carnê-Leão foi gravado"},
      {"CNPJ typed over the CPF read", "CPF/CNPJ=111.444.777-35\nNaturezaRendimento=aluguel\n", "11222333000181",
       false, "11.222.333/0001-81"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    janela_.Fechar();
    ASSERT_TRUE(Abrir(c.configuracao));
    QFile::remove(janela_.Livro());
    // One this month, for the total, and one in the year the export offers.
    const QDate hoje = QDate::currentDate();
    Emitir("ANA SOUZA", hoje, 150000);
    Emitir("BRUNO LIMA", AnoDeHoje() < hoje.year() ? QDate(AnoDeHoje(), 12, 31) : QDate(hoje.year(), 1, 1), 90000);
    QLineEdit* cpf = janela_.Campo("edtCPF");
    cpf->setFocus();
    cpf->selectAll();
    QTest::keyClick(cpf, Qt::Key_Delete);
    QTest::keyClicks(cpf, QString::fromLatin1(c.digitado));
    QTest::keyClick(cpf, Qt::Key_Tab);
    ui::TformRecibos* historico = Historico();
    ASSERT_NE(historico, nullptr);
    auto* total = historico->findChild<QLabel*>("lblCarneLeao");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->isVisible(), c.total);
    if (c.total) {
      EXPECT_TRUE(total->text().contains("1.500,00 (1 recibo)")) << total->text().toStdString();
    }
    const QString csv = janela_.Casa("digitado.csv");
    QFile::remove(csv);
    const TVisto visto = Exportar(*historico, {{}, 0, csv});
    ASSERT_EQ(visto.mensagens.size(), 1);
    EXPECT_TRUE(visto.mensagens[0].contains(c.palavra)) << visto.mensagens[0].toStdString();
    EXPECT_EQ(QFile::exists(csv), c.total);
    historico->close();
  }
}

}  // namespace
