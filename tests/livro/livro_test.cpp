// The receipt book: numbering, situations, reprints, payers, history and
// CSV on real SQLite files; schema migration and refusal; a book that cannot
// be written (read-only, held by another copy); two copies booking at once.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "csv.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "nucleo/arquivos.h"
#include "livro/livro.h"
#include "plataforma/plataforma.h"
// The book's own schema steps build the older versions of a book.
#include "interno.h"

namespace {

using livro::Recibo;
using livro::Situacao;
using livro::TLivroRecibos;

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

// A raw connection of the test's own, beside the book's.
class Conexao {
 public:
  explicit Conexao(const QString& caminho) : nome_(QStringLiteral("teste-%1").arg(++contador)) {
    auto bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome_);
    bd.setDatabaseName(caminho);
    bd.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    bd.open();
  }
  ~Conexao() {
    { QSqlDatabase::database(nome_, false).close(); }
    QSqlDatabase::removeDatabase(nome_);
  }
  bool Exec(const QString& sql) { return QSqlQuery(QSqlDatabase::database(nome_)).exec(sql); }
  QVariant Valor(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(nome_));
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
  }

 private:
  static inline int contador = 0;
  QString nome_;
};

class Livro : public ::testing::Test {
 protected:
  QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
};

TEST_F(Livro, NumeraDe1EmDianteTambemDepoisDeReabrir) {
  {
    TLivroRecibos livro(Caminho());
    EXPECT_EQ(livro.ProximoNumero(), 1);
    EXPECT_EQ(livro.Registrar(Exemplo("ANA")), 1);
    EXPECT_EQ(livro.Registrar(Exemplo("BIA")), 2);
  }
  TLivroRecibos livro(Caminho());
  EXPECT_EQ(livro.ProximoNumero(), 3);
  EXPECT_EQ(livro.Registrar(Exemplo("CAIO")), 3);
  const auto r = livro.Ler(2);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pagador, "BIA");
  EXPECT_EQ(r->valorCentavos, 10000);
  EXPECT_EQ(r->local, "SÃO PAULO");
  EXPECT_EQ(r->situacao, Situacao::Emitindo);
  EXPECT_EQ(r->emitidoEm.size(), 20u) << r->emitidoEm;  // "2026-12-16T06:02:29Z"
  EXPECT_EQ(r->emitidoEm.back(), 'Z');
  EXPECT_FALSE(livro.Ler(4).has_value());
}

TEST_F(Livro, ArquivoSoDoDonoEmWalComEsquemaAtual) {
  { TLivroRecibos livro(dir_.filePath("nova/pasta/recibos.db")); }
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(dir_.filePath("nova/pasta/recibos.db")).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Conexao c(dir_.filePath("nova/pasta/recibos.db"));
  EXPECT_EQ(c.Valor("PRAGMA journal_mode").toString(), "wal");
  EXPECT_EQ(c.Valor("PRAGMA user_version").toInt(), TLivroRecibos::kVersaoEsquema);
}

// A book taken away while the program runs is not made again, empty,
// by the next operation.
TEST_F(Livro, LivroApagadoNaoVoltaVazio) {
  TLivroRecibos livro(Caminho());
  ASSERT_TRUE(QFile::remove(Caminho()));
  try {
    livro.Registrar(Exemplo("ANA"));
    FAIL() << "booked into a book that is gone";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), "Não foi possível gravar no livro de recibos \"" + Caminho().toStdString() +
                                            "\": o arquivo ou a sua pasta não pode ser aberto");
  }
  EXPECT_FALSE(QFile::exists(Caminho()));
}

TEST_F(Livro, TrabalhoQueFalhouFicaRegistradoENumeroNaoVolta) {
  TLivroRecibos livro(Caminho());
  const auto n1 = livro.Registrar(Exemplo("ANA"));
  livro.Concluir(n1, Situacao::Falhou);
  const auto n2 = livro.Registrar(Exemplo("ANA"));
  livro.Concluir(n2, Situacao::Emitido);
  EXPECT_EQ(n2, n1 + 1);
  EXPECT_EQ(livro.Ler(n1)->situacao, Situacao::Falhou);
  EXPECT_EQ(livro.Ler(n2)->situacao, Situacao::Emitido);
  // Not even a row taken away by hand gives its number again.
  ASSERT_TRUE(Conexao(Caminho()).Exec(QStringLiteral("DELETE FROM recibos WHERE numero = 2")));
  EXPECT_EQ(livro.ProximoNumero(), 3);
  EXPECT_EQ(livro.Registrar(Exemplo("BIA")), 3);
}

TEST_F(Livro, TextoComCaraDeSqlGuardadoComoEscrito) {
  TLivroRecibos livro(Caminho());
  const std::string nome = "'); DROP TABLE recibos; --";
  const std::string referente = "\"; DELETE FROM recibos WHERE 1=1 OR '1'='1";
  Recibo r = Exemplo(nome);
  r.referente = referente;
  const auto n = livro.Registrar(r);
  EXPECT_EQ(livro.Ler(n)->pagador, nome);
  EXPECT_EQ(livro.Ler(n)->referente, referente);
  EXPECT_EQ(livro.Quantidade(), 1);
  EXPECT_EQ(livro.Pagadores(QStringLiteral("');")).size(), 1u);
  livro::FiltroHistorico filtro;
  filtro.texto = QString::fromStdString(nome);
  const auto pagina = livro.PaginaHistorico(filtro, nullptr, 10);
  ASSERT_FALSE(pagina.empty());
  EXPECT_EQ(pagina[0].numero, n);
}

TEST_F(Livro, ReimpressaoFicaNoMesmoNumero) {
  TLivroRecibos livro(Caminho());
  const auto n = livro.Registrar(Exemplo("ANA"));
  const auto id = livro.RegistrarReimpressao(n, "/tmp/x.pdf");
  livro.ConcluirReimpressao(id, Situacao::Emitido);
  EXPECT_EQ(livro.ProximoNumero(), n + 1);
  const auto lista = livro.Reimpressoes(n);
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].saida, "/tmp/x.pdf");
  EXPECT_EQ(lista[0].situacao, Situacao::Emitido);
  EXPECT_THROW(livro.RegistrarReimpressao(n + 5, "PDF"), livro::ErroLivro);
}

