// The receipt book: numbering, situations, reprints, payers, history and
// CSV on real SQLite files; schema migration and refusal; a book that cannot
// be written (read-only, held by another copy); two copies booking at once.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "csv.h"
#include "livro/livro.h"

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

// The file read back: header, then one row per receipt, fields as stored.
TEST_F(Livro, CsvLidoDeVoltaDaOLivro) {
  TLivroRecibos livro(Caminho());
  std::vector<Recibo> recibos = {Exemplo("ANA; \"A\" E CIA", 123456), Exemplo("=SOMA(A1)", 5),
                                 Exemplo("JOSÉ", 99999999999999)};
  recibos[1].referente = "LINHA\nQUEBRADA";
  for (Recibo& r : recibos) r.numero = livro.Registrar(r);
  livro.Concluir(1, Situacao::Emitido);

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(livro.ExportarCsv(buffer), 3);
  const QByteArray bytes = buffer.data();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // Lines end in CR LF; a quoted field may hold a bare LF.
  const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 4);
  EXPECT_EQ(linhas[0], "Número;Data;Emitido em;Pagador;Endereço do pagador;Valor;Valor por extenso;"
                       "Referente a;Emitente;CPF/CNPJ;Endereço do emitente;Local;Saída;Situação");
  const QStringList valores = {"1.234,56", "0,05", "999.999.999.999,99"};
  for (int i = 1; i <= 3; ++i) {
    const std::vector<QString> c = CamposCsv(linhas[i]);
    ASSERT_EQ(c.size(), 14u) << linhas[i].toStdString();
    const std::int64_t numero = c[0].toLongLong();
    const Recibo r = *livro.Ler(numero);
    EXPECT_EQ(numero, 4 - i);  // newest first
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
    EXPECT_EQ(c[13], numero == 1 ? "emitido" : "emitindo");
  }
}

// A book of the first schema, as it stood on disk: receipts alone.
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
    ASSERT_TRUE(c.Exec("PRAGMA user_version = 7"));
  }
  const QByteArray antes = Resumo(Caminho());
  try {
    TLivroRecibos livro(Caminho());
    FAIL() << "a newer book was opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              "O livro de recibos \"" + Caminho().toStdString() +
                  "\" foi gravado por uma versão mais nova do programa (esquema 7); ele não será "
                  "alterado");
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

TEST(NumeroFormatado, SeisDigitosNoMinimo) {
  EXPECT_EQ(livro::NumeroFormatado(1), "000001");
  EXPECT_EQ(livro::NumeroFormatado(123), "000123");
  EXPECT_EQ(livro::NumeroFormatado(1234567), "1234567");
}

TEST(CentavosDoValor, ComoOPapelMostra) {
  struct Caso {
    double valor;
    std::int64_t centavos;
  };
  const Caso casos[] = {{100.0, 10000}, {2500.10, 250010}, {0.0, 0}, {0.005, 1}, {1234.5, 123450},
                        {999999999999.99, 99999999999999}};
  for (const Caso& c : casos) EXPECT_EQ(livro::CentavosDoValor(c.valor), c.centavos) << c.valor;
}

}  // namespace
