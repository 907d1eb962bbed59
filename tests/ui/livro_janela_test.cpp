// The receipt book as the window offers it: "Salvar PDF" (Ctrl+S) with its
// suggested name, booking and the book that cannot take the receipt; the
// payers' completions; the window of the receipts issued (Ctrl+H) with its
// search and CSV export. GIVEN a window on a settings file in a temporary
// folder (the book beside it) and HOME in another, WHEN the user acts with
// real keys, THEN ...
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "../impressao/canvasgravador.h"
#include "i18n/mensagens.h"
#include "impressao/recibo.h"
#include "livro/livro.h"
#include "ui/definicaojanela.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"

namespace {

// Answers the next modal dialog of type D: runs `antes` on it, then accepts
// it (or rejects it when `antes` returns false).
template <typename D>
class Responder {
 public:
  explicit Responder(std::function<bool(D&)> antes) : antes_(std::move(antes)) {
    QObject::connect(&relogio_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible()) return;
      relogio_.stop();
      visto = true;
      const bool aceitar = antes_(*d);
      QDialog* dialogo = d;  // accept() is protected in some dialogs
      if (!dialogo->isVisible()) return;  // the answer closed it already
      if (aceitar) {
        dialogo->accept();
      } else {
        dialogo->reject();
      }
    });
    relogio_.start(20);
  }
  bool visto = false;

 private:
  std::function<bool(D&)> antes_;
  QTimer relogio_;
};

// As the user does: the whole path typed into the name field, then Enter.
bool DigitarCaminho(QFileDialog& d, const QString& caminho) {
  auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
  if (nome == nullptr) return false;
  nome->setText(caminho);
  QTest::keyClick(nome, Qt::Key_Return);
  return false;  // accepted by Enter already
}

class LivroNaJanela : public ::testing::Test {
 protected:
  void SetUp() override {
    casaAntiga_ = qgetenv("HOME");
    qputenv("HOME", casa_.path().toUtf8());
    janela_ = std::make_unique<ui::TformPrincipal>(dir_.filePath("recibo.ini"));
    janela_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
    Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
    Campo("edtValor")->setText("2500,10");
  }
  void TearDown() override {
    janela_.reset();
    qputenv("HOME", casaAntiga_);
  }
  QLineEdit* Campo(const char* nome) {
    auto* c = janela_->findChild<QLineEdit*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }
  QString Livro() const { return dir_.filePath("recibos.db"); }
  // Ctrl+S in the payer's field, the file dialog answered by Enter on the
  // name it suggests; returns that name.
  // The window active again, as after a dialog the user has closed (the
  // headless platform does not give the activation back by itself).
  void Ativar() {
    janela_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
  }
  QString SalvarComEnter() {
    Ativar();
    QString sugerido;
    Responder<QFileDialog> dialogo([&sugerido](QFileDialog& d) {
      auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
      if (nome == nullptr) return false;
      sugerido = QDir(d.directory()).filePath(nome->text());
      QTest::keyClick(nome, Qt::Key_Return);
      return false;  // Enter has accepted it already; a reject now is a no-op
    });
    Campo("edtDestinatario")->setFocus();
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogo.visto) << "no file dialog";
    return sugerido;
  }

  QTemporaryDir dir_;
  QTemporaryDir casa_;
  QByteArray casaAntiga_;
  std::unique_ptr<ui::TformPrincipal> janela_;
};

TEST_F(LivroNaJanela, BotoesNaParteLivreDoPainelSemTocarOsDaJanela) {
  // Their places are the window table's (checked against the required ones
  // with the window's controls); here: all four there, and none on another.
  QList<QRect> ocupados;
  for (const char* nome : {"btnRecibos", "btnSalvarPdf", "btnImprimir", "btnSair"}) {
    const ui::TDefinicaoControle* d = ui::ControleJanela(nome);
    ASSERT_NE(d, nullptr) << nome;
    const QRect r(d->esquerda, d->topo, d->largura, d->altura);
    auto* b = janela_->findChild<QPushButton*>(nome);
    ASSERT_NE(b, nullptr) << nome;
    EXPECT_EQ(b->parentWidget()->objectName(), "pnlBotoes") << nome;
    EXPECT_EQ(b->geometry(), r) << nome;
    for (const QRect& outro : ocupados) EXPECT_FALSE(outro.intersects(r)) << nome;
    ocupados << r;
  }
  EXPECT_EQ(janela_->findChild<QPushButton*>("btnSalvarPdf")->text(), "Salvar PDF");
  EXPECT_EQ(janela_->findChild<QPushButton*>("btnRecibos")->text(), "Recibos emitidos");
}

