// An office's book on the test server set up as its owner sets it up
// (--preparar-servidor): a database of its own owned by its own user, and a
// desk that logs in as a member of the desks' role. The desk books,
// reprints, cancels with a reason, reads and settles; every other write is
// refused by the server itself, tried through raw SQL as a desk bypassing
// the program would try it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <cstdio>

#include "i18n/mensagens.h"
#include "interno.h"
#include "i18n/tabelarecursos.h"
#include "livro/livro.h"
#include "nucleo/arquivos.h"
#include "nucleo/linhacomando.h"
#include "nucleo/localconfiguracao.h"
#include "plataforma/plataforma.h"
#include "suporte/recibos.h"
#include "suporte/sql.h"

namespace {

namespace msg = i18n::mensagens;
using livro::Situacao;

constexpr const char* kBanco = "escritorio_teste";
constexpr const char* kPapel = "escritorio_teste_balcao";

// The folder of the test server's socket (RECIBO_TESTE_PG_URI is
// postgresql://recibos@/recibos?host=DIR).
QString PastaServidor() {
  return QUrlQuery(QUrl(qEnvironmentVariable("RECIBO_TESTE_PG_URI"))).queryItemValue(QStringLiteral("host"));
}
QString Uri(const char* usuario, const char* banco = kBanco) {
  return QStringLiteral("postgresql://%1@/%2?host=%3").arg(QLatin1String(usuario), QLatin1String(banco),
                                                           PastaServidor());
}

// A connection of the test's own as `usuario` to `banco`.
suporte::ConexaoCrua Sessao(const char* usuario, const char* banco = kBanco) {
  return suporte::ConexaoCrua(true, Uri(usuario, banco));
}

class Escritorio : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PastaServidor().isEmpty()) GTEST_SKIP() << "no PostgreSQL server for the tests (scripts/test starts one as root)";
    Limpar();
    auto admin = Sessao("postgres", "postgres");
    ASSERT_TRUE(admin.Aberta()) << "the test server's superuser cannot connect";
    admin.Exec(QStringLiteral("CREATE ROLE dono_teste LOGIN CREATEROLE"));
    admin.Exec(QStringLiteral("CREATE DATABASE %1 OWNER dono_teste").arg(QLatin1String(kBanco)));
    // As an older cluster has it: every user may create in "public".
    auto banco = Sessao("postgres", kBanco);
    banco.Exec(QStringLiteral("GRANT CREATE ON SCHEMA public TO PUBLIC"));
  }
  void TearDown() override {
    if (!PastaServidor().isEmpty()) Limpar();
  }
  static void Limpar() {
    auto admin = Sessao("postgres", "postgres");
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(kBanco)));
    admin.Exec(QStringLiteral("DROP ROLE IF EXISTS mesa_teste, %1, dono_teste").arg(QLatin1String(kPapel)));
  }
  // The desk's user, a member of the desks' role.
  static void CriarMesa() {
    auto admin = Sessao("postgres", "postgres");
    admin.Exec(QStringLiteral("CREATE ROLE mesa_teste LOGIN IN ROLE %1").arg(QLatin1String(kPapel)));
  }
  [[nodiscard]] static std::string Servidor(const char* usuario) {
    return QStringLiteral("%1@%2/%3").arg(QLatin1String(usuario), PastaServidor(), QLatin1String(kBanco)).toStdString();
  }
};

// The owner's one run: the book made, the role made and given its rights,
// the schema closed to other users; the message names the role.
TEST_F(Escritorio, PrepararServidorPelaLinhaDeComando) {
  QTemporaryDir pasta;
  std::FILE* saida = std::tmpfile();
  std::FILE* erros = std::tmpfile();
  const int codigo = nucleo::ExecutarLinhaDeComando(
      QStringLiteral("quarvel-recibo"), {QStringLiteral("--preparar-servidor"), Uri("dono_teste")},
      nucleo::LocalConfiguracaoNoArquivo(pasta.filePath(QStringLiteral("recibo.ini"))), saida, erros);
  auto ler = [](std::FILE* f) {
    std::string texto(4096, '\0');
    std::rewind(f);
    texto.resize(std::fread(texto.data(), 1, texto.size(), f));
    std::fclose(f);
    return texto;
  };
  const std::string escrito = ler(saida), erro = ler(erros);
  EXPECT_EQ(codigo, 0) << erro;
  EXPECT_EQ(escrito, i18n::Formatar(msg::sservidorpreparado.Texto(), {Servidor("dono_teste"), kPapel, kPapel}) + "\n");
  EXPECT_TRUE(erro.empty()) << erro;
  auto banco = Sessao("postgres", kBanco);
  EXPECT_EQ(banco.Valor(QStringLiteral("SELECT versao FROM livro_recibos")).toInt(), livro::TLivroSql::kVersaoEsquema);
  EXPECT_FALSE(banco.Valor(QStringLiteral("SELECT has_schema_privilege('%1', 'public', 'CREATE')").arg(kPapel)).toBool());
  // Run again (after an upgrade of the program): the same, nothing twice.
  EXPECT_EQ(livro::PrepararServidor(Uri("dono_teste")),
            i18n::Formatar(msg::sservidorpreparado.Texto(), {Servidor("dono_teste"), kPapel, kPapel}));
}

