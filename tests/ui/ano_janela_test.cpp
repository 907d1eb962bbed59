// Itemised receipts in the window ("Discriminar", Ctrl+D), next month's
// receipt from "Recibos emitidos" ("Emitir de novo", Ctrl with a double
// click) and the history's footer. GIVEN a window on a settings file in a
// temporary folder (the book beside it), WHEN the user acts with real keys
// and clicks, THEN ...
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"
#include "ui/itens.h"
#include "ui/textosjanelas.h"
#include "suporte/dialogos.h"
#include "suporte/formato.h"
#include "suporte/janela.h"
#include "suporte/recibos.h"

namespace {

// Fills the next "Discriminar" dialog by `preencher`, then presses OK;
// `depois` sees the dialog after OK (still open when OK was refused) and
// closes it if it is.
class NoDialogoDeItens : public suporte::AoAbrirDialogo<ui::TformItens> {
 public:
  explicit NoDialogoDeItens(std::function<void(ui::TformItens&)> preencher,
                            std::function<void(ui::TformItens&)> depois = {})
      : AoAbrirDialogo([preencher = std::move(preencher), depois = std::move(depois)](ui::TformItens& d) {
          preencher(d);
          d.findChild<QDialogButtonBox*>("botoesItens")->button(QDialogButtonBox::Ok)->click();
          if (depois) depois(d);
          if (d.isVisible()) d.reject();
        }) {}
};

// Types line `n` (from 1): the description and the amount, as the user types.
void Linha(ui::TformItens& d, int n, const QString& descricao, const QString& valor) {
  auto* combo = d.findChild<QComboBox*>(QStringLiteral("cmbDescricao%1").arg(n));
  auto* edit = d.findChild<QLineEdit*>(QStringLiteral("edtValorItem%1").arg(n));
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(edit, nullptr);
  combo->lineEdit()->clear();
  bool ascii = true;
  for (const QChar c : descricao) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    QTest::keyClicks(combo->lineEdit(), descricao);
  } else {
    combo->setCurrentIndex(combo->findText(descricao));  // chosen from the list
    ASSERT_EQ(combo->currentText(), descricao);
  }
  edit->clear();
  QTest::keyClicks(edit, valor);
}

// Answers the next message box with `botao`; the question it put in `texto`.
void ResponderProximaCaixa(QMessageBox::StandardButton botao, QString* texto = nullptr) {
  auto* relogio = new QTimer;
  QObject::connect(relogio, &QTimer::timeout, [relogio, botao, texto] {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (caixa == nullptr || !caixa->isVisible()) return;
    relogio->stop();
    relogio->deleteLater();
    if (texto != nullptr) *texto = caixa->text();
    caixa->button(botao)->click();
  });
  relogio->start(20);
}

class AnoNaJanela : public suporte::FormatoBrasileiroTeste {
 protected:
  AnoNaJanela() : janela_(true) {}
  void SetUp() override {
    ASSERT_TRUE(janela_.Abrir());
    Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
  }
  QLineEdit* Campo(const char* nome) { return janela_.Campo(nome); }
  QString Livro() const { return janela_.Livro(); }
  void Discriminar() {
    ASSERT_TRUE(janela_.Ativar());
    Campo("edtReferente")->setFocus();
    QTest::keyClick(Campo("edtReferente"), Qt::Key_D, Qt::ControlModifier);
  }
  ui::TformRecibos* AbrirRecibos() {
    janela_->btnRecibosClick();
    auto* recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
    EXPECT_NE(recibos, nullptr);
    if (recibos != nullptr) {
      EXPECT_TRUE(suporte::ListaLida(*recibos));
    }
    return recibos;
  }

  suporte::JanelaDeTeste janela_;
};

