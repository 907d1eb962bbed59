// The month in one step without a window: which payers the month starts
// from, the copies as they would be issued now, the receipt that stands for
// a cancelled one, and the batch (PDFs in a folder, one print job) where one
// receipt fails in the middle and the others go out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "impressao/pagina.h"
#include "livro/livro.h"
#include "nucleo/arquivos.h"
#include "nucleo/configuracao.h"
#include "nucleo/emissao.h"
#include "nucleo/mes.h"
#include "suporte/arquivos.h"
#include "suporte/recibos.h"

namespace {

using livro::LinhaHistorico;
using recibo::Situacao;

LinhaHistorico Linha(std::int64_t numero, std::string pagador, std::string data,
                     Situacao situacao = Situacao::Emitido, std::int64_t substituidoPor = 0) {
  LinhaHistorico l;
  l.numero = numero;
  l.pagador = std::move(pagador);
  l.data = std::move(data);
  l.situacao = situacao;
  l.substituidoPor = substituidoPor;
  return l;
}

TEST(MesDoLote, MesAnteriorEDataNoMes) {
  EXPECT_EQ(nucleo::MesAnterior({2026, 3}), (nucleo::TMes{2026, 2}));
  EXPECT_EQ(nucleo::MesAnterior({2026, 1}), (nucleo::TMes{2025, 12}));
  EXPECT_TRUE(nucleo::DataNoMes("2026-02-28", {2026, 2}));
  EXPECT_FALSE(nucleo::DataNoMes("2026-03-01", {2026, 2}));
  EXPECT_FALSE(nucleo::DataNoMes("2025-02-10", {2026, 2}));
  EXPECT_FALSE(nucleo::DataNoMes("2026-02-30", {2026, 2}));  // no calendar date
  EXPECT_FALSE(nucleo::DataNoMes("", {2026, 2}));
}

// The chosen month is March 2026 unless the row says otherwise: February's
// payers are the ones listed.
TEST(MesDoLote, QuemEntraNoMes) {
  const Situacao C = Situacao::Cancelado;
  struct Caso {
    const char* nome;
    std::vector<LinhaHistorico> linhas;
    std::vector<std::int64_t> esperado;
    nucleo::TMes mes{2026, 3};
  };
  const std::vector<Caso> casos = {
      {"newest in the month before", {Linha(1, "ANA", "2026-01-10"), Linha(2, "ANA", "2026-02-10")}, {2}},
      {"newest cancelled: the valid one before it in the month", {Linha(1, "ANA", "2026-02-05"), Linha(2, "ANA", "2026-02-20", C)}, {1}},
      {"newest cancelled: the valid one before it is older", {Linha(1, "ANA", "2026-01-05"), Linha(2, "ANA", "2026-02-20", C)}, {}},
      {"only cancelled ones", {Linha(1, "ANA", "2026-02-05", C)}, {}},
      {"replaced: the replacement decides", {Linha(1, "ANA", "2026-02-05", C, 2), Linha(2, "ANA", "2026-02-06")}, {2}},
      {"replaced by one dated in the chosen month", {Linha(1, "ANA", "2026-02-05", C, 2), Linha(2, "ANA", "2026-03-01")}, {}},
      {"a newer receipt in the chosen month", {Linha(1, "ANA", "2026-02-10"), Linha(2, "ANA", "2026-03-02")}, {}},
      {"a newer receipt after the chosen month", {Linha(1, "ANA", "2026-02-10"), Linha(2, "ANA", "2026-05-02")}, {}},
      {"a newer cancelled receipt in the chosen month", {Linha(1, "ANA", "2026-02-10"), Linha(2, "ANA", "2026-03-02", C)}, {1}},
      {"the later date, not the higher number", {Linha(5, "ANA", "2026-02-01"), Linha(3, "ANA", "2026-02-25")}, {3}},
      {"one date: the higher number", {Linha(3, "ANA", "2026-02-25"), Linha(4, "ANA", "2026-02-25")}, {4}},
      {"January starts from December", {Linha(1, "ANA", "2025-12-10"), Linha(2, "BIA", "2026-12-10")}, {1}, {2026, 1}},
      {"each payer by itself, in payers' order",
       {Linha(1, "CARLA", "2026-02-03"), Linha(2, "ANA", "2026-02-04"), Linha(3, "BIA", "2026-03-04"),
        Linha(4, "BIA", "2026-02-28")},
       {2, 1}},
      {"nothing in the book", {}, {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(nucleo::BasesDoMes(c.linhas, c.mes), c.esperado) << c.nome;
}

recibo::TRecibo Base() {
  recibo::TRecibo r = suporte::ReciboDoLivro("ANA SOUZA", 150000, "2026-02-05");
  r.numero = 12;
  r.emitidoEm = "2026-02-05T13:00:00Z";
  r.referente = "ALUGUEL DE FEVEREIRO/2026";
  r.cpfCnpjPagador = "529.982.247-25";
  r.emailPagador = "ana@example.com";
  r.formaPagamento = "PIX";
  r.referenciaPagamento = "E1234567820260205130012345678901";
  r.situacao = Situacao::Emitido;
  r.reimpressao = true;
  r.substitui = 9;
  r.substituidoPor = 14;
  r.motivoCancelamento = "Substituído";
  r.canceladoEm = "2026-02-06T10:00:00Z";
  r.canceladoPor = "maria";
  r.canceladoMaquina = "mesa";
  return r;
}

// The copy says what the receipt said, a month on, today, with nothing of
// the booked receipt's own history.
TEST(MesDoLote, CopiaComOsMesesAdiante) {
  recibo::TRecibo base = Base();
  EXPECT_EQ(nucleo::ReciboDeNovo(base, "2026-03-04").referente, "ALUGUEL DE MARÇO/2026");
  // Itemised: each item a month on, and the text and the sum are the items'.
  base.itens = {{"ALUGUEL 02/2026", 120000, false}, {"CONDOMÍNIO FEVEREIRO DE 2026", 30000, true}};
  base.referente = "ALUGUEL 02/2026 1.200,00; CONDOMÍNIO FEVEREIRO DE 2026 300,00";
  const recibo::TRecibo c = nucleo::ReciboDeNovo(base, "2026-03-04");
  EXPECT_EQ(c.data, "2026-03-04");
  ASSERT_EQ(c.itens.size(), 2U);
  EXPECT_EQ(c.itens[0], (recibo::TItem{"ALUGUEL 03/2026", 120000, false}));
  EXPECT_EQ(c.itens[1], (recibo::TItem{"CONDOMÍNIO MARÇO DE 2026", 30000, true}));
  EXPECT_EQ(c.referente, "ALUGUEL 03/2026 1.200,00; CONDOMÍNIO MARÇO DE 2026 300,00");
  EXPECT_EQ(c.valorCentavos, 150000);
  EXPECT_EQ(c.valorExtenso, base.valorExtenso);
  for (auto campo : {&recibo::TRecibo::pagador, &recibo::TRecibo::enderecoPagador, &recibo::TRecibo::cpfCnpjPagador,
                     &recibo::TRecibo::emailPagador, &recibo::TRecibo::emitente, &recibo::TRecibo::cpfCnpj,
                     &recibo::TRecibo::enderecoEmitente, &recibo::TRecibo::local, &recibo::TRecibo::formaPagamento}) {
    EXPECT_EQ(c.*campo, base.*campo);
  }
  // Its own number, output and payment are to come; it corrects nothing.
  for (auto campo : {&recibo::TRecibo::emitidoEm, &recibo::TRecibo::saida, &recibo::TRecibo::referenciaPagamento,
                     &recibo::TRecibo::motivoCancelamento, &recibo::TRecibo::canceladoEm,
                     &recibo::TRecibo::canceladoPor, &recibo::TRecibo::canceladoMaquina}) {
    EXPECT_EQ(c.*campo, "");
  }
  EXPECT_EQ(c.numero, 0);
  EXPECT_EQ(c.substitui, 0);
  EXPECT_EQ(c.substituidoPor, 0);
  EXPECT_FALSE(c.reimpressao);
  EXPECT_EQ(c.situacao, Situacao::Emitindo);

  // December's receipt becomes January's of the next year.
  base.referente = "ALUGUEL DEZ/26";
  base.itens.clear();
  EXPECT_EQ(nucleo::ReciboDeNovo(base, "2027-01-03").referente, "ALUGUEL JAN/27");
}

TEST(MesDoLote, ReciboEmVigorSegueAsCorrecoes) {
  auto recibo = [](std::int64_t numero, bool cancelado, std::int64_t substituidoPor) {
    recibo::TRecibo r;
    r.numero = numero;
    r.situacao = cancelado ? Situacao::Cancelado : Situacao::Emitido;
    r.substituidoPor = substituidoPor;
    return r;
  };
  // 1 valid; 2 replaced by 3; 4 by 5 by 6; 7 cancelled; 8 replaced by the
  // cancelled 7; 9 and 10 name each other (a broken book); 11 by a missing 99.
  const std::map<std::int64_t, recibo::TRecibo> livro = {
      {1, recibo(1, false, 0)},  {2, recibo(2, true, 3)},  {3, recibo(3, false, 0)},  {4, recibo(4, true, 5)},
      {5, recibo(5, true, 6)},   {6, recibo(6, false, 0)}, {7, recibo(7, true, 0)},   {8, recibo(8, true, 7)},
      {9, recibo(9, true, 10)},  {10, recibo(10, true, 9)}, {11, recibo(11, true, 99)}};
  const auto ler = [&livro](std::int64_t n) -> std::optional<recibo::TRecibo> {
    const auto i = livro.find(n);
    return i == livro.end() ? std::nullopt : std::optional(i->second);
  };
  const std::vector<std::pair<std::int64_t, std::int64_t>> casos = {{1, 1}, {2, 3}, {3, 3}, {4, 6},
                                                                    {7, 0}, {8, 0}, {9, 0}};
  for (const auto& [numero, esperado] : casos) {
    const std::optional<recibo::TRecibo> r = nucleo::ReciboEmVigor(numero, ler);
    EXPECT_EQ(r ? r->numero : 0, esperado) << numero;
  }
  try {
    static_cast<void>(nucleo::ReciboEmVigor(11, ler));
    ADD_FAILURE() << "a missing replacement must be said";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_NE(std::string(erro.what()).find("000099"), std::string::npos) << erro.what();
  }
}

class LoteDoMes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(suporte::Escrever(dir_.filePath("recibo.ini"), "[Config]\nDuasVias=0\n"));
    configuracao_.Ler();
  }
  [[nodiscard]] QString Livro() const { return dir_.filePath("recibos.db"); }
  // Books and issues `r` as the window would have, with its output.
  std::int64_t Registrar(recibo::TRecibo r) {
    livro::TLivroRecibos livro(Livro());
    const std::int64_t numero = livro.Registrar(r);
    livro.Concluir(numero, Situacao::Emitido);
    return numero;
  }
  [[nodiscard]] QStringList Pdfs() const { return QDir(pasta_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
  static QString TextoDoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral(RECIBO_PDFTOTEXT), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  QTemporaryDir dir_;
  QTemporaryDir pasta_;
  nucleo::TConfiguracao configuracao_{nucleo::LocalConfiguracaoNoArquivo(dir_.filePath("recibo.ini"))};
  nucleo::TEmissao emissao_{configuracao_};
};

// From the book: February's payers (a correction's replacement among them,
// a cancelled one and March's left out), as March's receipts.
TEST_F(LoteDoMes, RecibosDoMesDoLivro) {
  recibo::TRecibo ana = suporte::ReciboDoLivro("ANA", 100000, "2026-02-05");
  ana.cpfCnpjPagador = "529.982.247-25";
  ana.emailPagador = "ana@example.com";
  ana.itens = {{"ALUGUEL FEVEREIRO/2026", 90000, false}, {"IPTU", 10000, true}};
  ana.referente = "ALUGUEL FEVEREIRO/2026 900,00; IPTU 100,00";
  Registrar(ana);                                                          // 1
  Registrar(suporte::ReciboDoLivro("BIA", 80000, "2026-02-07"));           // 2: corrected by 3
  recibo::TRecibo bia = suporte::ReciboDoLivro("BIA", 85000, "2026-02-08");
  bia.substitui = 2;
  Registrar(bia);                                                          // 3
  Registrar(suporte::ReciboDoLivro("CARLA", 70000, "2026-02-09"));         // 4
  Registrar(suporte::ReciboDoLivro("CARLA", 70000, "2026-03-01"));         // 5: issued already
  Registrar(suporte::ReciboDoLivro("DANI", 60000, "2026-02-10"));          // 6: cancelled
  livro::TLivroRecibos(Livro()).Cancelar(6, "Emitido por engano");
  Registrar(suporte::ReciboDoLivro("EDU", 50000, "2026-01-10"));           // 7: January's
  const std::vector<recibo::TRecibo> mes =
      nucleo::RecibosDoMes(livro::TLivroRecibos(Livro()), {2026, 3}, "2026-03-04");
  ASSERT_EQ(mes.size(), 2U);
  EXPECT_EQ(mes[0].pagador, "ANA");
  EXPECT_EQ(mes[0].referente, "ALUGUEL MARÇO/2026 900,00; IPTU 100,00");
  // The payer's data and the items' marks as the book kept them.
  EXPECT_EQ(mes[0].cpfCnpjPagador, "529.982.247-25");
  EXPECT_EQ(mes[0].emailPagador, "ana@example.com");
  EXPECT_EQ(mes[0].itens, (std::vector<recibo::TItem>{{"ALUGUEL MARÇO/2026", 90000, false}, {"IPTU", 10000, true}}));
  EXPECT_EQ(mes[0].data, "2026-03-04");
  EXPECT_EQ(mes[1].pagador, "BIA");
  EXPECT_EQ(mes[1].valorCentavos, 85000);
  EXPECT_EQ(mes[1].substitui, 0);  // the copy of a correction corrects nothing
}

recibo::TRecibo DoMes(std::string pagador) { return suporte::ReciboDoLivro(std::move(pagador), 10000, "2026-03-04"); }

// One receipt in the middle fails: the others are booked with consecutive
// numbers and their PDFs are whole in the folder, the failure names the
// payer and says why, and nothing of the failed one is left.
TEST_F(LoteDoMes, PdfsComUmaFalhaNoMeio) {
  struct Caso {
    const char* nome;
    std::function<void(recibo::TRecibo&, const QString& pasta)> estragar;
    const char* motivo;  // a piece of the reason
  };
  const std::vector<Caso> casos = {
      {"the book refuses a text too long", [](recibo::TRecibo& r, const QString&) { r.referente.assign(1001, 'X'); },
       "1000"},
      {"the words of the amount cannot be written",
       [](recibo::TRecibo& r, const QString&) { r.valorCentavos = 100'000'000'000'000; }, "999.999.999.999,99"},
      {"the PDF cannot be written (a folder in its place)",
       [](recibo::TRecibo&, const QString& pasta) { ASSERT_TRUE(QDir(pasta).mkdir("Recibo - BRUNO.pdf")); },
       "Recibo - BRUNO.pdf"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir pasta;
    std::vector<recibo::TRecibo> recibos = {DoMes("ANA"), DoMes("BRUNO"), DoMes("CARLA")};
    c.estragar(recibos[1], pasta.path());
    std::vector<int> progresso;
    const nucleo::TLote lote = nucleo::EmitirPdfs(emissao_, recibos, pasta.path(), impressao::PaginaA4(),
                                                  [&progresso](int feitos) {
                                                    progresso.push_back(feitos);
                                                    return true;
                                                  });
    EXPECT_EQ(progresso, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(lote.interrompido);
    const std::int64_t inicio = livro::TLivroRecibos(Livro()).ProximoNumero() - 2;
    EXPECT_EQ(lote.emitidos, (std::vector<std::int64_t>{inicio, inicio + 1}));
    ASSERT_EQ(lote.falhas.size(), 1U);
    EXPECT_EQ(lote.falhas[0].recibo.pagador, "BRUNO");
    EXPECT_NE(lote.falhas[0].motivo.find(c.motivo), std::string::npos) << lote.falhas[0].motivo;
    for (const auto& [numero, pagador] : {std::pair(inicio, "ANA"), std::pair(inicio + 1, "CARLA")}) {
      const QString nome = QStringLiteral("Recibo %1 - %2.pdf")
                               .arg(QString::fromStdString(recibo::NumeroSeisDigitos(numero)), QLatin1String(pagador));
      EXPECT_TRUE(nucleo::PdfCompleto(QDir(pasta.path()).filePath(nome))) << nome.toStdString();
      const auto lido = livro::TLivroRecibos(Livro()).Ler(numero);
      ASSERT_TRUE(lido.has_value());
      EXPECT_EQ(lido->pagador, pagador);
      EXPECT_EQ(lido->situacao, Situacao::Emitido);
      EXPECT_EQ(QFileInfo(QString::fromStdString(lido->saida)).fileName(), nome);
    }
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("*BRUNO*")}, QDir::Files), QStringList{});
  }
}

// The book cannot be opened at all: every receipt fails with its reason,
// none goes out unbooked.
TEST_F(LoteDoMes, SemLivroNadaSaiSemRegistro) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("recibos.db"));
  const nucleo::TLote lote =
      nucleo::EmitirPdfs(emissao_, {DoMes("ANA"), DoMes("BIA")}, pasta_.path(), impressao::PaginaA4());
  EXPECT_TRUE(lote.emitidos.empty());
  ASSERT_EQ(lote.falhas.size(), 2U);
  EXPECT_NE(lote.falhas[1].motivo.find(Livro().toStdString()), std::string::npos) << lote.falhas[1].motivo;
  EXPECT_EQ(Pdfs(), QStringList{});
}

// Stopped after the first: the rest are neither issued nor failed.
TEST_F(LoteDoMes, InterrompidoPeloUsuario) {
  const nucleo::TLote lote = nucleo::EmitirPdfs(emissao_, {DoMes("ANA"), DoMes("BIA"), DoMes("CARLA")},
                                                pasta_.path(), impressao::PaginaA4(),
                                                [](int feitos) { return feitos < 1; });
  EXPECT_TRUE(lote.interrompido);
  EXPECT_EQ(lote.emitidos, (std::vector<std::int64_t>{1}));
  EXPECT_TRUE(lote.falhas.empty());
  EXPECT_EQ(Pdfs(), QStringList{QStringLiteral("Recibo 000001 - ANA.pdf")});
}

// One print job (a PDF writer stands for the printer): a page each for the
// receipts booked, the refused one left out and said; the book records each
// against the job's output. Returns the job's file.
class ImpressaoDoLote : public LoteDoMes {
 protected:
  QString Imprimir() {
    const QString arquivo = pasta_.filePath("impressora.pdf");
    std::vector<recibo::TRecibo> recibos = {DoMes("ANA"), DoMes("BRUNO"), DoMes("CARLA")};
    recibos[1].referente.assign(1001, 'X');
    nucleo::TLote lote;
    {
      QPdfWriter dispositivo(arquivo);
      const nucleo::TImpressoraEscolhida impressora{dispositivo, QStringLiteral("PDF"), arquivo, arquivo, false};
      lote = nucleo::ImprimirLista(emissao_, recibos, impressora);
    }
    EXPECT_EQ(lote.emitidos, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(lote.falhas.size(), 1U);
    if (!lote.falhas.empty()) {
      EXPECT_EQ(lote.falhas[0].recibo.pagador, "BRUNO");
    }
    return arquivo;
  }
  // The pages of a PDF as Qt writes them: one page object each.
  static int Paginas(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString pdf = QString::fromLatin1(f.readAll());
    return static_cast<int>(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
  }
};

TEST_F(ImpressaoDoLote, NumTrabalhoSoUmaPaginaCada) {
  const QString arquivo = Imprimir();
  ASSERT_TRUE(nucleo::PdfCompleto(arquivo));
  EXPECT_EQ(Paginas(arquivo), 2);
  for (const std::int64_t numero : {1, 2}) {
    const auto lido = livro::TLivroRecibos(Livro()).Ler(numero);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->situacao, Situacao::Emitido);
    EXPECT_EQ(lido->saida, arquivo.toStdString());
  }
  EXPECT_EQ(livro::TLivroRecibos(Livro()).Quantidade(), 2);
}

// The pages read back: each receipt on its own, in the list's order, with
// its number.
TEST_F(ImpressaoDoLote, PaginasNaOrdemComONumero) {
  const QString arquivo = Imprimir();
  const QString texto = TextoDoPdf(arquivo);
  const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(paginas.size(), 2) << texto.toStdString();
  EXPECT_TRUE(paginas[0].contains(QStringLiteral("ANA")) && paginas[0].contains(QStringLiteral("000001")));
  EXPECT_TRUE(paginas[1].contains(QStringLiteral("CARLA")) && paginas[1].contains(QStringLiteral("000002")));
  EXPECT_FALSE(texto.contains(QStringLiteral("BRUNO")));
}

// The job cannot start: every receipt booked for it fails with the reason,
// and the book says so.
TEST_F(LoteDoMes, ImpressaoQueNaoComecaFalhaParaTodos) {
  const QString arquivo = pasta_.filePath("nao/existe/impressora.pdf");
  QPdfWriter dispositivo(arquivo);
  const nucleo::TImpressoraEscolhida impressora{dispositivo, QStringLiteral("PDF"), arquivo, QString(), false};
  const nucleo::TLote lote = nucleo::ImprimirLista(emissao_, {DoMes("ANA"), DoMes("BIA")}, impressora);
  EXPECT_TRUE(lote.emitidos.empty());
  ASSERT_EQ(lote.falhas.size(), 2U);
  EXPECT_NE(lote.falhas[0].motivo.find("PDF"), std::string::npos) << lote.falhas[0].motivo;
  for (const std::int64_t numero : {1, 2}) {
    const auto lido = livro::TLivroRecibos(Livro()).Ler(numero);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->situacao, Situacao::Falhou);
  }
}

}  // namespace
