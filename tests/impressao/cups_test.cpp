// Printing end to end through a real CUPS server and its PDF queue: the print
// dialog, the job in the queue with its title, and the page the server got.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QDate>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

#include "i18n/mensagens.h"
#include "brtext/formato.h"
#include "impressao/comando.h"
#include "livro/livro.h"
#include "nucleo/configuracao.h"
#include "nucleo/emissao.h"
#include "nucleo/localconfiguracao.h"
#include "suporte/formato.h"
#include "suporte/palavraspdf.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"
#include "suporte/recibos.h"
#include "suporte/servidorcups.h"
#include "ui/formprincipal.h"
#include "ui/emitirmes.h"
#include "ui/historico.h"

namespace impressao {
namespace {

using suporte::RespostaDialogo;
using suporte::ServidorCups;
using suporte::Trabalho;

// The server of scripts/cups-teste when there is one. The tests that never
// reach a printer run without it too, and with it they also check that no
// job came.
class ImpressaoCups : public suporte::FormatoBrasileiroTeste {
 protected:
  void SetUp() override {
    servidor_ = ServidorCups::Abrir(motivo_);
    if (!servidor_) return;
    // The test queue is this process's default printer, whatever the server's.
    qputenv("PRINTER", servidor_->Fila().toUtf8());
    antes_ = servidor_->UltimoId();
  }

  // Runs the print command answering its dialog; true when it printed.
  // The receipt alone, as the window's receipt not booked prints it.
  bool Imprimir(bool aceitar, std::function<recibo::TRecibo()> dados = suporte::DadosDaPagina) {
    RespostaDialogo<QPrintDialog> resposta(aceitar);
    bool duasVias = false;
    const bool escolhida = EscolherImpressora(nullptr, duasVias);
    EXPECT_TRUE(resposta.visto) << "no print dialog was shown";
    if (!escolhida) return false;
    ImprimirPagina([&dados](Canvas& canvas, double) { ImprimirRecibo(canvas, dados()); });
    return true;
  }

