// The book's behaviour on both engines, case for case with the same
// assertions: the SQLite file in a temporary folder and a real PostgreSQL
// server (RECIBO_TESTE_PG_URI, started by scripts/test as root; without it
// the server's cases are skipped with the reason). Then what only a server
// has: several processes booking at once, the server restarted or gone, the
// connection lost in the middle of a booking, the setting that holds a
// password, and a SQLite book copied to the server.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "csv.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "nucleo/arquivos.h"
#include "livro/livro.h"
#include "suporte/sql.h"

namespace {

using livro::Recibo;
using livro::Situacao;
namespace msg = i18n::mensagens;

Recibo Exemplo(std::string pagador, std::int64_t centavos = 10000, std::string data = "2026-12-16") {
  Recibo r;
  r.valorCentavos = centavos;
  r.local = "SÃO PAULO";
  r.data = std::move(data);
  r.pagador = std::move(pagador);
  r.enderecoPagador = "RUA DAS FLORES, 10";
  r.valorExtenso = "CEM REAIS";
  r.referente = "ALUGUEL DE MARÇO";
  r.emitente = "MARIA & FILHOS";
  r.cpfCnpj = "111.444.777-35";
  r.enderecoEmitente = "AV. BRASIL, 500";
  r.saida = "PDF";
  return r;
}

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

// A raw connection of the test's own, beside the book's: the SQLite file or
// the server's database.
class Cru {
 public:
  Cru(bool servidor, const QString& onde) : nome_(QStringLiteral("cru-%1").arg(++contador)) {
    auto bd = QSqlDatabase::addDatabase(servidor ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), nome_);
    if (servidor) {
      // The test's URIs are of the form postgresql://recibos@/recibos?host=DIR.
      const QUrl url(onde);
      bd.setUserName(url.userName());
      bd.setDatabaseName(url.path().mid(1));
      bd.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host")));
      if (url.port() > 0) bd.setPort(url.port());
    } else {
      bd.setDatabaseName(onde);
    }
    aberta_ = bd.open();
    if (aberta_ && servidor) QSqlQuery(bd).exec(QStringLiteral("SET client_min_messages = warning"));
  }
  ~Cru() {
    { QSqlDatabase::database(nome_, false).close(); }
    QSqlDatabase::removeDatabase(nome_);
  }
  [[nodiscard]] bool Aberta() const { return aberta_; }
  bool Exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(nome_));
    const bool ok = q.exec(sql);
    if (!ok) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
  }
  QVariant Valor(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(nome_));
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
  }

 private:
  static inline int contador = 0;
  QString nome_;
  bool aberta_ = false;
};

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

// Leaves the server's database as a new one: no table of the book.
void EsvaziarServidor() {
  Cru c(true, UriServidor());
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
  [[nodiscard]] QString Onde() const { return Servidor() ? UriServidor() : dir_.filePath("recibos.db"); }
  [[nodiscard]] std::string NomeNasMensagens() const {
    return Servidor() ? NomeServidor() : dir_.filePath("recibos.db").toStdString();
  }
  [[nodiscard]] std::unique_ptr<livro::TLivro> Abrir(int esperaMs = 3000) const {
    return Servidor() ? livro::AbrirLivro(UriServidor(), {}, esperaMs)
                      : livro::AbrirLivro({}, dir_.filePath("recibos.db"), esperaMs);
  }
  [[nodiscard]] Cru Raw() const { return Cru(Servidor(), Onde()); }
  QTemporaryDir dir_;
};

std::string Nome(const ::testing::TestParamInfo<Motor>& info) {
  return info.param == Motor::Sqlite ? "Sqlite" : "Postgres";
}

INSTANTIATE_TEST_SUITE_P(Livro, Motores, ::testing::Values(Motor::Sqlite, Motor::Postgres), Nome);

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
    EXPECT_EQ(livro->Registrar(Exemplo("ANA")), 1);
    EXPECT_EQ(livro->Registrar(Exemplo("BIA"), [](std::int64_t n) { return "/tmp/Recibo " + std::to_string(n) + ".pdf"; }),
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
  EXPECT_EQ(livro->Registrar(Exemplo("CAIO")), 3);
  EXPECT_EQ(livro->Quantidade(), 2);
}

