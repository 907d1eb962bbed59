// Issuing a receipt with no window at all: what the core answers (issued,
// refused with the reason, a question) and what it leaves behind in the book,
// on disk and in the settings. GIVEN a settings file in a temporary folder,
// WHEN a receipt is issued to a PDF or to a "printer" (a PDF writer standing
// for the one the print dialog chose), THEN ...
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <cerrno>
#include <string>

#include "i18n/mensagens.h"
#include "impressao/pagina.h"
#include "livro/livro.h"
#include "nucleo/arquivos.h"
#include "nucleo/configuracao.h"
#include "nucleo/emissao.h"
#include "suporte/arquivos.h"
#include "suporte/sql.h"

namespace {

using nucleo::TResultado;
using nucleo::TSemLivro;

recibo::TRecibo Exemplo() {
  recibo::TRecibo r;
  r.local = "SANTOS";
  r.data = "2026-03-05";
  r.pagador = "ANA SOUZA";
  r.valorCentavos = 150000;
  r.valorExtenso = "UM MIL E QUINHENTOS REAIS";
  r.referente = "ALUGUEL";
  r.emitente = "MARIA";
  r.cpfCnpj = "111.444.777-35";
  return r;
}

class Emissao : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(suporte::Escrever(dir_.filePath("recibo.ini"), "[Config]\nDuasVias=0\n"));
    configuracao_.Ler();
  }
  [[nodiscard]] QString Livro() const { return dir_.filePath("recibos.db"); }
  // The book's file cannot be a book: a folder stands in its place.
  void LivroImpossivel() const { ASSERT_TRUE(QDir(dir_.path()).mkdir("recibos.db")); }
  [[nodiscard]] nucleo::TPdfEscolhido Pdf(const QString& nome) const {
    return {pasta_.filePath(nome), nucleo::NomeSugeridoPdf(QStringLiteral("ANA SOUZA")), impressao::PaginaA4()};
  }

  QTemporaryDir dir_;
  QTemporaryDir pasta_;
  nucleo::TConfiguracao configuracao_{nucleo::LocalConfiguracaoNoArquivo(dir_.filePath("recibo.ini"))};
  nucleo::TEmissao emissao_{configuracao_};
};

// Booked with the next number, that number in the name kept as suggested,
// the file whole on disk, the book saying it went out, the window told.
TEST_F(Emissao, PdfEmitidoComONumeroNoNomeENoLivro) {
  QSignalSpy emitidos(&emissao_, &nucleo::TEmissao::ReciboEmitido);
  const TResultado r = emissao_.EmitirPdf(Exemplo(), Pdf("Recibo - ANA SOUZA.pdf"), TSemLivro::Perguntar);
  ASSERT_EQ(r.tipo, TResultado::Tipo::Feito) << r.texto;
  EXPECT_EQ(r.numero, 1);
  const QString arquivo = pasta_.filePath("Recibo 000001 - ANA SOUZA.pdf");
  EXPECT_TRUE(nucleo::PdfCompleto(arquivo));
  EXPECT_FALSE(QFile::exists(pasta_.filePath("Recibo - ANA SOUZA.pdf")));
  const auto lido = livro::TLivroRecibos(Livro()).Ler(1);
  ASSERT_TRUE(lido.has_value());
  EXPECT_EQ(lido->situacao, recibo::Situacao::Emitido);
  EXPECT_EQ(lido->saida, arquivo.toStdString());
  ASSERT_EQ(emitidos.count(), 1);
  EXPECT_EQ(emitidos.front().front().value<std::int64_t>(), 1);
  // The same receipt again is the one just issued.
  EXPECT_EQ(emissao_.RepeteOUltimo(Exemplo()), 1);
}

