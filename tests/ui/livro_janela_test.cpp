// The receipt book as the window offers it: "Salvar PDF" (Ctrl+S) with its
// suggested name, booking and the book that cannot take the receipt; the
// payers' completions (Enter on them only chooses); the number last issued,
// the questions before a number is taken by mistake and "Novo recibo"
// (Ctrl+N); the window of the receipts issued (Ctrl+H) with its search and
// CSV export. GIVEN a window on a settings file in a temporary
// folder (the book beside it) and HOME in another, WHEN the user acts with
// real keys, THEN ...
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QDateEdit>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <set>
#include <sys/stat.h>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "../impressao/canvasgravador.h"
#include "i18n/mensagens.h"
#include "nucleo/arquivos.h"
#include "impressao/recibo.h"
#include "livro/livro.h"
#include "ui/campos.h"
#include "ui/definicaojanela.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"
#include "ui/migracao.h"
#include "nucleo/saida.h"
#include "plataforma/plataforma.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"
#include "suporte/limite.h"
#include "suporte/sql.h"

namespace {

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
  LivroNaJanela() : janela_(true) {}
  void SetUp() override {
    ASSERT_TRUE(janela_.Abrir());
    Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
    Campo("edtValor")->setText("2500,10");
  }
  QLineEdit* Campo(const char* nome) { return janela_.Campo(nome); }
  QString Livro() const { return janela_.Livro(); }
  void Ativar() { ASSERT_TRUE(janela_.Ativar()); }
  // Ctrl+S in the payer's field, the file dialog answered by Enter on the
  // name it suggests; returns that name.
  QString SalvarComEnter() {
    Ativar();
    QString sugerido;
    suporte::RespostaDialogo<QFileDialog> dialogo([&sugerido](QFileDialog& d) {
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

  suporte::JanelaDeTeste janela_;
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

// "1,234.56" pasted into Valor is 1.234,56 on paper and in the book, not
// a thousandfold smaller amount.
TEST_F(LivroNaJanela, ValorColadoEmInglesNoPapelENoLivro) {
  QLineEdit* valor = Campo("edtValor");
  Ativar();
  valor->setFocus();
  valor->selectAll();
  QApplication::clipboard()->setText("1,234.56");
  QTest::keyClick(valor, Qt::Key_V, Qt::ControlModifier);
  QApplication::clipboard()->clear();
  // The dialog opens in the user's Documents, which on Windows is the
  // system's own folder, not one under HOME.
  const QDir documentos(ui::PastaDocumentos());
  EXPECT_EQ(SalvarComEnter(), documentos.filePath("Recibo - JOSÉ DA SILVA.pdf"));
  EXPECT_EQ(valor->text(), "1.234,56");
  livro::TLivroRecibos livro(Livro());
  ASSERT_EQ(livro.Quantidade(), 1);
  EXPECT_EQ(livro.Ler(1)->valorCentavos, 123456);
  QProcess texto;
  texto.start(QStringLiteral(RECIBO_PDFTOTEXT), {documentos.filePath("Recibo 000001 - JOSÉ DA SILVA.pdf"), "-"});
  ASSERT_TRUE(texto.waitForFinished(10000));
  const QString papel = QString::fromUtf8(texto.readAllStandardOutput());
  EXPECT_TRUE(papel.contains("1.234,56")) << papel.toStdString();
  EXPECT_TRUE(papel.contains(QString::fromUtf8("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"))) << papel.toStdString();
}

TEST_F(LivroNaJanela, CtrlSEnterGravaPdfComNomeSugeridoERegistra) {
  // The dialog cannot know the number (a cancelled one takes none): the
  // name kept as suggested gets the number booked.
  EXPECT_EQ(SalvarComEnter(), janela_.Casa("Recibo - JOSÉ DA SILVA.pdf"));
  // No Documents folder under this HOME: the home folder itself.
  const QString primeiro = janela_.Casa("Recibo 000001 - JOSÉ DA SILVA.pdf");
  EXPECT_FALSE(QFile::exists(janela_.Casa("Recibo - JOSÉ DA SILVA.pdf")));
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
  QDir(janela_.Casa()).mkpath("outra");
  Campo("edtDestinatario")->setText("A/B");
  suporte::RespostaDialogo<QFileDialog> dialogo(
      [this](QFileDialog& d) { return DigitarCaminho(d, janela_.Casa("outra/x.pdf")); });
  Ativar();
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFile::exists(janela_.Casa("outra/x.pdf")));
  // The same receipt again: a new number, asked for.
  suporte::RespostaDialogo<QMessageBox> repetido([](QMessageBox& m) {
    m.findChild<QPushButton*>("btnNovoNumero")->click();
    return false;
  });
  EXPECT_EQ(SalvarComEnter(), janela_.Casa("outra/Recibo - A-B.pdf"));
  EXPECT_TRUE(repetido.visto);
  EXPECT_TRUE(QFile::exists(janela_.Casa("outra/Recibo 000003 - A-B.pdf")));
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

    const QString arquivo = janela_.Pasta(QStringLiteral("valor%1.pdf").arg(++numero));
    suporte::RespostaDialogo<QFileDialog> dialogo([&](QFileDialog& d) { return DigitarCaminho(d, arquivo); });
    // An amount of 0,00 asks first whether to take a number: yes.
    suporte::RespostaDialogo<QMessageBox> semValor([](QMessageBox& m) {
      m.button(QMessageBox::Yes)->click();
      return false;
    });
    QTest::keyClick(valor, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(dialogo.visto);
    EXPECT_EQ(semValor.visto, l.centavos == 0);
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
    const std::vector<QString> c = suporte::CamposCsv(linhasCsv[i]);
    ASSERT_GE(c.size(), 7u);
    const Linha& l = linhas[c[0].toInt() - 1];
    EXPECT_EQ(c[5].toStdString(), l.campo) << l.digitado;
    EXPECT_EQ(c[6].toStdString(), l.palavras) << l.digitado;
  }
}

TEST_F(LivroNaJanela, CancelarOArquivoNaoGastaNumero) {
  suporte::RespostaDialogo<QFileDialog> dialogo([](QFileDialog&) { return false; });
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(dialogo.visto);
  livro::TLivroRecibos livro(Livro());
  EXPECT_EQ(livro.Quantidade(), 0);
  EXPECT_EQ(livro.ProximoNumero(), 1);
}

// Another copy holds the book: the message says so, and the user chooses.
TEST_F(LivroNaJanela, LivroPresoPerguntaESalvaSemRegistrarOuCancela) {
  { livro::TLivroRecibos criar(Livro()); }
  suporte::ConexaoCrua outra(false, Livro());
  ASSERT_TRUE(outra.Aberta());
  ASSERT_TRUE(outra.Exec("BEGIN IMMEDIATE"));

  for (const bool continuar : {false, true}) {
    const QString arquivo = janela_.Casa(continuar ? "sem-livro.pdf" : "cancelado.pdf");
    QString mensagem;
    suporte::RespostaDialogo<QFileDialog> dialogo([&](QFileDialog& d) { return DigitarCaminho(d, arquivo); });
    suporte::RespostaDialogo<QMessageBox> pergunta([&](QMessageBox& m) {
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
  outra.Exec("ROLLBACK");
  outra.Fechar();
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
  suporte::RespostaDialogo<QDialog> semImpressao([](QDialog&) { return false; });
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
  ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela_.get());
  ASSERT_NE(recibos, nullptr);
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

  const QString csv = janela_.Casa("lista.csv");
  suporte::RespostaDialogo<QFileDialog> dialogo([&](QFileDialog& d) { return DigitarCaminho(d, csv); });
  QTest::mouseClick(recibos->findChild<QPushButton*>("btnExportarCsv"), Qt::LeftButton);
  QFile arquivo(csv);
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  const QList<QByteArray> conteudo = arquivo.readAll().split('\n');
  ASSERT_EQ(conteudo.size(), 4);  // header, the two found, the end
  // The header is the program's (Portuguese once the catalogs are loaded;
  // the book's tests check that).
  EXPECT_EQ(conteudo[0], "\xEF\xBB\xBF" + QByteArray::fromStdString(std::string(i18n::mensagens::scabecalhocsv.Texto())) + "\r");
  // The number and the situation as the list shows them; after the
  // situation, the payment and cancellation columns, empty here.
  EXPECT_TRUE(conteudo[1].startsWith("000003;16/12/2026;")) << conteudo[1].constData();
  EXPECT_TRUE(conteudo[2].startsWith("000001;16/12/2026;")) << conteudo[2].constData();
  // (Then the items' column and the payer's CPF/CNPJ and e-mail, empty here.)
  const QByteArray situacao =
      ";" + recibos->Modelo()->index(0, livro::ColSituacao).data().toString().toUtf8() + ";;;;;;;;;\r";
  EXPECT_TRUE(conteudo[1].endsWith(situacao)) << conteudo[1].constData();

  // An amount typed as the list shows it, or as digits, finds its receipts.
  for (const char* valor : {"1.234,56", "123456"}) {
    busca->clear();
    QTest::keyClicks(busca, valor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 3; }, 2000)) << valor;
  }
}

// The payer's column shows the payer's name, not a few letters of it, and
// the list is no wider than its window, however long the names and what
// the payments refer to.
TEST_F(LivroNaJanela, ColunaDoPagadorLegivelENaoMaisLargaQueAJanela) {
  const std::string longo = "MARIA APARECIDA DOS SANTOS FERREIRA DE OLIVEIRA E SOUZA CAVALCANTI ALBUQUERQUE";
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo r;
    r.pagador = "ANA";
    r.referente = "ALUGUEL";
    livro.Registrar(r);
    r.pagador = "JOSÉ DA SILVA PEREIRA";
    r.referente = std::string(80, 'W');
    livro.Registrar(r);
  }
  janela_->btnRecibosClick();
  auto* recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
  ASSERT_NE(recibos, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(recibos));
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  auto* tabela = recibos->findChild<QTableView*>("tblRecibos");
  ASSERT_NE(tabela, nullptr);
  const QFontMetrics fm(tabela->font());
  auto verificar = [&](const char* caso, const QString& pagador) {
    SCOPED_TRACE(caso);
    QCoreApplication::processEvents();
    int total = 0;
    for (int c = 0; c < livro::kColunasHistorico; ++c) total += tabela->columnWidth(c);
    EXPECT_LE(total, tabela->viewport()->width());
    EXPECT_EQ(tabela->horizontalScrollBar()->maximum(), 0);
    // The whole of a name of some twenty letters, or the most of a longer
    // one the window has room for.
    const int precisa = fm.horizontalAdvance(pagador) + 2 * fm.horizontalAdvance(QLatin1Char(' '));
    const int largura = tabela->columnWidth(livro::ColPagador);
    EXPECT_GE(largura, std::min(precisa, tabela->viewport()->width() / 3)) << largura;
    EXPECT_GE(largura, fm.horizontalAdvance(QStringLiteral("JOSÉ DA SILVA PEREIRA"))) << largura;
  };
  verificar("referente longo", QStringLiteral("JOSÉ DA SILVA PEREIRA"));
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo r;
    r.pagador = longo;
    r.referente = std::string(80, 'W');
    livro.Registrar(r);
  }
  recibos->Consultar();
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  verificar("pagador e referente longos", QString::fromStdString(longo));
  recibos->resize(recibos->width() + 200, recibos->height());
  verificar("janela mais larga", QString::fromStdString(longo));
}

}  // namespace