  std::optional<ServidorCups> servidor_;
  std::string motivo_;
  int antes_ = 0;
};

void EsperarTituloECompleto(const std::vector<Trabalho>& trabalhos, std::size_t quantos) {
  ASSERT_EQ(trabalhos.size(), quantos);
  for (const Trabalho& t : trabalhos) {
    EXPECT_EQ(t.nome, "Quarvel Recibo") << "job " << t.id;
    EXPECT_EQ(t.estado, "completed") << "job " << t.id;
  }
}

TEST_F(ImpressaoCups, UmaPaginaNaFilaComTituloETextosNoLugar) {
  if (!servidor_) GTEST_SKIP() << motivo_;  // it prints
  ASSERT_TRUE(Imprimir(true));
  const std::vector<Trabalho> novos = servidor_->EsperarTrabalhos(antes_, 1);
  EsperarTituloECompleto(novos, 1);
  if (HasFatalFailure()) return;

  // The dialog chose the test queue, and the origin is the corner of what the
  // printer can print: the margins are its least.
  const QPrinter& impressora = Impressora();
  EXPECT_EQ(impressora.printerName(), servidor_->Fila());
  EXPECT_FALSE(impressora.fullPage());
  const QPageLayout layout = impressora.pageLayout();
  EXPECT_EQ(layout.margins(), layout.minimumMargins());
  // The words stand where the layout says from that corner.
  QPageLayout emMm = layout;
  emMm.setUnits(QPageLayout::Millimeter);
  const QPointF origem(emMm.minimumMargins().left(), emMm.minimumMargins().top());

  const QString documento = servidor_->Documento(novos[0].id);
  EXPECT_EQ(suporte::PaginasDoPdf(documento), 1) << documento.toStdString();
  std::string erro;
  const auto palavras = suporte::PalavrasDoPdf(documento, erro);
  ASSERT_EQ(erro, "");
  ASSERT_FALSE(palavras.empty());
  for (const suporte::Ancora& a : suporte::AncorasDaPagina()) {
    const suporte::Desvio d = suporte::DesvioDaAncora(palavras, a, origem.x(), origem.y());
    EXPECT_LE(std::abs(d.dx), 0.5) << a.palavra << " em " << a.x << ", " << a.y;
    EXPECT_LE(std::abs(d.dy), 0.5) << a.palavra << " em " << a.x << ", " << a.y;
  }
}

TEST_F(ImpressaoCups, CancelarNaoIniciaTrabalho) {
  bool lido = false;
  EXPECT_FALSE(Imprimir(false, [&lido] {
    lido = true;
    return recibo::TRecibo{};
  }));
  EXPECT_FALSE(lido);
  if (!servidor_) return;
  QTest::qWait(1500);  // a job would have reached the server by now
  EXPECT_EQ(servidor_->UltimoId(), antes_);
}

TEST_F(ImpressaoCups, DuasImpressoesDoisTrabalhos) {
  if (!servidor_) GTEST_SKIP() << motivo_;  // it prints
  ASSERT_TRUE(Imprimir(true));
  ASSERT_TRUE(Imprimir(true));
  EsperarTituloECompleto(servidor_->EsperarTrabalhos(antes_, 2), 2);
}

TEST_F(ImpressaoCups, FalhaAoDesenharAindaEntregaAPaginaEPropaga) {
  if (!servidor_) GTEST_SKIP() << motivo_;  // it prints
  EXPECT_THROW(Imprimir(true, []() -> recibo::TRecibo { throw std::runtime_error("falha"); }),
               std::runtime_error);
  EsperarTituloECompleto(servidor_->EsperarTrabalhos(antes_, 1), 1);
  // The printer is not left in the middle of a document.
  EXPECT_NE(Impressora().printerState(), QPrinter::Active);
  ASSERT_TRUE(Imprimir(true));
  EXPECT_EQ(servidor_->EsperarTrabalhos(antes_, 2).size(), 2u);
}

// A print killed after CUPS took its whole job went out: the next start
// asks CUPS and records it issued, printed or still queued. Killed before
// its job (also before the job of a later receipt to the same queue), or
// with its job cancelled, it stays interrupted.
TEST_F(ImpressaoCups, ImpressaoMortaDepoisDeChegarAoCupsViraEmitida) {
  if (!servidor_) GTEST_SKIP() << motivo_;  // it prints
  QTemporaryDir dir;
  const QString ini = dir.filePath("recibo.ini");
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Config]\n");
  }
  // Each copy killed where it says it stands, a second after the one
  // before: the print server counts time in whole seconds, and a job
  // created in the second of the next booking is not counted on.
  auto morta = [&](const char* modo, const char* ponto) {
    QTest::qWait(1100);
    QProcess copia;
    copia.start(QStringLiteral(RECIBO_IMPRESSAO_AUXILIAR), {ini, servidor_->Fila(), QString::fromLatin1(modo)});
    ASSERT_TRUE(copia.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return copia.canReadLine() || copia.state() != QProcess::Running; }, 60000));
    EXPECT_EQ(copia.readLine().trimmed(), ponto);
    copia.kill();
    ASSERT_TRUE(copia.waitForFinished());
  };
  // (The jobs of the tests before, printed by no book, are a second behind.)
  morta("antes", "registrado");   // 1: no job of its own; 2's follows its booking
  morta("imprimir", "impresso");  // 2: its job whole in CUPS
  morta("antes", "registrado");   // 3: no job after it
  const int depoisDoSegundo = servidor_->UltimoId();
  ASSERT_EQ(depoisDoSegundo, antes_ + 1);
  // With the queue stopped: 4's job still waits there, 5's is cancelled.
  ASSERT_EQ(QProcess::execute(QStringLiteral("cupsdisable"), {servidor_->Fila()}), 0);
  struct Religar {
    QString fila;
    ~Religar() { QProcess::execute(QStringLiteral("cupsenable"), {fila}); }
  } religar{servidor_->Fila()};
  morta("imprimir", "impresso");  // 4
  morta("imprimir", "impresso");  // 5
  ASSERT_EQ(servidor_->UltimoId(), depoisDoSegundo + 2);
  ASSERT_EQ(QProcess::execute(QStringLiteral("cancel"), {QString::number(depoisDoSegundo + 2)}), 0);

  nucleo::TConfiguracao configuracao(nucleo::LocalConfiguracaoNoArquivo(ini));
  configuracao.Ler();
  nucleo::TEmissao(configuracao).RecuperarInterrompidos();
  livro::TLivroRecibos livro(configuracao.ArquivoLivro());
  const recibo::Situacao esperadas[] = {recibo::Situacao::Interrompido, recibo::Situacao::Emitido,
                                        recibo::Situacao::Interrompido, recibo::Situacao::Emitido,
                                        recibo::Situacao::Interrompido};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(livro.Ler(n)->situacao, esperadas[n - 1]) << "receipt " << n;
  const std::vector<Trabalho> trabalhos = servidor_->Trabalhos(nullptr, depoisDoSegundo).value_or(std::vector<Trabalho>{});
  ASSERT_EQ(trabalhos.size(), 2u);
  EXPECT_EQ(trabalhos[0].estado, "pending");  // still queued when the book was settled
  EXPECT_EQ(trabalhos[1].estado, "canceled");
}

