// The book's behaviour on both engines, case for case with the same
// assertions: the SQLite file in a temporary folder and a real PostgreSQL
// server (RECIBO_TESTE_PG_URI, started by scripts/test as root; without it
// the server's cases are skipped with the reason). Then what only a server
// has: the server restarted or gone, the connection lost in the middle of a
// booking, the setting that holds a password, and a SQLite book copied to
// the server. What only a SQLite file has is in livro_test.cpp,
// versoes_test.cpp and copia_test.cpp.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <thread>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "nucleo/arquivos.h"
#include "livro/livro.h"
#include "suporte/arquivos.h"
#include "suporte/recibos.h"
#include "suporte/sql.h"
// The book's own schema steps build the older versions of a book.
#include "interno.h"

namespace {

using livro::Recibo;
using livro::Situacao;
using suporte::CamposCsv;
using suporte::ConexaoCrua;
using suporte::ReciboDoLivro;
namespace msg = i18n::mensagens;

QString UriServidor() { return qEnvironmentVariable("RECIBO_TESTE_PG_URI"); }
// The test server as messages name it: the URIs of the tests are of the
// form postgresql://recibos@/recibos?host=DIR.
std::string NomeServidor() {
  const QUrl url(UriServidor());
  return (url.userName() + QLatin1Char('@') + QUrlQuery(url).queryItemValue(QStringLiteral("host")) + url.path())
      .toStdString();
}
constexpr const char* kSemServidor =
    "no PostgreSQL server for the tests: RECIBO_TESTE_PG_URI is unset (scripts/test starts one as root)";

// Leaves the server's database as a new one: no table of the book.
void EsvaziarServidor() {
  ConexaoCrua c(true, UriServidor());
  ASSERT_TRUE(c.Aberta()) << "cannot reach the test server";
  c.Exec(QStringLiteral("DROP TABLE IF EXISTS totais_dia, itens, reimpressoes, recibos, livro_recibos CASCADE"));
  c.Exec(QStringLiteral("DROP FUNCTION IF EXISTS recibos_totais_dia(), recibos_totais_inclusao(), livro_recibos_contador(),"
                        " recibo_registrar, recibo_saida, recibo_item, recibo_concluir, recibo_reimprimir,"
                        " recibo_concluir_reimpressao, recibo_cancelar"));
}

enum class Motor { Sqlite, Postgres };

class Motores : public ::testing::TestWithParam<Motor> {
 protected:
  void SetUp() override {
    if (Servidor()) {
      if (UriServidor().isEmpty()) GTEST_SKIP() << kSemServidor;
      EsvaziarServidor();
    }
  }
  [[nodiscard]] bool Servidor() const { return GetParam() == Motor::Postgres; }
  // Where the book is, as livro_auxiliar and AbrirLivro take it.
  [[nodiscard]] QString Onde() const { return Servidor() ? UriServidor() : dir_.filePath(arquivo_); }
  [[nodiscard]] std::string NomeNasMensagens() const {
    return Servidor() ? NomeServidor() : dir_.filePath(arquivo_).toStdString();
  }
  [[nodiscard]] std::unique_ptr<livro::TLivro> Abrir(int esperaMs = 3000) const {
    return Servidor() ? livro::AbrirLivro(UriServidor(), {}, esperaMs)
                      : livro::AbrirLivro({}, dir_.filePath(arquivo_), esperaMs);
  }
  [[nodiscard]] ConexaoCrua Raw() const { return ConexaoCrua(Servidor(), Onde()); }
  // The SQLite book's file in the test's folder, for a test of several books.
  QString arquivo_ = QStringLiteral("recibos.db");
  QTemporaryDir dir_;
};

std::string Nome(const ::testing::TestParamInfo<Motor>& info) {
  return info.param == Motor::Sqlite ? "Sqlite" : "Postgres";
}

INSTANTIATE_TEST_SUITE_P(Livro, Motores, ::testing::Values(Motor::Sqlite, Motor::Postgres), Nome);

// The statement that books the receipts `de` to `ate` at once, bypassing
// the book: `valores`, the values of the columns up to the situation of
// receipt x.
QString RecibosGerados(int de, int ate, const char* valores) {
  return QStringLiteral(
             "WITH RECURSIVE n (x) AS (SELECT %1 UNION ALL SELECT x + 1 FROM n WHERE x < %2)"
             " INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
             " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
             " SELECT %3 FROM n")
      .arg(de)
      .arg(ate)
      .arg(QString::fromUtf8(valores));
}

// A new SQLite book at `arquivo` holding the receipts 1 to `ate` of `valores`.
bool GerarLivroSqlite(const QString& arquivo, int ate, const char* valores) {
  { livro::TLivroRecibos criar(arquivo); }
  return ConexaoCrua(false, arquivo).Exec(RecibosGerados(1, ate, valores));
}

// The whole history of `filtro`, read in pages of `pagina` rows.
std::vector<std::int64_t> Numeros(const livro::TLivro& livro, const livro::FiltroHistorico& filtro, int pagina = 100) {
  std::vector<std::int64_t> n;
  std::vector<livro::LinhaHistorico> linhas = livro.PaginaHistorico(filtro, nullptr, pagina);
  while (!linhas.empty()) {
    for (const auto& l : linhas) n.push_back(l.numero);
    if (static_cast<int>(linhas.size()) < pagina) break;
    const livro::LinhaHistorico ultima = linhas.back();
    linhas = livro.PaginaHistorico(filtro, &ultima, pagina);
  }
  return n;
}

TEST_P(Motores, NumeraDe1EmDianteLeDeVoltaENaoDaNumeroDuasVezes) {
  {
    auto livro = Abrir();
    EXPECT_EQ(livro->ProximoNumero(), 1);
    EXPECT_EQ(livro->Registrar(ReciboDoLivro("ANA")), 1);
    EXPECT_EQ(livro->Registrar(ReciboDoLivro("BIA"), [](std::int64_t n) { return "/tmp/Recibo " + std::to_string(n) + ".pdf"; }),
              2);
  }
  auto livro = Abrir();
  EXPECT_EQ(livro->ProximoNumero(), 3);
  const auto r = livro->Ler(2);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->numero, 2);
  EXPECT_EQ(r->pagador, "BIA");
  EXPECT_EQ(r->valorCentavos, 10000);
  EXPECT_EQ(r->local, "SÃO PAULO");
  EXPECT_EQ(r->referente, "ALUGUEL DE MARÇO");
  EXPECT_EQ(r->emitente, "MARIA & FILHOS");
  EXPECT_EQ(r->saida, "/tmp/Recibo 2.pdf");
  EXPECT_EQ(r->situacao, Situacao::Emitindo);
  EXPECT_EQ(r->emitidoEm.size(), 20u) << r->emitidoEm;
  EXPECT_EQ(r->emitidoEm.back(), 'Z');
  EXPECT_FALSE(livro->Ler(3).has_value());

  // A failed job keeps its number; not even a row taken away by hand gives
  // its number again.
  livro->Concluir(1, Situacao::Falhou);
  livro->Concluir(2, Situacao::Emitido);
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Falhou);
  EXPECT_EQ(livro->Ler(2)->situacao, Situacao::Emitido);
  ASSERT_TRUE(Raw().Exec(QStringLiteral("DELETE FROM recibos WHERE numero = 2")));
  EXPECT_EQ(livro->ProximoNumero(), 3);
  EXPECT_EQ(livro->Registrar(ReciboDoLivro("CAIO")), 3);
  EXPECT_EQ(livro->Quantidade(), 2);
  EXPECT_FALSE(livro->Ler(4).has_value());
}

TEST_P(Motores, TextoComCaraDeSqlGuardadoComoEscrito) {
  auto livro = Abrir();
  const std::string nome = "'); DROP TABLE recibos; --";
  Recibo r = ReciboDoLivro(nome);
  r.referente = "\"; DELETE FROM recibos WHERE 1=1 OR '1'='1 $1 ? :x \\";
  const auto n = livro->Registrar(r);
  EXPECT_EQ(livro->Ler(n)->pagador, nome);
  EXPECT_EQ(livro->Ler(n)->referente, r.referente);
  EXPECT_EQ(livro->Quantidade(), 1);
  EXPECT_EQ(livro->Pagadores(QStringLiteral("');")).size(), 1u);
  const auto pagina = livro->PaginaHistorico({QString::fromStdString(nome), {}, {}}, nullptr, 10);
  ASSERT_FALSE(pagina.empty());
  EXPECT_EQ(pagina[0].numero, n);
}

TEST_P(Motores, ReimpressaoFicaNoMesmoNumero) {
  auto livro = Abrir();
  const auto n = livro->Registrar(ReciboDoLivro("ANA"));
  const auto id = livro->RegistrarReimpressao(n, "/tmp/x.pdf");
  EXPECT_GT(id, 0);
  livro->ConcluirReimpressao(id, Situacao::Emitido);
  const auto id2 = livro->RegistrarReimpressao(n, "Impressora");
  EXPECT_GT(id2, id);
  EXPECT_EQ(livro->ProximoNumero(), n + 1);
  const auto lista = livro->Reimpressoes(n);
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0].saida, "/tmp/x.pdf");
  EXPECT_EQ(lista[0].situacao, Situacao::Emitido);
  EXPECT_EQ(lista[1].saida, "Impressora");
  EXPECT_EQ(lista[1].situacao, Situacao::Emitindo);
  try {
    livro->RegistrarReimpressao(n + 5, "PDF");
    FAIL() << "reprinted a receipt that is not in the book";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), "O recibo 000006 não está no livro");
  }
}

TEST_P(Motores, PagadoresPorPrefixoComEnderecoDoMaisRecente) {
  auto livro = Abrir();
  for (const char* nome : {"MARIA SOUZA", "MARCOS LIMA", "MARIA SOUZA", "ANA", "MÁRIO", "MARIANA", "Maria"}) {
    Recibo r = ReciboDoLivro(nome);
    r.enderecoPagador = std::string("ENDEREÇO ") + std::to_string(livro->ProximoNumero());
    livro->Registrar(r);
  }
  const auto lista = livro->Pagadores(QStringLiteral("MAR"));
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0].nome, "MARCOS LIMA");
  EXPECT_EQ(lista[1].nome, "MARIA SOUZA");
  EXPECT_EQ(lista[1].endereco, "ENDEREÇO 3");  // the newest of the two
  EXPECT_EQ(lista[2].nome, "MARIANA");
  EXPECT_EQ(livro->Pagadores(QStringLiteral("MÁ")).size(), 1u);
  EXPECT_EQ(livro->Pagadores(QStringLiteral("Ma")).size(), 1u);  // as stored: case counts
  EXPECT_EQ(livro->Pagadores(QStringLiteral("MAR"), 2).size(), 2u);
  EXPECT_TRUE(livro->Pagadores(QStringLiteral("Z")).empty());
  EXPECT_TRUE(livro->Pagadores(QString()).empty());
}

// A search of the history and the receipts it finds, newest first.
struct CasoBusca {
  const char* nome;
  livro::FiltroHistorico filtro;
  std::vector<std::int64_t> esperado;
};

// Each search read page by page as the window reads it: the same rows
// whatever the page.
void EsperarBuscas(const livro::TLivro& livro, std::initializer_list<CasoBusca> casos) {
  for (const CasoBusca& c : casos) {
    for (int pagina : {100, 2, 1}) {
      EXPECT_EQ(Numeros(livro, c.filtro, pagina), c.esperado) << c.nome << ", pages of " << pagina;
    }
  }
}

// The same rows on both books, page by page as the window reads them.
// A book opened for one worker's read is stopped from another thread: the
// read running then ends with ErroLivro, every later one throws at once,
// and the book itself is none the worse (another object reads it whole).
TEST_P(Motores, InterrompidoParaOQueCorreERecusaOResto) {
  {
    auto livro = Abrir();
    Recibo r;
    r.pagador = "ANA";
    r.valorCentavos = 1000;
    r.data = "2026-12-16";
    for (int i = 0; i < 3; ++i) livro->Registrar(r);
  }
  std::atomic<livro::TLivro*> alvo{nullptr};
  std::atomic<int> lidas{0};
  std::optional<std::string> erro;
  // A thread of Qt's, as the history's workers are.
  std::unique_ptr<QThread> trabalhador(QThread::create([&] {
    // Opened on the worker: Qt SQL's connections belong to their thread.
    std::unique_ptr<livro::TLivro> proprio = Abrir();
    alvo = proprio.get();
    try {
      // Bounded: reads that cannot be stopped fail the test below.
      for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(proprio->Totais({}).quantidade, 3);
        ++lidas;
      }
    } catch (const livro::ErroLivro& e) {
      erro = e.what();
    }
    for (const auto& depois : std::initializer_list<std::function<void()>>{
             [&] { static_cast<void>(proprio->PaginaHistorico({}, nullptr, 10)); },
             [&] { static_cast<void>(proprio->ProximoNumero()); },
             [&] { static_cast<void>(proprio->Totais({})); }}) {
      EXPECT_THROW(depois(), livro::ErroLivro);
    }
    alvo = nullptr;
  }));
  trabalhador->start();
  // Once reads are going, stopped from here.
  while (lidas < 1) QThread::yieldCurrentThread();
  alvo.load()->Interromper();
  trabalhador->wait();
  ASSERT_TRUE(erro.has_value()) << "the reads went on";
  EXPECT_FALSE(erro->empty());
  EXPECT_EQ(Abrir()->Totais({}).quantidade, 3);
  EXPECT_EQ(Numeros(*Abrir(), {}), (std::vector<std::int64_t>{3, 2, 1}));
}