namespace {

QString Rodar(const QString& programa, const QStringList& argumentos, int* codigo) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(120000);
  *codigo = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A copy shows its save dialog on the book's folder (the dialog opens and
// closes the book's files to list them) again and again, while other
// copies book and leave. No copy holds a lock while its dialog runs, every
// number is given once and every number given has its row.
TEST(LivroEDialogos, DialogoNaPastaDoLivroEnquantoOutrasCopiasRegistram) {
  QTemporaryDir dir;
  const QString livro = dir.filePath("recibos.db");
  { livro::TLivroRecibos criar(livro); }
  QProcess dialogo;
  dialogo.start(QStringLiteral(RECIBO_LIVRO_SAIDA), {"dialogo", livro, "12"});
  ASSERT_TRUE(dialogo.waitForStarted());
  std::vector<long long> numeros;
  auto juntar = [&numeros](const QByteArray& saida) {
    for (const QByteArray& linha : saida.split('\n')) {
      if (!linha.isEmpty() && linha != "travas") numeros.push_back(linha.toLongLong());
    }
  };
  int rodadas = 0;
  while (dialogo.state() != QProcess::NotRunning || rodadas < 3) {
    QProcess a, b;
    for (QProcess* p : {&a, &b}) p->start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), {livro, "5"});
    for (QProcess* p : {&a, &b}) {
      ASSERT_TRUE(p->waitForFinished(60000));
      EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
      juntar(p->readAllStandardOutput());
    }
    ++rodadas;
    dialogo.waitForFinished(10);
  }
  ASSERT_EQ(dialogo.state(), QProcess::NotRunning);
  const QByteArray saidaDialogo = dialogo.readAllStandardOutput();
  EXPECT_EQ(dialogo.exitCode(), 0) << saidaDialogo.toStdString() << dialogo.readAllStandardError().toStdString();
  EXPECT_EQ(saidaDialogo.count('\n'), 12) << saidaDialogo.toStdString();  // its twelve receipts
  juntar(saidaDialogo);

  const std::set<long long> unicos(numeros.begin(), numeros.end());
  EXPECT_EQ(unicos.size(), numeros.size()) << "a number given twice";
  livro::TLivroRecibos conferir(livro);
  EXPECT_EQ(conferir.Quantidade(), static_cast<std::int64_t>(numeros.size()));
  for (long long n : unicos) EXPECT_TRUE(conferir.Ler(n).has_value()) << "no row for " << n;
  suporte::ConexaoCrua bd(false, livro);
  ASSERT_TRUE(bd.Aberta());
  const QVariant integridade = bd.Valor("PRAGMA integrity_check");
  ASSERT_TRUE(integridade.isValid());
  EXPECT_EQ(integridade.toString(), "ok");
}