// The window: "Imprimir" checks the CPF/CNPJ, then prints.
class JanelaImprime : public ImpressaoCups {
 protected:
  explicit JanelaImprime(bool casaPropria = false) : janela_(casaPropria) {}
  void SetUp() override {
    ImpressaoCups::SetUp();
    ASSERT_TRUE(janela_.Abrir());
    Campo("edtDestinatario")->setText("JOSÉ");
    Campo("edtValor")->setText("10,00");
  }
  void TearDown() override { janela_.Fechar(); }
  QLineEdit* Campo(const char* nome) { return janela_.Campo(nome); }
  void ClicarImprimir() { janela_.Clicar("btnImprimir"); }

  suporte::JanelaDeTeste janela_;
};

// The window with HOME in a folder of the test's own (the PDF's folder).
class JanelaImprimeLivro : public JanelaImprime {
 protected:
  JanelaImprimeLivro() : JanelaImprime(true) {}
  QString LivroDaJanela() const { return janela_.Livro(); }
  // Back from a dialog: the headless platform does not activate the window
  // again by itself, and the shortcuts work in the active window.
  void Ativar() { ASSERT_TRUE(janela_.Ativar()); }
};

TEST_F(JanelaImprime, ImprimirComCpfValidoOuVazioPoeTrabalhoNaFila) {
  if (!servidor_) GTEST_SKIP() << motivo_;  // it prints
  for (const char* cpf : {"", "111.444.777-35", "11144477735", "11.222.333/0001-81"}) {
    Campo("edtCPF")->setText(cpf);
    const int antes = servidor_->UltimoId();
    RespostaDialogo<QPrintDialog> dialogo(true);
    ClicarImprimir();
    EXPECT_TRUE(dialogo.visto) << "CPF/CNPJ \"" << cpf << "\"";
    const auto novos = servidor_->EsperarTrabalhos(antes, 1);
    ASSERT_EQ(novos.size(), 1u) << "CPF/CNPJ \"" << cpf << "\"";
    EXPECT_EQ(novos[0].nome, "Quarvel Recibo");
    EXPECT_EQ(novos[0].estado, "completed");
  }
}