TEST_P(Motores, HistoricoBuscaPeriodoEValor) {
  auto livro = Abrir();
  livro->Registrar(ReciboDoLivro("JOÃO DA SILVA", 100, "2026-01-10"));  // 1
  Recibo r = ReciboDoLivro("ANA PAULA", 200, "2026-02-10");            // 2
  r.referente = "CONSERTO DO TELHADO";
  livro->Registrar(r);
  livro->Registrar(ReciboDoLivro("JOAQUIM", 300, "2026-03-10"));         // 3
  livro->Registrar(ReciboDoLivro("PEDRO 2", 400, "2026-02-20"));         // 4
  livro->Registrar(ReciboDoLivro("DIEGO", 150000, "2026-04-05"));        // 5
  livro->Registrar(ReciboDoLivro("CARLA 1500", 20000, "2026-03-05"));    // 6
  livro->Registrar(ReciboDoLivro("ELISA", 150050, "2026-05-05"));        // 7
  livro->Registrar(ReciboDoLivro("Éverton Ñandú-Çarvalho", 700, "2026-06-01"));  // 8

  using F = livro::FiltroHistorico;
  EsperarBuscas(*livro, {
      {"tudo", F{}, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"sem acento nem caixa", F{QStringLiteral("joao"), {}, {}}, {1}},
      {"com acento o que foi guardado sem", F{QStringLiteral("CONSÊRTO"), {}, {}}, {2}},
      {"acentos e cedilha de fora", F{QStringLiteral("everton nandu carv"), {}, {}}, {8}},
      {"começo de palavra", F{QStringLiteral("jo"), {}, {}}, {3, 1}},
      {"duas palavras", F{QStringLiteral("silva jo"), {}, {}}, {1}},
      {"pagador e referente juntos", F{QStringLiteral("ana telhado"), {}, {}}, {2}},
      {"referente", F{QStringLiteral("telhado"), {}, {}}, {2}},
      {"meio de palavra não", F{QStringLiteral("lhado"), {}, {}}, {}},
      {"número primeiro", F{QStringLiteral("2"), {}, {}}, {2, 4}},
      {"número com zeros", F{QStringLiteral("000003"), {}, {}}, {3}},
      {"só pontuação", F{QStringLiteral("--"), {}, {}}, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"período", F{QString(), QDate(2026, 2, 1), QDate(2026, 2, 28)}, {4, 2}},
      {"período e busca", F{QStringLiteral("ana"), QDate(2026, 2, 1), QDate(2026, 2, 28)}, {2}},
      {"busca fora do período", F{QStringLiteral("joao"), QDate(2026, 2, 1), QDate(2026, 2, 28)}, {}},
      {"valor com milhar e centavos", F{QStringLiteral("1.500,00"), {}, {}}, {5}},
      {"algarismos: palavra e valor", F{QStringLiteral("1500"), {}, {}}, {6, 5}},
      {"um centavo só", F{QStringLiteral("1500,5"), {}, {}}, {7}},
      {"número que também é o valor: uma vez", F{QStringLiteral("7"), {}, {}}, {7, 8}},
      {"ponto decimal não é valor", F{QStringLiteral("1.50"), {}, {}}, {}},
      {"valor no período", F{QStringLiteral("1.500,00"), QDate(2026, 1, 1), QDate(2026, 3, 31)}, {}},
  });
  // A pasted page of text searches as its first words.
  QString colado = QStringLiteral("joão da silva joão da silva joão da silva");
  while (colado.size() < 100000) colado += QStringLiteral(" palavraquenaoexiste");
  EXPECT_EQ(Numeros(*livro, {colado, {}, {}}), std::vector<std::int64_t>{1});
  EXPECT_EQ(Numeros(*livro, {QString(200, QLatin1Char(' ')) + "zzz", {}, {}}).size(), 8u);
  // The CSV of a search holds the same receipts.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro->ExportarCsv(buffer, F{QStringLiteral("1500"), {}, {}}), 2);
}

// A text that reads as an amount ("1.500,00", "1500") also finds the
// receipts of that amount, newest first among the words' receipts; a number
// typed alone still finds its receipt first.
TEST_P(Motores, BuscaPorValor) {
  auto livro = Abrir();
  livro->Registrar(ReciboDoLivro("ANA", 150000, "2026-01-05"));        // 1
  livro->Registrar(ReciboDoLivro("BRUNO", 1500, "2026-02-05"));        // 2
  livro->Registrar(ReciboDoLivro("CARLA 1500", 20000, "2026-03-05"));  // 3
  livro->Registrar(ReciboDoLivro("DIEGO", 150000, "2026-04-05"));      // 4
  livro->Registrar(ReciboDoLivro("ELISA", 150050, "2026-05-05"));      // 5
  livro->Registrar(ReciboDoLivro("FABIO", 600, "2026-06-05"));         // 6
  livro->Registrar(ReciboDoLivro("GUTO", 200, "2026-07-05"));          // 7

  using F = livro::FiltroHistorico;
  EsperarBuscas(*livro, {
      {"valor com milhar e centavos", F{QStringLiteral("1.500,00"), {}, {}}, {4, 1}},
      {"valor com milhar", F{QStringLiteral("1.500"), {}, {}}, {4, 1}},
      {"algarismos: palavra e valor", F{QStringLiteral("1500"), {}, {}}, {4, 3, 1}},
      {"um centavo só", F{QStringLiteral("1500,5"), {}, {}}, {5}},
      {"valor pequeno e começo de palavra", F{QStringLiteral("15"), {}, {}}, {3, 2}},
      {"número primeiro, depois o valor", F{QStringLiteral("2"), {}, {}}, {2, 7}},
      {"número que também é o valor: uma vez", F{QStringLiteral("6"), {}, {}}, {6}},
      {"ponto decimal não é valor", F{QStringLiteral("1.50"), {}, {}}, {}},
      {"milhar mal agrupado não é valor", F{QStringLiteral("15.00,00"), {}, {}}, {}},
      {"valor no período", F{QStringLiteral("1.500,00"), QDate(2026, 1, 1), QDate(2026, 1, 31)}, {1}},
  });
  // The CSV of a search holds the same receipts.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro->ExportarCsv(buffer, F{QStringLiteral("1500"), {}, {}}), 3);
}

// A page of text pasted into the search: its first words, bounded.
TEST_P(Motores, BuscaUsaSoAsPrimeirasPalavras) {
  auto livro = Abrir();
  Recibo r = ReciboDoLivro("ANA BEATRIZ CARLA DIANA ELISA FABIANA GABRIELA HELENA");
  r.referente = "ALUGUEL";
  const auto n = livro->Registrar(r);
  livro->Registrar(ReciboDoLivro("ANA"));
  QString colado = QStringLiteral("ana beatriz carla diana elisa fabiana gabriela helena");
  while (colado.size() < 100000) colado += QStringLiteral(" palavraquenaoexiste");
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_EQ(Numeros(*livro, {colado, {}, {}}), std::vector<std::int64_t>{n});
  EXPECT_LT(relogio.elapsed(), 2000);
  // Beyond the 100th character nothing counts.
  EXPECT_EQ(Numeros(*livro, {QString(200, QLatin1Char(' ')) + "zzz", {}, {}}).size(), 2u);
}

TEST_P(Motores, CsvLidoDeVoltaDaOLivroEmFatias) {
  auto livro = Abrir();
  std::vector<Recibo> recibos = {ReciboDoLivro("ANA; \"A\" E CIA", 123456), ReciboDoLivro("=SOMA(A1)", 5),
                                 ReciboDoLivro("JOSÉ", 99999999999999)};
  recibos[1].referente = "LINHA\nQUEBRADA";
  for (Recibo& r : recibos) r.numero = livro->Registrar(r);
  livro->Concluir(1, Situacao::Emitido);
  livro->Concluir(2, Situacao::Falhou);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro->ExportarCsv(buffer), 3);
  const QByteArray bytes = buffer.data();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // Lines end in CR LF; a quoted field may hold a bare LF.
  const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 4);
  EXPECT_EQ(linhas[0], "Número;Data;Emitido em;Pagador;Endereço do pagador;Valor;Valor por extenso;"
                       "Referente a;Emitente;CPF/CNPJ;Endereço do emitente;Local;Saída;Situação;"
                       "Forma de pagamento;Referência do pagamento;Motivo do cancelamento;Cancelado em;"
                       "Substitui;Substituído por;Itens;CPF/CNPJ do pagador;E-mail do pagador");
  const QStringList valores = {"1.234,56", "0,05", "999.999.999.999,99"};
  for (int i = 1; i <= 3; ++i) {
    const std::vector<QString> c = CamposCsv(linhas[i]);
    ASSERT_EQ(c.size(), 23u) << linhas[i].toStdString();
    // The number and the situation as the history's list shows them.
    const std::int64_t numero = c[0].toLongLong();
    const Recibo r = *livro->Ler(numero);
    EXPECT_EQ(numero, 4 - i);  // newest first
    EXPECT_EQ(c[0].toStdString(), recibo::NumeroSeisDigitos(numero));
    EXPECT_EQ(c[0].size(), 6);
    EXPECT_EQ(c[1], "16/12/2026");
    const QDateTime emitido = QDateTime::fromString(c[2], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    EXPECT_EQ(emitido.toUTC().toString(Qt::ISODate).toStdString(), r.emitidoEm);
    // A text a spreadsheet would take for a formula comes with an apostrophe.
    QString pagador = c[3];
    if (pagador.startsWith(QStringLiteral("'="))) pagador.remove(0, 1);
    EXPECT_EQ(pagador.toStdString(), r.pagador);
    EXPECT_EQ(c[4].toStdString(), r.enderecoPagador);
    EXPECT_EQ(c[5], valores[numero - 1]);
    EXPECT_EQ(c[6].toStdString(), r.valorExtenso);
    EXPECT_EQ(c[7].toStdString(), r.referente);
    EXPECT_EQ(c[8].toStdString(), r.emitente);
    EXPECT_EQ(c[9].toStdString(), r.cpfCnpj);
    EXPECT_EQ(c[10].toStdString(), r.enderecoEmitente);
    EXPECT_EQ(c[11].toStdString(), r.local);
    EXPECT_EQ(c[12].toStdString(), r.saida);
    const Situacao situacao = numero == 1 ? Situacao::Emitido : numero == 2 ? Situacao::Falhou : Situacao::Emitindo;
    EXPECT_EQ(c[13], livro::TextoSituacao(situacao));
    EXPECT_EQ(c[20], "");  // a receipt without items
  }
  EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("000001;")));
  // Nothing stated of the payment, not cancelled, not linked, no items, no
  // CPF/CNPJ or e-mail of the payer: nine empty fields.
  EXPECT_TRUE(linhas[3].endsWith(QStringLiteral(";Emitido;;;;;;;;;"))) << linhas[3].toStdString();
  EXPECT_TRUE(linhas[1].endsWith(QString::fromUtf8(";Em emissão;;;;;;;;;"))) << linhas[1].toStdString();
  // More rows than one slice: every row once, and the caller may stop it.
  ASSERT_TRUE(Raw().Exec(RecibosGerados(
      4, 20008, "x, '2026-12-16T12:00:00Z', 100, 'X', '2026-12-16', 'LOTE', '', '', '', '', '', '', 'PDF', 'emitido'")));
  QBuffer todos;
  todos.open(QIODevice::WriteOnly);
  std::vector<std::int64_t> progresso;
  EXPECT_EQ(livro->ExportarCsv(todos, {}, [&](std::int64_t n) { progresso.push_back(n); return true; }), 20008);
  EXPECT_EQ(progresso, std::vector<std::int64_t>{20000});
  EXPECT_EQ(todos.data().count("\r\n"), 20009);
  QBuffer parado;
  parado.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro->ExportarCsv(parado, {}, [](std::int64_t) { return false; }), -1);
}

// The ErroLivro message of `operacao`, or "" when it did not throw.
template <typename F>
std::string Erro(F&& operacao) {
  try {
    operacao();
  } catch (const livro::ErroLivro& erro) {
    return erro.what();
  }
  return {};
}

// A cancellation needs a reason and happens once; it keeps the reason, the
// time and the row, and a late end of its printing does not undo it.
TEST_P(Motores, CancelarExigeMotivoEAconteceUmaVezSo) {
  auto livro = Abrir();
  livro->Registrar(ReciboDoLivro("JOSÉ DA SILVA", 1000));
  livro->Registrar(ReciboDoLivro("BIA", 2000));
  livro->Concluir(1, Situacao::Emitido);
  struct Caso {
    std::int64_t numero;
    std::string motivo;
    std::string erro;
  };
  const Caso recusados[] = {
      {1, "", std::string(msg::smotivocancelamento.Texto())},
      {1, "   ", std::string(msg::smotivocancelamento.Texto())},
      {1, " \t\n ", std::string(msg::smotivocancelamento.Texto())},
      {99, "ENGANO", i18n::Formatar(msg::slivrosemrecibo.Texto(), {"000099"})},
  };
  for (const Caso& c : recusados) {
    EXPECT_EQ(Erro([&] { livro->Cancelar(c.numero, c.motivo); }), c.erro) << c.numero << " '" << c.motivo << "'";
    EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Emitido) << "after '" << c.motivo << "'";
  }
  // The program's own Portuguese, as the user reads it.
  EXPECT_EQ(Erro([&] { livro->Cancelar(1, ""); }), "Informe o motivo do cancelamento");
  EXPECT_EQ(Erro([&] { livro->Cancelar(99, "nenhum"); }), "O recibo 000099 não está no livro");

  const QDateTime antes = QDateTime::currentDateTimeUtc().addSecs(-1);
  livro->Cancelar(1, "  VALOR   ERRADO ");
  const Recibo cancelado = *livro->Ler(1);
  EXPECT_EQ(cancelado.situacao, Situacao::Cancelado);
  EXPECT_EQ(cancelado.motivoCancelamento, "VALOR ERRADO");
  const QDateTime quando = QDateTime::fromString(QString::fromStdString(cancelado.canceladoEm), Qt::ISODate);
  ASSERT_TRUE(quando.isValid()) << cancelado.canceladoEm;
  EXPECT_EQ(quando.timeSpec(), Qt::UTC);
  EXPECT_EQ(cancelado.canceladoEm.size(), 20u) << cancelado.canceladoEm;  // "2026-12-16T06:02:29Z"
  EXPECT_GE(quando, antes);
  EXPECT_LE(quando, QDateTime::currentDateTimeUtc().addSecs(1));
  EXPECT_LE(std::llabs(quando.secsTo(QDateTime::currentDateTimeUtc())), 60);
  // Everything else as it was booked.
  EXPECT_EQ(cancelado.pagador, "JOSÉ DA SILVA");
  EXPECT_EQ(cancelado.valorCentavos, 1000);

  // Twice refused, the first reason kept.
  EXPECT_EQ(Erro([&] { livro->Cancelar(1, "OUTRO"); }),
            i18n::Formatar(msg::sjacancelado.Texto(), {"000001"}));
  EXPECT_EQ(Erro([&] { livro->Cancelar(1, "de novo"); }), "O recibo Nº 000001 já está cancelado");
  EXPECT_EQ(livro->Ler(1)->motivoCancelamento, "VALOR ERRADO");
  // A job settling late, well or badly, does not undo the cancellation.
  livro->Concluir(1, Situacao::Emitido);
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Cancelado);
  livro->Concluir(1, Situacao::Falhou);
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Cancelado);
  EXPECT_EQ(livro->Ler(2)->situacao, Situacao::Emitindo);  // the other untouched
  // Still in the book and in the history, found by words, number and range
  // of dates, shown as cancelled, set apart in the totals.
  EXPECT_EQ(livro->Quantidade(), 2);
  EXPECT_EQ(Numeros(*livro, {}), (std::vector<std::int64_t>{2, 1}));
  EXPECT_EQ(Numeros(*livro, {QStringLiteral("jose"), {}, {}}), std::vector<std::int64_t>{1});
  EXPECT_EQ(Numeros(*livro, {QStringLiteral("1"), {}, {}}).front(), 1);
  EXPECT_EQ(Numeros(*livro, {{}, QDate(2026, 12, 16), QDate(2026, 12, 16)}), (std::vector<std::int64_t>{2, 1}));
  const auto linhas = livro->PaginaHistorico({}, nullptr, 10);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1].situacao, Situacao::Cancelado);
  EXPECT_EQ(livro::TextoSituacao(Situacao::Cancelado), "Cancelado");
  const livro::TotaisHistorico totais = livro->Totais({});
  EXPECT_EQ(totais.quantidade, 1);
  EXPECT_EQ(totais.totalCentavos, 2000);
  EXPECT_EQ(totais.cancelados, 1);
  EXPECT_EQ(totais.totalCanceladosCentavos, 1000);
}