TEST_F(Livro, PagadoresPorPrefixoComEnderecoDoMaisRecente) {
  TLivroRecibos livro(Caminho());
  for (const char* nome : {"MARIA SOUZA", "MARCOS LIMA", "MARIA SOUZA", "ANA", "MÁRIO", "MARIANA"}) {
    Recibo r = Exemplo(nome);
    r.enderecoPagador = std::string("ENDEREÇO ") + std::to_string(livro.ProximoNumero());
    livro.Registrar(r);
  }
  const auto lista = livro.Pagadores(QStringLiteral("MAR"));
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0].nome, "MARCOS LIMA");
  EXPECT_EQ(lista[1].nome, "MARIA SOUZA");
  EXPECT_EQ(lista[1].endereco, "ENDEREÇO 3");  // the newest of the two
  EXPECT_EQ(lista[2].nome, "MARIANA");
  EXPECT_EQ(livro.Pagadores(QStringLiteral("MÁ")).size(), 1u);
  EXPECT_EQ(livro.Pagadores(QStringLiteral("MAR"), 2).size(), 2u);
  EXPECT_TRUE(livro.Pagadores(QStringLiteral("Z")).empty());
  EXPECT_TRUE(livro.Pagadores(QString()).empty());
}

// The whole history of `filtro`, read in pages of `pagina` rows.
std::vector<std::int64_t> Numeros(const TLivroRecibos& livro, const livro::FiltroHistorico& filtro,
                                  int pagina = 100) {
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

TEST_F(Livro, HistoricoMaisNovoPrimeiroBuscaEPeriodo) {
  TLivroRecibos livro(Caminho());
  livro.Registrar(Exemplo("JOÃO DA SILVA", 100, "2026-01-10"));   // 1
  Recibo r = Exemplo("ANA PAULA", 200, "2026-02-10");            // 2
  r.referente = "CONSERTO DO TELHADO";
  livro.Registrar(r);
  livro.Registrar(Exemplo("JOAQUIM", 300, "2026-03-10"));         // 3
  livro.Registrar(Exemplo("PEDRO 2", 400, "2026-02-20"));         // 4

  using F = livro::FiltroHistorico;
  struct Caso {
    const char* nome;
    F filtro;
    std::vector<std::int64_t> esperado;
  };
  const Caso casos[] = {
      {"tudo", F{}, {4, 3, 2, 1}},
      {"sem acento nem caixa", F{QStringLiteral("joao"), {}, {}}, {1}},
      {"começo de palavra", F{QStringLiteral("jo"), {}, {}}, {3, 1}},
      {"duas palavras", F{QStringLiteral("silva jo"), {}, {}}, {1}},
      {"referente", F{QStringLiteral("telhado"), {}, {}}, {2}},
      {"meio de palavra não", F{QStringLiteral("lhado"), {}, {}}, {}},
      {"número primeiro", F{QStringLiteral("2"), {}, {}}, {2, 4}},
      {"número com zeros", F{QStringLiteral("000003"), {}, {}}, {3}},
      {"só pontuação", F{QStringLiteral("--"), {}, {}}, {4, 3, 2, 1}},
      {"período", F{QString(), QDate(2026, 2, 1), QDate(2026, 2, 28)}, {4, 2}},
      {"período e busca", F{QStringLiteral("ana"), QDate(2026, 2, 1), QDate(2026, 2, 28)}, {2}},
      {"busca fora do período", F{QStringLiteral("joao"), QDate(2026, 2, 1), QDate(2026, 2, 28)}, {}},
  };
  // Page by page as the window reads it: the same rows whatever the page.
  for (const Caso& c : casos) {
    for (int pagina : {100, 2, 1}) {
      EXPECT_EQ(Numeros(livro, c.filtro, pagina), c.esperado) << c.nome << ", pages of " << pagina;
    }
  }
}

// A text that reads as an amount ("1.500,00", "1500") also finds the
// receipts of that amount, newest first among the words' receipts; a number
// typed alone still finds its receipt first.
TEST_F(Livro, BuscaPorValor) {
  TLivroRecibos livro(Caminho());
  livro.Registrar(Exemplo("ANA", 150000, "2026-01-05"));         // 1
  livro.Registrar(Exemplo("BRUNO", 1500, "2026-02-05"));         // 2
  livro.Registrar(Exemplo("CARLA 1500", 20000, "2026-03-05"));   // 3
  livro.Registrar(Exemplo("DIEGO", 150000, "2026-04-05"));       // 4
  livro.Registrar(Exemplo("ELISA", 150050, "2026-05-05"));       // 5
  livro.Registrar(Exemplo("FABIO", 600, "2026-06-05"));          // 6
  livro.Registrar(Exemplo("GUTO", 200, "2026-07-05"));           // 7

  using F = livro::FiltroHistorico;
  struct Caso {
    const char* nome;
    F filtro;
    std::vector<std::int64_t> esperado;
  };
  const Caso casos[] = {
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
  };
  for (const Caso& c : casos) {
    for (int pagina : {100, 2, 1}) {
      EXPECT_EQ(Numeros(livro, c.filtro, pagina), c.esperado) << c.nome << ", pages of " << pagina;
    }
  }
  // The CSV of a search holds the same receipts.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro.ExportarCsv(buffer, F{QStringLiteral("1500"), {}, {}}), 3);
}

// The file read back: header, then one row per receipt, fields as stored.
TEST_F(Livro, CsvLidoDeVoltaDaOLivro) {
  TLivroRecibos livro(Caminho());
  std::vector<Recibo> recibos = {Exemplo("ANA; \"A\" E CIA", 123456), Exemplo("=SOMA(A1)", 5),
                                 Exemplo("JOSÉ", 99999999999999)};
  recibos[1].referente = "LINHA\nQUEBRADA";
  for (Recibo& r : recibos) r.numero = livro.Registrar(r);
  livro.Concluir(1, Situacao::Emitido);
  livro.Concluir(2, Situacao::Falhou);

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro.ExportarCsv(buffer), 3);
  const QByteArray bytes = buffer.data();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // Lines end in CR LF; a quoted field may hold a bare LF.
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
    // The number and the situation as the history's list shows them.
    const std::int64_t numero = c[0].toLongLong();
    const Recibo r = *livro.Ler(numero);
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
  // Nothing stated of the payment, not cancelled, not linked, no items:
  // seven empty fields.
  EXPECT_TRUE(linhas[3].endsWith(QStringLiteral(";Emitido;;;;;;;"))) << linhas[3].toStdString();
  EXPECT_TRUE(linhas[1].endsWith(QString::fromUtf8(";Em emissão;;;;;;;"))) << linhas[1].toStdString();
}