TEST_F(JanelaImprime, CpfInvalidoRecusadoComMensagemEFocoNoCampo) {
  // The box says why: too few digits, or check digits that do not match.
  const std::pair<const char*, const i18n::RecursoTexto*> invalidos[] = {
      {"123", &i18n::mensagens::scpftamanho},
      {" ", &i18n::mensagens::scpftamanho},
      {"111.444.777-36", &i18n::mensagens::scpfdigitos},
  };
  for (const auto& [cpf, motivo] : invalidos) {
    Campo("edtCPF")->setText(cpf);
    Campo("edtDestinatario")->setFocus();
    QString mensagem;
    RespostaDialogo<QMessageBox> caixa(true, [&mensagem](QMessageBox& m) { mensagem = m.text(); });
    RespostaDialogo<QPrintDialog> dialogo(false);
    ClicarImprimir();
    EXPECT_TRUE(caixa.visto) << "CPF/CNPJ \"" << cpf << "\"";
    EXPECT_EQ(mensagem, QString::fromUtf8(motivo->Texto()));
    EXPECT_FALSE(dialogo.visto) << "CPF/CNPJ \"" << cpf << "\"";
    // The window's focus child: where the keys go once the window is active
    // again (the headless platform does not give it back by itself).
    EXPECT_EQ(janela_->focusWidget(), Campo("edtCPF")) << "CPF/CNPJ \"" << cpf << "\"";
  }
  if (!servidor_) return;
  QTest::qWait(1000);
  EXPECT_EQ(servidor_->UltimoId(), antes_);
}

}  // namespace
}  // namespace impressao