TEST_P(Motores, TextoComCaraDeSqlGuardadoComoEscrito) {
  auto livro = Abrir();
  const std::string nome = "'); DROP TABLE recibos; --";
  Recibo r = Exemplo(nome);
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
  const auto n = livro->Registrar(Exemplo("ANA"));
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
    Recibo r = Exemplo(nome);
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

// The same rows on both books, page by page as the window reads them.
TEST_P(Motores, HistoricoBuscaPeriodoEValor) {
  auto livro = Abrir();
  livro->Registrar(Exemplo("JOÃO DA SILVA", 100, "2026-01-10"));  // 1
  Recibo r = Exemplo("ANA PAULA", 200, "2026-02-10");            // 2
  r.referente = "CONSERTO DO TELHADO";
  livro->Registrar(r);
  livro->Registrar(Exemplo("JOAQUIM", 300, "2026-03-10"));         // 3
  livro->Registrar(Exemplo("PEDRO 2", 400, "2026-02-20"));         // 4
  livro->Registrar(Exemplo("DIEGO", 150000, "2026-04-05"));        // 5
  livro->Registrar(Exemplo("CARLA 1500", 20000, "2026-03-05"));    // 6
  livro->Registrar(Exemplo("ELISA", 150050, "2026-05-05"));        // 7
  livro->Registrar(Exemplo("Éverton Ñandú-Çarvalho", 700, "2026-06-01"));  // 8

  using F = livro::FiltroHistorico;
  struct Caso {
    const char* nome;
    F filtro;
    std::vector<std::int64_t> esperado;
  };
  const Caso casos[] = {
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
  };
  for (const Caso& c : casos) {
    for (int pagina : {100, 2, 1}) {
      EXPECT_EQ(Numeros(*livro, c.filtro, pagina), c.esperado) << c.nome << ", pages of " << pagina;
    }
  }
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

TEST_P(Motores, CsvLidoDeVoltaDaOLivroEmFatias) {
  auto livro = Abrir();
  std::vector<Recibo> recibos = {Exemplo("ANA; \"A\" E CIA", 123456), Exemplo("=SOMA(A1)", 5),
                                 Exemplo("JOSÉ", 99999999999999)};
  recibos[1].referente = "LINHA\nQUEBRADA";
  for (Recibo& r : recibos) r.numero = livro->Registrar(r);
  livro->Concluir(1, Situacao::Emitido);
  livro->Concluir(2, Situacao::Falhou);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro->ExportarCsv(buffer), 3);
  const QByteArray bytes = buffer.data();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 4);
  EXPECT_EQ(linhas[0], "Número;Data;Emitido em;Pagador;Endereço do pagador;Valor;Valor por extenso;"
                       "Referente a;Emitente;CPF/CNPJ;Endereço do emitente;Local;Saída;Situação;"
                       "Forma de pagamento;Referência do pagamento;Motivo do cancelamento;Cancelado em;"
                       "Substitui;Substituído por;Itens");
  const QStringList valores = {"1.234,56", "0,05", "999.999.999.999,99"};
  for (int i = 1; i <= 3; ++i) {
    const std::vector<QString> c = CamposCsv(linhas[i]);
    ASSERT_EQ(c.size(), 21u) << linhas[i].toStdString();
    const std::int64_t numero = c[0].toLongLong();
    const Recibo r = *livro->Ler(numero);
    EXPECT_EQ(numero, 4 - i);
    EXPECT_EQ(c[0].toStdString(), recibo::NumeroSeisDigitos(numero));
    EXPECT_EQ(c[1], "16/12/2026");
    const QDateTime emitido = QDateTime::fromString(c[2], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    EXPECT_EQ(emitido.toUTC().toString(Qt::ISODate).toStdString(), r.emitidoEm);
    QString pagador = c[3];
    if (pagador.startsWith(QStringLiteral("'="))) pagador.remove(0, 1);
    EXPECT_EQ(pagador.toStdString(), r.pagador);
    EXPECT_EQ(c[5], valores[numero - 1]);
    EXPECT_EQ(c[7].toStdString(), r.referente);
    const Situacao situacao = numero == 1 ? Situacao::Emitido : numero == 2 ? Situacao::Falhou : Situacao::Emitindo;
    EXPECT_EQ(c[13], livro::TextoSituacao(situacao));
  }
  // More rows than one slice: every row once, and the caller may stop it.
  ASSERT_TRUE(Raw().Exec(QStringLiteral(
      "WITH RECURSIVE n (x) AS (SELECT 4 UNION ALL SELECT x + 1 FROM n WHERE x < 20008)"
      " INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
      " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
      " SELECT x, '2026-12-16T12:00:00Z', 100, 'X', '2026-12-16', 'LOTE', '', '', '', '', '', '', 'PDF', 'emitido'"
      " FROM n")));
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
  livro->Registrar(Exemplo("ANA", 1000));
  livro->Registrar(Exemplo("BIA", 2000));
  livro->Concluir(1, Situacao::Emitido);
  struct Caso {
    std::int64_t numero;
    std::string motivo;
    std::string erro;
  };
  const Caso recusados[] = {
      {1, "", std::string(msg::smotivocancelamento.Texto())},
      {1, " \t\n ", std::string(msg::smotivocancelamento.Texto())},
      {99, "ENGANO", i18n::Formatar(msg::slivrosemrecibo.Texto(), {"000099"})},
  };
  for (const Caso& c : recusados) {
    EXPECT_EQ(Erro([&] { livro->Cancelar(c.numero, c.motivo); }), c.erro) << c.numero << " '" << c.motivo << "'";
  }
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Emitido);

  livro->Cancelar(1, "  VALOR   ERRADO ");
  const Recibo cancelado = *livro->Ler(1);
  EXPECT_EQ(cancelado.situacao, Situacao::Cancelado);
  EXPECT_EQ(cancelado.motivoCancelamento, "VALOR ERRADO");
  const QDateTime quando = QDateTime::fromString(QString::fromStdString(cancelado.canceladoEm), Qt::ISODate);
  ASSERT_TRUE(quando.isValid()) << cancelado.canceladoEm;
  EXPECT_EQ(quando.timeSpec(), Qt::UTC);
  EXPECT_LE(std::llabs(quando.secsTo(QDateTime::currentDateTimeUtc())), 60);
  EXPECT_EQ(Erro([&] { livro->Cancelar(1, "OUTRO"); }),
            i18n::Formatar(msg::sjacancelado.Texto(), {"000001"}));
  EXPECT_EQ(livro->Ler(1)->motivoCancelamento, "VALOR ERRADO");
  livro->Concluir(1, Situacao::Emitido);
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Cancelado);
  // Still in the book and in the history, set apart in the totals.
  EXPECT_EQ(livro->Quantidade(), 2);
  EXPECT_EQ(Numeros(*livro, {}), (std::vector<std::int64_t>{2, 1}));
  const livro::TotaisHistorico totais = livro->Totais({});
  EXPECT_EQ(totais.quantidade, 1);
  EXPECT_EQ(totais.totalCentavos, 2000);
  EXPECT_EQ(totais.cancelados, 1);
  EXPECT_EQ(totais.totalCanceladosCentavos, 1000);
}