// A correction books the new receipt and cancels the one it replaces, both
// linked, in the one booking; refused (nothing written, no number spent,
// the original as it was) when the old one is cancelled or unknown, or when
// any part of it fails.
TEST_P(Motores, SubstituicaoCancelaOAntigoNoMesmoRegistro) {
  auto livro = Abrir();
  livro->Registrar(ReciboDoLivro("ANA"));
  livro->Registrar(ReciboDoLivro("BIA"));  // number 2 in between
  livro->Cancelar(2, "ENGANO");
  livro->Concluir(1, Situacao::Emitido);
  // An item that the book refuses, written after the old receipt was
  // cancelled.
  {
    ConexaoCrua c = Raw();
    ASSERT_TRUE(c.Exec(Servidor() ? QStringLiteral("ALTER TABLE itens ADD CONSTRAINT falha CHECK (descricao <> 'FALHA')")
                                  : QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON itens WHEN new.descricao ="
                                                   " 'FALHA' BEGIN SELECT RAISE(ABORT, 'falha'); END")));
  }
  struct Caso {
    const char* nome;
    std::int64_t substitui;
    std::vector<recibo::TItem> itens;
    bool saidaFalha;    // the output of the new number cannot be made
    std::string erro;   // empty: any message
  };
  const Caso recusados[] = {
      {"o original já cancelado", 2, {}, false, i18n::Formatar(msg::sjacancelado.Texto(), {"000002"})},
      {"o original não existe", 77, {}, false, i18n::Formatar(msg::slivrosemrecibo.Texto(), {"000077"})},
      {"já cancelado, em português", 2, {}, false, "O recibo Nº 000002 já está cancelado"},
      {"não existe, em português", 42, {}, false, "O recibo 000042 não está no livro"},
      {"falha depois de tomar o número", 1, {}, true, "sem saída"},
      {"item recusado depois de cancelar o original", 1, {{"ALUGUEL", 10000}, {"FALHA", 0}}, false, ""},
  };
  for (const Caso& c : recusados) {
    SCOPED_TRACE(c.nome);
    Recibo correcao = ReciboDoLivro("ANA CORRIGIDA");
    correcao.substitui = c.substitui;
    correcao.itens = c.itens;
    std::function<std::string(std::int64_t)> saida;
    if (c.saidaFalha) saida = [](std::int64_t) -> std::string { throw livro::ErroLivro("sem saída"); };
    const std::string erro = Erro([&] { livro->Registrar(correcao, saida); });
    if (c.erro.empty()) {
      EXPECT_NE(erro, "");
    } else {
      EXPECT_EQ(erro, c.erro);
    }
    EXPECT_EQ(livro->Quantidade(), 2);
    EXPECT_EQ(livro->ProximoNumero(), 3);
    const Recibo um = *livro->Ler(1);
    EXPECT_EQ(um.situacao, Situacao::Emitido);
    EXPECT_EQ(um.substituidoPor, 0);
    EXPECT_EQ(um.motivoCancelamento, "");
    EXPECT_EQ(livro->Ler(2)->motivoCancelamento, "ENGANO");
  }

  Recibo correcao = ReciboDoLivro("ANA CORRIGIDA", 205010);
  correcao.substitui = 1;
  correcao.itens = {{"ALUGUEL", 10000}};
  EXPECT_EQ(livro->Registrar(correcao), 3);
  const Recibo antigo = *livro->Ler(1), novo = *livro->Ler(3);
  EXPECT_EQ(antigo.situacao, Situacao::Cancelado);
  EXPECT_EQ(antigo.motivoCancelamento, "Substituído pelo Nº 000003");
  EXPECT_EQ(antigo.substituidoPor, 3);
  EXPECT_EQ(antigo.substitui, 0);
  EXPECT_FALSE(antigo.canceladoEm.empty());
  EXPECT_EQ(novo.substitui, 1);
  EXPECT_EQ(novo.substituidoPor, 0);
  EXPECT_EQ(novo.situacao, Situacao::Emitindo);
  EXPECT_EQ(novo.itens, correcao.itens);
  EXPECT_EQ(novo.valorCentavos, 205010);
  // The history shows each the other's number; the one between is linked
  // to none.
  const std::vector<livro::LinhaHistorico> linhas = livro->PaginaHistorico({}, nullptr, 10);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].numero, 3);
  EXPECT_EQ(linhas[0].substitui, 1);
  EXPECT_EQ(linhas[1].substitui + linhas[1].substituidoPor, 0);
  EXPECT_EQ(linhas[2].numero, 1);
  EXPECT_EQ(linhas[2].substituidoPor, 3);
  EXPECT_EQ(linhas[2].situacao, Situacao::Cancelado);
  // The replaced receipt cannot be replaced twice.
  correcao.itens.clear();
  EXPECT_EQ(Erro([&] { livro->Registrar(correcao); }), i18n::Formatar(msg::sjacancelado.Texto(), {"000001"}));
}

// Items (a discount among them) come back in their order, with the payment,
// and the CSV writes them, the payment and a cancellation in the new
// columns, the same on both books.
TEST_P(Motores, ItensEPagamentoIdaEVoltaENoCsv) {
  auto livro = Abrir();
  Recibo r = ReciboDoLivro("ANA", 145000);
  r.itens = {{"ALUGUEL; DEZ/26", 150000}, {"DESCONTO \"PONTUAL\"", -5000}, {"TAXA ÚNICA", 0}};
  r.formaPagamento = "PIX";
  r.referenciaPagamento = "E0000000020261216120012345678901";
  EXPECT_EQ(livro->Registrar(r), 1);
  Recibo semItens = ReciboDoLivro("BIA", 100);
  semItens.formaPagamento = "Cheque";
  semItens.referenciaPagamento = "=000123";
  EXPECT_EQ(livro->Registrar(semItens), 2);
  livro->Cancelar(2, "CHEQUE; DEVOLVIDO");
  const Recibo lido = *livro->Ler(1);
  EXPECT_EQ(lido.itens, r.itens);
  EXPECT_EQ(lido.formaPagamento, "PIX");
  EXPECT_EQ(lido.referenciaPagamento, r.referenciaPagamento);
  EXPECT_TRUE(livro->Ler(2)->itens.empty());

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_EQ(livro->ExportarCsv(buffer), 2);
  const QStringList linhas = QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 3);
  const std::vector<QString> bia = CamposCsv(linhas[1]), ana = CamposCsv(linhas[2]);
  ASSERT_EQ(bia.size(), 23u);
  ASSERT_EQ(ana.size(), 23u);
  const std::vector<QString> esperadoAna = {"PIX", "E0000000020261216120012345678901", "", "", "", "",
                                            "ALUGUEL; DEZ/26 1.500,00; DESCONTO \"PONTUAL\" -50,00; TAXA ÚNICA 0,00",
                                            "", ""};
  EXPECT_EQ(std::vector<QString>(ana.begin() + 14, ana.end()), esperadoAna);
  EXPECT_EQ(bia[13], livro::TextoSituacao(Situacao::Cancelado));
  EXPECT_EQ(bia[14], "Cheque");
  EXPECT_EQ(bia[15], "'=000123");
  EXPECT_EQ(bia[16], "CHEQUE; DEVOLVIDO");
  const QDateTime cancelado = QDateTime::fromString(bia[17], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  EXPECT_EQ(cancelado.toUTC().toString(Qt::ISODate).toStdString(), livro->Ler(2)->canceladoEm);
  EXPECT_EQ(bia[20], "");
  // A receipt's items are its own: the next one's are not mixed in.
  Recibo outro = ReciboDoLivro("CARLA", 300);
  outro.itens = {{"ÁGUA", 300}};
  EXPECT_EQ(livro->Ler(livro->Registrar(outro))->itens, outro.itens);
  EXPECT_EQ(livro->Ler(1)->itens.size(), 3u);
}

// The payment stated or not, a cancellation and a replacement, read back
// and in the CSV's columns: the reason quoted in the file and read back
// whole, the time of the cancellation in local time, the links both ways.
TEST_P(Motores, PagamentoCancelamentoESubstituicaoNoCsv) {
  auto livro = Abrir();
  Recibo pix = ReciboDoLivro("PAGOU COM PIX");
  pix.formaPagamento = "PIX";
  pix.referenciaPagamento = "E0000000020261216120012345678901";
  livro->Registrar(pix);
  Recibo cheque = ReciboDoLivro("PAGOU EM CHEQUE");
  cheque.formaPagamento = "Cheque";
  cheque.referenciaPagamento = "000123";
  livro->Registrar(cheque);
  livro->Registrar(ReciboDoLivro("NÃO DISSE"));
  livro->Cancelar(2, "cheque; \"sem fundos\"");
  Recibo correcao = ReciboDoLivro("NÃO DISSE");
  correcao.substitui = 3;
  livro->Registrar(correcao);

  EXPECT_EQ(livro->Ler(1)->formaPagamento, "PIX");
  EXPECT_EQ(livro->Ler(1)->referenciaPagamento, "E0000000020261216120012345678901");
  EXPECT_EQ(livro->Ler(2)->formaPagamento, "Cheque");
  EXPECT_EQ(livro->Ler(3)->formaPagamento, "");

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_EQ(livro->ExportarCsv(buffer), 4);
  const QStringList linhas =
      QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 5);
  EXPECT_TRUE(linhas[0].endsWith(QString::fromUtf8(
      ";Situação;Forma de pagamento;Referência do pagamento;Motivo do cancelamento;Cancelado em;"
      "Substitui;Substituído por;Itens;CPF/CNPJ do pagador;E-mail do pagador")));
  // Newest first: 4, 3, 2, 1. From the situation on, the seven fields before
  // the items' column.
  auto fim = [&](int linha) {
    const std::vector<QString> c = CamposCsv(linhas[linha]);
    EXPECT_EQ(c.size(), 23u) << linhas[linha].toStdString();
    return c.size() < 20 ? std::vector<QString>(7) : std::vector<QString>(c.begin() + 13, c.begin() + 20);
  };
  const QString emitindo = QString::fromUtf8("Em emissão");
  EXPECT_EQ(fim(1), (std::vector<QString>{emitindo, "", "", "", "", "000003", ""}));
  const std::vector<QString> tres = fim(2);
  EXPECT_EQ(tres[0], "Cancelado");
  EXPECT_EQ(tres[3], QString::fromUtf8("Substituído pelo Nº 000004"));
  EXPECT_EQ(tres[6], "000004");
  // The time of the cancellation as local "dd/mm/aaaa hh:mm:ss", as "Emitido em".
  const QDateTime cancelado = QDateTime::fromString(tres[4], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  EXPECT_TRUE(cancelado.isValid()) << tres[4].toStdString();
  EXPECT_EQ(cancelado.toUTC().toString(Qt::ISODate).toStdString(), livro->Ler(3)->canceladoEm);
  const std::vector<QString> dois = fim(3);
  EXPECT_EQ(dois[1], "Cheque");
  EXPECT_EQ(dois[2], "000123");
  EXPECT_EQ(dois[3], "cheque; \"sem fundos\"");  // quoted in the file, read back whole
  EXPECT_EQ(fim(4)[1], "PIX");
  EXPECT_EQ(fim(4)[2], "E0000000020261216120012345678901");
}

// The instants of the CSV in the local time of the zone the system names
// at the export, west and east of UTC, in summer time or not.
TEST_P(Motores, CsvComOsMomentosNaHoraLocal) {
  auto livro = Abrir();
  livro->Registrar(ReciboDoLivro("ANA"));
  livro->Cancelar(1, "ENGANO");
  ASSERT_TRUE(Raw().Exec(QStringLiteral("UPDATE recibos SET emitido_em = '2026-01-01T01:00:00Z',"
                                        " cancelado_em = '2026-07-01T12:00:00Z' WHERE numero = 1")));
  struct Caso {
    const char* tz;
    const char* emitido;
    const char* cancelado;
  };
  const Caso casos[] = {
      {"BRT3", "31/12/2025 22:00:00", "01/07/2026 09:00:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "01/01/2026 02:00:00", "01/07/2026 14:00:00"},
      {"UTC0", "01/01/2026 01:00:00", "01/07/2026 12:00:00"},
  };
  const QByteArray tzAntes = qgetenv("TZ");
  const bool tinhaTz = qEnvironmentVariableIsSet("TZ");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tz);
    qputenv("TZ", c.tz);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_EQ(livro->ExportarCsv(buffer), 1);
    const QStringList linhas =
        QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2);
    const std::vector<QString> campos = CamposCsv(linhas[1]);
    ASSERT_EQ(campos.size(), 23u);
    EXPECT_EQ(campos[2], c.emitido);
    EXPECT_EQ(campos[17], c.cancelado);
  }
  if (tinhaTz) {
    qputenv("TZ", tzAntes);
  } else {
    qunsetenv("TZ");
  }
}

// The whole book exported: the rows written, and each line after the
// header read back into its fields.
std::pair<std::int64_t, std::vector<std::vector<QString>>> LinhasDoCsv(const livro::TLivro& livro) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const std::int64_t exportadas = livro.ExportarCsv(buffer);
  const QStringList linhas = QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  std::vector<std::vector<QString>> campos;
  for (qsizetype i = 1; i < linhas.size(); ++i) campos.push_back(CamposCsv(linhas[i]));
  return {exportadas, campos};
}

// Texts holding what a stream of rows escapes (tab, line breaks, the
// backslash and what follows one) reach the CSV as the book keeps them.
TEST_P(Motores, CsvGuardaTabulacaoBarraEQuebrasComoNoLivro) {
  auto livro = Abrir();
  const std::string pagador = "ANA\tSOUZA \\ C:\\NOVA\\101 \\N \\x41";
  const std::string referente = "LINHA\r\nDUAS\\tNAO\\";
  const std::string item = "ITEM\\ \t\x01FIM";
  const QString sql = QStringLiteral(
      "INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
      " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
      " VALUES (1, '2026-12-16T12:00:00Z', 100, 'X', '2026-12-16', '%1', '', '', '%2', '', '', '', 'PDF', 'emitido')");
  ASSERT_TRUE(Raw().Exec(sql.arg(QString::fromStdString(pagador), QString::fromStdString(referente))));
  ASSERT_TRUE(Raw().Exec(QStringLiteral("INSERT INTO itens (numero, ordem, descricao, centavos) VALUES (1, 1, '%1', 250)")
                             .arg(QString::fromStdString(item))));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_EQ(livro->ExportarCsv(buffer), 1);
  const QByteArray corpo = buffer.data().mid(3);
  const qsizetype fimCabecalho = corpo.indexOf("\r\n");
  ASSERT_GT(fimCabecalho, 0);
  const std::vector<QString> c = CamposCsv(QString::fromUtf8(corpo.mid(fimCabecalho + 2).chopped(2)));
  ASSERT_EQ(c.size(), 23u) << corpo.toStdString();
  EXPECT_EQ(c[3].toStdString(), pagador);
  EXPECT_EQ(c[7].toStdString(), referente);
  EXPECT_EQ(c[20].toStdString(), item + " 2,50");
}