// The receipt book through the real queue: the receipts the window prints
// are booked with their numbers, and the numbers are on the pages.
namespace impressao {
namespace {

class LivroImprime : public JanelaImprimeLivro {
 protected:
  void SetUp() override {
    JanelaImprimeLivro::SetUp();
    if (!servidor_) GTEST_SKIP() << motivo_;  // every test here prints
  }
};

std::vector<std::string> Textos(const std::vector<suporte::Palavra>& palavras) {
  std::vector<std::string> t;
  for (const auto& p : palavras) t.push_back(p.texto);
  return t;
}

std::size_t Contar(const std::vector<suporte::Palavra>& palavras, const std::string& texto) {
  return static_cast<std::size_t>(std::count_if(palavras.begin(), palavras.end(),
                                                [&](const suporte::Palavra& p) { return p.texto == texto; }));
}

TEST_F(LivroImprime, DuasImpressoesNumeradasEPdfComCtrlSEnter) {
  const char* valores[] = {"100,00", "2500,10"};
  std::vector<Trabalho> trabalhos;
  for (const char* valor : valores) {
    Campo("edtValor")->setText(valor);
    const int antes = servidor_->UltimoId();
    RespostaDialogo<QPrintDialog> dialogo(true);
    ClicarImprimir();
    ASSERT_TRUE(dialogo.visto);
    const auto novos = servidor_->EsperarTrabalhos(antes, 1);
    ASSERT_EQ(novos.size(), 1u);
    EXPECT_EQ(novos[0].estado, "completed");
    trabalhos.push_back(novos[0]);
  }
  {
    livro::TLivroRecibos livro(LivroDaJanela());
    ASSERT_EQ(livro.Quantidade(), 2);
    EXPECT_EQ(livro.Ler(1)->valorCentavos, 10000);
    EXPECT_EQ(livro.Ler(2)->valorCentavos, 250010);
    EXPECT_EQ(livro.Ler(2)->saida, servidor_->Fila().toStdString());
    EXPECT_EQ(livro.Ler(1)->situacao, livro::Situacao::Emitido);
    EXPECT_EQ(livro.Ler(2)->situacao, livro::Situacao::Emitido);
  }
  std::string erro;
  const auto segunda = suporte::PalavrasDoPdf(servidor_->Documento(trabalhos[1].id), erro);
  ASSERT_EQ(erro, "");
  EXPECT_EQ(Contar(segunda, "000002"), 1u) << ::testing::PrintToString(Textos(segunda));
  EXPECT_EQ(Contar(segunda, "2.500,10"), 1u);

  // Ctrl+S, then Enter on the name the dialog suggests.
  QString sugerido;
  RespostaDialogo<QFileDialog> arquivo(false, [&sugerido](QFileDialog& d) {
    auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nome, nullptr);
    sugerido = QDir(d.directory()).filePath(nome->text());
    QTest::keyClick(nome, Qt::Key_Return);
  });
  // The same receipt as Nº 000002: asked, and a new number chosen.
  RespostaDialogo<QMessageBox> repetido(false, [](QMessageBox& m) {
    m.findChild<QPushButton*>("btnNovoNumero")->click();
  });
  Ativar();
  QTest::keyClick(Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(repetido.visto);
  ASSERT_TRUE(arquivo.visto);
  // Suggested before a number is taken; saved with the number booked.
  EXPECT_EQ(sugerido, janela_.Casa("Recibo - JOSÉ.pdf"));
  const QString salvo = janela_.Casa("Recibo 000003 - JOSÉ.pdf");
  ASSERT_TRUE(QFile::exists(salvo));
  const auto pdf = suporte::PalavrasDoPdf(salvo, erro);
  ASSERT_EQ(erro, "");
  EXPECT_EQ(Contar(pdf, "000003"), 1u);
  livro::TLivroRecibos livro(LivroDaJanela());
  ASSERT_EQ(livro.Quantidade(), 3);
  EXPECT_EQ(livro.Ler(3)->saida, salvo.toStdString());
  EXPECT_EQ(livro.Ler(3)->situacao, livro::Situacao::Emitido);
}

TEST_F(LivroImprime, CancelarNaoRegistraNemGastaNumero) {
  RespostaDialogo<QPrintDialog> cancela(false);
  ClicarImprimir();
  ASSERT_TRUE(cancela.visto);
  RespostaDialogo<QPrintDialog> aceita(true);
  ClicarImprimir();
  ASSERT_TRUE(aceita.visto);
  livro::TLivroRecibos livro(LivroDaJanela());
  EXPECT_EQ(livro.Quantidade(), 1);
  EXPECT_TRUE(livro.Ler(1).has_value());
}

TEST_F(LivroImprime, DuasViasNaAbaDoDialogoLembradasNoIni) {
  const int antes = servidor_->UltimoId();
  bool marcadoAntes = true;
  RespostaDialogo<QPrintDialog> dialogo(true, [&marcadoAntes](QPrintDialog& d) {
    auto* vias = d.findChild<QCheckBox*>("chkDuasVias");
    ASSERT_NE(vias, nullptr);
    EXPECT_EQ(vias->text(), "Duas vias por folha");
    marcadoAntes = vias->isChecked();
    vias->setChecked(true);
  });
  ClicarImprimir();
  ASSERT_TRUE(dialogo.visto);
  EXPECT_FALSE(marcadoAntes);
  const auto novos = servidor_->EsperarTrabalhos(antes, 1);
  ASSERT_EQ(novos.size(), 1u);
  std::string erro;
  const auto palavras = suporte::PalavrasDoPdf(servidor_->Documento(novos[0].id), erro);
  ASSERT_EQ(erro, "");
  EXPECT_EQ(Contar(palavras, "RECIBO"), 2u);
  EXPECT_EQ(Contar(palavras, "000001"), 2u);
  EXPECT_EQ(Contar(palavras, "1ª"), 1u);
  EXPECT_EQ(Contar(palavras, "2ª"), 1u);
  EXPECT_EQ(suporte::PaginasDoPdf(servidor_->Documento(novos[0].id)), 1);
  // Remembered beside the window's four keys, and offered the next time.
  QFile ini(janela_.Ini());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ini.readAll().contains("DuasVias=1"));
  bool marcadoDepois = false;
  RespostaDialogo<QPrintDialog> outro(false, [&marcadoDepois](QPrintDialog& d) {
    marcadoDepois = d.findChild<QCheckBox*>("chkDuasVias")->isChecked();
  });
  // The same receipt again: asked first; a new number.
  RespostaDialogo<QMessageBox> repetido(false, [](QMessageBox& m) {
    m.findChild<QPushButton*>("btnNovoNumero")->click();
  });
  ClicarImprimir();
  EXPECT_TRUE(repetido.visto);
  ASSERT_TRUE(outro.visto);
  EXPECT_TRUE(marcadoDepois);
}

TEST_F(LivroImprime, ReimpressaoDoHistoricoComOMesmoNumero) {
  {
    RespostaDialogo<QPrintDialog> dialogo(true);
    ClicarImprimir();
    ASSERT_TRUE(dialogo.visto);
  }
  Campo("edtDestinatario")->setText("OUTRO");  // the reprint is of the stored texts
  Ativar();
  QTest::keyClick(Campo("edtValor"), Qt::Key_H, Qt::ControlModifier);
  // Shown with its list read (on a worker): the newest receipt selected.
  ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela_.get());
  ASSERT_NE(recibos, nullptr);
  const int antes = servidor_->UltimoId();
  RespostaDialogo<QPrintDialog> dialogo(true);
  QTest::mouseClick(recibos->findChild<QPushButton*>("btnReimprimir"), Qt::LeftButton);
  ASSERT_TRUE(dialogo.visto);
  const auto novos = servidor_->EsperarTrabalhos(antes, 1);
  ASSERT_EQ(novos.size(), 1u);
  EXPECT_EQ(novos[0].nome, "Quarvel Recibo");
  std::string erro;
  const auto palavras = suporte::PalavrasDoPdf(servidor_->Documento(novos[0].id), erro);
  ASSERT_EQ(erro, "");
  EXPECT_EQ(Contar(palavras, "REIMPRESSÃO"), 1u) << ::testing::PrintToString(Textos(palavras));
  EXPECT_EQ(Contar(palavras, "000001"), 1u);
  EXPECT_EQ(Contar(palavras, "JOSÉ"), 1u);
  EXPECT_EQ(Contar(palavras, "OUTRO"), 0u);
  livro::TLivroRecibos livro(LivroDaJanela());
  EXPECT_EQ(livro.Quantidade(), 1);
  const auto reimpressoes = livro.Reimpressoes(1);
  ASSERT_EQ(reimpressoes.size(), 1u);
  EXPECT_EQ(reimpressoes[0].situacao, livro::Situacao::Emitido);
}