TEST_F(AnoNaJanela, DiscriminarSomaEscreveEPrendeOValor) {
  // The trailing action inside "Referente a", with its tooltip and name.
  QAction* acao = janela_->findChild<QAction*>("acaoDiscriminar");
  ASSERT_NE(acao, nullptr);
  EXPECT_TRUE(Campo("edtReferente")->actions().contains(acao));
  EXPECT_TRUE(acao->toolTip().contains("Ctrl+D"));
  EXPECT_EQ(acao->text(), "Discriminar");

  NoDialogoDeItens dialogo([](ui::TformItens& d) {
    // The common descriptions are offered in each line.
    auto* combo = d.findChild<QComboBox*>("cmbDescricao1");
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->findText(QString::fromUtf8("Condomínio")), 0);
    EXPECT_GE(combo->findText(QStringLiteral("Desconto")), 0);
    Linha(d, 1, "Aluguel", "1.500");
    Linha(d, 2, QString::fromUtf8("Condomínio"), "450");
    Linha(d, 3, "IPTU", "120,00");
  });
  Discriminar();
  ASSERT_TRUE(dialogo.visto);
  EXPECT_EQ(Campo("edtValor")->text(), "2.070,00");
  EXPECT_TRUE(Campo("edtValor")->isReadOnly());
  EXPECT_EQ(Campo("edtValorExtenso")->text(), "DOIS MIL E SETENTA REAIS");
  EXPECT_EQ(Campo("edtReferente")->text(), QString::fromUtf8("ALUGUEL 1.500,00; CONDOMÍNIO 450,00; IPTU 120,00"));
  const recibo::TRecibo r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.valorCentavos, 207000);
  ASSERT_EQ(r.itens.size(), 3u);
  EXPECT_EQ(r.itens[1], (recibo::TItem{"CONDOMÍNIO", 45000}));
  // Typing in "Valor" changes nothing while there are items.
  QTest::keyClicks(Campo("edtValor"), "9");
  EXPECT_EQ(Campo("edtValor")->text(), "2.070,00");

  // A discount line lowers the sum; the words follow.
  NoDialogoDeItens desconto([](ui::TformItens& d) { Linha(d, 4, "Desconto", "-70"); });
  Discriminar();
  ASSERT_TRUE(desconto.visto);
  EXPECT_EQ(Campo("edtValor")->text(), "2.000,00");
  EXPECT_EQ(Campo("edtValorExtenso")->text(), "DOIS MIL REAIS");
  EXPECT_EQ(janela_->Itens().back(), (recibo::TItem{"DESCONTO", -7000}));

  // "Remover itens", confirmed: the amount is typed again.
  NoDialogoDeItens remover([](ui::TformItens& d) {
    ResponderProximaCaixa(QMessageBox::Yes);
    d.findChild<QPushButton*>("btnRemoverItens")->click();
  });
  Discriminar();
  ASSERT_TRUE(remover.visto);
  EXPECT_TRUE(janela_->Itens().empty());
  EXPECT_FALSE(Campo("edtValor")->isReadOnly());
  EXPECT_FALSE(Campo("edtReferente")->isReadOnly());
  EXPECT_EQ(Campo("edtReferente")->text(), "");
  EXPECT_TRUE(janela_->ReciboDoFormulario().itens.empty());
}