// A book written by someone else (a desk on the server, a file from
// elsewhere) may hold any text where the program keeps dates: the CSV
// writes such a text as it stands, but never as a cell a spreadsheet
// would run as a formula.
TEST_P(Motores, CsvPassaDatasPlantadasPelaGuardaDeFormulas) {
  auto livro = Abrir();
  ASSERT_EQ(livro->Registrar(ReciboDoLivro("ANA")), 1);
  ASSERT_EQ(livro->Registrar(ReciboDoLivro("BIA")), 2);
  livro->Cancelar(2, "ERRO");
  {
    ConexaoCrua cru = Raw();
    ASSERT_TRUE(cru.Aberta());
    cru.Exec(QStringLiteral("UPDATE recibos SET data = '=HYPERLINK(\"http://x\";\"clique\")',"
                            " emitido_em = '+cmd|'' /C calc''!A0' WHERE numero = 1"));
    cru.Exec(QStringLiteral("UPDATE recibos SET data = '-2+3', emitido_em = '\t=1',"
                            " cancelado_em = '@SOMA(1)', cpf_cnpj_pagador = '=1+1', email_pagador = '-x@y'"
                            " WHERE numero = 2"));
  }
  const auto [exportadas, linhas] = LinhasDoCsv(*livro);
  EXPECT_EQ(exportadas, 2);
  ASSERT_EQ(linhas.size(), 2u);
  const std::vector<QString>& bia = linhas[0];
  const std::vector<QString>& ana = linhas[1];
  ASSERT_EQ(ana.size(), 23u);
  ASSERT_EQ(bia.size(), 23u);
  EXPECT_EQ(ana[1], "'=HYPERLINK(\"http://x\";\"clique\")");
  EXPECT_EQ(ana[2], "'+cmd|' /C calc'!A0");
  EXPECT_EQ(bia[1], "'-2+3");
  EXPECT_EQ(bia[2], "'\t=1");
  EXPECT_EQ(bia[17], "'@SOMA(1)");
  EXPECT_EQ(bia[21], "'=1+1");
  EXPECT_EQ(bia[22], "'-x@y");
  for (const auto* linha : {&ana, &bia}) {
    for (std::size_t i = 0; i < linha->size(); ++i) {
      const QString& campo = (*linha)[i];
      EXPECT_TRUE(campo.isEmpty() || !QStringLiteral("=+-@\t\r").contains(campo.front()))
          << "column " << i << ": " << campo.toStdString();
    }
  }
}

// Every text the book keeps is bounded: a longer one is refused before a
// number is taken, with its beginning in the message; one already in a
// book from elsewhere is shown cut in the history, not read whole.
TEST_P(Motores, TextoLongoDemaisRecusadoAntesDoNumeroECortadoNaLista) {
  auto livro = Abrir();
  const std::string mil = QString(livro::kMaximoTexto, QChar(0xC1)).toStdString();  // "Á": two bytes each
  const std::string longo = std::string(livro::kMaximoTexto + 1, 'L');
  const std::string esperado = i18n::Formatar(msg::slivrotextolongo.Texto(), {std::string(30, 'L'), "1000"});
  std::vector<std::function<void(Recibo&)>> alongar = {
      [&](Recibo& r) { r.pagador = longo; },
      [&](Recibo& r) { r.referente = longo; },
      [&](Recibo& r) { r.enderecoEmitente = longo; },
      [&](Recibo& r) { r.referenciaPagamento = longo; },
      [&](Recibo& r) { r.itens = {{"ALUGUEL", 100}, {longo, 100}}; },
  };
  for (std::size_t i = 0; i < alongar.size(); ++i) {
    Recibo r = ReciboDoLivro("ANA", 200);
    alongar[i](r);
    ASSERT_TRUE(livro::TextoLongoDemais(r).has_value()) << i;
    EXPECT_EQ(*livro::TextoLongoDemais(r), esperado) << i;
    try {
      livro->Registrar(r);
      ADD_FAILURE() << "booked text " << i;
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()), esperado) << i;
    }
  }
  Recibo saida = ReciboDoLivro("ANA");
  saida.saida = std::string(livro::kMaximoSaida + 1, '/');
  EXPECT_THROW(livro->Registrar(saida), livro::ErroLivro);
  EXPECT_EQ(livro->ProximoNumero(), 1);  // no number taken
  // At the bound, in characters however many bytes: booked.
  Recibo noLimite = ReciboDoLivro(mil);
  noLimite.referente = mil;
  ASSERT_FALSE(livro::TextoLongoDemais(noLimite).has_value());
  ASSERT_EQ(livro->Registrar(noLimite), 1);
  EXPECT_THROW(livro->Cancelar(1, longo), livro::ErroLivro);
  EXPECT_THROW(livro->RegistrarReimpressao(1, saida.saida), livro::ErroLivro);
  ASSERT_EQ(livro->Registrar(ReciboDoLivro("BIA")), 2);

  // Five megabytes planted in a row (the payer's index on the server takes
  // no more than two thousand): the list shows their beginning.
  {
    ConexaoCrua cru = Raw();
    ASSERT_TRUE(cru.Aberta());
    cru.Exec(Servidor() ? QStringLiteral("UPDATE recibos SET pagador = repeat('P', 2000),"
                                         " referente = repeat('R', 5000000) WHERE numero = 2")
                        : QStringLiteral("UPDATE recibos SET pagador = replace(hex(zeroblob(1000)), '0', 'P'),"
                                         " referente = replace(hex(zeroblob(2500000)), '0', 'R') WHERE numero = 2"));
  }
  const std::vector<livro::LinhaHistorico> pagina = livro->PaginaHistorico({}, nullptr, 10);
  ASSERT_EQ(pagina.size(), 2u);
  const QString cortado = QString(livro::kMaximoTexto, QLatin1Char('P')) + QChar(0x2026);
  EXPECT_EQ(QString::fromStdString(pagina[0].pagador), cortado);
  EXPECT_EQ(QString::fromStdString(pagina[0].referente), QString(livro::kMaximoTexto, QLatin1Char('R')) + QChar(0x2026));
  // Exactly at the bound: whole, no mark.
  EXPECT_EQ(pagina[1].pagador, mil);
  EXPECT_EQ(pagina[1].referente, mil);
  // The completions alike, for the payer's address as for the issuer's.
  {
    ConexaoCrua cru = Raw();
    cru.Exec(Servidor() ? QStringLiteral("UPDATE recibos SET endereco_pagador = repeat('E', 5000000),"
                                         " endereco_emitente = repeat('F', 5000000) WHERE numero = 2")
                        : QStringLiteral("UPDATE recibos SET endereco_pagador = replace(hex(zeroblob(2500000)), '0', 'E'),"
                                         " endereco_emitente = replace(hex(zeroblob(2500000)), '0', 'F')"
                                         " WHERE numero = 2"));
  }
  const std::vector<livro::Pagador> pagadores = livro->Pagadores(QStringLiteral("PP"));
  ASSERT_EQ(pagadores.size(), 1u);
  EXPECT_EQ(QString::fromStdString(pagadores[0].nome), cortado);
  EXPECT_EQ(QString::fromStdString(pagadores[0].endereco), QString(livro::kMaximoTexto, QLatin1Char('E')) + QChar(0x2026));
  const std::vector<livro::Emitente> emitentes = livro->Emitentes(QStringLiteral("MARIA"));
  ASSERT_EQ(emitentes.size(), 1u);
  EXPECT_EQ(QString::fromStdString(emitentes[0].endereco),
            QString(livro::kMaximoTexto, QLatin1Char('F')) + QChar(0x2026));
}

// The footer's count and total are those of the rows the list holds, for
// every kind of filter; cancelled receipts apart.
TEST_P(Motores, TotaisSaoOsDaLista) {
  auto livro = Abrir();
  const char* referentes[] = {"ALUGUEL 11/2026", "CONDOMÍNIO", "ALUGUEL 12/2026", "LUZ"};
  std::map<std::int64_t, Recibo> todos;
  for (int i = 0; i < 30; ++i) {
    Recibo r = ReciboDoLivro(i % 3 == 0 ? "ANA SOUZA" : "BRUNO LIMA", i == 7 ? 150000 : 10000 + i * 137,
                       QDate(2026, 1, 1).addDays(i * 11).toString(Qt::ISODate).toStdString());
    r.referente = referentes[i % 4];
    r.numero = livro->Registrar(r);
    // A change of situation counts once.
    livro->Concluir(r.numero, i % 5 == 0 ? Situacao::Falhou : Situacao::Emitido);
    todos[r.numero] = r;
  }
  livro->Registrar(ReciboDoLivro("ANA SOUZA", 150000, "2026-02-01"));  // one more of the amount of number 8
  for (std::int64_t n : {1, 4, 8, 20}) livro->Cancelar(n, "TESTE");
  using F = livro::FiltroHistorico;
  const F filtros[] = {
      F{},
      F{{}, QDate(2026, 3, 1), QDate(2026, 6, 30)},
      F{{}, QDate(2026, 2, 3), QDate(2026, 2, 3)},  // one day, with a cancelled receipt
      F{{}, QDate(2027, 1, 1), {}},                  // after the last day
      F{QStringLiteral("ana"), {}, {}},
      F{QStringLiteral("aluguel 12"), QDate(2026, 2, 1), {}},
      F{QStringLiteral("8"), {}, {}},
      F{QStringLiteral("1.500"), {}, {}},
      F{QStringLiteral("condominio"), {}, QDate(2026, 5, 1)},
      F{QStringLiteral("nada disso"), {}, {}},
      F{QStringLiteral("aluguel"), {}, {}},
      F{QStringLiteral("ana"), QDate(2026, 3, 1), QDate(2026, 8, 31)},
      F{{}, QDate(2026, 2, 10), QDate(2026, 6, 30)},
      F{QStringLiteral("12"), {}, {}},      // a number and words
      F{QStringLiteral("101,37"), {}, {}},  // an amount
      F{QStringLiteral("ninguém"), {}, {}},
  };
  for (const F& filtro : filtros) {
    livro::TotaisHistorico esperado;
    for (std::int64_t n : Numeros(*livro, filtro)) {
      const Recibo r = *livro->Ler(n);
      const bool cancelado = r.situacao == Situacao::Cancelado;
      (cancelado ? esperado.cancelados : esperado.quantidade) += 1;
      (cancelado ? esperado.totalCanceladosCentavos : esperado.totalCentavos) += r.valorCentavos;
    }
    const livro::TotaisHistorico t = livro->Totais(filtro);
    const std::string qual =
        filtro.texto.toStdString() + (filtro.de ? " de " + filtro.de->toString(Qt::ISODate).toStdString() : "");
    EXPECT_EQ(t.quantidade, esperado.quantidade) << qual;
    EXPECT_EQ(t.totalCentavos, esperado.totalCentavos) << qual;
    EXPECT_EQ(t.cancelados, esperado.cancelados) << qual;
    EXPECT_EQ(t.totalCanceladosCentavos, esperado.totalCanceladosCentavos) << qual;
  }
  // Not everything is zero: the filters above do find receipts.
  EXPECT_EQ(livro->Totais({}).quantidade + livro->Totais({}).cancelados, 31);
  EXPECT_EQ(livro->Totais(F{QStringLiteral("8"), {}, {}}).cancelados, 1);
}