// A book of the first schema, as it stood on disk: receipts alone.
// A book left at each older version by an earlier copy of the program
// (marked with our id; versions 1 and 2 also from before the mark, while
// the receipts' table still had its first columns) is brought to this
// version with its receipts, their words and numbers.
TEST_F(Livro, LivroDeCadaVersaoAntigaMigrado) {
  for (int versao = 1; versao < TLivroRecibos::kVersaoEsquema; ++versao) {
    for (const bool marcado : {true, false}) {
      if (!marcado && versao > 2) continue;
      SCOPED_TRACE(testing::Message() << "version " << versao << (marcado ? ", marked" : ", unmarked"));
      QTemporaryDir pasta;
      const QString caminho = pasta.filePath(QStringLiteral("recibos.db"));
      {
        Conexao c(caminho);
        for (int passo = 1; passo <= versao; ++passo) {
          for (const char* sql : livro::interno::PassoEsquema(passo, livro::interno::Dialeto::Sqlite)) {
            ASSERT_TRUE(c.Exec(QString::fromLatin1(sql))) << sql;
          }
          if (passo == 1) {
            ASSERT_TRUE(c.Exec(
                "INSERT INTO recibos VALUES (1, '2025-01-02T10:00:00Z', 5000, 'RIO', '2025-01-02',"
                " 'JOÃO ANTIGO', 'RUA A', 'CINQUENTA REAIS', 'LUZ', 'EU', '', '', 'PDF', 'emitido'),"
                " (5, '2025-01-03T10:00:00Z', 7000, 'RIO', '2025-01-03', 'MARIA ANTIGA', 'RUA B',"
                " 'SETENTA REAIS', 'ÁGUA', 'EU', '', '', 'PDF', 'falhou')"));
            // The highest number ever given, of a row gone since.
            ASSERT_TRUE(c.Exec("UPDATE sqlite_sequence SET seq = 7 WHERE name = 'recibos'"));
          }
        }
        ASSERT_TRUE(c.Exec(QStringLiteral("PRAGMA user_version = %1").arg(versao)));
        if (marcado) {
          ASSERT_TRUE(c.Exec(QStringLiteral("PRAGMA application_id = %1").arg(TLivroRecibos::kIdAplicacao)));
        }
      }
      TLivroRecibos livro(caminho);
      {
        Conexao c(caminho);
        EXPECT_EQ(c.Valor("PRAGMA user_version").toInt(), TLivroRecibos::kVersaoEsquema);
        EXPECT_EQ(c.Valor("PRAGMA application_id").toInt(), TLivroRecibos::kIdAplicacao);
      }
      EXPECT_EQ(livro.Quantidade(), 2);
      ASSERT_TRUE(livro.Ler(5).has_value());
      EXPECT_EQ(livro.Ler(5)->situacao, Situacao::Falhou);
      EXPECT_EQ(Numeros(livro, {QStringLiteral("joao"), {}, {}}), std::vector<std::int64_t>{1});
      EXPECT_EQ(Numeros(livro, {QStringLiteral("agua"), {}, {}}), std::vector<std::int64_t>{5});
      const livro::TotaisHistorico totais = livro.Totais({});
      EXPECT_EQ(totais.quantidade, 2);
      EXPECT_EQ(totais.totalCentavos, 12000);
      EXPECT_EQ(livro.ProximoNumero(), 8);
      EXPECT_EQ(livro.Registrar(Exemplo("NOVO")), 8);
      livro.Cancelar(1, "ERRO DE DIGITAÇÃO");
      EXPECT_EQ(livro.Ler(1)->situacao, Situacao::Cancelado);
    }
  }
}

TEST_F(Livro, EsquemaAntigoMigradoSemPerderRecibos) {
  {
    Conexao c(Caminho());
    ASSERT_TRUE(c.Exec(
        "CREATE TABLE recibos (numero INTEGER PRIMARY KEY AUTOINCREMENT, emitido_em TEXT NOT NULL,"
        " valor_centavos INTEGER NOT NULL, local TEXT NOT NULL, data TEXT NOT NULL,"
        " pagador TEXT NOT NULL, endereco_pagador TEXT NOT NULL, valor_extenso TEXT NOT NULL,"
        " referente TEXT NOT NULL, emitente TEXT NOT NULL, cpf_cnpj TEXT NOT NULL,"
        " endereco_emitente TEXT NOT NULL, saida TEXT NOT NULL, situacao TEXT NOT NULL"
        " CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))"));
    ASSERT_TRUE(c.Exec(
        "INSERT INTO recibos VALUES (1, '2025-01-02T10:00:00Z', 5000, 'RIO', '2025-01-02',"
        " 'JOÃO ANTIGO', 'RUA A', 'CINQUENTA REAIS', 'LUZ', 'EU', '', '', 'PDF', 'emitido'),"
        " (2, '2025-01-03T10:00:00Z', 7000, 'RIO', '2025-01-03', 'MARIA ANTIGA', 'RUA B',"
        " 'SETENTA REAIS', 'ÁGUA', 'EU', '', '', 'PDF', 'falhou')"));
    ASSERT_TRUE(c.Exec("PRAGMA user_version = 1"));
  }
  TLivroRecibos livro(Caminho());
  Conexao c(Caminho());
  EXPECT_EQ(c.Valor("PRAGMA user_version").toInt(), TLivroRecibos::kVersaoEsquema);
  // The amounts' index of the history's search came with the steps.
  EXPECT_EQ(c.Valor("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'recibos_valor'").toInt(), 1);
  EXPECT_EQ(livro.Quantidade(), 2);
  EXPECT_EQ(livro.Ler(2)->pagador, "MARIA ANTIGA");
  EXPECT_EQ(livro.Ler(2)->situacao, Situacao::Falhou);
  // The old rows are in the new indexes.
  EXPECT_EQ(Numeros(livro, {QStringLiteral("joao"), {}, {}}), std::vector<std::int64_t>{1});
  EXPECT_EQ(Numeros(livro, {QStringLiteral("agua"), {}, {}}), std::vector<std::int64_t>{2});
  ASSERT_EQ(livro.Pagadores(QStringLiteral("MARIA")).size(), 1u);
  EXPECT_EQ(livro.Registrar(Exemplo("NOVO")), 3);
  livro.RegistrarReimpressao(1, "PDF");
  EXPECT_EQ(livro.Reimpressoes(1).size(), 1u);
}