// The desk does its day's work through the program: booking (items, the
// PDF named after the number), reprinting, cancelling, a correction, the
// settling of a receipt left by a process that ended. The book records
// who cancelled, where, and when by the server's clock.
TEST_F(Escritorio, MesaRegistraReimprimeCancelaEAcerta) {
  (void)livro::PrepararServidor(Uri("dono_teste"));
  CriarMesa();
  livro::TLivroPostgres mesa(Uri("mesa_teste"));
  livro::Recibo r = suporte::ReciboDoLivro("ANA");
  r.itens = {{"ALUGUEL", 140000}, {"CONDOMÍNIO", 10000}};
  EXPECT_EQ(mesa.Registrar(r, [](std::int64_t n) { return "/tmp/Recibo " + std::to_string(n) + ".pdf"; }), 1);
  mesa.Concluir(1, Situacao::Emitido);
  EXPECT_EQ(mesa.Ler(1)->saida, "/tmp/Recibo 1.pdf");
  EXPECT_EQ(mesa.Ler(1)->itens, r.itens);
  const std::int64_t reimpressao = mesa.RegistrarReimpressao(1, "PDF");
  mesa.ConcluirReimpressao(reimpressao, Situacao::Emitido);
  ASSERT_EQ(mesa.Reimpressoes(1).size(), 1u);
  EXPECT_EQ(mesa.Reimpressoes(1)[0].situacao, Situacao::Emitido);

  EXPECT_EQ(mesa.Registrar(suporte::ReciboDoLivro("BIA")), 2);
  mesa.Cancelar(2, "  valor   errado ");
  livro::Recibo correcao = suporte::ReciboDoLivro("ANA");
  correcao.substitui = 1;
  EXPECT_EQ(mesa.Registrar(correcao), 3);
  for (std::int64_t n : {1, 2}) {
    const livro::Recibo cancelado = *mesa.Ler(n);
    EXPECT_EQ(cancelado.situacao, Situacao::Cancelado);
    EXPECT_EQ(cancelado.canceladoPor, plataforma::NomeUsuario());
    EXPECT_EQ(cancelado.canceladoMaquina, plataforma::NomeComputador());
    EXPECT_EQ(cancelado.canceladoEm.size(), 20u) << cancelado.canceladoEm;
  }
  EXPECT_EQ(mesa.Ler(2)->motivoCancelamento, "valor errado");
  EXPECT_EQ(mesa.Ler(1)->motivoCancelamento, "Substituído pelo Nº 000003");
  EXPECT_EQ(mesa.Ler(1)->substituidoPor, 3);
  auto dono = Sessao("dono_teste", kBanco);
  EXPECT_EQ(dono.Valor(QStringLiteral("SELECT string_agg(cancelado_papel, ',' ORDER BY numero) FROM recibos"
                                      " WHERE situacao = 'cancelado'")).toString(),
            QStringLiteral("mesa_teste,mesa_teste"));

  // A receipt of another process of this desk, which ended mid-issue.
  QTemporaryDir pasta;
  const QString prefixo = pasta.filePath(QStringLiteral("saida-"));
  QProcess outro;
  outro.start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), {Uri("mesa_teste"), QStringLiteral("1"), prefixo});
  ASSERT_TRUE(outro.waitForFinished(60000));
  ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
  const auto completo = [](const std::string& saida) { return nucleo::PdfCompleto(QString::fromStdString(saida)); };
  EXPECT_EQ(mesa.RecuperarInterrompidos(completo), 1);
  EXPECT_EQ(mesa.Ler(4)->situacao, Situacao::Interrompido);
  EXPECT_EQ(mesa.ProximoNumero(), 5);
}