// The payer's CPF/CNPJ and e-mail and the items the issuer pays, kept as
// given on every way out of the book: read back, the year's receipts, the
// payers' completions (of the newest receipt, also where it has none) and
// the CSV's last two columns.
TEST_P(Motores, PagadorEItensPagosPeloEmitenteIdaEVolta) {
  auto livro = Abrir();
  Recibo ana = ReciboDoLivro("ANA", 195000, "2026-03-05");
  ana.cpfCnpjPagador = "123.456.789-09";
  ana.emailPagador = "ana@exemplo.com.br";
  ana.itens = {{"ALUGUEL", 150000, false}, {"CONDOMÍNIO", 30000, true}, {"IPTU", 15000, true}};
  Recibo empresa = ReciboDoLivro("LOJA X", 50000, "2026-03-06");
  empresa.cpfCnpjPagador = "12.ABC.345/01DE-35";  // alphanumeric CNPJ, as typed
  empresa.emailPagador = "=contas@loja";          // the CSV's formula guard
  Recibo semDados = ReciboDoLivro("ANA", 100, "2026-04-01");  // the newest of ANA's
  for (Recibo* r : {&ana, &empresa}) r->numero = livro->Registrar(*r);
  Recibo anaDeNovo = ana;
  anaDeNovo.data = "2026-04-01";
  anaDeNovo.emailPagador = "ana@novo.com";
  anaDeNovo.numero = livro->Registrar(anaDeNovo);
  const Recibo lido = *livro->Ler(ana.numero);
  EXPECT_EQ(lido.cpfCnpjPagador, ana.cpfCnpjPagador);
  EXPECT_EQ(lido.emailPagador, ana.emailPagador);
  EXPECT_EQ(lido.itens, ana.itens);
  EXPECT_EQ(livro->Ler(empresa.numero)->cpfCnpjPagador, empresa.cpfCnpjPagador);
  const std::vector<Recibo> ano = livro->RecibosDoAno(2026, std::string("ANA"));
  ASSERT_EQ(ano.size(), 2u);
  EXPECT_EQ(ano[0].itens, ana.itens);
  EXPECT_EQ(ano[1].emailPagador, "ana@novo.com");

  struct Caso {
    const char* prefixo;
    std::vector<std::string> esperado;  // name, CPF/CNPJ, e-mail of each
  };
  auto completar = [&](const char* prefixo) {
    std::vector<std::string> lista;
    for (const livro::Pagador& p : livro->Pagadores(QString::fromUtf8(prefixo))) {
      lista.insert(lista.end(), {p.nome, p.cpfCnpj, p.email});
    }
    return lista;
  };
  const std::vector<Caso> casos = {
      {"ANA", {"ANA", "123.456.789-09", "ana@novo.com"}},
      {"LOJA", {"LOJA X", "12.ABC.345/01DE-35", "=contas@loja"}},
      {"", {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(completar(c.prefixo), c.esperado) << c.prefixo;
  // A newer receipt without them: the completion offers none.
  livro->Registrar(semDados);
  EXPECT_EQ(completar("ANA"), (std::vector<std::string>{"ANA", "", ""}));

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_EQ(livro->ExportarCsv(buffer), 4);
  const QStringList linhas = QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 5);
  EXPECT_TRUE(linhas[0].endsWith(QStringLiteral(";Itens;CPF/CNPJ do pagador;E-mail do pagador")));
  // Newest first: 4 (no data), 3, 2, 1.
  const std::vector<std::pair<QString, QString>> esperado = {
      {"", ""}, {"123.456.789-09", "ana@novo.com"}, {"12.ABC.345/01DE-35", "'=contas@loja"},
      {"123.456.789-09", "ana@exemplo.com.br"}};
  for (int i = 1; i <= 4; ++i) {
    const std::vector<QString> c = CamposCsv(linhas[i]);
    ASSERT_EQ(c.size(), 23u) << linhas[i].toStdString();
    EXPECT_EQ(std::make_pair(c[21], c[22]), esperado[static_cast<std::size_t>(i - 1)]) << linhas[i].toStdString();
  }
  // The items the issuer pays say so after their amounts, in the items' own field.
  EXPECT_EQ(CamposCsv(linhas[4])[20], QString::fromUtf8("ALUGUEL 1.500,00; CONDOMÍNIO 300,00 (pago pelo emitente); "
                                                        "IPTU 150,00 (pago pelo emitente)"));
}

// The year's receipts of a payer (or of all): that year only, the payer as
// stored, cancelled ones included, ordered by payer, date and number, with
// their items.
TEST_P(Motores, RecibosDoAnoDeUmPagadorOuDeTodos) {
  auto livro = Abrir();
  Recibo comItens = ReciboDoLivro("ANA", 400, "2026-03-15");
  comItens.itens = {{"ALUGUEL", 500}, {"DESCONTO", -100}};
  const std::int64_t a1 = livro->Registrar(comItens);
  const std::int64_t a0 = livro->Registrar(ReciboDoLivro("ANA", 100, "2026-01-10"));
  const std::int64_t b = livro->Registrar(ReciboDoLivro("BRUNO", 200, "2026-02-01"));
  livro->Registrar(ReciboDoLivro("ANA", 300, "2025-12-31"));
  livro->Registrar(ReciboDoLivro("ANA", 300, "2027-01-01"));
  livro->Registrar(ReciboDoLivro("ana", 300, "2026-05-05"));
  livro->Registrar(ReciboDoLivro("ANA SOUZA", 700, "2026-05-05"));  // another payer, the same beginning
  const std::int64_t a2 = livro->Registrar(ReciboDoLivro("ANA", 700, "2026-03-15"));
  livro->Cancelar(a2, "ENGANO");
  const std::int64_t a3 = livro->Registrar(ReciboDoLivro("ANA", 500, "2026-12-31"));  // the year's last day

  const std::vector<Recibo> ana = livro->RecibosDoAno(2026, std::string("ANA"));
  std::vector<std::int64_t> numeros;
  std::int64_t total = 0;
  for (const Recibo& r : ana) {
    numeros.push_back(r.numero);
    total += r.valorCentavos;
  }
  EXPECT_EQ(numeros, (std::vector<std::int64_t>{a0, a1, a2, a3}));
  EXPECT_EQ(total, 1700);
  ASSERT_EQ(ana.size(), 4u);
  EXPECT_EQ(ana[1].itens, comItens.itens);
  EXPECT_TRUE(ana[0].itens.empty());
  EXPECT_EQ(ana[2].situacao, Situacao::Cancelado);
  EXPECT_EQ(ana[2].motivoCancelamento, "ENGANO");

  const std::vector<Recibo> todos = livro->RecibosDoAno(2026, std::nullopt);
  std::vector<std::string> ordem;
  for (const Recibo& r : todos) ordem.push_back(r.pagador + " " + r.data);
  EXPECT_EQ(ordem, (std::vector<std::string>{"ANA 2026-01-10", "ANA 2026-03-15", "ANA 2026-03-15", "ANA 2026-12-31",
                                             "ANA SOUZA 2026-05-05", "BRUNO 2026-02-01", "ana 2026-05-05"}));
  ASSERT_EQ(todos.size(), 7u);
  EXPECT_EQ(todos[5].numero, b);
  EXPECT_EQ(livro->RecibosDoAno(2026, std::string("BRUNO")).at(0).numero, b);
  EXPECT_TRUE(livro->RecibosDoAno(2024, std::nullopt).empty());
  EXPECT_TRUE(livro->RecibosDoAno(1999, std::nullopt).empty());
  EXPECT_TRUE(livro->RecibosDoAno(2026, std::string("NINGUÉM")).empty());
}

// The issuers already in the book: by prefix, alphabetical, each with the
// CPF/CNPJ and address of its newest receipt, at most `limite`.
TEST_P(Motores, EmitentesPorPrefixoComDadosDoMaisRecente) {
  auto livro = Abrir();
  auto emitido = [&](const char* emitente, const char* cpf, const char* endereco) {
    Recibo r = ReciboDoLivro("ANA");
    r.emitente = emitente;
    r.cpfCnpj = cpf;
    r.enderecoEmitente = endereco;
    livro->Registrar(r);
  };
  emitido("MARIA & FILHOS", "111.444.777-35", "AV. BRASIL, 500");
  emitido("MARCOS ÁVILA", "529.982.247-25", "RUA A, 1");
  emitido("MARIA & FILHOS", "11.222.333/0001-81", "AV. BRASIL, 600");
  emitido("ÁLVARO", "", "");
  emitido("MARIANA", "", "RUA B, 2");
  emitido("JOSÉ", "", "");
  emitido("JOÃO", "123.456.789-09", "");
  struct Caso {
    QString prefixo;
    int limite;
    std::vector<std::string> nomes;
  };
  const Caso casos[] = {
      {QStringLiteral("MAR"), 12, {"MARCOS ÁVILA", "MARIA & FILHOS", "MARIANA"}},
      {QStringLiteral("MAR"), 2, {"MARCOS ÁVILA", "MARIA & FILHOS"}},
      {QStringLiteral("MARIA "), 12, {"MARIA & FILHOS"}},
      {QStringLiteral("Á"), 12, {"ÁLVARO"}},
      {QStringLiteral("JOÃ"), 12, {"JOÃO"}},  // ending in a letter of two bytes
      {QStringLiteral("MA"), 12, {"MARCOS ÁVILA", "MARIA & FILHOS", "MARIANA"}},
      {QStringLiteral("MA"), 1, {"MARCOS ÁVILA"}},
      {QStringLiteral("mar"), 12, {}},
      {QStringLiteral("Z"), 12, {}},
      {QString(), 12, {}},
      {QStringLiteral("MAR"), 0, {}},
  };
  for (const Caso& c : casos) {
    std::vector<std::string> nomes;
    for (const livro::Emitente& e : livro->Emitentes(c.prefixo, c.limite)) nomes.push_back(e.nome);
    EXPECT_EQ(nomes, c.nomes) << c.prefixo.toStdString() << " " << c.limite;
  }
  const std::vector<livro::Emitente> maria = livro->Emitentes(QStringLiteral("MARIA &"));
  ASSERT_EQ(maria.size(), 1u);
  EXPECT_EQ(maria[0].cpfCnpj, "11.222.333/0001-81");
  EXPECT_EQ(maria[0].endereco, "AV. BRASIL, 600");
  const std::vector<livro::Emitente> ma = livro->Emitentes(QStringLiteral("MA"));
  ASSERT_EQ(ma.size(), 3u);
  EXPECT_EQ(ma[0].cpfCnpj, "529.982.247-25");
  EXPECT_EQ(ma[0].endereco, "RUA A, 1");
  EXPECT_EQ(ma[1].cpfCnpj, "11.222.333/0001-81");  // the newest receipt's
}

TEST_P(Motores, EsquemaMaisNovoRecusadoEIntocado) {
  { auto livro = Abrir(); livro->Registrar(ReciboDoLivro("ANA")); }
  ASSERT_TRUE(Raw().Exec(Servidor() ? QStringLiteral("UPDATE livro_recibos SET versao = 99")
                                    : QStringLiteral("PRAGMA user_version = 99")));
  try {
    (void)Abrir();
    FAIL() << "opened a book of a newer version";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), i18n::Formatar(msg::slivromaisnovo.Texto(), {NomeNasMensagens(), "99"}));
  }
  ConexaoCrua c = Raw();
  EXPECT_EQ(c.Valor(QStringLiteral("SELECT count(*) FROM recibos")).toInt(), 1);
  EXPECT_EQ(c.Valor(Servidor() ? QStringLiteral("SELECT versao FROM livro_recibos")
                               : QStringLiteral("PRAGMA user_version")).toInt(), 99);
}

// A book left at each older version by an earlier copy of the program,
// made by the book's own schema steps of that engine (a SQLite file marked
// with our id; versions 1 and 2 also from before the mark, while the
// receipts' table still had its first columns), is brought to this version
// with its receipts, their words and numbers and the highest number ever
// given.
TEST_P(Motores, LivroDeCadaVersaoAntigaMigrado) {
  using livro::interno::Dialeto;
  const Dialeto dialeto = Servidor() ? Dialeto::Postgres : Dialeto::Sqlite;
  for (int versao = 1; versao < livro::TLivroRecibos::kVersaoEsquema; ++versao) {
    for (const bool marcado : {true, false}) {
      if (!marcado && (versao > 2 || Servidor())) continue;  // the server's book has its mark from the start
      SCOPED_TRACE(testing::Message() << "version " << versao << (marcado ? ", marked" : ", unmarked"));
      if (Servidor()) EsvaziarServidor();
      arquivo_ = QStringLiteral("versao%1-%2.db").arg(versao).arg(marcado);
      {
        ConexaoCrua c = Raw();
        for (int passo = 1; passo <= versao; ++passo) {
          for (const char* sql : livro::interno::PassoEsquema(passo, dialeto)) {
            ASSERT_TRUE(c.Exec(QString::fromLatin1(sql))) << sql;
          }
          if (passo == 1) {
            ASSERT_TRUE(c.Exec(
                "INSERT INTO recibos VALUES (1, '2025-01-02T10:00:00Z', 5000, 'RIO', '2025-01-02',"
                " 'JOÃO ANTIGO', 'RUA A', 'CINQUENTA REAIS', 'LUZ', 'EU', '', '', 'PDF', 'emitido'),"
                " (5, '2025-01-03T10:00:00Z', 7000, 'RIO', '2025-01-03', 'MARIA ANTIGA', 'RUA B',"
                " 'SETENTA REAIS', 'ÁGUA', 'EU', '', '', 'PDF', 'falhou')"));
            // The highest number ever given, of a row gone since.
            ASSERT_TRUE(c.Exec(Servidor() ? QStringLiteral("UPDATE livro_recibos SET ultimo_numero = 7")
                                          : QStringLiteral("UPDATE sqlite_sequence SET seq = 7 WHERE name = 'recibos'")));
          }
        }
        ASSERT_TRUE(c.Exec((Servidor() ? QStringLiteral("UPDATE livro_recibos SET versao = %1")
                                       : QStringLiteral("PRAGMA user_version = %1")).arg(versao)));
        if (marcado && !Servidor()) {
          ASSERT_TRUE(c.Exec(QStringLiteral("PRAGMA application_id = %1").arg(livro::TLivroRecibos::kIdAplicacao)));
        }
      }
      auto livro = Abrir();
      {
        ConexaoCrua c = Raw();
        EXPECT_EQ(c.Valor(Servidor() ? QStringLiteral("SELECT versao FROM livro_recibos")
                                     : QStringLiteral("PRAGMA user_version")).toInt(),
                  livro::TLivroRecibos::kVersaoEsquema);
        EXPECT_EQ(c.Valor(Servidor() ? QStringLiteral("SELECT aplicacao FROM livro_recibos")
                                     : QStringLiteral("PRAGMA application_id")).toInt(),
                  livro::TLivroRecibos::kIdAplicacao);
      }
      EXPECT_EQ(livro->Quantidade(), 2);
      ASSERT_TRUE(livro->Ler(5).has_value());
      EXPECT_EQ(livro->Ler(5)->situacao, Situacao::Falhou);
      // The words of the old rows: SQLite's index takes them from the rows;
      // the server's book gets them from the program, which writes them
      // when it books, or when it brings a book of version 1 to version 2.
      // Statements alone make a server's book of version 2 on without them.
      if (!Servidor() || versao == 1) {
        EXPECT_EQ(Numeros(*livro, {QStringLiteral("joao"), {}, {}}), std::vector<std::int64_t>{1});
        EXPECT_EQ(Numeros(*livro, {QStringLiteral("agua"), {}, {}}), std::vector<std::int64_t>{5});
      }
      const livro::TotaisHistorico totais = livro->Totais({});
      EXPECT_EQ(totais.quantidade, 2);
      EXPECT_EQ(totais.totalCentavos, 12000);
      // The old rows have no payer's CPF/CNPJ nor e-mail; a new one keeps them,
      // and its items their mark.
      EXPECT_EQ(livro->Ler(5)->cpfCnpjPagador, "");
      EXPECT_EQ(livro->Ler(5)->emailPagador, "");
      EXPECT_EQ(livro->ProximoNumero(), 8);
      Recibo novo = ReciboDoLivro("NOVO");
      novo.cpfCnpjPagador = "123.456.789-09";
      novo.emailPagador = "novo@exemplo.com";
      novo.itens = {{"ALUGUEL", 9000, false}, {"IPTU", 1000, true}};
      EXPECT_EQ(livro->Registrar(novo), 8);
      const Recibo lido = *livro->Ler(8);
      EXPECT_EQ(lido.cpfCnpjPagador, novo.cpfCnpjPagador);
      EXPECT_EQ(lido.emailPagador, novo.emailPagador);
      EXPECT_EQ(lido.itens, novo.itens);
      livro->Cancelar(1, "ERRO DE DIGITAÇÃO");
      EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Cancelado);
    }
  }
}

// The statements that take a book of this version back to version 4's
// tables, as that version made them (before cancelling, items and the days'
// totals).
constexpr const char* kParaVersao4Sqlite[] = {
    "DROP TRIGGER totais_inclusao", "DROP TRIGGER totais_alteracao", "DROP TRIGGER totais_exclusao",
    "DROP INDEX recibos_totais", "DROP TABLE itens", "DROP TABLE totais_dia", "PRAGMA user_version = 4"};
constexpr const char* kParaVersao4Postgres[] = {
    "DROP TABLE itens", "DROP INDEX recibos_totais", "DROP INDEX recibos_emitente",
    "DROP FUNCTION recibos_totais_dia(), recibos_totais_inclusao() CASCADE", "DROP TABLE totais_dia",
    "ALTER TABLE recibos ALTER COLUMN emitente TYPE text COLLATE \"default\"",
    "ALTER TABLE recibos DROP COLUMN motivo_cancelamento, DROP COLUMN cancelado_em, DROP COLUMN substitui,"
    " DROP COLUMN substituido_por, DROP COLUMN forma_pagamento, DROP COLUMN referencia_pagamento,"
    " DROP COLUMN cancelado_por, DROP COLUMN cancelado_maquina, DROP COLUMN cancelado_papel,"
    " DROP COLUMN cpf_cnpj_pagador, DROP COLUMN email_pagador",
    "DROP FUNCTION recibo_registrar, recibo_saida, recibo_item, recibo_concluir, recibo_reimprimir,"
    " recibo_concluir_reimpressao, recibo_cancelar",
    "DROP FUNCTION livro_recibos_contador() CASCADE",
    "ALTER TABLE recibos DROP CONSTRAINT recibos_situacao",
    "ALTER TABLE recibos ADD CONSTRAINT recibos_situacao"
    " CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido'))",
    "UPDATE livro_recibos SET versao = 4"};