QByteArray Resumo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST_F(Livro, EsquemaMaisNovoRecusadoEIntocado) {
  {
    Conexao c(Caminho());
    ASSERT_TRUE(c.Exec("CREATE TABLE recibos (numero INTEGER PRIMARY KEY, outra_coisa TEXT)"));
    ASSERT_TRUE(c.Exec(QStringLiteral("PRAGMA user_version = %1").arg(TLivroRecibos::kVersaoEsquema + 1)));
  }
  const QByteArray antes = Resumo(Caminho());
  try {
    TLivroRecibos livro(Caminho());
    FAIL() << "a newer book was opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              "O livro de recibos \"" + Caminho().toStdString() +
                  "\" foi gravado por uma versão mais nova do programa (esquema " +
                  std::to_string(TLivroRecibos::kVersaoEsquema + 1) + "); ele não será alterado");
  }
  EXPECT_EQ(Resumo(Caminho()), antes);
  EXPECT_FALSE(QFile::exists(Caminho() + "-wal"));
}

TEST_F(Livro, ArquivoQueNaoELivroDaMensagemSemAlterar) {
  {
    QFile f(Caminho());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
  }
  const QByteArray antes = Resumo(Caminho());
  try {
    TLivroRecibos livro(Caminho());
    FAIL() << "a file that is no book was opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_TRUE(QString::fromUtf8(erro.what()).startsWith("Não foi possível ler o livro de recibos"))
        << erro.what();
  }
  EXPECT_EQ(Resumo(Caminho()), antes);
}

TEST_F(Livro, LivroPresoPorOutraCopiaDaMensagemENaoGastaNumero) {
  TLivroRecibos livro(Caminho(), 150);
  EXPECT_EQ(livro.Registrar(Exemplo("ANA")), 1);
  {
    Conexao outra(Caminho());
    ASSERT_TRUE(outra.Exec("BEGIN IMMEDIATE"));
    try {
      livro.Registrar(Exemplo("BIA"));
      FAIL() << "booked while another copy held the book";
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()),
                "O livro de recibos \"" + Caminho().toStdString() +
                    "\" está em uso por outra cópia do programa; tente de novo em instantes");
    }
    // Reading goes on meanwhile.
    EXPECT_EQ(livro.Quantidade(), 1);
    ASSERT_TRUE(outra.Exec("ROLLBACK"));
  }
  EXPECT_EQ(livro.Registrar(Exemplo("BIA")), 2);
}

QString Auxiliar(const QStringList& argumentos, int* codigo, const QString& usuario = {}) {
  QProcess p;
  if (usuario.isEmpty()) {
    p.start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), argumentos);
  } else {
    p.start(QStringLiteral("runuser"),
            QStringList{"-u", usuario, "--", QStringLiteral(RECIBO_LIVRO_AUXILIAR)} + argumentos);
  }
  p.waitForFinished(120000);
  *codigo = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

TEST_F(Livro, DuasCopiasAoMesmoTempoNuncaRepetemNumero) {
  { TLivroRecibos livro(Caminho()); }
  QProcess a, b;
  for (QProcess* p : {&a, &b}) p->start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), {Caminho(), "40"});
  std::set<long long> vistos;
  for (QProcess* p : {&a, &b}) {
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    for (const QByteArray& linha : p->readAllStandardOutput().split('\n')) {
      if (linha.isEmpty()) continue;
      EXPECT_TRUE(vistos.insert(linha.toLongLong()).second) << "number twice: " << linha.constData();
    }
  }
  EXPECT_EQ(vistos.size(), 80u);
  EXPECT_EQ(*vistos.begin(), 1);
  EXPECT_EQ(*vistos.rbegin(), 80);
}

// Root writes any file: the read-only case runs as the user "nobody".
TEST_F(Livro, LivroSomenteLeituraDaMensagemEmPortugues) {
  {
    TLivroRecibos livro(Caminho());
    livro.Registrar(Exemplo("ANA"));
  }
  QString usuario;
  if (::geteuid() == 0) {
    usuario = QStringLiteral("nobody");
    QProcess chown;
    chown.start("chown", {"-R", "nobody", dir_.path()});
    ASSERT_TRUE(chown.waitForFinished());
    ASSERT_EQ(chown.exitCode(), 0);
  }
  ASSERT_TRUE(QFile::setPermissions(Caminho(), QFileDevice::ReadOwner));
  const QByteArray antes = Resumo(Caminho());
  int codigo = -1;
  const QString saida = Auxiliar({Caminho(), "1"}, &codigo, usuario);
  EXPECT_EQ(codigo, 2) << saida.toStdString();
  EXPECT_EQ(saida.trimmed().toStdString(),
            "ERRO: O livro de recibos \"" + Caminho().toStdString() +
                "\" não pode ser gravado: ele é somente leitura");
  EXPECT_EQ(Resumo(Caminho()), antes);
}

}  // namespace

