// Sending a booked receipt: the message the mail program gets, the PDF sent
// (the one saved, or a reprint made for a receipt printed on paper) and the
// file put on the clipboard. GIVEN a book beside a settings file in a
// temporary folder and a PDF folder whose name has spaces and accents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <string>

#include "i18n/tabelarecursos.h"
#include "impressao/comando.h"
#include "livro/livro.h"
#include "nucleo/arquivos.h"
#include "nucleo/configuracao.h"
#include "nucleo/localconfiguracao.h"
#include "suporte/arquivos.h"
#include "suporte/palavraspdf.h"
#include "suporte/recibos.h"
#include "ui/emissao.h"
#include "ui/envio.h"

namespace {

// The message of a booked receipt, whole: what the user reads before sending.
TEST(EmailDoRecibo, AssuntoECorpoComNumeroDataValorEEmitente) {
  struct Caso {
    const char* nome;
    std::int64_t numero;
    std::int64_t centavos;
    const char* email;
    const char* para;
    const char* assunto;
    const char* valor;
  };
  const Caso casos[] = {
      {"sem e-mail", 123, 150000, "", "", "Recibo Nº 000123", "1.500,00"},
      {"e-mail com espaços em volta", 7, 5, "  ana@exemplo.com.br ", "ana@exemplo.com.br", "Recibo Nº 000007",
       "0,05"},
      {"número de sete algarismos", 1234567, 99999999999, "x@y.z", "x@y.z", "Recibo Nº 1234567",
       "999.999.999,99"},
  };
  for (const Caso& c : casos) {
    recibo::TRecibo r = suporte::ReciboDoLivro("JOSÉ DA SILVA", c.centavos, "2026-03-05");
    r.numero = c.numero;
    r.emailPagador = c.email;
    const ui::TEmail email = ui::EmailDoRecibo(r, "/tmp/a b/Recibo.pdf");
    EXPECT_EQ(email.para, QString::fromUtf8(c.para)) << c.nome;
    EXPECT_EQ(email.assunto, QString::fromUtf8(c.assunto)) << c.nome;
    EXPECT_EQ(email.anexo, "/tmp/a b/Recibo.pdf") << c.nome;
    const QString numero = QString::fromStdString(recibo::NumeroSeisDigitos(c.numero));
    EXPECT_EQ(email.corpo, QStringLiteral("Olá,\n\nSegue anexo o recibo Nº %1, de 05/03/2026, no valor de R$ %2.\n\n"
                                          "Atenciosamente,\nMARIA & FILHOS")
                               .arg(numero, QString::fromUtf8(c.valor)))
        << c.nome;
  }
}

// xdg-email's arguments in its order; the address last, and none without one
// (an empty argument would be taken for an address).
TEST(ArgumentosXdgEmail, ArquivoAssuntoCorpoEEnderecoSoQuandoHa) {
  ui::TEmail email{"ana@exemplo.com.br", "Recibo Nº 000001", "linha 1\nlinha 2", "/tmp/Pasta ção/Recibo 000001.pdf"};
  EXPECT_EQ(ui::ArgumentosXdgEmail(email),
            (QStringList{"--attach", "/tmp/Pasta ção/Recibo 000001.pdf", "--subject", "Recibo Nº 000001", "--body",
                         "linha 1\nlinha 2", "ana@exemplo.com.br"}));
  email.para.clear();
  EXPECT_EQ(ui::ArgumentosXdgEmail(email),
            (QStringList{"--attach", "/tmp/Pasta ção/Recibo 000001.pdf", "--subject", "Recibo Nº 000001", "--body",
                         "linha 1\nlinha 2"}));
}

class Envio : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkdir("PDFs do mês ção"));
    ASSERT_TRUE(suporte::Escrever(dir_.filePath("recibo.ini"), "[Config]\nDuasVias=0\n"));
    configuracao_.Ler();
    emissor_ = std::make_unique<ui::TEmissor>(configuracao_);
  }
  [[nodiscard]] QString Pasta() const { return dir_.filePath("PDFs do mês ção"); }
  // A receipt booked as gone out on the printer "PDF": no file of its own.
  std::int64_t NoPapel(const char* pagador) {
    livro::TLivro* livro = emissor_->Livro(true);
    const std::int64_t n = livro->Registrar(suporte::ReciboDoLivro(pagador));
    livro->Concluir(n, recibo::Situacao::Emitido);
    return n;
  }
  // A receipt saved as a PDF by "Salvar PDF"; its file.
  QString ComoPdf(const char* pagador) {
    const QString sugerido = nucleo::NomeSugeridoPdf(QString::fromUtf8(pagador));
    const nucleo::TResultado r =
        emissor_->EmitirPdf(suporte::ReciboDoLivro(pagador), {dir_.filePath(sugerido), sugerido, impressao::PaginaPdf()},
                            nucleo::TSemLivro::Perguntar);
    EXPECT_EQ(r.tipo, nucleo::TResultado::Tipo::Feito) << r.texto;
    return QString::fromStdString(emissor_->Livro(true)->Ler(r.numero)->saida);
  }
  [[nodiscard]] std::size_t Reimpressoes(std::int64_t n) { return emissor_->Livro(true)->Reimpressoes(n).size(); }

  QTemporaryDir dir_;
  nucleo::TConfiguracao configuracao_{nucleo::LocalConfiguracaoNoArquivo(dir_.filePath("recibo.ini"))};
  std::unique_ptr<ui::TEmissor> emissor_;
};