// A book of version 4 is brought to the present version on opening: its
// receipts kept, counted in the days' totals, then cancellable, replaceable
// with items and found among the issuers.
TEST_P(Motores, LivroDaVersao4GanhaItensTotaisECancelamento) {
  {
    auto livro = Abrir();
    livro->Registrar(ReciboDoLivro("ANA", 5000, "2025-01-02"));
    livro->Registrar(ReciboDoLivro("BIA", 2500, "2025-01-02"));
    livro->Registrar(ReciboDoLivro("BRUNO", 1100, "2025-03-04"));
  }
  {
    ConexaoCrua c = Raw();
    using Comandos = std::span<const char* const>;
    const Comandos comandos = Servidor() ? Comandos(kParaVersao4Postgres) : Comandos(kParaVersao4Sqlite);
    for (const char* sql : comandos) ASSERT_TRUE(c.Exec(QString::fromUtf8(sql))) << sql;
  }
  auto livro = Abrir();
  EXPECT_EQ(Raw().Valor(Servidor() ? QStringLiteral("SELECT versao FROM livro_recibos")
                                   : QStringLiteral("PRAGMA user_version")).toInt(),
            livro::TLivroRecibos::kVersaoEsquema);
  EXPECT_EQ(livro->Quantidade(), 3);
  const Recibo bia = *livro->Ler(2);
  EXPECT_EQ(bia.pagador, "BIA");
  EXPECT_EQ(bia.formaPagamento, "");
  EXPECT_EQ(bia.substitui, 0);
  EXPECT_TRUE(bia.itens.empty());
  // The days' totals of the receipts it already held.
  const livro::TotaisHistorico antes = livro->Totais({});
  EXPECT_EQ(antes.quantidade, 3);
  EXPECT_EQ(antes.totalCentavos, 8600);
  EXPECT_EQ(livro->Totais({{}, QDate(2025, 3, 1), {}}).totalCentavos, 1100);
  Recibo luz = ReciboDoLivro("CARLA", 900, "2025-03-05");
  luz.itens = {{"LUZ", 900}};
  EXPECT_EQ(livro->Ler(livro->Registrar(luz))->itens, luz.itens);
  EXPECT_EQ(livro->Totais({}).totalCentavos, 9500);
  Recibo correcao = ReciboDoLivro("ANA");
  correcao.substitui = 1;
  correcao.itens = {{"ALUGUEL", 10000}};
  EXPECT_EQ(livro->Registrar(correcao), 5);
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Cancelado);
  EXPECT_EQ(livro->Ler(5)->itens, correcao.itens);
  // The rows of before counted by the migration, the cancel and the new
  // ones by the triggers.
  const livro::TotaisHistorico totais = livro->Totais({});
  EXPECT_EQ(totais.quantidade, 4);
  EXPECT_EQ(totais.totalCentavos, 2500 + 1100 + 900 + 10000);
  EXPECT_EQ(totais.cancelados, 1);
  EXPECT_EQ(totais.totalCanceladosCentavos, 5000);
  EXPECT_EQ(livro->Emitentes(QStringLiteral("MARIA")).size(), 1u);
}

// Another copy of the program, or another desk, holding the counter (a
// booking not committed yet) longer than this one waits: said so, no
// number spent; reading goes on meanwhile.
TEST_P(Motores, OutraCopiaSegurandoOContadorDaMensagemENaoGastaNumero) {
  auto livro = Abrir(Servidor() ? 300 : 150);
  EXPECT_EQ(livro->Registrar(ReciboDoLivro("ANA")), 1);
  ConexaoCrua outra = Raw();
  if (Servidor()) {
    ASSERT_TRUE(outra.Exec(QStringLiteral("BEGIN")));
    ASSERT_TRUE(outra.Exec(QStringLiteral("SELECT ultimo_numero FROM livro_recibos WHERE id = 1 FOR UPDATE")));
  } else {
    ASSERT_TRUE(outra.Exec(QStringLiteral("BEGIN IMMEDIATE")));
  }
  const std::string esperado =
      Servidor() ? i18n::Formatar(msg::slivroservidorocupado.Texto(), {NomeNasMensagens()})
                 : "O livro de recibos \"" + NomeNasMensagens() +
                       "\" está em uso por outra cópia do programa; tente de novo em instantes";
  EXPECT_EQ(Erro([&] { livro->Registrar(ReciboDoLivro("BIA")); }), esperado);
  EXPECT_EQ(livro->Quantidade(), 1);
  EXPECT_EQ(livro->Pagadores(QStringLiteral("A")).size(), 1u);
  ASSERT_TRUE(outra.Exec(QStringLiteral("ROLLBACK")));
  EXPECT_EQ(livro->Registrar(ReciboDoLivro("BIA")), 2);
}

// Receipts left "emitindo" by a process that ended: settled by what is on
// disk; those of this process stay as they are.
TEST_P(Motores, EmEmissaoDeProcessoQueAcabouViraEmitidoOuInterrompido) {
  { auto criar = Abrir(); }
  QProcess p;
  const QString prefixo = dir_.filePath("saida-");
  p.start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), {Onde(), "3", prefixo});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
  ASSERT_TRUE(suporte::Escrever(prefixo + "1.pdf", "%PDF-1.4\n" + std::string(200, 'x') + "\ntrailer\n%%EOF\n"));
  ASSERT_TRUE(suporte::Escrever(prefixo + "2.pdf", "%PDF-1.4\n" + std::string(8192, 'x')));  // cut short
  // A reprint left issuing by a copy from before the program said who issues.
  ASSERT_TRUE(Raw().Exec(QStringLiteral("INSERT INTO reimpressoes (numero, em, saida, situacao)"
                                        " VALUES (1, '2026-12-16T10:00:00Z', 'PDF', 'emitindo')")));
  auto livro = Abrir();
  const auto meu = livro->Registrar(ReciboDoLivro("ESTE PROCESSO"));  // still issuing, alive
  const auto minha = livro->RegistrarReimpressao(meu, "PDF");
  const auto completo = [](const std::string& saida) { return nucleo::PdfCompleto(QString::fromStdString(saida)); };
  EXPECT_EQ(livro->RecuperarInterrompidos(completo), 4);
  ASSERT_EQ(livro->Reimpressoes(1).size(), 1u);
  EXPECT_EQ(livro->Reimpressoes(1)[0].situacao, Situacao::Interrompido);
  ASSERT_EQ(livro->Reimpressoes(meu).size(), 1u);
  EXPECT_EQ(livro->Reimpressoes(meu)[0].situacao, Situacao::Emitindo);
  EXPECT_GT(minha, 0);
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Emitido);
  EXPECT_EQ(livro->Ler(2)->situacao, Situacao::Interrompido);
  EXPECT_EQ(livro->Ler(3)->situacao, Situacao::Interrompido);
  EXPECT_EQ(livro->Ler(meu)->situacao, Situacao::Emitindo);
  EXPECT_EQ(livro->RecuperarInterrompidos(completo), 0);
  EXPECT_EQ(livro::TextoSituacao(Situacao::Interrompido), "Interrompido");
  // Reprinting an interrupted receipt is recorded against it.
  EXPECT_GT(livro->RegistrarReimpressao(2, "PDF"), 0);
}

// Several processes booking at once, as desks of an office: every number
// once, none left out.
TEST_P(Motores, VariosProcessosAoMesmoTempoNumerosSemFalhaNemRepeticao) {
  { auto criar = Abrir(); }
  constexpr int kProcessos = 4, kCada = 30;
  std::vector<std::unique_ptr<QProcess>> processos;
  for (int i = 0; i < kProcessos; ++i) {
    processos.push_back(std::make_unique<QProcess>());
    processos.back()->start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), {Onde(), QString::number(kCada)});
  }
  std::set<long long> vistos;
  for (auto& p : processos) {
    ASSERT_TRUE(p->waitForFinished(120000));
    const QByteArray saida = p->readAllStandardOutput();
    EXPECT_EQ(p->exitCode(), 0) << saida.toStdString();
    long long anterior = 0;
    for (const QByteArray& linha : saida.split('\n')) {
      if (linha.isEmpty()) continue;
      EXPECT_TRUE(vistos.insert(linha.toLongLong()).second) << "number twice: " << linha.constData();
      EXPECT_GT(linha.toLongLong(), anterior) << "a process's numbers go up";
      anterior = linha.toLongLong();
    }
  }
  ASSERT_EQ(vistos.size(), static_cast<std::size_t>(kProcessos * kCada));
  EXPECT_EQ(*vistos.begin(), 1);
  EXPECT_EQ(*vistos.rbegin(), kProcessos * kCada);
  auto livro = Abrir();
  EXPECT_EQ(livro->Quantidade(), kProcessos * kCada);
  // The footer's totals count every booking of the desks on the same day.
  livro::TotaisHistorico esperado;
  for (long long n : vistos) {
    const Recibo r = *livro->Ler(n);
    const bool cancelado = r.situacao == Situacao::Cancelado;
    (cancelado ? esperado.cancelados : esperado.quantidade) += 1;
    (cancelado ? esperado.totalCanceladosCentavos : esperado.totalCentavos) += r.valorCentavos;
  }
  const livro::TotaisHistorico totais = livro->Totais({});
  EXPECT_EQ(totais.quantidade, esperado.quantidade);
  EXPECT_EQ(totais.totalCentavos, esperado.totalCentavos);
  EXPECT_EQ(totais.cancelados + totais.quantidade, kProcessos * kCada);
}

// ---- What only the server's book has ----

// The texts that name the password file of the system the test runs on
// (the messages' own choice is made at run time).
#ifdef _WIN32
const i18n::RecursoTexto& kLivroSenha = msg::slivrosenhawindows;
const i18n::RecursoTexto& kCausaSenha = msg::scausasenhawindows;
#else
const i18n::RecursoTexto& kLivroSenha = msg::slivrosenha;
const i18n::RecursoTexto& kCausaSenha = msg::scausasenha;
#endif

// A setting with a password is refused before anything is sent, and the
// message says where the password belongs, never what it is.
TEST(LivroServidor, ConfiguracaoComSenhaRecusadaSemMostrarASenha) {
  const std::string esperado = i18n::Formatar(kLivroSenha.Texto(), {"recibo.ini"});
  for (const char* conexao : {"postgresql://recibos:s3gr3d0@servidor/recibos",
                              "postgres://recibos@servidor/recibos?password=s3gr3d0",
                              "host=servidor dbname=recibos password=s3gr3d0"}) {
    try {
      livro::TLivroPostgres livro(QString::fromLatin1(conexao));
      ADD_FAILURE() << "accepted " << conexao;
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()), esperado) << conexao;
      EXPECT_EQ(std::string(erro.what()).find("s3gr3d0"), std::string::npos);
    }
  }
#ifdef _WIN32
  EXPECT_NE(esperado.find("%APPDATA%\\postgresql\\pgpass.conf"), std::string::npos) << esperado;
#else
  EXPECT_NE(esperado.find("~/.pgpass"), std::string::npos) << esperado;
#endif
  // Not a connection libpq reads: said so, without the password either.
  try {
    livro::TLivroPostgres livro(QStringLiteral("postgresql://recibos:s3gr3d0@[servidor/recibos"));
    ADD_FAILURE() << "accepted a broken URI";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::slivroconexaoinvalida.Texto(), {"postgresql://recibos@[servidor/recibos"}));
  }
}

// A setting libpq cannot read is shown in the message, but never its
// password, in whichever form it is written and however it is broken; the
// copy to the server says the same.
TEST(LivroServidor, ConfiguracaoQuebradaNuncaMostraASenha) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibos.db");
  { livro::TLivroRecibos criar(arquivo); }
  const char* conexoes[] = {
      "host=servidor password=s3gr3d0 'quebrada",        // a word without "="
      "host=servidor password='s3gr3d0 dbname=recibos",  // a quote never closed
      "host=servidor password = s3gr3d0 port",
      "dbname=recibos password=s3\\ gr3d0 =x",
      "PASSWORD=s3gr3d0 host",
      "postgresql://recibos:s3gr3d0@[servidor/recibos",
      "postgresql://recibos:s3/gr3d0@x@[servidor/recibos",
      "postgresql://recibos@[servidor/recibos?password=s3gr3d0",
      "postgresql://recibos@[servidor/recibos?sslmode=require&%70assword=s3gr3d0",
  };
  // Refused as no connection, or (where libpq reads it otherwise) as a
  // setting holding a password.
  const std::string modelo(msg::slivroconexaoinvalida.Texto());
  const std::string inicio = modelo.substr(0, modelo.find("%s"));
  const std::string comSenha = i18n::Formatar(kLivroSenha.Texto(), {"recibo.ini"});
  for (const char* conexao : conexoes) {
    for (const bool copia : {false, true}) {
      try {
        if (copia) {
          (void)livro::CopiarLivroParaServidor(arquivo, QString::fromLatin1(conexao));
        } else {
          livro::TLivroPostgres livro(QString::fromLatin1(conexao));
        }
        ADD_FAILURE() << "accepted " << conexao;
      } catch (const livro::ErroLivro& erro) {
        const std::string texto = erro.what();
        EXPECT_TRUE(texto.rfind(inicio, 0) == 0 || texto == comSenha) << texto;
        EXPECT_EQ(texto.find("gr3d0"), std::string::npos) << conexao << " -> " << texto;
      }
    }
  }
  // A port's colon and an "@" further on are no password: the server is tried.
  const QString semSenha =
      QStringLiteral("postgresql://:5999/recibos?application_name=a@b&host=") + dir.path();
  try {
    livro::TLivroPostgres livro(semSenha, 500);
    ADD_FAILURE() << "opened a book on no server";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_NE(std::string(erro.what()).find(msg::scausaservidorfora.Texto()), std::string::npos) << erro.what();
  }
}

// What libpq refuses by itself, before any server answers, each with its
// own cause: an sslmode it does not know, a service not in the service file.
TEST(LivroServidor, ConfiguracaoQueOClienteRecusaDizPorque) {
  QTemporaryDir dir;
  const QString servicos = dir.filePath("pg_service.conf");
  {
    QFile f(servicos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[outro]\nhost=/nenhum\n");
  }
  qputenv("PGSERVICEFILE", QFile::encodeName(servicos));
  const QString semServidor = QStringLiteral("postgresql://recibos@/recibos?host=") + dir.path();
  const std::pair<QString, const i18n::RecursoTexto*> casos[] = {
      {semServidor + QStringLiteral("&sslmode=requer"), &msg::scausasslmode},
      {QStringLiteral("service=recibos"), &msg::scausaservico},
  };
  for (const auto& [conexao, causa] : casos) {
    try {
      livro::TLivroPostgres livro(conexao, 500);
      ADD_FAILURE() << "opened " << conexao.toStdString();
    } catch (const livro::ErroLivro& erro) {
      const std::string texto = erro.what();
      EXPECT_NE(texto.find(causa->Texto()), std::string::npos) << texto;
    }
  }
  qunsetenv("PGSERVICEFILE");
}

// A server whose certificate cannot be verified (signed by no authority
// the setting trusts, no such authority's file, or made out to another
// name) says so, not that the server is not running. The server here only
// answers the request for TLS and shows its certificate.
TEST(LivroServidor, CertificadoQueNaoSeVerificaDizPorque) {
  QTemporaryDir dir;
  auto certificado = [&dir](const QString& nome) {
    return QProcess::execute(QStringLiteral("openssl"),
                             {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=servidor",
                              "-keyout", dir.filePath(nome + ".key"), "-out", dir.filePath(nome + ".pem")}) == 0;
  };
  if (!certificado(QStringLiteral("servidor")) || !certificado(QStringLiteral("outro"))) {
    GTEST_SKIP() << "openssl (package openssl) cannot make the test's certificates";
  }
  QProcess tls;
  tls.start(QStringLiteral("python3"), {QStringLiteral(RECIBO_TLS_FALSO), dir.filePath("servidor.pem"),
                                        dir.filePath("servidor.key")});
  ASSERT_TRUE(tls.waitForStarted());
  ASSERT_TRUE(tls.waitForReadyRead(10000)) << tls.readAllStandardError().toStdString();
  const QString porta = QString::fromLatin1(tls.readLine().trimmed());
  const QString base = QStringLiteral("postgresql://recibos@127.0.0.1:%1/recibos?sslmode=verify-full&sslrootcert=").arg(porta);
  const QString conexoes[] = {
      base + dir.filePath("outro.pem"),        // signed by another
      base + dir.filePath("nenhum.crt"),       // no authority's file
      base + dir.filePath("servidor.pem"),     // made out to "servidor", not 127.0.0.1
  };
  for (const QString& conexao : conexoes) {
    try {
      livro::TLivroPostgres livro(conexao, 2000);
      ADD_FAILURE() << "opened " << conexao.toStdString();
    } catch (const livro::ErroLivro& erro) {
      EXPECT_NE(std::string(erro.what()).find(msg::scausacertificado.Texto()), std::string::npos)
          << conexao.toStdString() << ": " << erro.what();
    }
  }
  tls.kill();
  tls.waitForFinished();
}

// No server where the setting points: the message names the server.
TEST(LivroServidor, ServidorForaDoArDaMensagemComOServidor) {
  QTemporaryDir vazia;
  const QString uri = QStringLiteral("postgresql://recibos@:5999/recibos?host=") + vazia.path();
  try {
    livro::TLivroPostgres livro(uri, 500);
    FAIL() << "opened a book on no server";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::slivroservidor.Texto(), {"recibos@" + vazia.path().toStdString() + ":5999/recibos",
                                                           std::string(msg::scausaservidorfora.Texto())}));
  }
  // Through the choice of the book as the program makes it.
  EXPECT_THROW(livro::AbrirLivro(uri, QStringLiteral("/nao/usado.db"), 500), livro::ErroLivro);
}