// A correction books the new receipt and cancels the one it replaces, both
// linked, in the one booking; refused (nothing written, no number spent)
// when the old one is cancelled or unknown, or when any part of it fails.
TEST_P(Motores, SubstituicaoCancelaOAntigoNoMesmoRegistro) {
  auto livro = Abrir();
  livro->Registrar(Exemplo("ANA"));
  livro->Registrar(Exemplo("BIA"));
  livro->Cancelar(2, "ENGANO");
  Recibo correcao = Exemplo("ANA CORRIGIDA");
  struct Caso {
    std::int64_t substitui;
    std::string erro;
  };
  const Caso recusados[] = {
      {2, i18n::Formatar(msg::sjacancelado.Texto(), {"000002"})},
      {77, i18n::Formatar(msg::slivrosemrecibo.Texto(), {"000077"})},
  };
  for (const Caso& c : recusados) {
    correcao.substitui = c.substitui;
    EXPECT_EQ(Erro([&] { livro->Registrar(correcao); }), c.erro) << c.substitui;
  }
  EXPECT_EQ(livro->Quantidade(), 2);
  EXPECT_EQ(livro->ProximoNumero(), 3);

  // An item that the book refuses, written after the old receipt was
  // cancelled: the whole booking is undone.
  {
    Cru c = Raw();
    ASSERT_TRUE(c.Exec(Servidor() ? QStringLiteral("ALTER TABLE itens ADD CONSTRAINT falha CHECK (descricao <> 'FALHA')")
                                  : QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON itens WHEN new.descricao ="
                                                   " 'FALHA' BEGIN SELECT RAISE(ABORT, 'falha'); END")));
  }
  correcao.substitui = 1;
  correcao.itens = {{"ALUGUEL", 10000}, {"FALHA", 0}};
  EXPECT_NE(Erro([&] { livro->Registrar(correcao); }), "");
  EXPECT_EQ(livro->Quantidade(), 2);
  EXPECT_EQ(livro->ProximoNumero(), 3);
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Emitindo);
  EXPECT_EQ(livro->Ler(1)->substituidoPor, 0);

  correcao.itens = {{"ALUGUEL", 10000}};
  EXPECT_EQ(livro->Registrar(correcao), 3);
  const Recibo antigo = *livro->Ler(1), novo = *livro->Ler(3);
  EXPECT_EQ(antigo.situacao, Situacao::Cancelado);
  EXPECT_EQ(antigo.motivoCancelamento, "Substituído pelo Nº 000003");
  EXPECT_EQ(antigo.substituidoPor, 3);
  EXPECT_EQ(antigo.substitui, 0);
  EXPECT_EQ(novo.substitui, 1);
  EXPECT_EQ(novo.substituidoPor, 0);
  EXPECT_EQ(novo.situacao, Situacao::Emitindo);
  EXPECT_EQ(novo.itens, correcao.itens);
  // The history shows each the other's number.
  const std::vector<livro::LinhaHistorico> linhas = livro->PaginaHistorico({}, nullptr, 10);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].numero, 3);
  EXPECT_EQ(linhas[0].substitui, 1);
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
  Recibo r = Exemplo("ANA", 145000);
  r.itens = {{"ALUGUEL; DEZ/26", 150000}, {"DESCONTO \"PONTUAL\"", -5000}, {"TAXA ÚNICA", 0}};
  r.formaPagamento = "PIX";
  r.referenciaPagamento = "E0000000020261216120012345678901";
  EXPECT_EQ(livro->Registrar(r), 1);
  Recibo semItens = Exemplo("BIA", 100);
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
  ASSERT_EQ(bia.size(), 21u);
  ASSERT_EQ(ana.size(), 21u);
  const std::vector<QString> esperadoAna = {"PIX", "E0000000020261216120012345678901", "", "", "", "",
                                            "ALUGUEL; DEZ/26 1.500,00; DESCONTO \"PONTUAL\" -50,00; TAXA ÚNICA 0,00"};
  EXPECT_EQ(std::vector<QString>(ana.begin() + 14, ana.end()), esperadoAna);
  EXPECT_EQ(bia[13], livro::TextoSituacao(Situacao::Cancelado));
  EXPECT_EQ(bia[14], "Cheque");
  EXPECT_EQ(bia[15], "'=000123");
  EXPECT_EQ(bia[16], "CHEQUE; DEVOLVIDO");
  const QDateTime cancelado = QDateTime::fromString(bia[17], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  EXPECT_EQ(cancelado.toUTC().toString(Qt::ISODate).toStdString(), livro->Ler(2)->canceladoEm);
  EXPECT_EQ(bia[20], "");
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
  ASSERT_EQ(c.size(), 21u) << corpo.toStdString();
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
  ASSERT_EQ(livro->Registrar(Exemplo("ANA")), 1);
  ASSERT_EQ(livro->Registrar(Exemplo("BIA")), 2);
  livro->Cancelar(2, "ERRO");
  {
    Cru cru = Raw();
    ASSERT_TRUE(cru.Aberta());
    cru.Exec(QStringLiteral("UPDATE recibos SET data = '=HYPERLINK(\"http://x\";\"clique\")',"
                            " emitido_em = '+cmd|'' /C calc''!A0' WHERE numero = 1"));
    cru.Exec(QStringLiteral("UPDATE recibos SET data = '-2+3', emitido_em = '\t=1',"
                            " cancelado_em = '@SOMA(1)' WHERE numero = 2"));
  }
  const auto [exportadas, linhas] = LinhasDoCsv(*livro);
  EXPECT_EQ(exportadas, 2);
  ASSERT_EQ(linhas.size(), 2u);
  const std::vector<QString>& bia = linhas[0];
  const std::vector<QString>& ana = linhas[1];
  ASSERT_EQ(ana.size(), 21u);
  ASSERT_EQ(bia.size(), 21u);
  EXPECT_EQ(ana[1], "'=HYPERLINK(\"http://x\";\"clique\")");
  EXPECT_EQ(ana[2], "'+cmd|' /C calc'!A0");
  EXPECT_EQ(bia[1], "'-2+3");
  EXPECT_EQ(bia[2], "'\t=1");
  EXPECT_EQ(bia[17], "'@SOMA(1)");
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
    Recibo r = Exemplo("ANA", 200);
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
  Recibo saida = Exemplo("ANA");
  saida.saida = std::string(livro::kMaximoSaida + 1, '/');
  EXPECT_THROW(livro->Registrar(saida), livro::ErroLivro);
  EXPECT_EQ(livro->ProximoNumero(), 1);  // no number taken
  // At the bound, in characters however many bytes: booked.
  Recibo noLimite = Exemplo(mil);
  noLimite.referente = mil;
  ASSERT_FALSE(livro::TextoLongoDemais(noLimite).has_value());
  ASSERT_EQ(livro->Registrar(noLimite), 1);
  EXPECT_THROW(livro->Cancelar(1, longo), livro::ErroLivro);
  EXPECT_THROW(livro->RegistrarReimpressao(1, saida.saida), livro::ErroLivro);
  ASSERT_EQ(livro->Registrar(Exemplo("BIA")), 2);

  // Five megabytes planted in a row (the payer's index on the server takes
  // no more than two thousand): the list shows their beginning.
  {
    Cru cru = Raw();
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
    Cru cru = Raw();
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
    Recibo r = Exemplo(i % 3 == 0 ? "ANA SOUZA" : "BRUNO LIMA", i == 7 ? 150000 : 10000 + i * 137,
                       QDate(2026, 1, 1).addDays(i * 11).toString(Qt::ISODate).toStdString());
    r.referente = referentes[i % 4];
    r.numero = livro->Registrar(r);
    todos[r.numero] = r;
  }
  livro->Registrar(Exemplo("ANA SOUZA", 150000, "2026-02-01"));  // one more of the amount of number 8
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
    const std::string qual = filtro.texto.toStdString();
    EXPECT_EQ(t.quantidade, esperado.quantidade) << qual;
    EXPECT_EQ(t.totalCentavos, esperado.totalCentavos) << qual;
    EXPECT_EQ(t.cancelados, esperado.cancelados) << qual;
    EXPECT_EQ(t.totalCanceladosCentavos, esperado.totalCanceladosCentavos) << qual;
  }
  // Not everything is zero: the filters above do find receipts.
  EXPECT_EQ(livro->Totais({}).quantidade + livro->Totais({}).cancelados, 31);
  EXPECT_EQ(livro->Totais(F{QStringLiteral("8"), {}, {}}).cancelados, 1);
}