// The booking's time is the server's: the function has no parameter for
// it and writes its own transaction's time.
TEST_F(Escritorio, HoraDoRegistroEDoRelogioDoServidor) {
  (void)livro::PrepararServidor(Uri("dono_teste"));
  CriarMesa();
  auto mesa = Sessao("mesa_teste", kBanco);
  mesa.Exec(QStringLiteral("BEGIN"));
  const qlonglong n = mesa.Valor(QStringLiteral(
      "SELECT recibo_registrar(100, 'L', '2026-12-16', 'ANA', 'E', 'UM REAL', 'R', 'EM', 'C', 'EE', 'PDF', '', '', '',"
      " 0, '', '', 'ana', 'u', 'm')")).toLongLong();
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(mesa.Valor(QStringLiteral("SELECT emitido_em = to_char(now() AT TIME ZONE 'UTC',"
                                        " 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') FROM recibos WHERE numero = 1"))
                  .toBool());
  mesa.Exec(QStringLiteral("COMMIT"));
}

// Everything else a desk might try behind the program's back is refused by
// the server, and the book stays as it was: no amount or text changed, no
// receipt deleted, no cancellation without a reason, no counter set back,
// no output or item slipped into a receipt already booked, no object of
// its own in the book's schema.
TEST_F(Escritorio, MesaNaoReescreveOLivro) {
  (void)livro::PrepararServidor(Uri("dono_teste"));
  CriarMesa();
  {
    livro::TLivroPostgres mesa(Uri("mesa_teste"));
    for (const char* nome : {"ANA", "BIA"}) mesa.Concluir(mesa.Registrar(suporte::ReciboDoLivro(nome)), Situacao::Emitido);
  }
  auto mesa = Sessao("mesa_teste", kBanco);
  ASSERT_TRUE(mesa.Aberta());
  const QString semDireito = QStringLiteral("42501");
  struct Caso {
    const char* sql;
    QString sqlstate;
  };
  const Caso casos[] = {
      {"UPDATE recibos SET valor_centavos = 1 WHERE numero = 1", semDireito},
      {"UPDATE recibos SET pagador = 'OUTRO', valor_extenso = 'UM CENTAVO'", semDireito},
      {"UPDATE recibos SET situacao = 'cancelado' WHERE numero = 2", semDireito},
      {"DELETE FROM recibos WHERE numero = 2", semDireito},
      {"TRUNCATE recibos CASCADE", semDireito},
      {"INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
       " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
       " VALUES (9, '', 1, '', '', '', '', '', '', '', '', '', '', 'emitido')",
       semDireito},
      {"UPDATE livro_recibos SET ultimo_numero = 0", semDireito},
      {"DELETE FROM itens", semDireito},
      {"UPDATE totais_dia SET centavos = 0", semDireito},
      {"UPDATE reimpressoes SET situacao = 'emitido'", semDireito},
      {"SELECT recibo_cancelar('   ', 'u', 'm', 2)", QStringLiteral("22023")},
      {"SELECT recibo_concluir('cancelado', 2)", QStringLiteral("22023")},
      {"SELECT recibo_saida('/tmp/outro.pdf', 1)", semDireito},
      {"SELECT recibo_item(1, 9, 'DESCONTO', -150000, false)", semDireito},
      {"CREATE TABLE public.recibos_mesa (x integer)", semDireito},
      {"CREATE FUNCTION public.now() RETURNS timestamptz LANGUAGE sql AS 'SELECT NULL::timestamptz'", semDireito},
      {"SELECT livro_recibos_contador()", semDireito},
  };
  for (const Caso& c : casos) EXPECT_EQ(mesa.Erro(QString::fromLatin1(c.sql)), c.sqlstate) << c.sql;
  // Concluding a receipt that went out already changes nothing.
  mesa.Exec(QStringLiteral("SELECT recibo_concluir('falhou', 1)"));

  auto dono = Sessao("dono_teste", kBanco);
  EXPECT_EQ(dono.Valor(QStringLiteral("SELECT string_agg(numero || ':' || valor_centavos || ':' || pagador || ':' ||"
                                      " situacao || ':' || saida, ',' ORDER BY numero) FROM recibos"))
                .toString(),
            QStringLiteral("1:10000:ANA:emitido:PDF,2:10000:BIA:emitido:PDF"));
  EXPECT_EQ(dono.Valor(QStringLiteral("SELECT count(*) FROM itens")).toInt(), 0);
  // Not even the owner sets the counter back; the numbering goes on.
  EXPECT_EQ(dono.Erro(QStringLiteral("UPDATE livro_recibos SET ultimo_numero = 0")), QStringLiteral("23514"));
  EXPECT_EQ(dono.Erro(QStringLiteral("UPDATE livro_recibos SET ultimo_numero = 1")), QStringLiteral("23514"));
  EXPECT_EQ(livro::TLivroPostgres(Uri("mesa_teste")).Registrar(suporte::ReciboDoLivro("CAIO")), 3);
}

