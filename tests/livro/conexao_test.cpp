// The setting Livro= taken apart and put together by the settings dialog:
// each part goes through libpq's own reading of the setting unchanged,
// whatever characters it holds; a service alone stays "service=NAME"; the
// keywords the dialog does not show are kept, a password never.
#include <gtest/gtest.h>

#include <QString>

#include "livro/conexao.h"

namespace {

using livro::TServidorLivro;

TEST(ConexaoDoLivro, CadaParteVoltaComoFoiPelaLeituraDoLibpq) {
  const struct {
    const char* caso;
    TServidorLivro servidor;
  } casos[] = {
      {"the usual office", {"escritorio", "", "recibos", "recibos", "", "", {}}},
      {"every part", {"10.0.0.5", "5433", "recibos", "ana", "require", "", {}}},
      {"a socket's folder as host", {"/tmp/recibo-pg.AbC123", "", "recibos", "recibos", "", "", {}}},
      {"an IPv6 address", {"::1", "5432", "recibos", "", "", "", {}}},
      {"characters of the URI inside the parts",
       {"servidor", "", "livro/2026?a=b&c", "ana@escritório:1", "verify-full", "", {}}},
      {"spaces and accents", {"servidor", "", "recibos da joão", "maria josé", "", "", {}}},
      {"a service with a host", {"escritorio", "", "", "", "", "recibos", {}}},
      {"only a database, the local socket", {"", "", "recibos", "", "", "", {}}},
      {"other keywords kept", {"servidor", "", "recibos", "", "", "", {{"connect_timeout", "5"}, {"sslrootcert", "/etc/ca crt"}}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString conexao = livro::ConexaoDoServidor(c.servidor);
    ASSERT_TRUE(conexao.startsWith(QStringLiteral("postgresql://"))) << conexao.toStdString();
    const std::optional<TServidorLivro> lido = livro::LerServidorLivro(conexao);
    ASSERT_TRUE(lido.has_value()) << conexao.toStdString();
    EXPECT_EQ(lido->host, c.servidor.host) << conexao.toStdString();
    EXPECT_EQ(lido->porta, c.servidor.porta);
    EXPECT_EQ(lido->banco, c.servidor.banco);
    EXPECT_EQ(lido->usuario, c.servidor.usuario);
    EXPECT_EQ(lido->sslmode, c.servidor.sslmode);
    EXPECT_EQ(lido->servico, c.servidor.servico);
    EXPECT_EQ(lido->outros, c.servidor.outros);
  }
}

TEST(ConexaoDoLivro, FormasJaEscritasNoArquivo) {
  // A service alone is written as the setting has always had it.
  EXPECT_EQ(livro::ConexaoDoServidor({"", "", "", "", "", "recibos", {}}), "service=recibos");
  // Both forms a recibo.ini may hold are read into their parts.
  const auto servico = livro::LerServidorLivro(QStringLiteral("service=recibos"));
  ASSERT_TRUE(servico.has_value());
  EXPECT_EQ(*servico, (TServidorLivro{"", "", "", "", "", "recibos", {}}));
  const auto uri = livro::LerServidorLivro(QStringLiteral("postgresql://recibos@escritorio:5433/recibos?sslmode=require"));
  ASSERT_TRUE(uri.has_value());
  EXPECT_EQ(*uri, (TServidorLivro{"escritorio", "5433", "recibos", "recibos", "require", "", {}}));
  // A password is dropped, never carried into the new setting.
  const auto comSenha = livro::LerServidorLivro(QStringLiteral("postgresql://ana:segredo@escritorio/recibos"));
  ASSERT_TRUE(comSenha.has_value());
  EXPECT_EQ(*comSenha, (TServidorLivro{"escritorio", "", "recibos", "ana", "", "", {}}));
  EXPECT_FALSE(livro::ConexaoDoServidor(*comSenha).contains(QStringLiteral("segredo")));
  // What libpq cannot read has no parts.
  EXPECT_FALSE(livro::LerServidorLivro(QStringLiteral("servidor/recibos")).has_value());
  EXPECT_FALSE(livro::LerServidorLivro(QStringLiteral("postgresql://a@b/c?nada=1")).has_value());
}

TEST(ConexaoDoLivro, NomeQueAJanelaMostra) {
  const struct {
    const char* conexao;
    const char* nome;
  } casos[] = {
      {"", ""},
      {"   ", ""},
      {"postgresql://recibos@escritorio/recibos", "escritorio/recibos"},
      {"postgresql://escritorio:5433/livro?sslmode=require", "escritorio/livro"},
      // libpq's defaults: the database of the user's name, the local host.
      {"postgresql://ana@escritorio", "escritorio/ana"},
      {"postgresql:///recibos", "localhost/recibos"},
      {"postgresql://recibos@/recibos?host=/run/postgresql", "/run/postgresql/recibos"},
      {"service=recibos", "service=recibos"},
      {"host=escritorio dbname=recibos", "escritorio/recibos"},
      // Not a connection: not shown, as it may hold a password.
      {"postgresql://ana:segredo@escritorio/recibos?nada=1", "?"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(livro::NomeDoServidor(QString::fromUtf8(c.conexao)).toStdString(), c.nome) << c.conexao;
  }
}

}  // namespace