TEST_F(LivroNaJanela, CtrlSEnterGravaPdfComNomeSugeridoERegistra) {
  const QString primeiro = SalvarComEnter();
  // No Documents folder under this HOME: the home folder itself.
  EXPECT_EQ(primeiro, casa_.filePath("Recibo 000001 - JOSÉ DA SILVA.pdf"));
  QFile pdf(primeiro);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
  {
    livro::TLivroRecibos livro(Livro());
    const auto r = livro.Ler(1);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->valorCentavos, 250010);
    EXPECT_EQ(r->pagador, "JOSÉ DA SILVA");
    EXPECT_EQ(r->saida, primeiro.toStdString());
    EXPECT_EQ(r->situacao, livro::Situacao::Emitido);
  }
  // The next one in the last folder used, with the next number; a payer's
  // "/" does not make a folder.
  QDir(casa_.path()).mkpath("outra");
  Campo("edtDestinatario")->setText("A/B");
  Responder<QFileDialog> dialogo(
      [this](QFileDialog& d) { return DigitarCaminho(d, casa_.filePath("outra/x.pdf")); });
  Ativar();
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFile::exists(casa_.filePath("outra/x.pdf")));
  EXPECT_EQ(SalvarComEnter(), casa_.filePath("outra/Recibo 000003 - A-B.pdf"));
  EXPECT_TRUE(QFile::exists(casa_.filePath("outra/Recibo 000003 - A-B.pdf")));
}

// The amount is decided once. Typed last and saved with Ctrl+S from the
// amount field itself: the words while typing, the field (its leaving rule
// applied before the PDF), the figure and the words on paper, the book's row
// and the CSV cell all say the same amount.
TEST_F(LivroNaJanela, ValorDecididoUmaVezDaTelaAoPapelAoLivroEAoCsv) {
  struct Linha {
    const char* digitado;
    const char* palavras;
    const char* campo;
    std::int64_t centavos;
  };
  const Linha linhas[] = {
      {"1,005", "UM REAL E UM CENTAVO", "1,01", 101},  // half up at the centavo
      {"2,675", "DOIS REAIS E SESSENTA E OITO CENTAVOS", "2,68", 268},
      {"1,2345", "UM REAL E VINTE E TRÊS CENTAVOS", "1,23", 123},
      {"150.5", "CENTO E CINQUENTA REAIS E CINQUENTA CENTAVOS", "150,50", 15050},  // a decimal dot
      {"12.34", "DOZE REAIS E TRINTA E QUATRO CENTAVOS", "12,34", 1234},
      {"1.500", "UM MIL E QUINHENTOS REAIS", "1.500,00", 150000},  // a thousands dot
      {"0,004", "", "0,00", 0},
  };
  QLineEdit* valor = Campo("edtValor");
  QLineEdit* extenso = Campo("edtValorExtenso");
  int numero = 0;
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.digitado);
    Ativar();
    valor->setFocus(Qt::MouseFocusReason);
    valor->selectAll();
    QTest::keyClick(valor, Qt::Key_Delete);
    QTest::keyClicks(valor, QString::fromUtf8(l.digitado));
    EXPECT_EQ(extenso->text().toStdString(), l.palavras);  // while typing
    ASSERT_TRUE(valor->hasFocus());

    const QString arquivo = dir_.filePath(QStringLiteral("valor%1.pdf").arg(++numero));
    Responder<QFileDialog> dialogo([&](QFileDialog& d) { return DigitarCaminho(d, arquivo); });
    QTest::keyClick(valor, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(dialogo.visto);
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(valor->text().toStdString(), l.campo);
    EXPECT_EQ(extenso->text().toStdString(), l.palavras);

    impressao::teste::CanvasGravador canvas(254, 254);
    impressao::ImprimirRecibo(canvas, janela_->ReciboDoFormulario());
    std::vector<std::string> textos;
    for (const auto& o : canvas.operacoes) {
      if (o.tipo == impressao::teste::Operacao::Tipo::Texto) textos.push_back(o.texto);
    }
    ASSERT_GE(textos.size(), 3u);
    EXPECT_EQ(textos[2], l.campo);  // after the footer and "RECIBO"
    EXPECT_EQ(std::count(textos.begin(), textos.end(), std::string(l.palavras) + "***"), 1);

    livro::TLivroRecibos livro(Livro());
    const auto r = livro.Ler(numero);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->valorCentavos, l.centavos);
    EXPECT_EQ(r->valorExtenso, l.palavras);
  }

  livro::TLivroRecibos livro(Livro());
  QBuffer csv;
  csv.open(QIODevice::WriteOnly);
  ASSERT_EQ(livro.ExportarCsv(csv), static_cast<std::int64_t>(std::size(linhas)));
  const QStringList linhasCsv =
      QString::fromUtf8(csv.data().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhasCsv.size(), static_cast<qsizetype>(std::size(linhas)) + 1);
  for (qsizetype i = 1; i < linhasCsv.size(); ++i) {
    const std::vector<QString> c = livro::CamposCsv(linhasCsv[i]);
    ASSERT_GE(c.size(), 7u);
    const Linha& l = linhas[c[0].toInt() - 1];
    EXPECT_EQ(c[5].toStdString(), l.campo) << l.digitado;
    EXPECT_EQ(c[6].toStdString(), l.palavras) << l.digitado;
  }
}