// A disk with 8 kB left for the file (RLIMIT_FSIZE in a process of its
// own): no broken PDF left, the receipt "falhou", the message in Portuguese.
TEST(LivroEDisco, PdfQueNaoCabeNaoFicaNemEEmitido) {
  if (!suporte::TLimiteArquivos::Disponivel()) GTEST_SKIP() << "this system has no file size limit per process";
  QTemporaryDir dir;
  const QString livro = dir.filePath("recibos.db");
  { livro::TLivroRecibos criar(livro); }
  const QString pdf = dir.filePath("Recibo 000001 - PAGADOR.pdf");
  int codigo = -1;
  const QString saida = Rodar(QStringLiteral(RECIBO_LIVRO_SAIDA), {"pdf", livro, pdf, "8192"}, &codigo);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(saida.trimmed().toStdString(), "erro Não foi possível gravar o arquivo PDF \"" + pdf.toStdString() +
                                               "\"\nArquivo grande demais");
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".pdf").size(), 0);
  livro::TLivroRecibos conferir(livro);
  EXPECT_EQ(conferir.Ler(1)->situacao, livro::Situacao::Falhou);
  // With room, the same run gives a whole PDF, issued.
  const QString outro = dir.filePath("Recibo 000002 - PAGADOR.pdf");
  EXPECT_EQ(Rodar(QStringLiteral(RECIBO_LIVRO_SAIDA), {"pdf", livro, outro, "0"}, &codigo).trimmed(), "ok 2");
  EXPECT_TRUE(nucleo::PdfCompleto(outro));
  EXPECT_EQ(conferir.Ler(2)->situacao, livro::Situacao::Emitido);
}

// A payer with double quotes: one file, its name as suggested plus the
// number, not a list of files; without booking, no number in the name.
TEST_F(LivroNaJanela, AspasNoPagadorDaoUmArquivoESemLivroSemNumero) {
  Campo("edtDestinatario")->setText("JOSÉ \"ZEZINHO\" DA SILVA");
  EXPECT_EQ(SalvarComEnter(), janela_.Casa("Recibo - JOSÉ 'ZEZINHO' DA SILVA.pdf"));
  const QString pdf = janela_.Casa("Recibo 000001 - JOSÉ 'ZEZINHO' DA SILVA.pdf");
  EXPECT_TRUE(nucleo::PdfCompleto(pdf));
  EXPECT_EQ(QDir(janela_.Casa()).entryList(QDir::Files), QStringList{QFileInfo(pdf).fileName()});
  {
    livro::TLivroRecibos livro(Livro());
    EXPECT_EQ(livro.Ler(1)->saida, pdf.toStdString());
  }
  // The book held by another program: "Continuar sem registrar" saves it
  // under the name suggested, without a number.
  suporte::ConexaoCrua outra(false, Livro());
  ASSERT_TRUE(outra.Aberta());
  ASSERT_TRUE(outra.Exec("BEGIN IMMEDIATE"));
  Campo("edtDestinatario")->setText("BIA");
  suporte::RespostaDialogo<QMessageBox> pergunta([](QMessageBox& m) {
    m.findChild<QPushButton*>("btnSemRegistro")->click();
    return false;
  });
  EXPECT_EQ(SalvarComEnter(), janela_.Casa("Recibo - BIA.pdf"));
  EXPECT_TRUE(pergunta.visto);
  EXPECT_TRUE(nucleo::PdfCompleto(janela_.Casa("Recibo - BIA.pdf")));
  outra.Exec("ROLLBACK");
  outra.Fechar();
}

// The history shows what this copy books at once, what another copy books
// when the window is taken up again; Esc closes it.
TEST_F(LivroNaJanela, HistoricoMostraOsNovosEFechaComEsc) {
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo r;
    r.pagador = "ANA";
    livro.Registrar(r);
  }
  QTest::keyClick(Campo("edtValor"), Qt::Key_H, Qt::ControlModifier);
  ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela_.get());
  ASSERT_NE(recibos, nullptr);
  ASSERT_EQ(recibos->Modelo()->rowCount(), 1);
  SalvarComEnter();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 2; }, 2000));
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  EXPECT_EQ(recibos->Modelo()->Numero(0), 2);
  EXPECT_EQ(recibos->Modelo()->index(0, livro::ColSituacao).data().toString().toStdString(),
            livro::TextoSituacao(livro::Situacao::Emitido).toStdString());
  {
    livro::TLivroRecibos outraCopia(Livro());
    livro::Recibo r;
    r.pagador = "CAIO";
    outraCopia.Registrar(r);
  }
  EXPECT_EQ(recibos->Modelo()->rowCount(), 2);
  recibos->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(recibos));
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 3; }, 2000));
  EXPECT_EQ(recibos->Modelo()->Numero(0), 3);
  QPointer<ui::TformRecibos> vivo(recibos);
  QTest::keyClick(recibos->findChild<QLineEdit*>("edtBusca"), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return vivo.isNull() || !vivo->isVisible(); }, 2000));
}