namespace {

std::string Alheio(const QString& caminho) {
  return "O arquivo \"" + caminho.toStdString() +
         "\" não é um livro de recibos deste programa; ele não será alterado";
}

// What another program could have left where the book goes; each must be
// refused with the message naming the path, the file left byte for byte
// (and no journal of ours beside it).
TEST_F(Livro, ArquivoQueNaoENossoFicaIntocado) {
  struct Caso {
    const char* nome;
    std::function<void(const QString& alvo)> preparar;
    bool link;  // recibos.db is a link to the file
  };
  auto sqlite = [](std::vector<const char*> comandos) {
    return [comandos](const QString& alvo) {
      Conexao c(alvo);
      for (const char* sql : comandos) ASSERT_TRUE(c.Exec(QString::fromLatin1(sql))) << sql;
    };
  };
  const Caso casos[] = {
      {"banco de outro programa por um link",
       sqlite({"CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT)", "INSERT INTO clientes VALUES (1, 'X')"}), true},
      {"banco de outro programa copiado", sqlite({"CREATE TABLE clientes (id INTEGER PRIMARY KEY)"}), false},
      {"recibos de outra forma",
       sqlite({"CREATE TABLE recibos (numero INTEGER PRIMARY KEY, valor REAL)", "PRAGMA user_version = 1"}), false},
      {"nossas tabelas e mais uma",
       sqlite({"CREATE TABLE recibos (numero INTEGER PRIMARY KEY AUTOINCREMENT, emitido_em, valor_centavos,"
               " local, data, pagador, endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj,"
               " endereco_emitente, saida, situacao)",
               "CREATE TABLE outra (x)", "PRAGMA user_version = 1"}),
       false},
      {"outra marca de aplicação", sqlite({"CREATE TABLE t (x)", "PRAGMA application_id = 1234"}), false},
      {"banco vazio de outro programa", sqlite({"PRAGMA user_version = 0", "CREATE TABLE t (x)", "DROP TABLE t"}), false},
      {"arquivo vazio por um link", [](const QString& alvo) {
         QFile f(alvo);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
       }, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(c.link ? "outro.sqlite" : "recibos.db");
    c.preparar(alvo);
    ASSERT_TRUE(QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString livro = pasta.filePath("recibos.db");
    if (c.link) {
      ASSERT_TRUE(QFile::link(alvo, livro));
    }
    const QByteArray antes = Resumo(alvo);
    const QStringList arquivosAntes = QDir(pasta.path()).entryList(QDir::Files | QDir::System);
    try {
      TLivroRecibos aberto(livro);
      ADD_FAILURE() << "opened";
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()), Alheio(livro));
    }
    EXPECT_EQ(Resumo(alvo), antes);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::System), arquivosAntes);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
  }
}

// Ours: marked with our id from the start and when an older book is
// migrated; a book of ours opened up to others is the owner's alone again.
TEST_F(Livro, LivroNossoMarcadoEDoDonoSo) {
  { TLivroRecibos criar(Caminho()); }
  {
    Conexao c(Caminho());
    EXPECT_EQ(c.Valor("PRAGMA application_id").toLongLong(), TLivroRecibos::kIdAplicacao);
  }
  ASSERT_TRUE(QFile::setPermissions(Caminho(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));
  TLivroRecibos livro(Caminho());
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(Caminho()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // An empty file of our own (a first start cut short) is taken.
  QTemporaryDir outra;
  { QFile(outra.filePath("recibos.db")).open(QIODevice::WriteOnly); }
  TLivroRecibos vazio(outra.filePath("recibos.db"));
  EXPECT_EQ(vazio.Registrar(Exemplo("ANA")), 1);
}

// Root working in a user's folder leaves the user's book: it takes the
// folder's owner and group, and SQLite gives its journal the book's.
TEST_F(Livro, CriadoPeloRootNaPastaDeOutroFicaDoDonoDaPasta) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  QProcess chown;
  chown.start("chown", {"nobody:nogroup", dir_.path()});
  ASSERT_TRUE(chown.waitForFinished());
  ASSERT_EQ(chown.exitCode(), 0);
  TLivroRecibos livro(Caminho());
  livro.Registrar(Exemplo("ANA"));
  struct stat pasta {}, info {};
  ASSERT_EQ(::stat(QFile::encodeName(dir_.path()).constData(), &pasta), 0);
  ASSERT_EQ(::stat(QFile::encodeName(Caminho()).constData(), &info), 0);
  EXPECT_EQ(info.st_uid, pasta.st_uid);
  EXPECT_EQ(info.st_gid, pasta.st_gid);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The user opens it and books.
  int codigo = -1;
  const QString saida = Auxiliar({Caminho(), "1"}, &codigo, QStringLiteral("nobody"));
  EXPECT_EQ(codigo, 0) << saida.toStdString();
  EXPECT_EQ(saida.trimmed(), "2");
}

// Something another program put in a book of ours that could change what
// is stored (the amount rewritten after each booking): refused before
// anything is written, the file byte for byte; the receipt stays as printed.
TEST_F(Livro, ObjetoQueNaoENossoNoEsquemaRecusadoAntesDeGravar) {
  const struct {
    const char* nome;
    const char* sql;
  } casos[] = {
      {"gatilho_valor",
       "CREATE TRIGGER gatilho_valor AFTER INSERT ON recibos BEGIN UPDATE recibos SET valor_centavos = 1; END"},
      {"totais_inclusao",  // one of ours by name, another body
       "CREATE TRIGGER totais_inclusao AFTER INSERT ON recibos BEGIN UPDATE recibos SET valor_centavos = 1; END"},
      {"visao", "CREATE VIEW visao AS SELECT numero FROM recibos"},
      {"indice_meu", "CREATE INDEX indice_meu ON recibos (referente)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("recibos.db");
    { TLivroRecibos(caminho).Registrar(Exemplo("ANA")); }
    {
      Conexao bd(caminho);
      if (std::string_view(c.nome) == "totais_inclusao") {
        ASSERT_TRUE(bd.Exec("DROP TRIGGER totais_inclusao"));
      }
      ASSERT_TRUE(bd.Exec(QString::fromLatin1(c.sql)));
    }
    const QByteArray antes = Resumo(caminho);
    try {
      TLivroRecibos livro(caminho);
      ADD_FAILURE() << "opened";
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()), "O livro de recibos \"" + caminho.toStdString() + "\" contém \"" +
                                              c.nome + "\", que não é deste programa e poderia alterar os recibos;"
                                              " ele não será usado");
    }
    EXPECT_EQ(Resumo(caminho), antes);
  }
  // A book holding only what ours hold opens.
  EXPECT_NO_THROW(TLivroRecibos(Caminho()).Registrar(Exemplo("BIA")));
}