TEST(LivroServidor, MensagensPorCausaEmPortugues) {
  const QString s = QStringLiteral("recibos@servidor/recibos");
  struct Caso {
    const char* sqlstate;
    const char* texto;
    bool escrita;
    std::string esperado;
  };
  auto causa = [&](const i18n::RecursoTexto& r) {
    return i18n::Formatar(msg::slivroservidor.Texto(), {s.toStdString(), std::string(r.Texto())});
  };
  const Caso casos[] = {
      {"", "FATAL:  password authentication failed for user \"recibos\"", false, causa(kCausaSenha)},
      {"", "fe_sendauth: no password supplied", false, causa(kCausaSenha)},
      {"", "FATAL:  role \"x\" does not exist", false, causa(kCausaSenha)},
      {"", "FATAL:  database \"x\" does not exist", false, causa(msg::scausasembanco)},
      {"", "could not connect to server: Connection refused", false, causa(msg::scausaservidorfora)},
      {"", "FATAL:  sorry, too many clients already", false, causa(msg::scausarecusada)},
      {"", "server closed the connection unexpectedly", true, causa(msg::scausaconexaoperdida)},
      {"57P01", "terminating connection due to administrator command", false, causa(msg::scausaservidorfora)},
      {"42501", "permission denied for table recibos", true, causa(msg::scausasemdireito)},
      {"55P03", "canceling statement due to lock timeout", true,
       i18n::Formatar(msg::slivroservidorocupado.Texto(), {s.toStdString()})},
      {"53100", "could not extend file", true, i18n::Formatar(msg::slivrocheio.Texto(), {s.toStdString()})},
      // libpq's own refusals, with no SQLSTATE.
      {"", "invalid sslmode value: \"requer\"", false, causa(msg::scausasslmode)},
      {"", "definition of service \"recibos\" not found", false, causa(msg::scausaservico)},
      {"", "root certificate file \"/home/ana/.postgresql/root.crt\" does not exist\nEither provide the file or "
           "change sslmode to disable server certificate verification.", false, causa(msg::scausacertificado)},
      {"", "SSL error: certificate verify failed", false, causa(msg::scausacertificado)},
      {"", "server certificate for \"servidor\" does not match host name \"outro\"", false,
       causa(msg::scausacertificado)},
      // A booking's number already there: the counter was set back.
      {"23505", "duplicate key value violates unique constraint \"recibos_pkey\"", true,
       causa(msg::scausanumerorepetido)},
      {"XX000", "internal error", true,
       i18n::Formatar(msg::slivroservidor.Texto(),
                      {s.toStdString(), i18n::Formatar(msg::scausaservidorerro.Texto(), {"XX000"})})},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(livro::MensagemErroPostgres(QString::fromLatin1(c.sqlstate), QString::fromLatin1(c.texto), c.escrita, s),
              c.esperado)
        << c.texto;
  }
  EXPECT_EQ(causa(kCausaSenha).rfind("Não foi possível usar o livro de recibos no servidor \"", 0), 0u);
}

class Servidor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (UriServidor().isEmpty()) GTEST_SKIP() << kSemServidor;
    EsvaziarServidor();
  }
  static bool Comando(const char* variavel) {
    const QString comando = qEnvironmentVariable(variavel);
    if (comando.isEmpty()) return false;
    return QProcess::execute(QStringLiteral("sh"), {"-c", comando}) == 0;
  }
};

// Another database's table "recibos" is not ours: refused, left alone.
TEST_F(Servidor, BancoComTabelasAlheiasRecusadoEIntocado) {
  ConexaoCrua c(true, UriServidor());
  ASSERT_TRUE(c.Exec(QStringLiteral("CREATE TABLE recibos (x integer)")));
  try {
    livro::TLivroPostgres livro(UriServidor());
    FAIL() << "took another program's table";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::slivroalheio.Texto(), {NomeServidor()}));
  }
  EXPECT_FALSE(c.Valor(QStringLiteral("SELECT to_regclass('livro_recibos') IS NOT NULL")).toBool());
}

// The connection lost in the middle of a booking: not booked, said so,
// and the next booking takes that same number.
TEST_F(Servidor, ConexaoPerdidaNoMeioDoRegistroNaoFicaRegistrada) {
  livro::TLivroPostgres livro(UriServidor());
  EXPECT_EQ(livro.Registrar(ReciboDoLivro("ANA")), 1);
  ConexaoCrua c(true, UriServidor());
  int chamadas = 0;
  try {
    livro.Registrar(ReciboDoLivro("BIA"), [&](std::int64_t n) {
      ++chamadas;
      // The server drops the book's connection while the booking is open.
      c.Exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                            " WHERE application_name = 'quarvel-recibo'"));
      return "/tmp/" + std::to_string(n) + ".pdf";
    });
    FAIL() << "booked over a connection that was lost";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::slivroservidor.Texto(),
                             {livro.Servidor().toStdString(), std::string(msg::scausaconexaocaiu.Texto())}));
  }
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(c.Valor(QStringLiteral("SELECT count(*) FROM recibos")).toInt(), 1);
  EXPECT_EQ(livro.Quantidade(), 1);
  EXPECT_EQ(livro.Registrar(ReciboDoLivro("BIA")), 2);
}

// The counter set back under the numbers given: the book refuses it
// (whoever asks), and booking goes on with the next number. Were a number
// given twice all the same (a book of before that rule), the booking says
// that the number is in the book already, not the server's error code.
TEST_F(Servidor, ContadorVoltadoDizQueONumeroJaEstaNoLivro) {
  livro::TLivroPostgres livro(UriServidor());
  ASSERT_EQ(livro.Registrar(ReciboDoLivro("ANA")), 1);
  ASSERT_EQ(livro.Registrar(ReciboDoLivro("BIA")), 2);
  suporte::ConexaoCrua c(true, UriServidor());
  EXPECT_EQ(c.Erro(QStringLiteral("UPDATE livro_recibos SET ultimo_numero = 0 WHERE id = 1")), "23514");
  EXPECT_EQ(livro.Quantidade(), 2);
  EXPECT_EQ(livro.Ler(1)->pagador, "ANA");
  EXPECT_EQ(livro.Registrar(ReciboDoLivro("CAIO")), 3);
  const std::string erro = livro::MensagemErroPostgres(
      QStringLiteral("23505"), QStringLiteral("duplicate key value violates unique constraint \"recibos_pkey\""),
      true, livro.Servidor());
  EXPECT_EQ(erro, i18n::Formatar(msg::slivroservidor.Texto(),
                                 {livro.Servidor().toStdString(), std::string(msg::scausanumerorepetido.Texto())}));
  EXPECT_EQ(erro.find("23505"), std::string::npos);
}

// The server restarted between two bookings: the next one works; stopped,
// it says why; started again, booking goes on with the next number.
TEST_F(Servidor, ServidorReiniciadoOuParadoEntreDoisRegistros) {
  if (qEnvironmentVariable("RECIBO_TESTE_PG_REINICIAR").isEmpty()) {
    GTEST_SKIP() << "RECIBO_TESTE_PG_REINICIAR unset: the test server cannot be restarted";
  }
  livro::TLivroPostgres livro(UriServidor(), 1000);
  EXPECT_EQ(livro.Registrar(ReciboDoLivro("ANA")), 1);
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_REINICIAR"));
  EXPECT_EQ(livro.Registrar(ReciboDoLivro("BIA")), 2);
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_PARAR"));
  try {
    livro.Registrar(ReciboDoLivro("CAIO"));
    ADD_FAILURE() << "booked with the server stopped";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::slivroservidor.Texto(),
                             {livro.Servidor().toStdString(), std::string(msg::scausaservidorfora.Texto())}));
  }
  EXPECT_THROW((void)livro.Quantidade(), livro::ErroLivro);
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_INICIAR"));
  EXPECT_EQ(livro.Registrar(ReciboDoLivro("CAIO")), 3);
  EXPECT_EQ(livro.Quantidade(), 3);
}

// A SQLite book copied to an empty server keeps its numbers, reprints and
// the highest number ever given; the two CSV files are the same bytes; a
// second copy is refused and writes nothing.
TEST_F(Servidor, LivroCopiadoParaServidorVazioGuardaNumerosECsvIgual) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibos.db");
  {
    livro::TLivroRecibos sqlite(arquivo);
    for (const char* nome : {"ANA", "JOÃO; \"DA\" SILVA", "=CAIO", "DORA"}) sqlite.Registrar(ReciboDoLivro(nome, 1234));
    sqlite.Concluir(1, Situacao::Emitido);
    sqlite.Concluir(2, Situacao::Falhou);
    sqlite.ConcluirReimpressao(sqlite.RegistrarReimpressao(2, "/tmp/2.pdf"), Situacao::Emitido);
  }
  // The newest row gone by hand: its number is still not given again.
  ASSERT_TRUE(ConexaoCrua(false, arquivo).Exec(QStringLiteral("DELETE FROM recibos WHERE numero = 4")));
  livro::TLivroRecibos sqlite(arquivo);
  livro::TLivroPostgres servidor(UriServidor());
  EXPECT_EQ(servidor.CopiarDe(arquivo), 3);
  EXPECT_EQ(servidor.Quantidade(), 3);
  EXPECT_EQ(servidor.ProximoNumero(), 5);
  for (std::int64_t n = 1; n <= 3; ++n) {
    const auto a = sqlite.Ler(n), b = servidor.Ler(n);
    ASSERT_TRUE(a && b) << n;
    EXPECT_EQ(b->pagador, a->pagador);
    EXPECT_EQ(b->emitidoEm, a->emitidoEm);
    EXPECT_EQ(b->situacao, a->situacao);
  }
  ASSERT_EQ(servidor.Reimpressoes(2).size(), 1u);
  EXPECT_EQ(servidor.Reimpressoes(2)[0].saida, "/tmp/2.pdf");
  EXPECT_EQ(Numeros(servidor, {QStringLiteral("joao silva"), {}, {}}), std::vector<std::int64_t>{2});
  for (const livro::FiltroHistorico& filtro :
       {livro::FiltroHistorico{}, livro::FiltroHistorico{QStringLiteral("silva"), {}, {}}}) {
    QBuffer a, b;
    a.open(QIODevice::WriteOnly);
    b.open(QIODevice::WriteOnly);
    sqlite.ExportarCsv(a, filtro);
    servidor.ExportarCsv(b, filtro);
    EXPECT_EQ(a.data(), b.data());
    EXPECT_GT(a.data().count("\r\n"), 1);
  }
  // The reprints' ids go on after the copied ones.
  EXPECT_GT(servidor.RegistrarReimpressao(1, "PDF"), 1);
  EXPECT_EQ(servidor.Registrar(ReciboDoLivro("ELISA")), 5);
  try {
    servidor.CopiarDe(arquivo);
    FAIL() << "copied into a book that holds receipts";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::scopiardestinocheio.Texto(), {servidor.Servidor().toStdString()}));
  }
  EXPECT_EQ(servidor.Quantidade(), 4);
}

// The copy carries what cancelling, replacing, paying and itemising wrote:
// every field read back alike, the items in order, the same CSV bytes.
TEST_F(Servidor, LivroCopiadoLevaItensPagamentoECancelamentos) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibos.db");
  livro::TLivroRecibos sqlite(arquivo);
  Recibo comItens = ReciboDoLivro("ANA", 145000);
  comItens.itens = {{"ALUGUEL", 150000}, {"DESCONTO", -5000}, {"IPTU", 0, true}};
  comItens.formaPagamento = "PIX";
  comItens.referenciaPagamento = "E0000000020261216120012345678901";
  comItens.cpfCnpjPagador = "123.456.789-09";
  comItens.emailPagador = "ana@exemplo.com.br";
  sqlite.Registrar(comItens);
  sqlite.Registrar(ReciboDoLivro("BIA"));
  sqlite.Cancelar(2, "ENGANO; DE VALOR");
  Recibo correcao = ReciboDoLivro("ANA SOUZA", 145000);
  correcao.substitui = 1;
  correcao.itens = {{"ALUGUEL CORRIGIDO", 145000}};
  EXPECT_EQ(sqlite.Registrar(correcao), 3);

  livro::TLivroPostgres servidor(UriServidor());
  EXPECT_EQ(servidor.CopiarDe(arquivo), 3);
  for (std::int64_t n = 1; n <= 3; ++n) {
    const Recibo a = *sqlite.Ler(n), b = *servidor.Ler(n);
    EXPECT_EQ(b.situacao, a.situacao) << n;
    EXPECT_EQ(b.formaPagamento, a.formaPagamento) << n;
    EXPECT_EQ(b.referenciaPagamento, a.referenciaPagamento) << n;
    EXPECT_EQ(b.motivoCancelamento, a.motivoCancelamento) << n;
    EXPECT_EQ(b.canceladoEm, a.canceladoEm) << n;
    EXPECT_EQ(b.substitui, a.substitui) << n;
    EXPECT_EQ(b.substituidoPor, a.substituidoPor) << n;
    EXPECT_EQ(b.itens, a.itens) << n;
    EXPECT_EQ(b.cpfCnpjPagador, a.cpfCnpjPagador) << n;
    EXPECT_EQ(b.emailPagador, a.emailPagador) << n;
  }
  EXPECT_EQ(servidor.Ler(1)->cpfCnpjPagador, "123.456.789-09");
  EXPECT_TRUE(servidor.Ler(1)->itens.at(2).pagoPeloEmitente);
  EXPECT_EQ(servidor.Ler(1)->motivoCancelamento, "Substituído pelo Nº 000003");
  EXPECT_EQ(servidor.Ler(3)->itens, correcao.itens);
  auto iguais = [](const livro::TotaisHistorico& a, const livro::TotaisHistorico& b) {
    return a.quantidade == b.quantidade && a.totalCentavos == b.totalCentavos && a.cancelados == b.cancelados &&
           a.totalCanceladosCentavos == b.totalCanceladosCentavos;
  };
  const livro::TotaisHistorico copiados = servidor.Totais({});
  EXPECT_EQ(copiados.cancelados, 2);
  EXPECT_TRUE(iguais(copiados, sqlite.Totais({})));
  EXPECT_EQ(servidor.Emitentes(QStringLiteral("MARIA")).size(), 1u);
  QBuffer a, b;
  a.open(QIODevice::WriteOnly);
  b.open(QIODevice::WriteOnly);
  EXPECT_EQ(sqlite.ExportarCsv(a), 3);
  EXPECT_EQ(servidor.ExportarCsv(b), 3);
  EXPECT_EQ(a.data(), b.data());
  EXPECT_TRUE(a.data().contains("\"ALUGUEL 1.500,00; DESCONTO -50,00; IPTU 0,00 (pago pelo emitente)\";"
                                "123.456.789-09;ana@exemplo.com.br\r\n"))
      << a.data().constData();
  // A copied cancelled receipt stays cancelled; one standing is cancelled
  // on the server as usual.
  EXPECT_EQ(Erro([&] { servidor.Cancelar(2, "DE NOVO"); }), i18n::Formatar(msg::sjacancelado.Texto(), {"000002"}));
  servidor.Cancelar(3, "TESTE");
  EXPECT_EQ(servidor.Ler(3)->situacao, Situacao::Cancelado);
  sqlite.Cancelar(3, "TESTE");
  const livro::TotaisHistorico depois = servidor.Totais({});
  EXPECT_EQ(depois.cancelados, 3);
  EXPECT_EQ(depois.quantidade, 0);
  EXPECT_TRUE(iguais(depois, sqlite.Totais({})));
}