// The history's rows come a page at a time as the view scrolls.
TEST_F(LivroNaJanela, HistoricoBuscaMaisPaginasAoRolar) {
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo r;
    r.pagador = "ANA";
    for (int i = 0; i < ui::TModeloHistorico::kPagina + 10; ++i) livro.Registrar(r);
  }
  janela_->btnRecibosClick();
  auto* recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
  ASSERT_NE(recibos, nullptr);
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  ui::TModeloHistorico* m = recibos->Modelo();
  ASSERT_EQ(m->rowCount(), ui::TModeloHistorico::kPagina);
  ASSERT_TRUE(m->canFetchMore({}));
  m->fetchMore({});
  // The next page is read on a worker: asked once, whatever the view asks meanwhile.
  EXPECT_FALSE(m->canFetchMore({}));
  m->fetchMore({});
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  EXPECT_EQ(m->rowCount(), ui::TModeloHistorico::kPagina + 10);
  EXPECT_FALSE(m->canFetchMore({}));
  EXPECT_EQ(m->Numero(m->rowCount() - 1), 1);
}

// The CSV holds every CPF of the book: the owner's alone. A stopped export
// leaves no file.
TEST_F(LivroNaJanela, CsvSoDoDonoEExportacaoInterrompidaNaoDeixaArquivo) {
  livro::TLivroRecibos livro(Livro());
  livro::Recibo r;
  r.pagador = "ANA";
  r.cpfCnpj = "111.444.777-35";
  livro.Registrar(r);
  livro.Registrar(r);
  const QString csv = janela_.Casa("lista.csv");
  EXPECT_EQ(nucleo::ExportarCsvConferido(livro, csv, {}, {}), 2);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(csv).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_TRUE(QFile::remove(csv));
  // Stopped between slices: a book of more than one slice.
  {
    suporte::ConexaoCrua bd(false, Livro());
    ASSERT_TRUE(bd.Aberta());
    ASSERT_TRUE(bd.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25000)"
                       " INSERT INTO recibos (emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
                       " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
                       " SELECT '2026-12-16T10:00:00Z', i, '', '2026-12-16', 'X', '', '', '', '', '', '', '', 'emitido' FROM n"));
  }
  int chamadas = 0;
  EXPECT_EQ(nucleo::ExportarCsvConferido(livro, csv, {}, {}, [&chamadas](std::int64_t) { return ++chamadas < 1; }), -1);
  EXPECT_EQ(chamadas, 1);
  EXPECT_FALSE(QFile::exists(csv));
  EXPECT_EQ(QDir(janela_.Casa()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

}  // namespace

namespace {

// Another program holds the book (locking_mode EXCLUSIVE and a write):
// typing the payer goes on without waiting and offers nothing; the history
// opens without waiting long and says why it has no rows.
TEST_F(LivroNaJanela, LivroPresoNaoTravaADigitacaoNemOHistorico) {
  {
    livro::TLivroRecibos livro(Livro());
    livro::Recibo r;
    r.pagador = "MARIA";
    livro.Registrar(r);
  }
  suporte::ConexaoCrua outra(false, Livro());
  ASSERT_TRUE(outra.Aberta());
  ASSERT_TRUE(outra.Exec("PRAGMA locking_mode = EXCLUSIVE"));
  ASSERT_TRUE(outra.Exec("UPDATE recibos SET local = 'X'"));
  QLineEdit* pagador = Campo("edtDestinatario");
  pagador->clear();
  pagador->setFocus();
  QElapsedTimer relogio;
  relogio.start();
  QTest::keyClicks(pagador, "mari");
  EXPECT_LT(relogio.elapsed(), 1000);
  EXPECT_EQ(pagador->completer()->completionCount(), 0);
  relogio.restart();
  QTest::keyClick(pagador, Qt::Key_H, Qt::ControlModifier);
  ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela_.get());
  ASSERT_NE(recibos, nullptr);
  EXPECT_LT(relogio.elapsed(), 2000);
  auto* aviso = recibos->findChild<QLabel*>("lblAviso");
  ASSERT_NE(aviso, nullptr);
  EXPECT_EQ(aviso->text().toStdString(),
            i18n::Formatar(i18n::mensagens::slivroemuso.Texto(), {Livro().toStdString()}));
  outra.Fechar();
}

}  // namespace

namespace {

// "Salvar PDF" onto a disk with 8 kB free (a tmpfs of that size; root
// only): no broken PDF left, the receipt "falhou", the user told why.
TEST_F(LivroNaJanela, PdfEmDiscoCheioNaoFicaENaoEEmitido) {
  if (!plataforma::Superusuario()) GTEST_SKIP() << "mounting a small file system needs root";
  QTemporaryDir pontoDir;
  const QString ponto = pontoDir.filePath("disco");
  QDir().mkpath(ponto);
  if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=8k", "tmpfs", ponto}) != 0) {
    GTEST_SKIP() << "no tmpfs here";
  }
  const QString pdf = QDir(ponto).filePath("cheio.pdf");
  QString mensagem;
  {
    suporte::RespostaDialogo<QFileDialog> dialogo([&](QFileDialog& d) { return DigitarCaminho(d, pdf); });
    suporte::RespostaDialogo<QMessageBox> aviso([&](QMessageBox& m) {
      mensagem = m.text() + "\n" + m.informativeText();
      return true;
    });
    Ativar();
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(aviso.visto);
  }
  const QStringList restos = QDir(ponto).entryList(QDir::Files | QDir::Hidden);
  QProcess::execute("umount", {ponto});
  EXPECT_TRUE(restos.isEmpty()) << restos.join(", ").toStdString();
  EXPECT_TRUE(mensagem.startsWith(QString::fromStdString(
      i18n::Formatar(i18n::mensagens::sgravarpdf.Texto(), {pdf.toStdString()}))))
      << mensagem.toStdString();
  livro::TLivroRecibos livro(Livro());
  ASSERT_EQ(livro.Quantidade(), 1);
  EXPECT_EQ(livro.Ler(1)->situacao, livro::Situacao::Falhou);
}

}  // namespace