// Saved as a PDF: that file is sent, nothing is printed again.
TEST_F(Envio, PdfSalvoEOProprioArquivo) {
  const QString salvo = ComoPdf("ANA SOUZA");
  ASSERT_TRUE(QFile::exists(salvo));
  EXPECT_EQ(ui::PdfParaEnviar(*emissor_, 1, Pasta()), salvo);
  EXPECT_EQ(Reimpressoes(1), 0u);
  EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files), QStringList{});
}

// Printed on paper: a reprint's PDF, marked as a reprint, in the PDF folder
// under the name "Salvar PDF" would give it, recorded as a reprint; sent
// again, the same file, with no second reprint.
TEST_F(Envio, ReciboNoPapelGanhaOPdfDaReimpressao) {
  NoPapel("ANA SOUZA");
  const std::int64_t n = NoPapel("JOSÉ DA SILVA");
  const QString esperado = QDir(Pasta()).filePath("Recibo 000002 - JOSÉ DA SILVA.pdf");
  EXPECT_EQ(ui::PdfParaEnviar(*emissor_, n, Pasta()), esperado);
  EXPECT_TRUE(nucleo::PdfCompleto(esperado));
  const std::vector<livro::Reimpressao> reimpressoes = emissor_->Livro(true)->Reimpressoes(n);
  ASSERT_EQ(reimpressoes.size(), 1u);
  EXPECT_EQ(reimpressoes[0].saida, esperado.toStdString());
  EXPECT_EQ(reimpressoes[0].situacao, recibo::Situacao::Emitido);
  std::string erro;
  const std::vector<suporte::Palavra> palavras = suporte::PalavrasDoPdf(esperado, erro);
  ASSERT_TRUE(erro.empty()) << erro;
  EXPECT_TRUE(std::any_of(palavras.begin(), palavras.end(),
                          [](const suporte::Palavra& p) { return p.texto.find("REIMPRESS") != std::string::npos; }));
  EXPECT_TRUE(std::any_of(palavras.begin(), palavras.end(),
                          [](const suporte::Palavra& p) { return p.texto == "000002"; }));

  EXPECT_EQ(ui::PdfParaEnviar(*emissor_, n, Pasta()), esperado);
  EXPECT_EQ(Reimpressoes(n), 1u);
  EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files), QStringList{"Recibo 000002 - JOSÉ DA SILVA.pdf"});
}

// The saved PDF removed since: a reprint in its place.
TEST_F(Envio, PdfSalvoQueSumiuGanhaReimpressao) {
  ASSERT_TRUE(QFile::remove(ComoPdf("ANA SOUZA")));
  EXPECT_EQ(ui::PdfParaEnviar(*emissor_, 1, Pasta()), QDir(Pasta()).filePath("Recibo 000001 - ANA SOUZA.pdf"));
  EXPECT_EQ(Reimpressoes(1), 1u);
}

// A cancelled receipt, or a number the book lacks: refused, nothing made.
TEST_F(Envio, CanceladoOuInexistenteRecusado) {
  const std::int64_t n = NoPapel("ANA SOUZA");
  emissor_->Cancelar(n, "pago em duplicidade");
  try {
    (void)ui::PdfParaEnviar(*emissor_, n, Pasta());
    ADD_FAILURE() << "a cancelled receipt was sent";
  } catch (const livro::ErroLivro& e) {
    EXPECT_EQ(std::string(e.what()), "O recibo Nº 000001 está cancelado: não há o que enviar.");
  }
  EXPECT_THROW((void)ui::PdfParaEnviar(*emissor_, 99, Pasta()), livro::ErroLivro);
  EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files), QStringList{});
  EXPECT_EQ(Reimpressoes(n), 0u);
}

// "Copiar PDF": the file itself as a copied file, its URL in text/uri-list;
// a receipt on paper gets its reprint first. On Windows the system's
// clipboard also holds it as a list of files (CF_HDROP).
TEST_F(Envio, CopiarPdfPoeOArquivoNaAreaDeTransferencia) {
  configuracao_.DefinirPastaPdf(Pasta());
  const std::int64_t n = NoPapel("JOSÉ DA SILVA");
  QApplication::clipboard()->clear();
  ui::CopiarPdf(*emissor_, n);
  const QMimeData* dados = QApplication::clipboard()->mimeData();
  ASSERT_NE(dados, nullptr);
  const QString arquivo = QDir(Pasta()).filePath("Recibo 000001 - JOSÉ DA SILVA.pdf");
  ASSERT_TRUE(dados->hasFormat("text/uri-list")) << dados->formats().join(' ').toStdString();
  ASSERT_EQ(dados->urls().size(), 1);
  EXPECT_EQ(dados->urls().front().toLocalFile(), arquivo);
  EXPECT_EQ(QString::fromUtf8(dados->data("text/uri-list")).trimmed(),
            QUrl::fromLocalFile(arquivo).toString(QUrl::FullyEncoded));
  EXPECT_TRUE(QFile::exists(arquivo));
  QApplication::clipboard()->clear();
}

}  // namespace