// The book cannot take it: a question and nothing done (no number, no file);
// answered, the receipt goes out unbooked, under the name chosen.
TEST_F(Emissao, LivroQueNaoAceitaPerguntaEDepoisEmiteSemRegistro) {
  LivroImpossivel();
  const nucleo::TPdfEscolhido pdf = Pdf("Recibo - ANA SOUZA.pdf");
  const TResultado pergunta = emissao_.EmitirPdf(Exemplo(), pdf, TSemLivro::Perguntar);
  ASSERT_EQ(pergunta.tipo, TResultado::Tipo::Pergunta);
  const std::string modelo(i18n::mensagens::spdfsemlivro.Texto());
  EXPECT_EQ(pergunta.texto.substr(0, modelo.find("%s")), modelo.substr(0, modelo.find("%s"))) << pergunta.texto;
  EXPECT_NE(pergunta.texto.find(Livro().toStdString()), std::string::npos) << pergunta.texto;
  EXPECT_EQ(QDir(pasta_.path()).entryList(QDir::Files), QStringList{});

  const TResultado semLivro = emissao_.EmitirPdf(Exemplo(), pdf, TSemLivro::Emitir);
  ASSERT_EQ(semLivro.tipo, TResultado::Tipo::Feito) << semLivro.texto;
  EXPECT_EQ(semLivro.numero, 0);
  EXPECT_TRUE(nucleo::PdfCompleto(pdf.caminho));
  // Unbooked: no number to show or to reprint.
  EXPECT_EQ(emissao_.RepeteOUltimo(Exemplo()), 0);
}

// A correction the book cannot take is refused with the book's reason: it
// would stand unbooked beside the receipt it replaces. Nothing is written.
TEST_F(Emissao, CorrecaoQueOLivroNaoAceitaERecusada) {
  LivroImpossivel();
  recibo::TRecibo correcao = Exemplo();
  correcao.substitui = 7;
  for (const TSemLivro semLivro : {TSemLivro::Perguntar, TSemLivro::Emitir}) {
    const nucleo::TPdfEscolhido pdf = Pdf("correcao.pdf");
    const TResultado r = emissao_.EmitirPdf(correcao, pdf, semLivro);
    ASSERT_EQ(r.tipo, TResultado::Tipo::Recusado) << int(semLivro);
    EXPECT_NE(r.texto.find(Livro().toStdString()), std::string::npos) << r.texto;
    EXPECT_FALSE(QFile::exists(pdf.caminho));
  }
}