namespace {

// Seeds the book with payers and their addresses, as earlier receipts.
void PagadoresNoLivro(const QString& arquivo) {
  livro::TLivroRecibos livro(arquivo);
  for (const auto& [nome, endereco] : {std::pair{"MARIA SOUZA", "RUA UM, 1"},
                                       std::pair{"MARCOS LIMA", "RUA DOIS, 2"}}) {
    livro::Recibo r;
    r.pagador = nome;
    r.enderecoPagador = endereco;
    livro.Registrar(r);
  }
}

// The list of completions open under the payer's field after typing `texto`
// into it (emptied first).
QAbstractItemView* AbrirCompletar(QLineEdit* pagador, const QString& texto) {
  pagador->clear();
  pagador->setFocus();
  QTest::keyClicks(pagador, texto);
  QAbstractItemView* lista = pagador->completer()->popup();
  if (!QTest::qWaitFor([&] { return lista->isVisible(); }, 2000)) return nullptr;
  return lista;
}

// Enter on the open list chooses the completion and nothing else: no print
// dialog, no question, no number. Keys go to the list, as the list holds
// the keyboard while it is open.
TEST_F(LivroNaJanela, EnterNaListaDeCompletarSoEscolhe) {
  PagadoresNoLivro(Livro());
  QLineEdit* pagador = Campo("edtDestinatario");
  for (const bool escolhida : {true, false}) {
    SCOPED_TRACE(escolhida ? "Down, Enter" : "Enter with none highlighted");
    Ativar();
    Campo("edtEndDestinatario")->clear();
    QAbstractItemView* lista = AbrirCompletar(pagador, "mar");
    ASSERT_NE(lista, nullptr);
    suporte::RespostaDialogo<QDialog> semDialogo([](QDialog&) { return false; });
    if (escolhida) QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
    // No dialog is the outcome, and an absence has no moment to wait for:
    // events run for a while (ten turns of the watcher), in which a dialog
    // the key had opened, even by a queued call, would have been seen.
    QTest::qWait(200);
    EXPECT_FALSE(semDialogo.visto);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(pagador->text().toStdString(), escolhida ? "MARCOS LIMA" : "MAR");
    EXPECT_EQ(Campo("edtEndDestinatario")->text().toStdString(), escolhida ? "RUA DOIS, 2" : "");
  }
  // With the list closed, Enter in the field issues the receipt as before.
  Ativar();
  pagador->setFocus();
  suporte::RespostaDialogo<QPrintDialog> impressao([](QPrintDialog&) { return false; });
  QTest::keyClick(pagador, Qt::Key_Return);
  EXPECT_TRUE(impressao.visto);
  livro::TLivroRecibos livro(Livro());
  EXPECT_EQ(livro.Quantidade(), 2);
}

// The address a completion filled goes when the payer is changed to another
// name; a chosen completion brings its own; an address the user typed stays.
TEST_F(LivroNaJanela, OutroPagadorNaoFicaComOEnderecoDaCompletar) {
  PagadoresNoLivro(Livro());
  QLineEdit* pagador = Campo("edtDestinatario");
  QLineEdit* endereco = Campo("edtEndDestinatario");
  auto escolher = [&](const char* prefixo, int linha) {
    QAbstractItemView* lista = AbrirCompletar(pagador, prefixo);
    ASSERT_NE(lista, nullptr);
    for (int i = 0; i <= linha; ++i) QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
  };
  // Chosen, then another name typed over it.
  escolher("maria", 0);
  EXPECT_EQ(endereco->text().toStdString(), "RUA UM, 1");
  pagador->selectAll();
  QTest::keyClicks(pagador, "JOAO");
  EXPECT_EQ(pagador->text().toStdString(), "JOAO");
  EXPECT_EQ(endereco->text().toStdString(), "");
  // One letter taken off the chosen name is another name too.
  escolher("maria", 0);
  QTest::keyClick(pagador, Qt::Key_Backspace);
  EXPECT_EQ(endereco->text().toStdString(), "");
  // One completion, then another: the second's address.
  escolher("mar", 1);
  EXPECT_EQ(pagador->text().toStdString(), "MARIA SOUZA");
  EXPECT_EQ(endereco->text().toStdString(), "RUA UM, 1");
  escolher("marc", 0);
  EXPECT_EQ(pagador->text().toStdString(), "MARCOS LIMA");
  EXPECT_EQ(endereco->text().toStdString(), "RUA DOIS, 2");
  // The user changed the address after choosing: it is theirs, and stays.
  endereco->setFocus();
  endereco->end(false);
  QTest::keyClicks(endereco, " FUNDOS");
  pagador->setFocus();
  pagador->selectAll();
  QTest::keyClicks(pagador, "JOAO");
  EXPECT_EQ(endereco->text().toStdString(), "RUA DOIS, 2 FUNDOS");
  // Typed with no completion at all: a new name leaves it alone.
  endereco->setText("RUA DIGITADA");
  pagador->selectAll();
  QTest::keyClicks(pagador, "PEDRO");
  EXPECT_EQ(endereco->text().toStdString(), "RUA DIGITADA");
}

// The number just issued stands in the banner's title band, with no box.
// The same receipt again asks, and each answer does what it says: reprint
// that number (the default) through the print dialog, a new number, or
// nothing; a changed receipt asks nothing.
TEST_F(LivroNaJanela, MesmoReciboDeNovoPerguntaReimprimirNovoNumeroOuCancelar) {
  auto* ultimo = janela_->findChild<QLabel*>("lblUltimoRecibo");
  ASSERT_NE(ultimo, nullptr);
  EXPECT_EQ(ultimo->text(), "");
  auto mostrado = [](const char* numero) {
    return QString::fromStdString(i18n::Formatar(i18n::mensagens::sultimoemitido.Texto(), {numero}));
  };
  SalvarComEnter();
  EXPECT_EQ(ultimo->text(), mostrado("000001"));
  EXPECT_TRUE(ultimo->isVisible());

  struct Caso {
    const char* botao;
    bool dialogoImpressao, dialogoArquivo;
    std::int64_t quantidade;
    const char* mostrado;
  };
  const Caso casos[] = {
      {"btnCancelar", false, false, 1, "000001"},
      // Reprinted where Ctrl+S was going: a PDF, and no print dialog.
      {"btnReimprimirUltimo", false, true, 1, "000001"},
      {"btnNovoNumero", false, true, 2, "000002"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.botao);
    QString texto, padrao;
    QStringList botoes;
    suporte::RespostaDialogo<QMessageBox> pergunta([&](QMessageBox& m) {
      texto = m.text();
      padrao = m.defaultButton() != nullptr ? m.defaultButton()->objectName() : QString();
      for (QAbstractButton* b : m.buttons()) botoes << b->text();
      auto* botao = m.findChild<QPushButton*>(c.botao);
      if (botao != nullptr) botao->click();
      return false;
    });
    suporte::RespostaDialogo<QPrintDialog> impressao([](QPrintDialog&) { return false; });
    suporte::RespostaDialogo<QFileDialog> arquivo([](QFileDialog& d) {
      QTest::keyClick(d.findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
      return false;
    });
    Ativar();
    QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pergunta.visto);
    EXPECT_EQ(texto.toStdString(),
              i18n::Formatar(i18n::mensagens::sreciborepetido.Texto(), {"000001", "000001"}));
    EXPECT_EQ(padrao, "btnReimprimirUltimo");
    ASSERT_EQ(botoes.size(), 3);
    EXPECT_TRUE(botoes.contains(
        QString::fromStdString(i18n::Formatar(i18n::mensagens::sreimprimirnumero.Texto(), {"000001"}))));
    EXPECT_EQ(impressao.visto, c.dialogoImpressao);
    EXPECT_EQ(arquivo.visto, c.dialogoArquivo);
    livro::TLivroRecibos livro(Livro());
    EXPECT_EQ(livro.Quantidade(), c.quantidade);
    EXPECT_EQ(ultimo->text(), mostrado(c.mostrado));
    if (std::string_view(c.botao) == "btnReimprimirUltimo") {
      // The reprint is a whole PDF beside the first, marked so, and booked
      // against Nº 000001.
      const std::vector<livro::Reimpressao> reimpressoes = livro.Reimpressoes(1);
      ASSERT_EQ(reimpressoes.size(), 1u);
      const QString pdf = QString::fromStdString(reimpressoes[0].saida);
      EXPECT_TRUE(pdf.endsWith(".pdf")) << reimpressoes[0].saida;
      EXPECT_TRUE(nucleo::PdfCompleto(pdf)) << reimpressoes[0].saida;
      QProcess texto;
      texto.start(QStringLiteral(RECIBO_PDFTOTEXT), {pdf, "-"});
      ASSERT_TRUE(texto.waitForFinished(10000));
      EXPECT_TRUE(QString::fromUtf8(texto.readAllStandardOutput()).contains(QString::fromUtf8("REIMPRESSÃO")));
    }
  }
  // Now the same as Nº 000002; changed, it goes straight to the file dialog.
  Campo("edtReferente")->setText("ALUGUEL");
  suporte::RespostaDialogo<QMessageBox> nenhuma([](QMessageBox&) { return false; });
  SalvarComEnter();
  EXPECT_FALSE(nenhuma.visto);
  EXPECT_EQ(ultimo->text(), mostrado("000003"));
}

// A receipt without payer or amount asks before taking a number, "No" the
// default; only "Yes" takes one.
TEST_F(LivroNaJanela, ReciboSemPagadorOuValorPerguntaComNaoPadrao) {
  struct Caso {
    const char* pagador;
    const char* valor;
    bool sim;
  };
  const Caso casos[] = {
      {"", "2500,10", false}, {"   ", "2500,10", false}, {"ANA", "0,00", false},
      {"", "0,00", false},    {"", "2500,10", true},     {"ANA", "0,00", true},
  };
  std::int64_t numeros = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.pagador) + " / " + c.valor + (c.sim ? " / Sim" : " / Não"));
    Campo("edtDestinatario")->setText(c.pagador);
    Campo("edtValor")->setText(c.valor);
    QString texto;
    QMessageBox::StandardButton padrao = QMessageBox::NoButton;
    suporte::RespostaDialogo<QMessageBox> pergunta([&](QMessageBox& m) {
      texto = m.text();
      padrao = m.standardButton(m.defaultButton());
      m.button(c.sim ? QMessageBox::Yes : QMessageBox::No)->click();
      return false;
    });
    suporte::RespostaDialogo<QFileDialog> arquivo([](QFileDialog& d) {
      QTest::keyClick(d.findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
      return false;
    });
    Ativar();
    QTest::keyClick(Campo("edtReferente"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pergunta.visto);
    EXPECT_EQ(texto.toStdString(), std::string(i18n::mensagens::srecibovazio.Texto()));
    EXPECT_EQ(padrao, QMessageBox::No);
    EXPECT_EQ(arquivo.visto, c.sim);
    if (c.sim) ++numeros;
    livro::TLivroRecibos livro(Livro());
    EXPECT_EQ(livro.Quantidade(), numeros);
  }
  // Payer and amount: no question.
  Campo("edtDestinatario")->setText("ANA");
  Campo("edtValor")->setText("1,00");
  suporte::RespostaDialogo<QMessageBox> nenhuma([](QMessageBox&) { return false; });
  SalvarComEnter();
  EXPECT_FALSE(nenhuma.visto);
  livro::TLivroRecibos livro(Livro());
  EXPECT_EQ(livro.Quantidade(), numeros + 1);
}