// In "Discriminar", Enter confirms wherever the focus is, "Remover itens"
// reached by Tab included; "Remover itens" asks before it empties the lines.
TEST_F(AnoNaJanela, EnterConfirmaERemoverItensPerguntaAntes) {
  // Runs `passos` in the next items dialog, with real keys; the dialog is
  // left to close by them.
  auto noDialogo = [&](const std::function<void(ui::TformItens&)>& passos) {
    bool visto = false;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
      auto* d = qobject_cast<ui::TformItens*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible()) return;
      relogio.stop();
      visto = true;
      passos(*d);
      if (d->isVisible()) d->reject();  // a step that failed leaves it open
    });
    relogio.start(20);
    Discriminar();
    EXPECT_TRUE(visto);
  };
  const std::vector<recibo::TItem> dois = {{"ALUGUEL", 150000}, {"IPTU", 12000}};
  // GIVEN two lines typed WHEN Tab goes on from the last line to the
  // buttons and Enter is pressed THEN the dialog confirms them.
  noDialogo([](ui::TformItens& d) {
    Linha(d, 1, "Aluguel", "1500");
    Linha(d, 2, "IPTU", "120");
    QWidget* ultimo = d.findChild<QLineEdit*>("edtValorItem10");
    ultimo->setFocus();
    QTest::keyClick(ultimo, Qt::Key_Tab);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_NE(foco, ultimo);
    QTest::keyClick(foco, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(janela_->Itens(), dois);
  // Enter on "Remover itens" itself confirms too, the items kept.
  noDialogo([](ui::TformItens& d) {
    auto* remover = d.findChild<QPushButton*>("btnRemoverItens");
    remover->setFocus();
    EXPECT_FALSE(remover->isDefault());
    QTest::keyClick(remover, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(janela_->Itens(), dois);
  // Pressed (Space), it asks; "No" keeps every line, and the dialog is open.
  QString pergunta;
  noDialogo([&](ui::TformItens& d) {
    auto* remover = d.findChild<QPushButton*>("btnRemoverItens");
    remover->setFocus();
    ResponderProximaCaixa(QMessageBox::No, &pergunta);
    QTest::keyClick(remover, Qt::Key_Space);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.findChild<QComboBox*>("cmbDescricao2")->currentText(), "IPTU");
    QTest::keyClick(d.findChild<QLineEdit*>("edtValorItem2"), Qt::Key_Enter);
  });
  EXPECT_EQ(pergunta, ui::textos::Texto(ui::textos::sremoveritenspergunta));
  EXPECT_EQ(janela_->Itens(), dois);
  // "Yes" empties them; confirmed, the amount is typed again.
  noDialogo([](ui::TformItens& d) {
    ResponderProximaCaixa(QMessageBox::Yes);
    QTest::keyClick(d.findChild<QPushButton*>("btnRemoverItens"), Qt::Key_Space);
    EXPECT_EQ(d.findChild<QComboBox*>("cmbDescricao1")->currentText(), "");
    QTest::keyClick(d.findChild<QLineEdit*>("edtValorItem1"), Qt::Key_Return);
  });
  EXPECT_TRUE(janela_->Itens().empty());
  EXPECT_FALSE(Campo("edtValor")->isReadOnly());
}

// Lines that cannot be read keep the dialog open with the reason; nothing
// changes in the window.
TEST_F(AnoNaJanela, LinhasErradasNaoFecham) {
  namespace msg = i18n::mensagens;
  struct Caso {
    QString descricao, valor;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"", "100", i18n::Formatar(msg::sitemdescricao.Texto(), {"2"})},
      {"Multa", "abc", i18n::Formatar(msg::sitemvalor.Texto(), {"2"})},
      {"Multa", "-", i18n::Formatar(msg::sitemvalor.Texto(), {"2"})},
      // Beyond the largest amount of an item.
      {"Multa", "1.000.000.000", i18n::Formatar(msg::sitemvalor.Texto(), {"2"})},
      {"Desconto", "-200", std::string(msg::sitensnegativo.Texto())},
      {"Desconto", "-100", std::string(msg::sitensnegativo.Texto())},  // a total of zero
  };
  Campo("edtValor")->setText("12,00");
  for (const Caso& c : casos) {
    QString visto;
    bool aberto = false;
    NoDialogoDeItens dialogo(
        [&c](ui::TformItens& d) {
          Linha(d, 1, "Aluguel", "100");
          Linha(d, 2, c.descricao, c.valor);
        },
        [&](ui::TformItens& d) {
          aberto = d.isVisible();
          visto = d.findChild<QLabel*>("lblErroItens")->text();
        });
    Discriminar();
    ASSERT_TRUE(dialogo.visto);
    EXPECT_TRUE(aberto) << c.valor.toStdString();
    EXPECT_EQ(visto.toStdString(), c.mensagem);
    EXPECT_TRUE(janela_->Itens().empty());
    EXPECT_EQ(Campo("edtValor")->text(), "12,00");
  }
}

TEST_F(AnoNaJanela, CentavosDoItemComoOValor) {
  const struct {
    const char* texto;
    std::optional<std::int64_t> centavos;
  } casos[] = {
      {"1.500", 150000}, {"1500,5", 150050}, {"-50", -5000}, {" -0,05 ", -5}, {"0", 0},
      {"999.999.999,99", 99'999'999'999}, {"1.000.000.000", std::nullopt}, {"-1.000.000.000", std::nullopt},
      {"", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt}, {",", std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(ui::CentavosDoItem(QString::fromUtf8(c.texto)), c.centavos) << c.texto;
}

// "Emitir de novo" fills the window as next month's receipt, items
// included, dated today; nothing is booked until the user issues it.
TEST_F(AnoNaJanela, EmitirDeNovoComOMesSeguinte) {
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo r = suporte::ReciboDoLivro("ANA SOUZA", 195000, "2026-12-05");
    r.enderecoPagador = "RUA A, 1";
    r.referente = "ALUGUEL 12/2026 1.500,00; CONDOMÍNIO DEZ/26 450,00";
    r.itens = {{"ALUGUEL 12/2026", 150000}, {"CONDOMÍNIO DEZ/26", 45000}};
    livro.Registrar(r);
    r.itens.clear();
    r.pagador = "BRUNO LIMA";
    r.valorCentavos = 80000;
    r.referente = "ALUGUEL DE DEZEMBRO/2026";
    livro.Registrar(r);
  }
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  auto* tabela = recibos->findChild<QTableView*>("tblRecibos");
  ASSERT_EQ(recibos->Modelo()->rowCount(), 2);
  tabela->selectRow(1);  // ANA's, the older
  recibos->findChild<QPushButton*>("btnEmitirDeNovo")->click();
  EXPECT_EQ(Campo("edtDestinatario")->text(), "ANA SOUZA");
  EXPECT_EQ(Campo("edtEndDestinatario")->text(), "RUA A, 1");
  EXPECT_EQ(Campo("edtReferente")->text(), QString::fromUtf8("ALUGUEL 01/2027 1.500,00; CONDOMÍNIO JAN/27 450,00"));
  EXPECT_EQ(Campo("edtValor")->text(), "1.950,00");
  EXPECT_TRUE(Campo("edtValor")->isReadOnly());
  const recibo::TRecibo r = janela_->ReciboDoFormulario();
  EXPECT_EQ(r.data, QDate::currentDate().toString(Qt::ISODate).toStdString());
  ASSERT_EQ(r.itens.size(), 2u);
  EXPECT_EQ(r.itens[0].descricao, "ALUGUEL 01/2027");

  // Ctrl with a double click on BRUNO's row, a receipt without items.
  const QRect linha = tabela->visualRect(recibos->Modelo()->index(0, livro::ColPagador));
  QTest::mouseDClick(tabela->viewport(), Qt::LeftButton, Qt::ControlModifier, linha.center());
  EXPECT_EQ(Campo("edtDestinatario")->text(), "BRUNO LIMA");
  EXPECT_EQ(Campo("edtReferente")->text(), "ALUGUEL DE JANEIRO/2027");
  EXPECT_EQ(Campo("edtValor")->text(), "800,00");
  EXPECT_FALSE(Campo("edtValor")->isReadOnly());
  EXPECT_TRUE(janela_->Itens().empty());
  // Nothing issued.
  EXPECT_EQ(livro::TLivroRecibos(Livro()).Quantidade(), 2);
}

// The footer: how many receipts the list holds and their total, for the
// search and range of dates as they change.
TEST_F(AnoNaJanela, RodapeComQuantidadeETotalDaLista) {
  {
    livro::TLivroRecibos livro(Livro());
    for (const auto& [pagador, centavos, data] :
         {std::tuple{"ANA SOUZA", 150000, "2026-01-05"}, std::tuple{"ANA SOUZA", 150000, "2026-02-05"},
          std::tuple{"BRUNO LIMA", 80050, "2026-02-07"}}) {
      livro::Recibo r;
      r.pagador = pagador;
      r.valorCentavos = centavos;
      r.data = data;
      livro.Registrar(r);
    }
  }
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  auto* rodape = recibos->findChild<QLabel*>("lblTotais");
  ASSERT_NE(rodape, nullptr);
  EXPECT_EQ(rodape->text(), QString::fromUtf8("3 recibos · Total 3.800,50"));
  auto* busca = recibos->findChild<QLineEdit*>("edtBusca");
  QTest::keyClicks(busca, "bruno");
  ASSERT_TRUE(QTest::qWaitFor([&] { return rodape->text() == QString::fromUtf8("1 recibo · Total 800,50"); }, 2000))
      << rodape->text().toStdString();
  busca->clear();
  recibos->findChild<QCheckBox*>("chkPeriodo")->setChecked(true);
  recibos->findChild<QDateEdit*>("dtpDe")->setDate(QDate(2026, 2, 1));
  recibos->findChild<QDateEdit*>("dtpAte")->setDate(QDate(2026, 2, 28));
  ASSERT_TRUE(QTest::qWaitFor([&] { return rodape->text() == QString::fromUtf8("2 recibos · Total 2.300,50"); }, 2000))
      << rodape->text().toStdString();
}

// "Informe anual" from the history: the year and the payer asked, the PDF
// saved where the user says, with that payer's receipts of that year, and
// a message saying where it went.
TEST_F(AnoNaJanela, InformeAnualPeloBotao) {
  {
    livro::TLivroRecibos livro(Livro());
    for (const auto& [pagador, data] : {std::pair{"ANA SOUZA", "2025-06-01"}, std::pair{"ANA SOUZA", "2025-07-01"},
                                        std::pair{"BRUNO LIMA", "2025-07-02"}, std::pair{"ANA SOUZA", "2026-01-01"}}) {
      livro::Recibo r;
      r.pagador = pagador;
      r.data = data;
      r.valorCentavos = 100000;
      r.emitente = "MARIA";
      livro.Registrar(r);
    }
  }
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  const QString pdf = janela_.Casa("informe ana.pdf");
  int passo = 0;
  QString aviso;
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (passo == 0 && modal->objectName() == "dlgInformeAnual") {
      passo = 1;
      modal->findChild<QSpinBox*>("spnAno")->setValue(2025);
      auto* pagador = modal->findChild<QLineEdit*>("edtPagadorInforme");
      pagador->clear();
      QTest::keyClicks(pagador, "ana souza");
      static_cast<QDialog*>(modal)->accept();
    } else if (passo == 1 && qobject_cast<QFileDialog*>(modal) != nullptr) {
      passo = 2;
      auto* nome = modal->findChild<QLineEdit*>("fileNameEdit");
      nome->setText(pdf);
      QTest::keyClick(nome, Qt::Key_Return);
    } else if (auto* caixa = qobject_cast<QMessageBox*>(modal); passo == 2 && caixa != nullptr) {
      passo = 3;
      aviso = caixa->objectName() + ": " + caixa->text();
      QTest::keyClick(caixa, Qt::Key_Return);
    }
  });
  relogio.start(20);
  recibos->findChild<QPushButton*>("btnInformeAnual")->click();
  relogio.stop();
  EXPECT_EQ(passo, 3);
  EXPECT_EQ(aviso, "msgInformeGravado: O informe anual foi gravado:\n" + pdf);
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess pdftotext;
  pdftotext.start(QStringLiteral(RECIBO_PDFTOTEXT), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(texto.contains("Informe de pagamentos - 2025"));
  EXPECT_TRUE(texto.contains("Pagador: ANA SOUZA"));
  EXPECT_TRUE(texto.contains("000001"));
  EXPECT_TRUE(texto.contains("000002"));
  EXPECT_FALSE(texto.contains("000003"));  // BRUNO's
  EXPECT_FALSE(texto.contains("000004"));  // 2026
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total do ano \\(2 recibos\\)\\s+2\\.000,00"))))
      << texto.toStdString();
}

// "Exportar CSV" onto the book itself, the file dialog's "already exists"
// answered yes: refused, the message naming both files, the book byte for
// byte.
TEST_F(AnoNaJanela, ExportarCsvSobreOLivroRecusado) {
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo r;
    r.pagador = "ANA SOUZA";
    r.data = "2026-01-01";
    r.valorCentavos = 100000;
    r.emitente = "MARIA";
    livro.Registrar(r);
  }
  ui::TformRecibos* recibos = AbrirRecibos();
  ASSERT_NE(recibos, nullptr);
  const auto bytes = [this] {
    QFile f(Livro());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray antes = bytes();
  int passo = 0;
  QString mensagem;
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
      if (passo == 1 && caixa->button(QMessageBox::Yes) != nullptr) {
        passo = 2;  // replace the file that exists: yes
        caixa->button(QMessageBox::Yes)->click();
        return;
      }
      passo = 3;
      mensagem = caixa->text();
      caixa->accept();
    } else if (passo == 0 && qobject_cast<QFileDialog*>(modal) != nullptr) {
      passo = 1;
      auto* nome = modal->findChild<QLineEdit*>("fileNameEdit");
      nome->setText(Livro());
      // Outside this handler: the question it opens must find the clock running.
      QTimer::singleShot(0, nome, [nome] { QTest::keyClick(nome, Qt::Key_Return); });
    }
  });
  relogio.start(20);
  recibos->findChild<QAction*>("acaoExportarCsv")->trigger();
  relogio.stop();
  EXPECT_EQ(passo, 3);
  namespace msg = i18n::mensagens;
  const std::string livro = Livro().toStdString();
  EXPECT_EQ(mensagem.toStdString(), i18n::Formatar(msg::sgravarcsv.Texto(), {livro}) + "\n" +
                                        i18n::Formatar(msg::scausaarquivoprograma.Texto(), {livro}));
  EXPECT_EQ(bytes(), antes);
  EXPECT_EQ(livro::TLivroRecibos(Livro()).Quantidade(), 1);
}

TEST(TextoTotais, SingularPluralECancelados) {
  EXPECT_EQ(ui::TextoTotais({}), QString::fromUtf8("0 recibos · Total 0,00"));
  EXPECT_EQ(ui::TextoTotais({1, 5, 0, 0}), QString::fromUtf8("1 recibo · Total 0,05"));
  EXPECT_EQ(ui::TextoTotais({12, 1800000, 2, 300000}),
            QString::fromUtf8("12 recibos · Total 18.000,00 · Cancelados: 2 (3.000,00)"));
}

}  // namespace