// The same receipt printed again: Enter on the question (its default)
// reprints the number already issued, as the history does; none is taken.
TEST_F(LivroImprime, MesmoReciboDeNovoReimprimeONumeroComEnter) {
  {
    RespostaDialogo<QPrintDialog> dialogo(true);
    ClicarImprimir();
    ASSERT_TRUE(dialogo.visto);
  }
  const int antes = servidor_->UltimoId();
  RespostaDialogo<QMessageBox> repetido(false, [](QMessageBox& m) { QTest::keyClick(&m, Qt::Key_Return); });
  RespostaDialogo<QPrintDialog> dialogo(true);
  ClicarImprimir();
  ASSERT_TRUE(repetido.visto);
  ASSERT_TRUE(dialogo.visto);
  const auto novos = servidor_->EsperarTrabalhos(antes, 1);
  ASSERT_EQ(novos.size(), 1u);
  std::string erro;
  const auto palavras = suporte::PalavrasDoPdf(servidor_->Documento(novos[0].id), erro);
  ASSERT_EQ(erro, "");
  EXPECT_EQ(Contar(palavras, "REIMPRESSÃO"), 1u) << ::testing::PrintToString(Textos(palavras));
  EXPECT_EQ(Contar(palavras, "000001"), 1u);
  livro::TLivroRecibos livro(LivroDaJanela());
  EXPECT_EQ(livro.Quantidade(), 1);
  const auto reimpressoes = livro.Reimpressoes(1);
  ASSERT_EQ(reimpressoes.size(), 1u);
  EXPECT_EQ(reimpressoes[0].situacao, livro::Situacao::Emitido);
}