// The year's receipts of a payer (or of all): that year only, the payer as
// stored, cancelled ones included, ordered by payer, date and number, with
// their items.
TEST_P(Motores, RecibosDoAnoDeUmPagadorOuDeTodos) {
  auto livro = Abrir();
  Recibo comItens = Exemplo("ANA", 400, "2026-03-15");
  comItens.itens = {{"ALUGUEL", 500}, {"DESCONTO", -100}};
  const std::int64_t a1 = livro->Registrar(comItens);
  const std::int64_t a0 = livro->Registrar(Exemplo("ANA", 100, "2026-01-10"));
  const std::int64_t b = livro->Registrar(Exemplo("BRUNO", 200, "2026-02-01"));
  livro->Registrar(Exemplo("ANA", 300, "2025-12-31"));
  livro->Registrar(Exemplo("ANA", 300, "2027-01-01"));
  livro->Registrar(Exemplo("ana", 300, "2026-05-05"));
  const std::int64_t a2 = livro->Registrar(Exemplo("ANA", 700, "2026-03-15"));
  livro->Cancelar(a2, "ENGANO");

  const std::vector<Recibo> ana = livro->RecibosDoAno(2026, std::string("ANA"));
  std::vector<std::int64_t> numeros;
  for (const Recibo& r : ana) numeros.push_back(r.numero);
  EXPECT_EQ(numeros, (std::vector<std::int64_t>{a0, a1, a2}));
  ASSERT_EQ(ana.size(), 3u);
  EXPECT_EQ(ana[1].itens, comItens.itens);
  EXPECT_TRUE(ana[0].itens.empty());
  EXPECT_EQ(ana[2].situacao, Situacao::Cancelado);
  EXPECT_EQ(ana[2].motivoCancelamento, "ENGANO");

  std::vector<std::string> ordem;
  for (const Recibo& r : livro->RecibosDoAno(2026, std::nullopt)) ordem.push_back(r.pagador + " " + r.data);
  EXPECT_EQ(ordem, (std::vector<std::string>{"ANA 2026-01-10", "ANA 2026-03-15", "ANA 2026-03-15",
                                             "BRUNO 2026-02-01", "ana 2026-05-05"}));
  EXPECT_EQ(livro->RecibosDoAno(2026, std::string("BRUNO")).at(0).numero, b);
  EXPECT_TRUE(livro->RecibosDoAno(2024, std::nullopt).empty());
  EXPECT_TRUE(livro->RecibosDoAno(2026, std::string("NINGUÉM")).empty());
}