// "Novo recibo", by Ctrl+N from any field or by its button: the payer's
// part of the form emptied, place, date and issuer kept, the focus in the
// payer; the number last issued still shown.
TEST_F(LivroNaJanela, NovoReciboLimpaOPagadorEMantemOEmitente) {
  auto* botao = janela_->findChild<QPushButton*>("btnNovoRecibo");
  ASSERT_NE(botao, nullptr);
  EXPECT_EQ(botao->text(), "Novo recibo");
  EXPECT_EQ(botao->toolTip(), "Novo recibo (Ctrl+N)");
  SalvarComEnter();
  const QString mostrado = janela_->findChild<QLabel*>("lblUltimoRecibo")->text();
  ASSERT_FALSE(mostrado.isEmpty());
  const QDate data(2026, 11, 30);
  for (const char* de : {"edtValor", "edtReferente", "edtEmitente", "btnNovoRecibo"}) {
    SCOPED_TRACE(de);
    Campo("edtLocal")->setText("SÃO PAULO");
    janela_->findChild<QDateEdit*>("dtpData")->setDate(data);
    Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
    Campo("edtEndDestinatario")->setText("RUA UM, 1");
    Campo("edtValor")->setText("2500,10");
    Campo("edtReferente")->setText("ALUGUEL");
    Campo("edtEmitente")->setText("MARIA");
    Campo("edtCPF")->setText("111.444.777-35");
    Campo("edtEnderecoEmitente")->setText("RUA DOIS, 2");
    Ativar();
    if (std::string_view(de) == "btnNovoRecibo") {
      QTest::mouseClick(botao, Qt::LeftButton);
    } else {
      Campo(de)->setFocus();
      QTest::keyClick(Campo(de), Qt::Key_N, Qt::ControlModifier);
    }
    EXPECT_EQ(Campo("edtDestinatario")->text().toStdString(), "");
    EXPECT_EQ(Campo("edtEndDestinatario")->text().toStdString(), "");
    EXPECT_EQ(Campo("edtValor")->text().toStdString(), "0,00");
    EXPECT_EQ(Campo("edtValorExtenso")->text().toStdString(), "");
    EXPECT_EQ(Campo("edtReferente")->text().toStdString(), "");
    EXPECT_EQ(Campo("edtLocal")->text().toStdString(), "SÃO PAULO");
    EXPECT_EQ(janela_->findChild<QDateEdit*>("dtpData")->date(), data);
    EXPECT_EQ(Campo("edtEmitente")->text().toStdString(), "MARIA");
    EXPECT_EQ(Campo("edtCPF")->text().toStdString(), "111.444.777-35");
    EXPECT_EQ(Campo("edtEnderecoEmitente")->text().toStdString(), "RUA DOIS, 2");
    EXPECT_EQ(QApplication::focusWidget(), Campo("edtDestinatario"));
    EXPECT_EQ(janela_->findChild<QLabel*>("lblUltimoRecibo")->text(), mostrado);
  }
}