TEST_F(LivroNaJanela, CancelarOArquivoNaoGastaNumero) {
  Responder<QFileDialog> dialogo([](QFileDialog&) { return false; });
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(dialogo.visto);
  livro::TLivroRecibos livro(Livro());
  EXPECT_EQ(livro.Quantidade(), 0);
  EXPECT_EQ(livro.ProximoNumero(), 1);
}

// Another copy holds the book: the message says so, and the user chooses.
TEST_F(LivroNaJanela, LivroPresoPerguntaESalvaSemRegistrarOuCancela) {
  { livro::TLivroRecibos criar(Livro()); }
  auto outra = QSqlDatabase::addDatabase("QSQLITE", "outra-copia");
  outra.setDatabaseName(Livro());
  ASSERT_TRUE(outra.open());
  ASSERT_TRUE(QSqlQuery(outra).exec("BEGIN IMMEDIATE"));

  for (const bool continuar : {false, true}) {
    const QString arquivo = casa_.filePath(continuar ? "sem-livro.pdf" : "cancelado.pdf");
    QString mensagem;
    Responder<QFileDialog> dialogo([&](QFileDialog& d) { return DigitarCaminho(d, arquivo); });
    Responder<QMessageBox> pergunta([&](QMessageBox& m) {
      mensagem = m.text();
      if (continuar) m.findChild<QPushButton*>("btnSemRegistro")->click();
      return false;
    });
    Ativar();
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(pergunta.visto);
    // The program's messages (Portuguese once the catalogs are loaded; the
    // book's tests check that).
    const std::string motivo =
        i18n::Formatar(i18n::mensagens::slivroemuso.Texto(), {Livro().toStdString()});
    EXPECT_EQ(mensagem.toStdString(), i18n::Formatar(i18n::mensagens::spdfsemlivro.Texto(), {motivo}));
    EXPECT_EQ(QFile::exists(arquivo), continuar) << arquivo.toStdString();
  }
  QSqlQuery(outra).exec("ROLLBACK");
  outra.close();
  outra = QSqlDatabase();
  QSqlDatabase::removeDatabase("outra-copia");
  livro::TLivroRecibos livro(Livro());
  EXPECT_EQ(livro.Quantidade(), 0);
}