// A book of more rows than one statement of the copy takes (two full ones
// and one more row): every row there, the same bytes in the CSV.
TEST_F(Servidor, LivroMaiorQueUmLoteCopiadoInteiro) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibos.db");
  ASSERT_TRUE(GerarLivroSqlite(arquivo, 1001,
                               "x, '2026-12-16T12:00:00Z', x, 'X', '2026-12-1' || (x % 3), 'PAGADOR ' || x, '', '',"
                               " 'ALUGUEL Nº ' || x, '', '', '', 'PDF',"
                               " CASE WHEN x % 7 = 0 THEN 'cancelado' ELSE 'emitido' END"));
  livro::TLivroRecibos sqlite(arquivo);
  livro::TLivroPostgres servidor(UriServidor());
  EXPECT_EQ(servidor.CopiarDe(arquivo), 1001);
  EXPECT_EQ(servidor.ProximoNumero(), 1002);
  EXPECT_EQ(Numeros(servidor, {QStringLiteral("pagador 1000"), {}, {}}), std::vector<std::int64_t>{1000});
  QBuffer a, b;
  a.open(QIODevice::WriteOnly);
  b.open(QIODevice::WriteOnly);
  EXPECT_EQ(sqlite.ExportarCsv(a), 1001);
  EXPECT_EQ(servidor.ExportarCsv(b), 1001);
  EXPECT_EQ(a.data(), b.data());
  // The footer's totals of statements of many rows over three days, the
  // receipts numbered by 7 cancelled: 1 + ... + 1001 = 501501, of which
  // 7 + 14 + ... + 1001 = 72072.
  const livro::TotaisHistorico tudo = servidor.Totais({});
  EXPECT_EQ(tudo.quantidade, 858);
  EXPECT_EQ(tudo.totalCentavos, 501501 - 72072);
  EXPECT_EQ(tudo.cancelados, 143);
  EXPECT_EQ(tudo.totalCanceladosCentavos, 72072);
  const livro::FiltroHistorico dias[] = {{{}, QDate(2026, 12, 10), QDate(2026, 12, 10)},
                                        {{}, QDate(2026, 12, 11), QDate(2026, 12, 12)}};
  for (const livro::FiltroHistorico& dia : dias) {
    const livro::TotaisHistorico s = sqlite.Totais(dia), p = servidor.Totais(dia);
    EXPECT_EQ(p.quantidade, s.quantidade);
    EXPECT_EQ(p.totalCentavos, s.totalCentavos);
    EXPECT_EQ(p.cancelados, s.cancelados);
    EXPECT_EQ(p.totalCanceladosCentavos, s.totalCanceladosCentavos);
    EXPECT_GT(p.quantidade, 200);
  }
}

// Each search on the server's book gives the SQLite book's rows, whatever
// the size of its pages.
void ListasComoAsDoSqlite(const livro::TLivro& sqlite, const livro::TLivro& servidor,
                          std::span<const livro::FiltroHistorico> filtros, std::initializer_list<int> paginas) {
  for (const livro::FiltroHistorico& f : filtros) {
    const std::vector<std::int64_t> esperado = Numeros(sqlite, f, 1000);
    for (int pagina : paginas) {
      EXPECT_EQ(Numeros(servidor, f, pagina), esperado) << f.texto.toStdString() << ", pages of " << pagina;
    }
  }
}

// A book larger than the newest receipts a search reads in order before it
// turns to the words' index: both books, the same rows, page by page, for
// words common and rare, old and new, a number and an amount.
TEST_F(Servidor, BuscaNumLivroGrandeAchaOMesmoQueOSqlite) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibos.db");
  // Every receipt "LOTE <n>"; a few old and one new "RARO"; some of the
  // amount 1.500,00; dates over a year.
  ASSERT_TRUE(GerarLivroSqlite(arquivo, 12050,
                               "x, '2026-12-16T12:00:00Z', CASE WHEN x % 997 = 0 THEN 150000 ELSE x END, 'X',"
                               " date('2026-01-01', '+' || (x % 365) || ' days'),"
                               " CASE WHEN x IN (5, 17, 12040) THEN 'JOSÉ RARO ' || x ELSE 'LOTE ' || x END, '', '',"
                               " 'ALUGUEL', '', '', '', 'PDF', 'emitido'"));
  livro::TLivroRecibos sqlite(arquivo);
  livro::TLivroPostgres servidor(UriServidor());
  ASSERT_EQ(servidor.CopiarDe(arquivo), 12050);

  using F = livro::FiltroHistorico;
  const F filtros[] = {
      F{QStringLiteral("raro"), {}, {}},
      F{QStringLiteral("jose"), {}, {}},
      F{QStringLiteral("lote"), {}, {}},
      F{QStringLiteral("lote 100"), {}, {}},
      F{QStringLiteral("17"), {}, {}},
      F{QStringLiteral("1.500,00"), {}, {}},
      F{QStringLiteral("nenhum"), {}, {}},
      F{QStringLiteral("raro"), QDate(2026, 1, 1), QDate(2026, 1, 31)},
      F{QStringLiteral("aluguel lote 5"), QDate(2026, 3, 1), QDate(2026, 3, 31)},
  };
  ListasComoAsDoSqlite(sqlite, servidor, filtros, {1000, 7});
  EXPECT_EQ(Numeros(servidor, {QStringLiteral("raro"), {}, {}}, 1), (std::vector<std::int64_t>{12040, 17, 5}));
  EXPECT_EQ(Numeros(servidor, {QStringLiteral("nenhum"), {}, {}}), std::vector<std::int64_t>{});
  EXPECT_EQ(Numeros(servidor, {QStringLiteral("lote"), {}, {}}).size(), 12047u);
  // The CSV of a search: the same bytes.
  QBuffer a, b;
  a.open(QIODevice::WriteOnly);
  b.open(QIODevice::WriteOnly);
  EXPECT_EQ(sqlite.ExportarCsv(a, {QStringLiteral("raro"), {}, {}}), 3);
  EXPECT_EQ(servidor.ExportarCsv(b, {QStringLiteral("raro"), {}, {}}), 3);
  EXPECT_EQ(a.data(), b.data());
}

// A word common in the book but not among its newest receipts: a few of
// them just below the newest, so that the first pages end among the
// receipts read in order, the rest far below, past every window read in
// order. Both books, the same rows page by page, and the same footer.
TEST_F(Servidor, BuscaDePalavraComumLongeDosNovosAchaOMesmoQueOSqlite) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibos.db");
  // "MARIA" on receipts 1 to 3000 and 11990 to 12010, "LOTE" on the others,
  // the newest 40 among them; some of the amount 1.500,00; dates over a year.
  ASSERT_TRUE(GerarLivroSqlite(arquivo, 12050,
                               "x, '2026-12-16T12:00:00Z', CASE WHEN x % 499 = 0 THEN 150000 ELSE x END, 'X',"
                               " date('2026-01-01', '+' || (x % 365) || ' days'),"
                               " CASE WHEN x <= 3000 OR x BETWEEN 11990 AND 12010 THEN 'MARIA ROCHA ' || (x % 13)"
                               " ELSE 'LOTE ' || x END, '', '', 'ALUGUEL ' || (x % 12 + 1) || '/2026', '', '', '',"
                               " 'PDF', CASE WHEN x % 11 = 0 THEN 'cancelado' ELSE 'emitido' END"));
  livro::TLivroRecibos sqlite(arquivo);
  livro::TLivroPostgres servidor(UriServidor());
  ASSERT_EQ(servidor.CopiarDe(arquivo), 12050);

  using F = livro::FiltroHistorico;
  const F filtros[] = {
      F{QStringLiteral("maria"), {}, {}},
      F{QStringLiteral("ma"), {}, {}},
      F{QStringLiteral("m"), {}, {}},
      F{QStringLiteral("rocha mar"), {}, {}},
      F{QStringLiteral("maria 7"), {}, {}},
      F{QStringLiteral("aluguel 3/2026"), {}, {}},
      F{QStringLiteral("3000"), {}, {}},
      F{QStringLiteral("1.500,00"), {}, {}},
      F{QStringLiteral("maria"), QDate(2026, 2, 1), QDate(2026, 2, 28)},
      F{QStringLiteral("lote"), {}, {}},
  };
  ListasComoAsDoSqlite(sqlite, servidor, filtros, {1000, 50, 7});
  for (const F& f : filtros) {
    const livro::TotaisHistorico s = sqlite.Totais(f), p = servidor.Totais(f);
    EXPECT_EQ(p.quantidade + p.cancelados, static_cast<std::int64_t>(Numeros(sqlite, f, 1000).size()))
        << f.texto.toStdString();
    EXPECT_EQ(p.quantidade, s.quantidade) << f.texto.toStdString();
    EXPECT_EQ(p.totalCentavos, s.totalCentavos) << f.texto.toStdString();
    EXPECT_EQ(p.cancelados, s.cancelados) << f.texto.toStdString();
  }
  // What the lists hold, apart from the SQLite book's word.
  const std::vector<std::int64_t> maria = Numeros(servidor, {QStringLiteral("maria"), {}, {}}, 7);
  ASSERT_EQ(maria.size(), 3021u);
  EXPECT_EQ(maria.front(), 12010);
  EXPECT_EQ(maria[20], 11990);
  EXPECT_EQ(maria[21], 3000);
  EXPECT_EQ(maria.back(), 1);
  EXPECT_TRUE(std::is_sorted(maria.rbegin(), maria.rend()));
  // The typed number's receipt first, then those of that amount (R$ 3.000,00).
  EXPECT_EQ(Numeros(servidor, {QStringLiteral("3000"), {}, {}}, 1), std::vector<std::int64_t>{3000});
}

}  // namespace

// The list by date: receipts backdated and several of one date, each way,
// with the words, the number, the amount and the range of dates; the same
// rows whatever the page, each once, and the footer's count of them.
TEST_P(Motores, HistoricoPorDataNosDoisSentidos) {
  auto livro = Abrir();
  livro->Registrar(ReciboDoLivro("JOÃO DA SILVA", 100, "2026-03-10"));  // 1
  Recibo r = ReciboDoLivro("ANA PAULA", 200, "2026-01-05");             // 2
  r.referente = "CONSERTO DO TELHADO";
  livro->Registrar(r);
  livro->Registrar(ReciboDoLivro("JOAQUIM", 300, "2026-03-10"));        // 3
  livro->Registrar(ReciboDoLivro("PEDRO", 400, "2026-02-20"));          // 4
  livro->Registrar(ReciboDoLivro("CARLA 1500", 20000, "2026-01-05"));   // 5
  livro->Registrar(ReciboDoLivro("ANA MARIA", 150000, "2026-02-01"));   // 6
  livro->Registrar(ReciboDoLivro("JOSÉ", 700, "2026-03-10"));           // 7

  using F = livro::FiltroHistorico;
  using O = livro::OrdemHistorico;
  struct Caso {
    const char* nome;
    QString texto;
    std::optional<QDate> de, ate;
    std::vector<std::int64_t> recentes;  // newest date first; the oldest first is its reverse
  };
  const Caso casos[] = {
      {"tudo: uma data, números do mesmo sentido", {}, {}, {}, {7, 3, 1, 4, 6, 5, 2}},
      {"começo de palavra", QStringLiteral("jo"), {}, {}, {7, 3, 1}},
      {"pagador e referente", QStringLiteral("ana"), {}, {}, {6, 2}},
      {"referente só", QStringLiteral("telhado"), {}, {}, {2}},
      {"algarismos: palavra e valor", QStringLiteral("1500"), {}, {}, {6, 5}},
      {"número com zeros", QStringLiteral("000005"), {}, {}, {5}},
      {"número que também é o valor: uma vez", QStringLiteral("4"), {}, {}, {4}},
      {"nada", QStringLiteral("zzz"), {}, {}, {}},
      {"período", {}, QDate(2026, 1, 1), QDate(2026, 2, 28), {4, 6, 5, 2}},
      {"período e busca", QStringLiteral("ana"), QDate(2026, 1, 1), QDate(2026, 1, 31), {2}},
      {"um dia só", {}, QDate(2026, 3, 10), QDate(2026, 3, 10), {7, 3, 1}},
  };
  for (const Caso& c : casos) {
    const std::vector<std::int64_t> antigos(c.recentes.rbegin(), c.recentes.rend());
    for (const auto& [ordem, esperado] : {std::pair{O::DataRecente, c.recentes}, std::pair{O::DataAntiga, antigos}}) {
      const F filtro{c.texto, c.de, c.ate, ordem};
      for (int pagina : {100, 2, 1}) {
        EXPECT_EQ(Numeros(*livro, filtro, pagina), esperado)
            << c.nome << (ordem == O::DataAntiga ? ", oldest first" : ", newest first") << ", pages of " << pagina;
      }
      EXPECT_EQ(livro->Totais(filtro).quantidade, static_cast<std::int64_t>(esperado.size())) << c.nome;
    }
  }
  // The export of a list in date order holds every receipt.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro->ExportarCsv(buffer, F{{}, {}, {}, O::DataAntiga}), 7);
}