// A job that fails after the receipt was booked: recorded as failed, and
// its number is not given again.
TEST_F(ImpressaoCups, FalhaDepoisDeRegistrarFicaComoFalhouENumeroNaoVolta) {
  QTemporaryDir dir;
  livro::TLivroRecibos livro(dir.filePath("recibos.db"));
  std::int64_t numero = 0;
  RespostaDialogo<QPrintDialog> dialogo(true);
  bool duasVias = false;
  ASSERT_TRUE(EscolherImpressora(nullptr, duasVias));
  ASSERT_TRUE(dialogo.visto);
  numero = livro.Registrar(livro::Recibo{});
  try {
    ImprimirPagina([](Canvas&, double) { throw std::runtime_error("falha ao desenhar"); });
    ADD_FAILURE() << "the failure did not propagate";
  } catch (const std::runtime_error&) {
    livro.Concluir(numero, livro::Situacao::Falhou);
  }
  EXPECT_EQ(numero, 1);
  EXPECT_EQ(livro.Ler(1)->situacao, livro::Situacao::Falhou);
  EXPECT_EQ(livro.Registrar(livro::Recibo{}), 2);
}


// "Emitir o mês" to the printer: the ticked receipts in one job of the test
// queue, a page each, in the list's order, each booked against the queue.
TEST_F(LivroImprime, EmitirOMesNumTrabalhoSo) {
  const QDate hoje = QDate::currentDate();
  const std::string data =
      QDate(hoje.year(), hoje.month(), 1).addMonths(-1).addDays(4).toString(Qt::ISODate).toStdString();
  {
    livro::TLivroRecibos livro(LivroDaJanela());
    for (const char* pagador : {"ANA", "BIA", "CARLA"}) {
      livro.Concluir(livro.Registrar(suporte::ReciboDoLivro(pagador, 10000, data)), livro::Situacao::Emitido);
    }
  }
  janela_->btnRecibosClick();
  auto* recibos = janela_->findChild<ui::TformRecibos*>("formRecibos");
  ASSERT_NE(recibos, nullptr);
  const int antes = servidor_->UltimoId();
  RespostaDialogo<QPrintDialog> impressao(true);
  RespostaDialogo<QMessageBox> resultado(true);
  bool visto = false;
  suporte::AoAbrirDialogo<ui::TformEmitirMes> dialogo([&](ui::TformEmitirMes& d) {
    visto = true;
    auto* tabela = d.findChild<QTableWidget*>("tblMes");
    ASSERT_EQ(tabela->rowCount(), 3);
    // ANA and CARLA paid; BIA not yet.
    tabela->item(0, ui::TformEmitirMes::ColPagador)->setCheckState(Qt::Checked);
    tabela->item(2, ui::TformEmitirMes::ColPagador)->setCheckState(Qt::Checked);
    d.findChild<QRadioButton*>("rbImprimir")->click();
    d.findChild<QPushButton*>("btnEmitir")->click();
    d.reject();
  });
  recibos->findChild<QPushButton*>("btnEmitirMes")->click();
  ASSERT_TRUE(visto);
  ASSERT_TRUE(impressao.visto);
  EXPECT_TRUE(resultado.visto);
  const auto novos = servidor_->EsperarTrabalhos(antes, 1);
  EsperarTituloECompleto(novos, 1);
  if (HasFatalFailure()) return;
  const QString documento = servidor_->Documento(novos[0].id);
  EXPECT_EQ(suporte::PaginasDoPdf(documento), 2) << documento.toStdString();
  std::string erro;
  const auto palavras = suporte::PalavrasDoPdf(documento, erro);  // the first page
  ASSERT_EQ(erro, "");
  EXPECT_EQ(Contar(palavras, "ANA"), 1u) << ::testing::PrintToString(Textos(palavras));
  EXPECT_EQ(Contar(palavras, "000004"), 1u) << ::testing::PrintToString(Textos(palavras));
  livro::TLivroRecibos livro(LivroDaJanela());
  ASSERT_EQ(livro.Quantidade(), 5);
  for (const auto& [numero, pagador] : {std::pair(4, "ANA"), std::pair(5, "CARLA")}) {
    EXPECT_EQ(livro.Ler(numero)->pagador, pagador);
    EXPECT_EQ(livro.Ler(numero)->situacao, livro::Situacao::Emitido);
    EXPECT_EQ(livro.Ler(numero)->saida, servidor_->Fila().toStdString());
  }
}

}  // namespace
}  // namespace impressao
