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
using suporte::CriarLivroAntigo;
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

// The version of a book read without writing to it, and each step told as
// it begins, in order, up to this version: what the window shows.
TEST_P(Migracao, VersaoLidaSemGravarECadaPassoAnunciado) {
  const int versao = GetParam();
  CriarLivroAntigo(Caminho(), versao);
  const std::string antes = suporte::Conteudo(Caminho());
  EXPECT_EQ(livro::VersaoDoLivro(Caminho()), versao);
  EXPECT_EQ(suporte::Conteudo(Caminho()), antes);
  // No book there, or none of ours: nothing to migrate (opening says why).
  QFile vazio(dir_.filePath(QStringLiteral("vazio.db")));
  ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
  vazio.close();
  QFile alheio(dir_.filePath(QStringLiteral("alheio.db")));
  ASSERT_TRUE(alheio.open(QIODevice::WriteOnly));
  alheio.write("não é um livro");
  alheio.close();
  for (const char* nome : {"nada.db", "vazio.db", "alheio.db"}) {
    EXPECT_EQ(livro::VersaoDoLivro(dir_.filePath(QString::fromLatin1(nome))), 0) << nome;
  }
  std::vector<int> passos;
  { TLivroRecibos livro(Caminho(), 3000, [&passos](int v) { passos.push_back(v); }); }
  std::vector<int> esperados;
  for (int v = versao + 1; v <= TLivroRecibos::kVersaoEsquema; ++v) esperados.push_back(v);
  EXPECT_EQ(passos, esperados);
  EXPECT_EQ(livro::VersaoDoLivro(Caminho()), TLivroRecibos::kVersaoEsquema);
  passos.clear();
  { TLivroRecibos deNovo(Caminho(), 3000, [&passos](int v) { passos.push_back(v); }); }
  EXPECT_TRUE(passos.empty()) << "a book of this version has no step to take";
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