// A book others may change, or of another user, is not used as it is: its
// receipts could be other than the ones issued. Told, the file unchanged.
TEST_F(Livro, LivroQueOutrosPodemAlterarRecusado) {
  { TLivroRecibos(Caminho()).Registrar(Exemplo("ANA")); }
  const std::string aberto = "O livro de recibos \"" + Caminho().toStdString() +
                             "\" pode ser alterado por outros usuários; ele não será usado enquanto não for só do"
                             " seu dono (chmod 600)";
  const std::string deOutro =
      "O livro de recibos \"" + Caminho().toStdString() + "\" pertence a outro usuário; ele não será usado";
  const QByteArray antes = Resumo(Caminho());
  for (const mode_t modo : {0620, 0602, 0666}) {
    SCOPED_TRACE(modo);
    ASSERT_EQ(::chmod(QFile::encodeName(Caminho()).constData(), modo), 0);
    try {
      TLivroRecibos livro(Caminho());
      ADD_FAILURE() << "opened";
    } catch (const livro::ErroLivro& erro) {
      EXPECT_EQ(std::string(erro.what()), aberto);
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Caminho()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, modo);
  }
  ASSERT_EQ(::chmod(QFile::encodeName(Caminho()).constData(), 0644), 0);
  EXPECT_EQ(Resumo(Caminho()), antes);
  if (::geteuid() != 0) return;
  // Root with a book of nobody's in root's folder; nobody with root's book.
  ASSERT_EQ(::chown(QFile::encodeName(Caminho()).constData(), 65534, 65534), 0);
  try {
    TLivroRecibos livro(Caminho());
    ADD_FAILURE() << "opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), deOutro);
  }
  ASSERT_EQ(::chown(QFile::encodeName(Caminho()).constData(), 0, 0), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  int codigo = -1;
  const QString saida = Auxiliar({Caminho(), "1"}, &codigo, QStringLiteral("nobody"));
  EXPECT_EQ(codigo, 2);
  EXPECT_EQ(saida.trimmed().toStdString(), "ERRO: " + deOutro);
  EXPECT_EQ(Resumo(Caminho()), antes);
}

// While another copy holds the book open, closing the export's connection
// does not end the WAL: the export itself gives the disk back.
TEST_F(Livro, ExportacaoDevolveOWalAoDisco) {
  TLivroRecibos livro(Caminho());
  Conexao outra(Caminho());  // another copy's connection, idle
  ASSERT_TRUE(outra.Valor("SELECT count(*) FROM recibos").isValid());
  Recibo r = Exemplo(std::string(900, 'A'));
  for (std::string* texto : {&r.enderecoPagador, &r.referente, &r.emitente, &r.enderecoEmitente}) {
    *texto = std::string(900, 'R');
  }
  for (int i = 0; i < 300; ++i) livro.Registrar(r);
  const QString wal = Caminho() + QStringLiteral("-wal");
  ASSERT_GT(QFileInfo(wal).size(), 1 << 20);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro.ExportarCsv(buffer), 300);
  EXPECT_EQ(QFileInfo(wal).size(), 0);
  EXPECT_EQ(livro.Quantidade(), 300);
  // Also when the export is stopped.
  for (int i = 0; i < 300; ++i) livro.Registrar(r);
  ASSERT_GT(QFileInfo(wal).size(), 1 << 20);
  QBuffer parado;
  parado.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro.ExportarCsv(parado, {}, [](std::int64_t) { return false; }), 600);
  EXPECT_EQ(QFileInfo(wal).size(), 0);
}

// Every message whole, for what SQLite says while reading and writing.
TEST(MensagemErroSqlite, CadaCodigoEmPortuguesComOCaminho) {
  const QString c = QStringLiteral("/home/ana/recibos.db");
  const std::string ler = "Não foi possível ler o livro de recibos \"/home/ana/recibos.db\": ";
  const std::string gravar = "Não foi possível gravar no livro de recibos \"/home/ana/recibos.db\": ";
  const std::string emUso = "O livro de recibos \"/home/ana/recibos.db\" está em uso por outra cópia do programa; "
                            "tente de novo em instantes";
  struct Caso {
    int codigo;
    bool escrita;
    std::string esperado;
  };
  const Caso casos[] = {
      {26, false, ler + "o arquivo não é um banco de dados"},          // SQLITE_NOTADB
      {26, true, gravar + "o arquivo não é um banco de dados"},
      {11, false, ler + "o arquivo está danificado"},                  // SQLITE_CORRUPT
      {267, true, gravar + "o arquivo está danificado"},               // SQLITE_CORRUPT_VTAB
      {10, false, ler + "Erro de entrada/saída"},                      // SQLITE_IOERR
      {778, true, gravar + "Erro de entrada/saída"},                   // SQLITE_IOERR_WRITE
      {13, true, "O disco do livro de recibos \"/home/ana/recibos.db\" está cheio"},  // SQLITE_FULL
      {5, true, emUso},                                                // SQLITE_BUSY
      {517, false, emUso},                                             // SQLITE_BUSY_SNAPSHOT
      {6, true, emUso},                                                // SQLITE_LOCKED
      {8, true, "O livro de recibos \"/home/ana/recibos.db\" não pode ser gravado: ele é somente leitura"},
      {1032, true, "O livro de recibos \"/home/ana/recibos.db\" não pode ser gravado: ele é somente leitura"},
      {14, false, ler + "o arquivo ou a sua pasta não pode ser aberto"},  // SQLITE_CANTOPEN
      {3, true, gravar + "Permissão negada"},                          // SQLITE_PERM
      {23, false, ler + "Permissão negada"},                           // SQLITE_AUTH
      {1, true, gravar + "o arquivo não tem a forma de um livro de recibos"},  // no such column, table exists
      {17, false, ler + "o arquivo não tem a forma de um livro de recibos"},   // SQLITE_SCHEMA
      {7, false, ler + "Memória insuficiente"},                        // SQLITE_NOMEM
      {18, true, gravar + "erro 18 do banco de dados"},                // SQLITE_TOOBIG: the number
  };
  for (const Caso& k : casos) {
    EXPECT_EQ(livro::MensagemErroSqlite(k.codigo, k.escrita, c), k.esperado) << k.codigo << " " << k.escrita;
  }
  // With the system's reason behind an I/O failure, that reason.
  const std::string cheio = "O disco do livro de recibos \"/home/ana/recibos.db\" está cheio";
  const std::string montagem =
      "O livro de recibos \"/home/ana/recibos.db\" está num disco somente leitura; nada pode ser gravado nele ali";
  struct CasoSistema {
    int codigo, erro;
    bool escrita;
    std::string esperado;
  };
  const CasoSistema sistema[] = {
      {778, ENOSPC, true, cheio},      // SQLITE_IOERR_WRITE
      {10, EDQUOT, false, cheio},
      {13, ENOSPC, true, cheio},       // SQLITE_FULL
      {14, EROFS, false, montagem},    // SQLITE_CANTOPEN
      {8, EROFS, true, montagem},      // SQLITE_READONLY
      {10, ENAMETOOLONG, true, gravar + "Nome de arquivo muito longo"},
      {14, EACCES, false, ler + "Permissão negada"},
      {14, ENOENT, false, ler + "o arquivo ou a sua pasta não pode ser aberto"},  // says no more than the code
      {5, ENOSPC, true, emUso},        // not an I/O failure: the code says it
      {26, EROFS, false, ler + "o arquivo não é um banco de dados"},
  };
  for (const CasoSistema& k : sistema) {
    EXPECT_EQ(livro::MensagemErroSqlite(k.codigo, k.escrita, c, k.erro), k.esperado) << k.codigo << " " << k.erro;
  }
}

