// Books on SQLite files as earlier versions of the program left them, each
// brought to this version with its receipts, their words and numbers; a
// book of a newer version refused and left byte for byte. (A file that is
// no book: livro_test.cpp; a server's book of an earlier version:
// motores_test.cpp.)
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <string>
#include <vector>

#include "livro/livro.h"
#include "suporte/arquivos.h"
#include "suporte/recibos.h"
#include "suporte/sql.h"

namespace {

using livro::Recibo;
using livro::Situacao;
using livro::TLivroRecibos;
using suporte::ConexaoCrua;
using suporte::ReciboDoLivro;

class Versoes : public ::testing::Test {
 protected:
  [[nodiscard]] QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
};

// The history of `filtro`, its first 100 rows.
std::vector<std::int64_t> Numeros(const livro::TLivro& livro, const livro::FiltroHistorico& filtro) {
  std::vector<std::int64_t> n;
  for (const auto& linha : livro.PaginaHistorico(filtro, nullptr, 100)) n.push_back(linha.numero);
  return n;
}

// A book of the first schema, as it stood on disk: receipts alone.
TEST_F(Versoes, EsquemaAntigoMigradoSemPerderRecibos) {
  {
    ConexaoCrua c(false, Caminho());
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
  ConexaoCrua c(false, Caminho());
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
  EXPECT_EQ(livro.Registrar(ReciboDoLivro("NOVO")), 3);
  livro.RegistrarReimpressao(1, "PDF");
  EXPECT_EQ(livro.Reimpressoes(1).size(), 1u);
}

// Books as earlier versions of the program left them on disk, marked as
// ours, with a receipt gone from the end (its number is never given again)
// and, from version 2 on, a reprint.
class Migracao : public ::testing::TestWithParam<int> {
 protected:
  [[nodiscard]] QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
};

void CriarLivroAntigo(const QString& caminho, int versao) {
  ConexaoCrua c(false, caminho);
  const QString colunas = QStringLiteral(
      "numero INTEGER PRIMARY KEY AUTOINCREMENT, emitido_em TEXT NOT NULL,"
      " valor_centavos INTEGER NOT NULL, local TEXT NOT NULL, data TEXT NOT NULL,"
      " pagador TEXT NOT NULL, endereco_pagador TEXT NOT NULL, valor_extenso TEXT NOT NULL,"
      " referente TEXT NOT NULL, emitente TEXT NOT NULL, cpf_cnpj TEXT NOT NULL,"
      " endereco_emitente TEXT NOT NULL, saida TEXT NOT NULL,");
  if (versao < 3) {
    c.Exec("CREATE TABLE recibos (" + colunas +
           " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))");
  } else {
    c.Exec("CREATE TABLE recibos (" + colunas +
           " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido')),"
           " processo TEXT NOT NULL DEFAULT '')");
  }
  if (versao >= 2) {
    c.Exec(QStringLiteral("CREATE TABLE reimpressoes (id INTEGER PRIMARY KEY,"
                          " numero INTEGER NOT NULL REFERENCES recibos (numero), em TEXT NOT NULL,"
                          " saida TEXT NOT NULL, situacao TEXT NOT NULL%1)")
               .arg(versao >= 3 ? QStringLiteral(", processo TEXT NOT NULL DEFAULT ''") : QString()));
    c.Exec("CREATE VIRTUAL TABLE recibos_busca USING fts5 (pagador, referente, content = 'recibos',"
           " content_rowid = 'numero', tokenize = 'unicode61 remove_diacritics 2')");
    c.Exec("CREATE INDEX recibos_pagador ON recibos (pagador, numero)");
    c.Exec("CREATE INDEX recibos_data ON recibos (data, numero)");
    c.Exec("CREATE TRIGGER recibos_busca_inclusao AFTER INSERT ON recibos BEGIN"
           " INSERT INTO recibos_busca (rowid, pagador, referente)"
           " VALUES (new.numero, new.pagador, new.referente); END");
    c.Exec("CREATE TRIGGER recibos_busca_exclusao AFTER DELETE ON recibos BEGIN"
           " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"
           " VALUES ('delete', old.numero, old.pagador, old.referente); END");
  }
  if (versao >= 4) c.Exec("CREATE INDEX recibos_valor ON recibos (valor_centavos, numero)");
  c.Exec("INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
         " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao) VALUES"
         " (1, '2025-01-02T10:00:00Z', 5000, 'RIO', '2025-01-02', 'JOÃO ANTIGO', 'RUA A', 'CINQUENTA REAIS',"
         " 'LUZ', 'EMITENTE ANTIGO', '111.444.777-35', 'RUA DO EMITENTE', 'PDF', 'emitido'),"
         " (2, '2025-01-03T10:00:00Z', 7000, 'RIO', '2025-01-03', 'MARIA ANTIGA', 'RUA B', 'SETENTA REAIS',"
         " 'ÁGUA', 'EMITENTE ANTIGO', '111.444.777-35', 'RUA DO EMITENTE', 'PDF', 'falhou'),"
         " (3, '2025-01-04T10:00:00Z', 9000, 'RIO', '2025-01-04', 'APAGADO', 'RUA C', 'NOVENTA REAIS',"
         " 'GÁS', 'EU', '', '', 'PDF', 'emitido')");
  c.Exec("DELETE FROM recibos WHERE numero = 3");
  if (versao >= 2) {
    c.Exec("INSERT INTO reimpressoes (numero, em, saida, situacao) VALUES (1, '2025-02-01T10:00:00Z', 'lp', 'emitido')");
  }
  c.Exec(QStringLiteral("PRAGMA application_id = %1").arg(TLivroRecibos::kIdAplicacao));
  c.Exec(QStringLiteral("PRAGMA user_version = %1").arg(versao));
}

TEST_P(Migracao, ReciboseNumeracaoFicamENovasColunasVazias) {
  const int versao = GetParam();
  CriarLivroAntigo(Caminho(), versao);
  TLivroRecibos livro(Caminho());
  {
    ConexaoCrua c(false, Caminho());
    EXPECT_EQ(c.Valor("PRAGMA user_version").toInt(), TLivroRecibos::kVersaoEsquema);
    EXPECT_EQ(c.Valor("SELECT count(*) FROM sqlite_master WHERE name IN"
                      " ('recibos_valor', 'recibos_emitente', 'recibos_pagador', 'recibos_data')").toInt(), 4);
  }
  EXPECT_EQ(livro.Quantidade(), 2);
  const Recibo um = *livro.Ler(1);
  EXPECT_EQ(um.pagador, "JOÃO ANTIGO");
  EXPECT_EQ(um.valorCentavos, 5000);
  EXPECT_EQ(um.emitidoEm, "2025-01-02T10:00:00Z");
  EXPECT_EQ(um.situacao, Situacao::Emitido);
  EXPECT_EQ(livro.Ler(2)->situacao, Situacao::Falhou);
  for (const Recibo& r : {um, *livro.Ler(2)}) {
    EXPECT_EQ(r.formaPagamento + r.referenciaPagamento + r.motivoCancelamento + r.canceladoEm, "");
    EXPECT_EQ(r.substitui + r.substituidoPor, 0);
  }
  EXPECT_EQ(livro.Reimpressoes(1).size(), versao >= 2 ? 1u : 0u);
  // The search, the issuers and the payers find the old rows.
  EXPECT_EQ(Numeros(livro, {QStringLiteral("agua"), {}, {}}), std::vector<std::int64_t>{2});
  ASSERT_EQ(livro.Emitentes(QStringLiteral("EMITENTE")).size(), 1u);
  EXPECT_EQ(livro.Emitentes(QStringLiteral("EMITENTE"))[0].cpfCnpj, "111.444.777-35");
  // The number of the receipt gone is not given again; an old receipt can
  // be cancelled and replaced.
  livro.Cancelar(2, "valor errado");
  Recibo correcao = ReciboDoLivro("JOÃO ANTIGO");
  correcao.substitui = 1;
  EXPECT_EQ(livro.Registrar(correcao), 4);
  EXPECT_EQ(livro.Ler(1)->substituidoPor, 4);
  EXPECT_EQ(livro.Ler(2)->situacao, Situacao::Cancelado);
}

INSTANTIATE_TEST_SUITE_P(Versoes, Migracao, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return "Versao" + std::to_string(i.param); });

// A book of a newer version of the program is not touched: no journal of
// ours beside it either.
TEST_F(Versoes, EsquemaMaisNovoRecusadoEIntocado) {
  {
    ConexaoCrua c(false, Caminho());
    ASSERT_TRUE(c.Exec("CREATE TABLE recibos (numero INTEGER PRIMARY KEY, outra_coisa TEXT)"));
    ASSERT_TRUE(c.Exec(QStringLiteral("PRAGMA user_version = %1").arg(TLivroRecibos::kVersaoEsquema + 1)));
  }
  const std::string antes = suporte::Conteudo(Caminho());
  try {
    TLivroRecibos livro(Caminho());
    FAIL() << "a newer book was opened";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()),
              "O livro de recibos \"" + Caminho().toStdString() +
                  "\" foi gravado por uma versão mais nova do programa (esquema " +
                  std::to_string(TLivroRecibos::kVersaoEsquema + 1) + "); ele não será alterado");
  }
  EXPECT_EQ(suporte::Conteudo(Caminho()), antes);
  EXPECT_FALSE(QFile::exists(Caminho() + "-wal"));
}

}  // namespace