// The issuers already in the book: by prefix, alphabetical, each with the
// CPF/CNPJ and address of its newest receipt, at most `limite`.
TEST_P(Motores, EmitentesPorPrefixoComDadosDoMaisRecente) {
  auto livro = Abrir();
  auto emitido = [&](const char* emitente, const char* cpf, const char* endereco) {
    Recibo r = Exemplo("ANA");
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
}

TEST_P(Motores, EsquemaMaisNovoRecusadoEIntocado) {
  { auto livro = Abrir(); livro->Registrar(Exemplo("ANA")); }
  ASSERT_TRUE(Raw().Exec(Servidor() ? QStringLiteral("UPDATE livro_recibos SET versao = 99")
                                    : QStringLiteral("PRAGMA user_version = 99")));
  try {
    (void)Abrir();
    FAIL() << "opened a book of a newer version";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), i18n::Formatar(msg::slivromaisnovo.Texto(), {NomeNasMensagens(), "99"}));
  }
  Cru c = Raw();
  EXPECT_EQ(c.Valor(QStringLiteral("SELECT count(*) FROM recibos")).toInt(), 1);
  EXPECT_EQ(c.Valor(Servidor() ? QStringLiteral("SELECT versao FROM livro_recibos")
                               : QStringLiteral("PRAGMA user_version")).toInt(), 99);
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
  {
    QFile completo(prefixo + "1.pdf");
    ASSERT_TRUE(completo.open(QIODevice::WriteOnly));
    completo.write("%PDF-1.4\n" + QByteArray(200, 'x') + "\ntrailer\n%%EOF\n");
    QFile cortado(prefixo + "2.pdf");
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    cortado.write("%PDF-1.4\n" + QByteArray(8192, 'x'));
  }
  auto livro = Abrir();
  const auto meu = livro->Registrar(Exemplo("ESTE PROCESSO"));
  const auto completo = [](const std::string& saida) { return nucleo::PdfCompleto(QString::fromStdString(saida)); };
  EXPECT_EQ(livro->RecuperarInterrompidos(completo), 3);
  EXPECT_EQ(livro->Ler(1)->situacao, Situacao::Emitido);
  EXPECT_EQ(livro->Ler(2)->situacao, Situacao::Interrompido);
  EXPECT_EQ(livro->Ler(3)->situacao, Situacao::Interrompido);
  EXPECT_EQ(livro->Ler(meu)->situacao, Situacao::Emitindo);
  EXPECT_EQ(livro->RecuperarInterrompidos(completo), 0);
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