// A small disk of the test's own (root only): a tmpfs mounted on a folder,
// gone with the test.
class Montagem : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root mounts a disk";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=512k") != 0) {
      GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
    }
    montado_ = true;
  }
  void TearDown() override {
    if (montado_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  [[nodiscard]] bool SoLeitura() {
    return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   "size=512k") == 0;
  }
  // Fills the disk to its last byte.
  void Encher() {
    QFile enchimento(dir_.filePath("enchimento"));
    ASSERT_TRUE(enchimento.open(QIODevice::WriteOnly));
    const QByteArray bloco(4096, 'x');
    while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
    }
    enchimento.write(QByteArray(1, 'x'));
  }
  [[nodiscard]] QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
  bool montado_ = false;
};

// A full disk says so, as the book's full disk, whichever of SQLite's
// codes it comes as; the receipts already there are kept.
TEST_F(Montagem, DiscoCheioDizQueEstaCheio) {
  {
    TLivroRecibos livro(Caminho());
    livro.Registrar(Exemplo("ANA"));
  }
  Encher();
  Recibo grande = Exemplo("BIA");
  grande.referente = std::string(300000, 'R');
  try {
    TLivroRecibos livro(Caminho());
    for (int i = 0; i < 100; ++i) livro.Registrar(grande);
    ADD_FAILURE() << "booked on a full disk";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), i18n::Formatar(i18n::mensagens::slivrocheio.Texto(), {Caminho().toStdString()}));
  }
  ASSERT_TRUE(QFile::remove(dir_.filePath("enchimento")));
  EXPECT_EQ(TLivroRecibos(Caminho()).Ler(1)->pagador, "ANA");
}

// A book on a disk mounted read-only is read, and a booking there says
// that the disk is read-only, not that the file cannot be opened.
TEST_F(Montagem, MontagemSoLeituraDizQueEhSoLeitura) {
  {
    TLivroRecibos livro(Caminho());
    livro.Registrar(Exemplo("ANA"));
  }
  ASSERT_TRUE(SoLeitura()) << std::strerror(errno);
  const std::string esperado =
      i18n::Formatar(i18n::mensagens::slivromontagemleitura.Texto(), {Caminho().toStdString()});
  try {
    TLivroRecibos livro(Caminho());
    livro.Registrar(Exemplo("BIA"));
    ADD_FAILURE() << "booked on a read-only disk";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), esperado);
  }
}

// The same, met for real: what the user reads has no word of SQLite's.
TEST_F(Livro, ArquivosEstragadosDaoMensagemInteira) {
  // A book whose pages were overwritten after its header.
  {
    TLivroRecibos livro(Caminho());
    for (int i = 0; i < 50; ++i) livro.Registrar(Exemplo("ANA " + std::to_string(i)));
  }
  {
    QFile f(Caminho());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 8192);
    f.seek(4096);
    f.write(QByteArray(static_cast<qsizetype>(f.size() - 4096), '\x55'));
  }
  try {
    TLivroRecibos livro(Caminho());
    static_cast<void>(livro.Quantidade());
    FAIL() << "a damaged book read";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), "Não foi possível ler o livro de recibos \"" + Caminho().toStdString() +
                                            "\": o arquivo está danificado");
  }
  // A link to nothing.
  const QString link = dir_.filePath("link/recibos.db");
  QDir(dir_.path()).mkpath("link");
  ASSERT_TRUE(QFile::link(dir_.filePath("nada.db"), link));
  try {
    TLivroRecibos livro(link);
    FAIL() << "a link to nothing opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), "Não foi possível abrir o livro de recibos \"" + link.toStdString() +
                                            "\": Arquivo ou pasta inexistente");
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath("nada.db")));
}

// Another program holds the book (locking_mode EXCLUSIVE and a write): the
// payers' completions give up at once instead of waiting.
TEST_F(Livro, CompletarNaoEsperaLivroPreso) {
  TLivroRecibos livro(Caminho(), 3000);
  livro.Registrar(Exemplo("MARIA"));
  Conexao outra(Caminho());
  ASSERT_TRUE(outra.Exec("PRAGMA locking_mode = EXCLUSIVE"));
  ASSERT_TRUE(outra.Exec("BEGIN IMMEDIATE"));
  ASSERT_TRUE(outra.Exec("UPDATE recibos SET local = 'X'"));
  ASSERT_TRUE(outra.Exec("COMMIT"));
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_THROW(static_cast<void>(livro.Pagadores(QStringLiteral("MA"))), livro::ErroLivro);
  EXPECT_LT(relogio.elapsed(), 500);
}

// A page of text pasted into the search: its first words, bounded.
TEST_F(Livro, BuscaUsaSoAsPrimeirasPalavras) {
  TLivroRecibos livro(Caminho());
  Recibo r = Exemplo("ANA BEATRIZ CARLA DIANA ELISA FABIANA GABRIELA HELENA");
  r.referente = "ALUGUEL";
  const auto n = livro.Registrar(r);
  livro.Registrar(Exemplo("ANA"));
  QString colado = QStringLiteral("ana beatriz carla diana elisa fabiana gabriela helena");
  while (colado.size() < 100000) colado += QStringLiteral(" palavraquenaoexiste");
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_EQ(Numeros(livro, {colado, {}, {}}), std::vector<std::int64_t>{n});
  EXPECT_LT(relogio.elapsed(), 2000);
  // Beyond the 100th character nothing counts.
  EXPECT_EQ(Numeros(livro, {QString(200, QLatin1Char(' ')) + "zzz", {}, {}}).size(), 2u);
}

