// Printing end to end through a real CUPS server and its PDF queue: the print
// dialog, the job in the queue with its title, and the page the server got.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <stdexcept>

#include "brtext/formato.h"
#include "impressao/comando.h"
#include "palavraspdf.h"
#include "servidorcups.h"
#include "ui/formprincipal.h"

namespace impressao {
namespace {

using teste::RespostaDialogo;
using teste::ServidorCups;
using teste::Trabalho;

// The server of scripts/cups-teste when there is one. The tests that never
// reach a printer run without it too, and with it they also check that no
// job came.
class ImpressaoCups : public ::testing::Test {
 protected:
  void SetUp() override {
    servidor_ = ServidorCups::Abrir(motivo_);
    brtext::FormatoPadrao() = brtext::ConfiguracaoFormato::Brasileira();
    if (!servidor_) return;
    // The test queue is this process's default printer, whatever the server's.
    qputenv("PRINTER", servidor_->Fila().toUtf8());
    antes_ = servidor_->UltimoId();
  }

  // Runs the print command answering its dialog; true when it printed.
  bool Imprimir(bool aceitar, std::function<DadosRecibo()> dados = teste::DadosDaPagina) {
    RespostaDialogo<QPrintDialog> resposta(aceitar);
    const bool impresso = ExecutarImpressao(nullptr, dados);
    EXPECT_TRUE(resposta.visto) << "no print dialog was shown";
    return impresso;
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
  EXPECT_EQ(teste::PaginasDoPdf(documento), 1) << documento.toStdString();
  std::string erro;
  const auto palavras = teste::PalavrasDoPdf(documento, erro);
  ASSERT_EQ(erro, "");
  ASSERT_FALSE(palavras.empty());
  for (const teste::Ancora& a : teste::AncorasDaPagina()) {
    const teste::Desvio d = teste::DesvioDaAncora(palavras, a, origem.x(), origem.y());
    EXPECT_LE(std::abs(d.dx), 0.5) << a.palavra << " em " << a.x << ", " << a.y;
    EXPECT_LE(std::abs(d.dy), 0.5) << a.palavra << " em " << a.x << ", " << a.y;
  }
}

TEST_F(ImpressaoCups, CancelarNaoIniciaTrabalho) {
  bool lido = false;
  EXPECT_FALSE(Imprimir(false, [&lido] {
    lido = true;
    return DadosRecibo{};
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
  EXPECT_THROW(Imprimir(true, []() -> DadosRecibo { throw std::runtime_error("falha"); }),
               std::runtime_error);
  EsperarTituloECompleto(servidor_->EsperarTrabalhos(antes_, 1), 1);
  // The printer is not left in the middle of a document.
  EXPECT_NE(Impressora().printerState(), QPrinter::Active);
  ASSERT_TRUE(Imprimir(true));
  EXPECT_EQ(servidor_->EsperarTrabalhos(antes_, 2).size(), 2u);
}

// The window: "Imprimir" checks the CPF/CNPJ, then prints.
class JanelaImprime : public ImpressaoCups {
 protected:
  void SetUp() override {
    ImpressaoCups::SetUp();
    janela_ = std::make_unique<ui::TformPrincipal>(dir_.filePath("recibo.ini"));
    janela_->show();
    janela_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
    Campo("edtDestinatario")->setText("JOSÉ");
    Campo("edtValor")->setText("10,00");
  }
  void TearDown() override {
    if (janela_) janela_->hide();
    janela_.reset();
  }
  QLineEdit* Campo(const char* nome) {
    auto* campo = janela_->findChild<QLineEdit*>(nome);
    EXPECT_NE(campo, nullptr) << nome;
    return campo;
  }
  void ClicarImprimir() {
    auto* botao = janela_->findChild<QPushButton*>("btnImprimir");
    ASSERT_NE(botao, nullptr);
    QTest::mouseClick(botao, Qt::LeftButton);
  }

  QTemporaryDir dir_;
  std::unique_ptr<ui::TformPrincipal> janela_;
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
  for (const char* cpf : {"123", " ", "111.444.777-36"}) {
    Campo("edtCPF")->setText(cpf);
    Campo("edtDestinatario")->setFocus();
    QString mensagem;
    RespostaDialogo<QMessageBox> caixa(true, [&mensagem](QMessageBox& m) { mensagem = m.text(); });
    RespostaDialogo<QPrintDialog> dialogo(false);
    ClicarImprimir();
    EXPECT_TRUE(caixa.visto) << "CPF/CNPJ \"" << cpf << "\"";
    EXPECT_EQ(mensagem, "CPF/CNPJ inválido");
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