// A setting with a password is refused before anything is sent, and the
// message says where the password belongs, never what it is.
TEST(LivroServidor, ConfiguracaoComSenhaRecusadaSemMostrarASenha) {
  const std::string esperado = i18n::Formatar(msg::slivrosenha.Texto(), {"recibo.ini"});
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
  EXPECT_NE(esperado.find("~/.pgpass"), std::string::npos);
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
  const std::string comSenha = i18n::Formatar(msg::slivrosenha.Texto(), {"recibo.ini"});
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
      {"", "FATAL:  password authentication failed for user \"recibos\"", false, causa(msg::scausasenha)},
      {"", "fe_sendauth: no password supplied", false, causa(msg::scausasenha)},
      {"", "FATAL:  role \"x\" does not exist", false, causa(msg::scausasenha)},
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
  EXPECT_EQ(causa(msg::scausasenha).rfind("Não foi possível usar o livro de recibos no servidor \"", 0), 0u);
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
  Cru c(true, UriServidor());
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
  EXPECT_EQ(livro.Registrar(Exemplo("ANA")), 1);
  Cru c(true, UriServidor());
  int chamadas = 0;
  try {
    livro.Registrar(Exemplo("BIA"), [&](std::int64_t n) {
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
  EXPECT_EQ(livro.Registrar(Exemplo("BIA")), 2);
}

// The counter set back under the numbers given: the book refuses it
// (whoever asks), and booking goes on with the next number. Were a number
// given twice all the same (a book of before that rule), the booking says
// that the number is in the book already, not the server's error code.
TEST_F(Servidor, ContadorVoltadoDizQueONumeroJaEstaNoLivro) {
  livro::TLivroPostgres livro(UriServidor());
  ASSERT_EQ(livro.Registrar(Exemplo("ANA")), 1);
  ASSERT_EQ(livro.Registrar(Exemplo("BIA")), 2);
  suporte::ConexaoCrua c(true, UriServidor());
  EXPECT_EQ(c.Erro(QStringLiteral("UPDATE livro_recibos SET ultimo_numero = 0 WHERE id = 1")), "23514");
  EXPECT_EQ(livro.Quantidade(), 2);
  EXPECT_EQ(livro.Ler(1)->pagador, "ANA");
  EXPECT_EQ(livro.Registrar(Exemplo("CAIO")), 3);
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
  EXPECT_EQ(livro.Registrar(Exemplo("ANA")), 1);
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_REINICIAR"));
  EXPECT_EQ(livro.Registrar(Exemplo("BIA")), 2);
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_PARAR"));
  try {
    livro.Registrar(Exemplo("CAIO"));
    ADD_FAILURE() << "booked with the server stopped";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::slivroservidor.Texto(),
                             {livro.Servidor().toStdString(), std::string(msg::scausaservidorfora.Texto())}));
  }
  EXPECT_THROW((void)livro.Quantidade(), livro::ErroLivro);
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_INICIAR"));
  EXPECT_EQ(livro.Registrar(Exemplo("CAIO")), 3);
  EXPECT_EQ(livro.Quantidade(), 3);
}

// A server's book of version 4 (before cancelling and items) is brought to
// the present version on opening, its receipts kept and then cancellable,
// itemisable and found among the issuers.
TEST_F(Servidor, LivroDaVersao4MigradoGuardaOsRecibos) {
  {
    livro::TLivroPostgres servidor(UriServidor());
    servidor.Registrar(Exemplo("ANA"));
    servidor.Registrar(Exemplo("BIA", 2500));
  }
  {
    // Version 4's tables, as that version made them.
    Cru c(true, UriServidor());
    for (const char* sql :
         {"DROP TABLE itens", "DROP INDEX recibos_totais", "DROP INDEX recibos_emitente",
          "DROP FUNCTION recibos_totais_dia(), recibos_totais_inclusao() CASCADE", "DROP TABLE totais_dia",
          "ALTER TABLE recibos ALTER COLUMN emitente TYPE text COLLATE \"default\"",
          "ALTER TABLE recibos DROP COLUMN motivo_cancelamento, DROP COLUMN cancelado_em, DROP COLUMN substitui,"
          " DROP COLUMN substituido_por, DROP COLUMN forma_pagamento, DROP COLUMN referencia_pagamento,"
          " DROP COLUMN cancelado_por, DROP COLUMN cancelado_maquina, DROP COLUMN cancelado_papel",
          "DROP FUNCTION recibo_registrar, recibo_saida, recibo_item, recibo_concluir, recibo_reimprimir,"
          " recibo_concluir_reimpressao, recibo_cancelar",
          "DROP FUNCTION livro_recibos_contador() CASCADE",
          "ALTER TABLE recibos DROP CONSTRAINT recibos_situacao",
          "ALTER TABLE recibos ADD CONSTRAINT recibos_situacao"
          " CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido'))",
          "UPDATE livro_recibos SET versao = 4"}) {
      ASSERT_TRUE(c.Exec(QString::fromUtf8(sql)));
    }
  }
  livro::TLivroPostgres servidor(UriServidor());
  Cru c(true, UriServidor());
  EXPECT_EQ(c.Valor(QStringLiteral("SELECT versao FROM livro_recibos")).toInt(), livro::TLivroPostgres::kVersaoEsquema);
  EXPECT_EQ(servidor.Quantidade(), 2);
  const Recibo bia = *servidor.Ler(2);
  EXPECT_EQ(bia.pagador, "BIA");
  EXPECT_EQ(bia.formaPagamento, "");
  EXPECT_EQ(bia.substitui, 0);
  EXPECT_TRUE(bia.itens.empty());
  Recibo correcao = Exemplo("ANA");
  correcao.substitui = 1;
  correcao.itens = {{"ALUGUEL", 10000}};
  EXPECT_EQ(servidor.Registrar(correcao), 3);
  EXPECT_EQ(servidor.Ler(1)->situacao, Situacao::Cancelado);
  EXPECT_EQ(servidor.Ler(3)->itens, correcao.itens);
  // The days' totals: the rows of before counted by the migration, the
  // cancel and the new one by the triggers.
  const livro::TotaisHistorico totais = servidor.Totais({});
  EXPECT_EQ(totais.quantidade, 2);
  EXPECT_EQ(totais.totalCentavos, 12500);
  EXPECT_EQ(totais.cancelados, 1);
  EXPECT_EQ(totais.totalCanceladosCentavos, Exemplo("ANA").valorCentavos);
  EXPECT_EQ(servidor.Emitentes(QStringLiteral("MARIA")).size(), 1u);
}

// A SQLite book copied to an empty server keeps its numbers, reprints and
// the highest number ever given; the two CSV files are the same bytes; a
// second copy is refused and writes nothing.
TEST_F(Servidor, LivroCopiadoParaServidorVazioGuardaNumerosECsvIgual) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibos.db");
  {
    livro::TLivroRecibos sqlite(arquivo);
    for (const char* nome : {"ANA", "JOÃO; \"DA\" SILVA", "=CAIO", "DORA"}) sqlite.Registrar(Exemplo(nome, 1234));
    sqlite.Concluir(1, Situacao::Emitido);
    sqlite.Concluir(2, Situacao::Falhou);
    sqlite.ConcluirReimpressao(sqlite.RegistrarReimpressao(2, "/tmp/2.pdf"), Situacao::Emitido);
  }
  // The newest row gone by hand: its number is still not given again.
  ASSERT_TRUE(Cru(false, arquivo).Exec(QStringLiteral("DELETE FROM recibos WHERE numero = 4")));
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
  EXPECT_EQ(servidor.Registrar(Exemplo("ELISA")), 5);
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
  Recibo comItens = Exemplo("ANA", 145000);
  comItens.itens = {{"ALUGUEL", 150000}, {"DESCONTO", -5000}};
  comItens.formaPagamento = "PIX";
  comItens.referenciaPagamento = "E0000000020261216120012345678901";
  sqlite.Registrar(comItens);
  sqlite.Registrar(Exemplo("BIA"));
  sqlite.Cancelar(2, "ENGANO; DE VALOR");
  Recibo correcao = Exemplo("ANA SOUZA", 145000);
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
  }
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
  EXPECT_TRUE(a.data().contains("ALUGUEL 1.500,00; DESCONTO -50,00"));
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
  { livro::TLivroRecibos criar(arquivo); }
  ASSERT_TRUE(Cru(false, arquivo).Exec(QStringLiteral(
      "WITH RECURSIVE n (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1001)"
      " INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
      " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
      " SELECT x, '2026-12-16T12:00:00Z', x, 'X', '2026-12-1' || (x % 3), 'PAGADOR ' || x, '', '', 'ALUGUEL Nº ' || x,"
      " '', '', '', 'PDF', CASE WHEN x % 7 = 0 THEN 'cancelado' ELSE 'emitido' END FROM n")));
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