// An office's book prepared by an older version (7) and brought to this one
// by its owner: the desks' functions that took new values are made again,
// and the desks may still call them, the new values kept.
TEST_F(Escritorio, LivroDaVersao7PreparadoMigraEAMesaSegueRegistrando) {
  {
    auto dono = Sessao("dono_teste", kBanco);
    ASSERT_TRUE(dono.Aberta());
    for (int passo = 1; passo <= 7; ++passo) {
      for (const char* sql : livro::interno::PassoEsquema(passo, livro::interno::Dialeto::Postgres)) {
        ASSERT_TRUE(dono.Exec(QString::fromUtf8(sql))) << sql;
      }
    }
    ASSERT_TRUE(dono.Exec(QStringLiteral("UPDATE livro_recibos SET versao = 7")));
    // As that version's preparation left it.
    ASSERT_TRUE(dono.Exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(QLatin1String(kPapel))));
    ASSERT_TRUE(dono.Exec(QStringLiteral("GRANT SELECT ON TABLE livro_recibos, recibos, reimpressoes, itens, totais_dia"
                                         " TO %1").arg(QLatin1String(kPapel))));
    ASSERT_TRUE(dono.Exec(QStringLiteral("GRANT EXECUTE ON FUNCTION recibo_registrar, recibo_saida, recibo_item,"
                                         " recibo_concluir, recibo_reimprimir, recibo_concluir_reimpressao,"
                                         " recibo_cancelar TO %1").arg(QLatin1String(kPapel))));
  }
  CriarMesa();
  { livro::TLivroPostgres migrado(Uri("dono_teste")); }
  auto dono = Sessao("dono_teste", kBanco);
  EXPECT_EQ(dono.Valor(QStringLiteral("SELECT versao FROM livro_recibos")).toInt(), livro::TLivroSql::kVersaoEsquema);
  EXPECT_EQ(dono.Valor(QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname IN ('recibo_registrar', 'recibo_item')"))
                .toInt(),
            2);

  livro::TLivroPostgres mesa(Uri("mesa_teste"));
  livro::Recibo r = suporte::ReciboDoLivro("ANA");
  r.cpfCnpjPagador = "123.456.789-09";
  r.emailPagador = "ana@exemplo.com.br";
  r.itens = {{"ALUGUEL", 9000, false}, {"IPTU", 1000, true}};
  EXPECT_EQ(mesa.Registrar(r), 1);
  const livro::Recibo lido = *mesa.Ler(1);
  EXPECT_EQ(lido.cpfCnpjPagador, r.cpfCnpjPagador);
  EXPECT_EQ(lido.emailPagador, r.emailPagador);
  EXPECT_EQ(lido.itens, r.itens);
}

// Set up by a user who may not: the message says what the administrator
// must do, and nothing is given; a desk cannot set up the book.
TEST_F(Escritorio, PrepararSemDireitosDizOQueFazer) {
  auto admin = Sessao("postgres", "postgres");
  admin.Exec(QStringLiteral("ALTER ROLE dono_teste NOCREATEROLE"));
  try {
    (void)livro::PrepararServidor(Uri("dono_teste"));
    ADD_FAILURE() << "a role was made by a user who may not make roles";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::sprepararpapel.Texto(), {kPapel, Servidor("dono_teste"), kPapel}));
  }
  admin.Exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(QLatin1String(kPapel)));
  (void)livro::PrepararServidor(Uri("dono_teste"));
  CriarMesa();
  try {
    (void)livro::PrepararServidor(Uri("mesa_teste"));
    ADD_FAILURE() << "a desk set up the book";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              i18n::Formatar(msg::sprepararsodono.Texto(), {"dono_teste", Servidor("mesa_teste")}));
  }
}

}  // namespace