// An amount whose words cannot be written is refused before a number is
// taken, on paper and to a printer, booked or not, naming the largest
// amount; the largest itself goes out.
TEST_F(Emissao, ValorSemExtensoRecusadoAntesDoNumero) {
  const std::string mensagem = nucleo::MensagemValorSemExtenso();
  EXPECT_NE(mensagem.find("999.999.999.999,99"), std::string::npos) << mensagem;
  for (const std::int64_t centavos : {std::int64_t{100'000'000'000'000}, std::int64_t{92'233'720'368'547'758}}) {
    recibo::TRecibo r = Exemplo();
    r.valorCentavos = centavos;
    for (const TSemLivro semLivro : {TSemLivro::Perguntar, TSemLivro::Emitir}) {
      const TResultado pdf = emissao_.EmitirPdf(r, Pdf("Recibo - ANA SOUZA.pdf"), semLivro);
      EXPECT_EQ(pdf.tipo, TResultado::Tipo::Recusado) << centavos;
      EXPECT_EQ(pdf.texto, mensagem);
      QPdfWriter escritor(pasta_.filePath("impressora.pdf"));
      const TResultado impresso = emissao_.EmitirNaImpressora(
          r, {escritor, QStringLiteral("PDF"), QStringLiteral("PDF"), QString(), false}, semLivro);
      EXPECT_EQ(impresso.tipo, TResultado::Tipo::Recusado) << centavos;
      EXPECT_EQ(impresso.texto, mensagem);
    }
  }
  EXPECT_FALSE(QFile::exists(Livro()));  // no number taken: not even a book made
  EXPECT_EQ(QDir(pasta_.path()).entryList({QStringLiteral("Recibo*")}, QDir::Files), QStringList{});
  recibo::TRecibo maior = Exemplo();
  maior.valorCentavos = 99'999'999'999'999;
  const TResultado r = emissao_.EmitirPdf(maior, Pdf("Recibo - ANA SOUZA.pdf"), TSemLivro::Perguntar);
  ASSERT_EQ(r.tipo, TResultado::Tipo::Feito) << r.texto;
  EXPECT_EQ(r.numero, 1);
}

// A field filled past what the book keeps (a place of a thousand
// characters from a settings file written by hand) is refused before a
// number is taken, booked or not.
TEST_F(Emissao, TextoLongoDemaisRecusadoAntesDoNumero) {
  recibo::TRecibo r = Exemplo();
  r.local = std::string(livro::kMaximoTexto + 1, 'S');
  for (const TSemLivro semLivro : {TSemLivro::Perguntar, TSemLivro::Emitir}) {
    const TResultado pdf = emissao_.EmitirPdf(r, Pdf("Recibo - ANA SOUZA.pdf"), semLivro);
    ASSERT_EQ(pdf.tipo, TResultado::Tipo::Recusado);
    EXPECT_EQ(pdf.texto, *livro::TextoLongoDemais(r));
  }
  EXPECT_FALSE(QFile::exists(Livro()));
  EXPECT_EQ(QDir(pasta_.path()).entryList(QDir::Files), QStringList{});
}

// A payer's name longer than a file name holds: the suggested name is cut
// before any number is taken, and the receipt goes out under it; a name
// of the user's own the disk cannot hold is refused, with no number taken.
TEST_F(Emissao, NomeDePdfLongoDemaisNaoTomaNumero) {
  recibo::TRecibo r = Exemplo();
  r.pagador = QString::fromUtf8("語").repeated(300).toStdString();
  const QString sugerido = nucleo::NomeSugeridoPdf(QString::fromStdString(r.pagador));
  const nucleo::TPdfEscolhido longo{pasta_.filePath(QString(256, QLatin1Char('x')) + QStringLiteral(".pdf")), sugerido,
                                    impressao::PaginaA4()};
  const TResultado recusado = emissao_.EmitirPdf(r, longo, TSemLivro::Perguntar);
  ASSERT_EQ(recusado.tipo, TResultado::Tipo::Recusado);
  EXPECT_NE(recusado.texto.find(i18n::MensagemErroSistema(ENAMETOOLONG)), std::string::npos) << recusado.texto;
  EXPECT_EQ(recusado.texto.find("36"), std::string::npos) << recusado.texto;
  EXPECT_FALSE(QFile::exists(Livro()));

  const TResultado feito =
      emissao_.EmitirPdf(r, {pasta_.filePath(sugerido), sugerido, impressao::PaginaA4()}, TSemLivro::Perguntar);
  ASSERT_EQ(feito.tipo, TResultado::Tipo::Feito) << feito.texto;
  EXPECT_EQ(feito.numero, 1);
  const QString arquivo = QString::fromStdString(livro::TLivroRecibos(Livro()).Ler(1)->saida);
  EXPECT_TRUE(arquivo.contains(QStringLiteral("Recibo 000001 - "))) << arquivo.toStdString();
  EXPECT_TRUE(nucleo::PdfCompleto(arquivo));
}

// On the chosen printer: booked, drawn on its device, the file it printed
// to checked, the book recording where it went, and the user's "Duas vias"
// of the dialog kept in the settings.
TEST_F(Emissao, NaImpressoraRegistraDesenhaEGuardaAsDuasVias) {
  const QString arquivo = pasta_.filePath("impresso.pdf");
  {
    QPdfWriter dispositivo(arquivo);
    const nucleo::TImpressoraEscolhida impressora{dispositivo, QStringLiteral("PDF"), arquivo, arquivo, true};
    const TResultado r = emissao_.EmitirNaImpressora(Exemplo(), impressora, TSemLivro::Perguntar);
    ASSERT_EQ(r.tipo, TResultado::Tipo::Feito) << r.texto;
    EXPECT_EQ(r.numero, 1);
  }
  EXPECT_TRUE(nucleo::PdfCompleto(arquivo));
  const auto lido = livro::TLivroRecibos(Livro()).Ler(1);
  ASSERT_TRUE(lido.has_value());
  EXPECT_EQ(lido->situacao, recibo::Situacao::Emitido);
  EXPECT_EQ(lido->saida, arquivo.toStdString());
  EXPECT_TRUE(configuracao_.DuasVias());
  EXPECT_NE(suporte::Conteudo(dir_.filePath("recibo.ini")).find("DuasVias=1"), std::string::npos);
}

// A file printed to that is not a whole PDF: the job failed, the file is
// not left there, the book says it failed, and the user hears why.
TEST_F(Emissao, ArquivoImpressoIncompletoFalhaENaoFica) {
  const QString arquivo = pasta_.filePath("impresso.pdf");
  ASSERT_TRUE(suporte::Escrever(arquivo, "%PDF-1.4 cortado"));
  QBuffer memoria;
  ASSERT_TRUE(memoria.open(QIODevice::WriteOnly));
  QPdfWriter dispositivo(&memoria);
  const nucleo::TImpressoraEscolhida impressora{dispositivo, QStringLiteral("PDF"), arquivo, arquivo, false};
  EXPECT_THROW(static_cast<void>(emissao_.EmitirNaImpressora(Exemplo(), impressora, TSemLivro::Perguntar)),
               nucleo::ErroExecucao);
  EXPECT_FALSE(QFile::exists(arquivo));
  const auto lido = livro::TLivroRecibos(Livro()).Ler(1);
  ASSERT_TRUE(lido.has_value());
  EXPECT_EQ(lido->situacao, recibo::Situacao::Falhou);
  EXPECT_EQ(emissao_.RepeteOUltimo(Exemplo()), 0);
}

// A reprint: the booked receipt marked as one, recorded against its number;
// a number the book does not have is the book's error.
TEST_F(Emissao, ReimpressaoDoReciboDoLivro) {
  ASSERT_EQ(emissao_.EmitirPdf(Exemplo(), Pdf("a.pdf"), TSemLivro::Perguntar).numero, 1);
  const recibo::TRecibo recibo = emissao_.ReciboParaReimprimir(1);
  EXPECT_TRUE(recibo.reimpressao);
  EXPECT_EQ(recibo.pagador, "ANA SOUZA");
  QSignalSpy alterado(&emissao_, &nucleo::TEmissao::LivroAlterado);
  const QString arquivo = pasta_.filePath("reimpresso.pdf");
  {
    QPdfWriter dispositivo(arquivo);
    emissao_.Reimprimir(recibo, {dispositivo, QStringLiteral("PDF"), arquivo, arquivo, false});
  }
  EXPECT_TRUE(nucleo::PdfCompleto(arquivo));
  EXPECT_EQ(alterado.count(), 1);
  EXPECT_THROW(static_cast<void>(emissao_.ReciboParaReimprimir(99)), livro::ErroLivro);
}

// The folder the save dialog opens in: the last one used while it is one.
TEST_F(Emissao, PastaDoPdfAUltimaUsadaEnquantoExiste) {
  const QString padrao = QStringLiteral("/padrao");
  EXPECT_EQ(emissao_.PastaPdf(padrao), padrao);
  emissao_.LembrarPastaPdf(padrao, pasta_.filePath("x.pdf"));
  EXPECT_EQ(emissao_.PastaPdf(padrao), pasta_.path());
  EXPECT_NE(suporte::Conteudo(dir_.filePath("recibo.ini")).find("PastaPDF=" + pasta_.path().toStdString()),
            std::string::npos);
  ASSERT_TRUE(QDir(pasta_.path()).removeRecursively());
  EXPECT_EQ(emissao_.PastaPdf(padrao), padrao);
}

}  // namespace

// On an office's server book the number was taken and the PDF written, but
// the receipt's state could not be recorded (the server refused the
// statement): the message says what is known, and the program's next start
// settles the receipt by its PDF.
TEST(EmissaoNoServidor, SituacaoNaoRegistradaDizOQueSeSabeEAProximaPartidaAcerta) {
  const QUrl teste(qEnvironmentVariable("RECIBO_TESTE_PG_URI"));
  if (teste.isEmpty()) GTEST_SKIP() << "no PostgreSQL server for the tests (scripts/test starts one as root)";
  const QString pasta = QUrlQuery(teste).queryItemValue(QStringLiteral("host"));
  const QString uri = QStringLiteral("postgresql://recibos@/emissao_servidor?host=") + pasta;
  {
    suporte::ConexaoCrua admin(true, QStringLiteral("postgresql://postgres@/postgres?host=") + pasta);
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS emissao_servidor WITH (FORCE)"));
    ASSERT_TRUE(admin.Exec(QStringLiteral("CREATE DATABASE emissao_servidor OWNER recibos")));
  }
  QTemporaryDir dir, pasta_pdf;
  ASSERT_TRUE(suporte::Escrever(dir.filePath("recibo.ini"), "[Config]\nLivro=" + uri.toStdString() + "\n"));
  const nucleo::TPdfEscolhido pdf{pasta_pdf.filePath("Recibo - ANA SOUZA.pdf"),
                                  nucleo::NomeSugeridoPdf(QStringLiteral("ANA SOUZA")), impressao::PaginaA4()};
  const QString arquivo = pasta_pdf.filePath("Recibo 000001 - ANA SOUZA.pdf");
  {
    nucleo::TConfiguracao configuracao(nucleo::LocalConfiguracaoNoArquivo(dir.filePath("recibo.ini")));
    configuracao.Ler();
    nucleo::TEmissao emissao(configuracao);
    ASSERT_NE(emissao.Livro(true), nullptr);
    suporte::ConexaoCrua c(true, uri);
    ASSERT_TRUE(c.Exec(QStringLiteral("ALTER FUNCTION recibo_concluir(text, bigint) RENAME TO recibo_concluir_fora")));
    QSignalSpy avisos(&emissao, &nucleo::TEmissao::Aviso);
    const TResultado r = emissao.EmitirPdf(Exemplo(), pdf, TSemLivro::Perguntar);
    ASSERT_EQ(r.tipo, TResultado::Tipo::Feito) << r.texto;
    EXPECT_EQ(r.numero, 1);
    EXPECT_TRUE(nucleo::PdfCompleto(arquivo));
    ASSERT_EQ(avisos.count(), 1);
    const std::string aviso = avisos.front().front().toString().toStdString();
    const std::string sabido =
        i18n::Formatar(i18n::mensagens::ssituacaonaoregistrada.Texto(), {"000001", arquivo.toStdString()});
    EXPECT_EQ(aviso.substr(0, sabido.size() + 1), sabido + "\n") << aviso;
    EXPECT_EQ(aviso.find("não foi registrado"), std::string::npos) << aviso;
    ASSERT_TRUE(c.Exec(QStringLiteral("ALTER FUNCTION recibo_concluir_fora(text, bigint) RENAME TO recibo_concluir")));
    EXPECT_EQ(livro::TLivroPostgres(uri).Ler(1)->situacao, recibo::Situacao::Emitindo);
    // The program ends here; its next start is the next process.
    QList<QByteArray> partes = QByteArray::fromStdString(livro::IdentidadeProcesso()).split(' ');
    partes.last() = "1";
    ASSERT_TRUE(c.Exec(QStringLiteral("UPDATE recibos SET processo = '%1'").arg(QString::fromLatin1(partes.join(' ')))));
  }
  nucleo::TConfiguracao configuracao(nucleo::LocalConfiguracaoNoArquivo(dir.filePath("recibo.ini")));
  configuracao.Ler();
  nucleo::TEmissao proxima(configuracao);
  proxima.RecuperarInterrompidos();
  EXPECT_EQ(livro::TLivroPostgres(uri).Ler(1)->situacao, recibo::Situacao::Emitido);
}