// The history by date: a click on the title "Data" orders the list by
// date, newest first, a second the other way, a click on "Número" by number
// again; Ctrl+1 and Ctrl+2 from the list do the same. A search keeps the
// order, the footer its totals, and the header shows the order it is in.
TEST_F(LivroNaJanela, HistoricoOrdenadoPelaDataComCliqueETeclas) {
  {
    livro::TLivroRecibos livro(Livro());
    for (const auto& [pagador, data] : {std::pair{"ANA", "2026-03-10"}, std::pair{"BRUNO", "2026-01-05"},
                                        std::pair{"ANA MARIA", "2026-02-01"}, std::pair{"CAIO", "2026-03-10"}}) {
      livro::Recibo r;
      r.pagador = pagador;
      r.data = data;
      r.valorCentavos = 1000;
      livro.Registrar(r);
    }
  }
  QTest::keyClick(Campo("edtValor"), Qt::Key_H, Qt::ControlModifier);
  ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela_.get());
  ASSERT_NE(recibos, nullptr);
  auto* lista = recibos->findChild<QTableView*>("tblRecibos");
  QHeaderView* titulos = lista->horizontalHeader();
  auto numeros = [&] {
    std::vector<std::int64_t> n;
    for (int i = 0; i < recibos->Modelo()->rowCount(); ++i) n.push_back(recibos->Modelo()->Numero(i));
    return n;
  };
  auto clicar = [&](int coluna) {
    const QPoint meio(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2,
                      titulos->height() / 2);
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, meio);
    EXPECT_TRUE(suporte::ListaLida(*recibos));
  };
  auto indicador = [&] { return std::pair{titulos->sortIndicatorSection(), titulos->sortIndicatorOrder()}; };
  using V = std::vector<std::int64_t>;
  const QString totais = recibos->findChild<QLabel*>("lblTotais")->text();
  EXPECT_EQ(numeros(), (V{4, 3, 2, 1}));
  EXPECT_EQ(indicador(), std::pair(int{livro::ColNumero}, Qt::DescendingOrder));

  clicar(livro::ColData);
  EXPECT_EQ(numeros(), (V{4, 1, 3, 2})) << "newest date first, one date by number";
  EXPECT_EQ(indicador(), std::pair(int{livro::ColData}, Qt::DescendingOrder));
  EXPECT_EQ(recibos->findChild<QLabel*>("lblTotais")->text(), totais);
  clicar(livro::ColData);
  EXPECT_EQ(numeros(), (V{2, 3, 1, 4})) << "oldest first";
  EXPECT_EQ(indicador(), std::pair(int{livro::ColData}, Qt::AscendingOrder));
  clicar(livro::ColPagador);
  EXPECT_EQ(numeros(), (V{2, 3, 1, 4})) << "the payer's title keeps the order";
  EXPECT_EQ(indicador(), std::pair(int{livro::ColData}, Qt::AscendingOrder));

  auto* busca = recibos->findChild<QLineEdit*>("edtBusca");
  QTest::keyClicks(busca, "ana");
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 2; }, 2000));
  EXPECT_EQ(numeros(), (V{3, 1})) << "a search in date order";
  clicar(livro::ColNumero);
  EXPECT_EQ(numeros(), (V{3, 1}));
  EXPECT_EQ(indicador(), std::pair(int{livro::ColNumero}, Qt::DescendingOrder));
  QTest::keyClick(busca, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(busca, Qt::Key_Backspace);
  ASSERT_TRUE(QTest::qWaitFor([&] { return recibos->Modelo()->rowCount() == 4; }, 2000));

  // From the keyboard, in the list.
  lista->setFocus();
  auto tecla = [&](Qt::Key k) {
    QTest::keyClick(lista, k, Qt::ControlModifier);
    EXPECT_TRUE(suporte::ListaLida(*recibos));
  };
  tecla(Qt::Key_2);
  EXPECT_EQ(numeros(), (V{4, 1, 3, 2}));
  tecla(Qt::Key_2);
  EXPECT_EQ(numeros(), (V{2, 3, 1, 4}));
  EXPECT_EQ(indicador(), std::pair(int{livro::ColData}, Qt::AscendingOrder));
  tecla(Qt::Key_1);
  EXPECT_EQ(numeros(), (V{4, 3, 2, 1}));
  EXPECT_EQ(indicador(), std::pair(int{livro::ColNumero}, Qt::DescendingOrder));
  EXPECT_EQ(recibos->findChild<QLabel*>("lblTotais")->text(), totais);
}

}  // namespace