// A book larger than the newest receipts a search reads in order before it
// turns to the words' index: both books, the same rows, page by page, for
// words common and rare, old and new, a number and an amount.
TEST_F(Servidor, BuscaNumLivroGrandeAchaOMesmoQueOSqlite) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibos.db");
  { livro::TLivroRecibos criar(arquivo); }
  // Every receipt "LOTE <n>"; a few old and one new "RARO"; some of the
  // amount 1.500,00; dates over a year.
  ASSERT_TRUE(Cru(false, arquivo).Exec(QStringLiteral(
      "WITH RECURSIVE n (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 12050)"
      " INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
      " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
      " SELECT x, '2026-12-16T12:00:00Z', CASE WHEN x % 997 = 0 THEN 150000 ELSE x END, 'X',"
      " date('2026-01-01', '+' || (x % 365) || ' days'),"
      " CASE WHEN x IN (5, 17, 12040) THEN 'JOSÉ RARO ' || x ELSE 'LOTE ' || x END, '', '',"
      " 'ALUGUEL', '', '', '', 'PDF', 'emitido' FROM n")));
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
  for (const F& f : filtros) {
    const std::vector<std::int64_t> esperado = Numeros(sqlite, f, 1000);
    for (int pagina : {1000, 7}) {
      EXPECT_EQ(Numeros(servidor, f, pagina), esperado) << f.texto.toStdString() << ", pages of " << pagina;
    }
  }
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

// Another desk holding the counter (a booking not committed yet) longer
// than this one waits: said so, no number spent; reading goes on meanwhile.
TEST_F(Servidor, OutraMesaSegurandoOContadorDaMensagemENaoGastaNumero) {
  livro::TLivroPostgres livro(UriServidor(), 300);
  EXPECT_EQ(livro.Registrar(Exemplo("ANA")), 1);
  Cru outra(true, UriServidor());
  ASSERT_TRUE(outra.Exec(QStringLiteral("BEGIN")));
  ASSERT_TRUE(outra.Exec(QStringLiteral("SELECT ultimo_numero FROM livro_recibos WHERE id = 1 FOR UPDATE")));
  try {
    livro.Registrar(Exemplo("BIA"));
    ADD_FAILURE() << "booked while another desk held the counter";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::slivroservidorocupado.Texto(), {livro.Servidor().toStdString()}));
  }
  EXPECT_EQ(livro.Quantidade(), 1);
  EXPECT_EQ(livro.Pagadores(QStringLiteral("A")).size(), 1u);
  ASSERT_TRUE(outra.Exec(QStringLiteral("ROLLBACK")));
  EXPECT_EQ(livro.Registrar(Exemplo("BIA")), 2);
}

}  // namespace