TEST_F(LivroNaJanela, PagadoresDoLivroCompletamEPreenchemOEndereco) {
  {
    livro::TLivroRecibos livro(Livro());
    for (const auto& [nome, endereco] : {std::pair{"MARIA SOUZA", "RUA UM, 1"},
                                         std::pair{"MARCOS LIMA", "RUA DOIS, 2"},
                                         std::pair{"ANA", "RUA TRÊS"}}) {
      livro::Recibo r;
      r.pagador = nome;
      r.enderecoPagador = endereco;
      livro.Registrar(r);
    }
  }
  QLineEdit* pagador = Campo("edtDestinatario");
  pagador->clear();
  pagador->setFocus();
  QTest::keyClicks(pagador, "mar");
  QCompleter* completar = pagador->completer();
  ASSERT_NE(completar, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return completar->popup()->isVisible(); }, 2000));
  QStringList ofertas;
  for (int i = 0; i < completar->completionCount(); ++i) {
    completar->setCurrentRow(i);
    ofertas << completar->currentCompletion();
  }
  EXPECT_EQ(ofertas, (QStringList{"MARCOS LIMA", "MARIA SOUZA"}));
  // A click on the second. (Were the popup gone, the key would print: a
  // print dialog is turned down rather than left waiting.)
  Responder<QDialog> semImpressao([](QDialog&) { return false; });
  ASSERT_TRUE(completar->popup()->isVisible());
  const QModelIndex segunda = completar->popup()->model()->index(1, 0);
  QTest::mouseClick(completar->popup()->viewport(), Qt::LeftButton, {},
                    completar->popup()->visualRect(segunda).center());
  EXPECT_FALSE(semImpressao.visto);
  EXPECT_EQ(pagador->text(), "MARIA SOUZA");
  EXPECT_EQ(Campo("edtEndDestinatario")->text(), "RUA UM, 1");
}

TEST_F(LivroNaJanela, CtrlHMostraRecibosBuscaEExportaCsv) {
  {
    livro::TLivroRecibos livro(Livro());
    for (const char* nome : {"JOÃO", "ANA", "JOANA"}) {
      livro::Recibo r;
      r.pagador = nome;
      r.valorCentavos = 123456;
      r.data = "2026-12-16";
      livro.Registrar(r);
    }
  }
  QTest::keyClick(Campo("edtValor"), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(Campo("edtValor")->text(), "2500,10");  // Ctrl+H is no backspace here
  ui::TformRecibos* recibos = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
    return recibos != nullptr && recibos->isVisible();
  }, 2000));
  auto linhas = [recibos] {
    QStringList l;
    const auto* m = recibos->Modelo();
    for (int i = 0; i < m->rowCount(); ++i) {
      l << m->index(i, 0).data().toString() + " " + m->index(i, 1).data().toString() + " " +
               m->index(i, 2).data().toString() + " " + m->index(i, 3).data().toString();
    }
    return l;
  };
  EXPECT_EQ(linhas(), (QStringList{"000003 16/12/2026 JOANA 1.234,56", "000002 16/12/2026 ANA 1.234,56",
                                   "000001 16/12/2026 JOÃO 1.234,56"}));
  auto* busca = recibos->findChild<QLineEdit*>("edtBusca");
  QTest::keyClicks(busca, "joa");
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 2; }, 2000));
  EXPECT_EQ(linhas(), (QStringList{"000003 16/12/2026 JOANA 1.234,56", "000001 16/12/2026 JOÃO 1.234,56"}));

  const QString csv = casa_.filePath("lista.csv");
  Responder<QFileDialog> dialogo([&](QFileDialog& d) { return DigitarCaminho(d, csv); });
  QTest::mouseClick(recibos->findChild<QPushButton*>("btnExportarCsv"), Qt::LeftButton);
  QFile arquivo(csv);
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  const QList<QByteArray> conteudo = arquivo.readAll().split('\n');
  ASSERT_EQ(conteudo.size(), 4);  // header, the two found, the end
  EXPECT_TRUE(conteudo[0].startsWith("\xEF\xBB\xBFNúmero;Data;"));
  EXPECT_TRUE(conteudo[1].startsWith("3;16/12/2026;")) << conteudo[1].constData();
  EXPECT_TRUE(conteudo[2].startsWith("1;16/12/2026;")) << conteudo[2].constData();
}

}  // namespace