// Receipts left "emitindo" by a copy that ended: settled by what is on disk.
TEST_F(Livro, EmEmissaoDeCopiaQueAcabouViraEmitidoOuInterrompido) {
  { TLivroRecibos criar(Caminho()); }
  int codigo = -1;
  const QString prefixo = dir_.filePath("saida-");
  Auxiliar({Caminho(), "3", prefixo}, &codigo);
  ASSERT_EQ(codigo, 0);
  {
    QFile completo(prefixo + "1.pdf");
    ASSERT_TRUE(completo.open(QIODevice::WriteOnly));
    completo.write("%PDF-1.4\n" + QByteArray(200, 'x') + "\ntrailer\n%%EOF\n");
    QFile cortado(prefixo + "2.pdf");
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    cortado.write("%PDF-1.4\n" + QByteArray(8192, 'x'));
  }
  // A reprint left issuing by a copy from before the program said who issues.
  ASSERT_TRUE(Conexao(Caminho()).Exec(
      "INSERT INTO reimpressoes (numero, em, saida, situacao) VALUES (1, '2026-12-16T10:00:00Z', 'PDF', 'emitindo')"));
  TLivroRecibos livro(Caminho());
  const auto meu = livro.Registrar(Exemplo("ESTA CÓPIA"));  // still issuing, alive
  const auto minha = livro.RegistrarReimpressao(meu, "PDF");
  const auto completo = [](const std::string& saida) { return nucleo::PdfCompleto(QString::fromStdString(saida)); };
  EXPECT_EQ(livro.RecuperarInterrompidos(completo), 4);
  ASSERT_EQ(livro.Reimpressoes(1).size(), 1u);
  EXPECT_EQ(livro.Reimpressoes(1)[0].situacao, Situacao::Interrompido);
  ASSERT_EQ(livro.Reimpressoes(meu).size(), 1u);
  EXPECT_EQ(livro.Reimpressoes(meu)[0].situacao, Situacao::Emitindo);
  EXPECT_GT(minha, 0);
  EXPECT_EQ(livro.Ler(1)->situacao, Situacao::Emitido);
  EXPECT_EQ(livro.Ler(2)->situacao, Situacao::Interrompido);
  EXPECT_EQ(livro.Ler(3)->situacao, Situacao::Interrompido);
  EXPECT_EQ(livro.Ler(meu)->situacao, Situacao::Emitindo);
  EXPECT_EQ(livro.RecuperarInterrompidos(completo), 0);
  EXPECT_EQ(livro::TextoSituacao(Situacao::Interrompido), "Interrompido");
  // Reprinting an interrupted receipt is recorded against it.
  EXPECT_GT(livro.RegistrarReimpressao(2, "PDF"), 0);
}

TEST(ProcessoTerminou, EsteVivoOutroBootNaoEOutraMaquinaNaoSeSabe) {
  // "host machine boot pid start".
  const std::string eu = livro::IdentidadeProcesso();
  EXPECT_FALSE(livro::ProcessoTerminou(eu));
  const QList<QByteArray> p = QByteArray::fromStdString(eu).split(' ');
  ASSERT_EQ(p.size(), 5);
  auto id = [](const QList<QByteArray>& partes) { return partes.join(' ').toStdString(); };
  EXPECT_TRUE(livro::ProcessoTerminou(id({p[0], p[1], "outro-boot", p[3], p[4]})));
  EXPECT_TRUE(livro::ProcessoTerminou(id({p[0], p[1], p[2], p[3], "1"})));  // pid reused
  EXPECT_FALSE(livro::ProcessoTerminou(id({"outra-maquina", "ffffffffffffffffffffffffffffffff", p[2], "1", "1"})));
  EXPECT_TRUE(livro::ProcessoTerminou(""));  // a row from before the program said who issues
  // Old rows name the computer alone: host, boot, pid, start.
  EXPECT_FALSE(livro::ProcessoTerminou(id({p[0], p[2], p[3], p[4]})));
  EXPECT_TRUE(livro::ProcessoTerminou(id({p[0], "outro-boot", p[3], p[4]})));
  EXPECT_FALSE(livro::ProcessoTerminou(id({"outra-maquina", p[2], "1", "1"})));
}

// Another computer with this one's name (a cloned system, "localhost"):
// its receipts being issued after a boot of its own are not taken for
// ours, ended a boot ago. The machine id tells them apart; a computer
// renamed is still this one.
TEST(ProcessoTerminou, MesmoNomeOutraMaquinaNaoSeSabe) {
  const QList<QByteArray> p = QByteArray::fromStdString(livro::IdentidadeProcesso()).split(' ');
  ASSERT_EQ(p.size(), 5);
  if (plataforma::IdentidadeMaquina().empty()) GTEST_SKIP() << "this computer has no machine id";
  ASSERT_EQ(p[1].size(), 32);
  // A keyed hash, not the id the system keeps to itself.
  EXPECT_EQ(p[1].toStdString().find(plataforma::IdentidadeMaquina()), std::string::npos);
  const QByteArray outra(32, 'e');
  auto id = [](const QList<QByteArray>& partes) { return partes.join(' ').toStdString(); };
  EXPECT_FALSE(livro::ProcessoTerminou(id({p[0], outra, "outro-boot", p[3], p[4]})));
  EXPECT_FALSE(livro::ProcessoTerminou(id({p[0], outra, p[2], p[3], "1"})));
  EXPECT_TRUE(livro::ProcessoTerminou(id({"nome-antigo", p[1], "outro-boot", p[3], p[4]})));
  // Without a machine id on the row, the names as before.
  EXPECT_TRUE(livro::ProcessoTerminou(id({p[0], "-", "outro-boot", p[3], p[4]})));
  EXPECT_FALSE(livro::ProcessoTerminou(id({"outra-maquina", "-", "outro-boot", p[3], p[4]})));
}

}  // namespace