namespace {

// A book an older version left, brought to this version by a worker: the
// dialog says which book and which step, the window's events run while a
// step waits (here for another program holding the book), and the book is
// of this version when it returns.
TEST(LivroAntigoNaJanela, PassosEmVistaComAJanelaViva) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("recibos.db"));
  suporte::CriarLivroAntigo(arquivo, 4);
  QWidget janela;
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  // Another program writing: the first step waits for it.
  suporte::ConexaoCrua outro(false, arquivo);
  ASSERT_TRUE(outro.Exec(QStringLiteral("BEGIN IMMEDIATE")));
  QString texto;
  bool visivel = false;
  suporte::AoAbrirDialogo<QProgressDialog> dialogo(
      [&](QProgressDialog& d) {
        texto = d.labelText();
        visivel = janela.isVisible();
        outro.Exec(QStringLiteral("ROLLBACK"));  // the other program lets go
      },
      QStringLiteral("dlgMigracao"));
  EXPECT_EQ(ui::MigrarComProgresso(&janela, arquivo), "");
  EXPECT_TRUE(dialogo.visto) << "the steps were not shown";
  EXPECT_TRUE(visivel);
  EXPECT_TRUE(texto.contains(arquivo)) << texto.toStdString();
  EXPECT_EQ(janela.findChild<QProgressDialog*>("dlgMigracao"), nullptr);
  EXPECT_EQ(livro::VersaoDoLivro(arquivo), livro::TLivroSql::kVersaoEsquema);
  EXPECT_FALSE(ui::MigracaoPendente(arquivo));
  EXPECT_EQ(livro::TLivroRecibos(arquivo).Quantidade(), 2);
}

// The window opens on such a book and migrates it once it shows; the
// history then reads it.
TEST(LivroAntigoNaJanela, JanelaAbreEDepoisMigra) {
  suporte::JanelaDeTeste janela;
  suporte::CriarLivroAntigo(janela.Livro(), 4);
  ASSERT_TRUE(ui::MigracaoPendente(janela.Livro()));
  // Its activation may go to the dialog over it meanwhile: asked again below.
  static_cast<void>(janela.Abrir());
  ASSERT_NE(janela.get(), nullptr);
  EXPECT_TRUE(janela->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ui::MigracaoPendente(janela.Livro()); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return janela->findChild<QProgressDialog*>("dlgMigracao") == nullptr; }, 5000));
  ASSERT_TRUE(janela.Ativar());
  QTest::keyClick(janela.Campo("edtValor"), Qt::Key_H, Qt::ControlModifier);
  ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela.get());
  ASSERT_NE(recibos, nullptr);
  EXPECT_EQ(recibos->Modelo()->rowCount(), 2);
}

// "Recibos emitidos" opens within a 1024x768 screen with every button
// whole (its caption not cut), none over another and all inside the window,
// also with "Copiar livro para o servidor" shown.
TEST_F(LivroNaJanela, HistoricoCabeNumaTelaDe1024x768ComOsBotoesInteiros) {
  janela_->btnRecibosClick();
  auto* recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
  ASSERT_NE(recibos, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(recibos));
  auto verificar = [&](const char* caso) {
    SCOPED_TRACE(caso);
    QCoreApplication::processEvents();
    EXPECT_LE(recibos->minimumSizeHint().width(), 1024);
    EXPECT_LE(recibos->frameGeometry().width(), 1024);
    EXPECT_LE(recibos->frameGeometry().height(), 768 - 40);  // a panel's room
    std::vector<QPushButton*> botoes;
    for (QPushButton* b : recibos->findChildren<QPushButton*>())
      if (b->isVisible()) botoes.push_back(b);
    ASSERT_GE(botoes.size(), 11u);
    auto lugar = [&](QPushButton* b) { return QRect(b->mapTo(recibos, QPoint(0, 0)), b->size()); };
    for (QPushButton* b : botoes) {
      SCOPED_TRACE(b->objectName().toStdString());
      EXPECT_GE(b->width(), b->sizeHint().width());
      EXPECT_TRUE(recibos->rect().contains(lugar(b)));
      for (QPushButton* outro : botoes) {
        if (outro != b) {
          EXPECT_FALSE(lugar(b).intersects(lugar(outro))) << outro->objectName().toStdString();
        }
      }
    }
  };
  verificar("livro neste computador");
  auto* copiar = recibos->findChild<QPushButton*>("btnCopiarLivro");
  ASSERT_NE(copiar, nullptr);
  copiar->setVisible(true);
  verificar("com Copiar livro para o servidor");
}

// The period's dates show whole in their fields, the widest a day, month
// and year of the font's digits can be included: each text fits the room its
// line edit gives text (the style's contents less the two-pixel margins a
// side and the cursor).
TEST_F(LivroNaJanela, DatasDoPeriodoInteirasNosCampos) {
  janela_->btnRecibosClick();
  auto* recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
  ASSERT_NE(recibos, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(recibos));
  QTest::mouseClick(recibos->findChild<QCheckBox*>("chkPeriodo"), Qt::LeftButton);
  const QDate datas[] = {QDate(2027, 1, 1), QDate(2888, 8, 28), QDate(9999, 12, 31), QDate(2000, 10, 20),
                         QDate(1752, 9, 14)};
  for (const char* nome : {"dtpDe", "dtpAte"}) {
    auto* data = recibos->findChild<QDateEdit*>(nome);
    ASSERT_NE(data, nullptr) << nome;
    auto* campo = data->findChild<QLineEdit*>();
    ASSERT_NE(campo, nullptr) << nome;
    for (const QDate& d : datas) {
      data->setDate(d);
      QCoreApplication::processEvents();
      QStyleOptionFrame opcao;
      opcao.initFrom(campo);
      opcao.lineWidth = campo->hasFrame() ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, campo) : 0;
      const QMargins margens = campo->textMargins();
      const int sala = campo->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, campo).width() -
                       margens.left() - margens.right() - 4 -
                       campo->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, campo);
      EXPECT_GE(sala, campo->fontMetrics().horizontalAdvance(campo->text()))
          << nome << " " << campo->text().toStdString() << " in " << campo->width() << " px";
    }
  }
}

}  // namespace
