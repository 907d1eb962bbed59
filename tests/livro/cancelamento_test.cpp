// Cancelling a booked receipt, replacing it by a correction, the payment
// form and the issuers' completions, on real SQLite files; books of earlier
// schema versions migrated with their receipts.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "csv.h"
#include "livro/livro.h"

namespace {

using livro::ErroLivro;
using livro::Recibo;
using livro::Situacao;
using livro::TLivroRecibos;

// Follows a receipt from booking through completion, cancellation or replacement, and reads the
// outcome back by number, in the history list and in the CSV. Numbers are written out as literals
// because a new book counts from 1, so the order of the Registrar calls is part of what each test
// expects. Refusals are compared by their full message, caught by Erro. The last test runs once
// per old schema version: CriarLivroAntigo writes the file by hand through Sql and closes it, and
// only then does TLivroRecibos open and migrate it.
Recibo Novo(std::string pagador, std::string emitente = "MARIA & FILHOS", std::string cpf = "111.444.777-35") {
  Recibo r;
  r.valorCentavos = 250010;
  r.local = "SÃO PAULO";
  r.data = "2026-12-16";
  r.pagador = std::move(pagador);
  r.enderecoPagador = "RUA DAS FLORES, 10";
  r.valorExtenso = "DOIS MIL E QUINHENTOS REAIS E DEZ CENTAVOS";
  r.referente = "ALUGUEL DE DEZEMBRO";
  r.emitente = std::move(emitente);
  r.cpfCnpj = std::move(cpf);
  r.enderecoEmitente = "AV. BRASIL, 500";
  r.saida = "PDF";
  return r;
}

// The receipt numbers in the order of the history list, newest first. Only the first page of 100
// is read, plenty for these small books.
std::vector<std::int64_t> Numeros(const livro::TLivro& l, const livro::FiltroHistorico& f) {
  std::vector<std::int64_t> n;
  for (const auto& linha : l.PaginaHistorico(f, nullptr, 100)) n.push_back(linha.numero);
  return n;
}

// The message of the ErroLivro that `f` throws; "" when it throws none.
template <typename F>
std::string Erro(F&& f) {
  // Only ErroLivro is caught. Any other exception leaves the function and fails the test, so it
  // cannot pass for a refusal by the book.
  try {
    f();
  } catch (const ErroLivro& e) {
    return e.what();
  }
  return {};
}

// A raw connection of the test's own.
class Sql {
 public:
  // Qt keeps connections in one table by name for the whole process, and reusing a name would
  // replace the earlier connection. The counter gives each object its own: "cancelamento-1",
  // "cancelamento-2" and so on.
  explicit Sql(const QString& caminho) : nome_(QStringLiteral("cancelamento-%1").arg(++contador)) {
    auto bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome_);
    bd.setDatabaseName(caminho);
    bd.open();
  }
  // The handle is a temporary in its own block, gone before removeDatabase, which must find no
  // copy in use. The false keeps the lookup from opening the connection again just to close it.
  ~Sql() {
    { QSqlDatabase::database(nome_, false).close(); }
    QSqlDatabase::removeDatabase(nome_);
  }
  // A failing statement marks the test as failed and shows its SQL, but the statements after it
  // still run.
  bool Exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(nome_));
    const bool ok = q.exec(sql);
    EXPECT_TRUE(ok) << sql.toStdString();
    return ok;
  }
  // First column of the first row. A failed query or an empty result gives an invalid QVariant,
  // which toInt() turns into 0, so a comparison with a version or a count above zero fails.
  QVariant Valor(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(nome_));
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
  }

 private:
  static inline int contador = 0;
  QString nome_;
};

// A new directory for each test, so numbering starts over and no cancellation carries into the
// next one.
class Cancelamento : public ::testing::Test {
 protected:
  QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
};

TEST_F(Cancelamento, FicaNoLivroComMotivoEHoraEUmaVezSo) {
  TLivroRecibos livro(Caminho());
  const std::int64_t n = livro.Registrar(Novo("JOSÉ DA SILVA"));
  livro.Concluir(n, Situacao::Emitido);
  livro.Registrar(Novo("ANA"));

  // The reason is required: empty or blank is refused and nothing changes.
  for (const char* vazio : {"", "   ", "\t \n"}) {
    EXPECT_EQ(Erro([&] { livro.Cancelar(n, vazio); }), "Informe o motivo do cancelamento") << "[" << vazio << "]";
    EXPECT_EQ(livro.Ler(n)->situacao, Situacao::Emitido);
  }
  // The stored time has whole seconds while the clock has milliseconds. A cancellation at
  // 06:02:29.700 is kept as 06:02:29, earlier than a clock read just before it, hence the second
  // of slack.
  const QDateTime antes = QDateTime::currentDateTimeUtc().addSecs(-1);
  // The blanks around the reason are there to be trimmed; the ones inside it stay.
  livro.Cancelar(n, "  valor errado ");
  const Recibo r = *livro.Ler(n);
  EXPECT_EQ(r.situacao, Situacao::Cancelado);
  EXPECT_EQ(r.motivoCancelamento, "valor errado");
  const QDateTime em = QDateTime::fromString(QString::fromStdString(r.canceladoEm), Qt::ISODate);
  EXPECT_TRUE(em.isValid() && em.timeSpec() == Qt::UTC) << r.canceladoEm;
  EXPECT_EQ(r.canceladoEm.size(), 20u) << r.canceladoEm;  // "2026-12-16T06:02:29Z"
  EXPECT_GE(em, antes);
  EXPECT_LE(em, QDateTime::currentDateTimeUtc().addSecs(1));
  // Everything else as it was booked.
  EXPECT_EQ(r.pagador, "JOSÉ DA SILVA");
  EXPECT_EQ(r.valorCentavos, 250010);

  // Twice refused, the first reason kept; an unknown number refused.
  EXPECT_EQ(Erro([&] { livro.Cancelar(n, "de novo"); }), "O recibo Nº 000001 já está cancelado");
  EXPECT_EQ(livro.Ler(n)->motivoCancelamento, "valor errado");
  EXPECT_EQ(Erro([&] { livro.Cancelar(99, "nenhum"); }), "O recibo 000099 não está no livro");
  // A job settling late does not undo the cancellation.
  livro.Concluir(n, Situacao::Falhou);
  EXPECT_EQ(livro.Ler(n)->situacao, Situacao::Cancelado);
  // Number 2 was never completed, so it still has the situation it was booked with.
  EXPECT_EQ(livro.Ler(2)->situacao, Situacao::Emitindo);  // the other untouched

  // Still found by words, number and range of dates, shown as cancelled.
  EXPECT_EQ(Numeros(livro, {QStringLiteral("jose"), {}, {}}), std::vector<std::int64_t>{1});
  // Only the first hit is compared: the receipt with that number must lead, whatever else the text
  // "1" may match.
  EXPECT_EQ(Numeros(livro, {QStringLiteral("1"), {}, {}}).front(), 1);
  // Both ends of the range are included, since a range of a single day finds the receipts of that
  // day.
  EXPECT_EQ(Numeros(livro, {{}, QDate(2026, 12, 16), QDate(2026, 12, 16)}), (std::vector<std::int64_t>{2, 1}));
  const auto linhas = livro.PaginaHistorico({}, nullptr, 10);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1].situacao, Situacao::Cancelado);
  EXPECT_EQ(livro::TextoSituacao(Situacao::Cancelado), "Cancelado");
}

TEST_F(Cancelamento, CorrecaoCancelaOOriginalEOsDoisSeNomeiam) {
  TLivroRecibos livro(Caminho());
  const std::int64_t original = livro.Registrar(Novo("JOSÉ DA SILVA"));
  livro.Concluir(original, Situacao::Emitido);
  livro.Registrar(Novo("OUTRO"));  // number 2 in between

  Recibo correcao = Novo("JOSÉ DA SILVA");
  // Another amount than the 250010 of the original, so that reading the wrong one of the two
  // receipts would show.
  correcao.valorCentavos = 205010;
  // This field alone makes Registrar cancel the original and link the two; the test never calls
  // Cancelar.
  correcao.substitui = original;
  const std::int64_t nova = livro.Registrar(correcao);
  EXPECT_EQ(nova, 3);
  const Recibo velho = *livro.Ler(original);
  EXPECT_EQ(velho.situacao, Situacao::Cancelado);
  // The reason is written by the book itself, with the new number padded to six digits.
  EXPECT_EQ(velho.motivoCancelamento, "Substituído pelo Nº 000003");
  EXPECT_EQ(velho.substituidoPor, 3);
  // Zero stands for no link in either direction.
  EXPECT_EQ(velho.substitui, 0);
  EXPECT_FALSE(velho.canceladoEm.empty());
  const Recibo novo = *livro.Ler(nova);
  EXPECT_EQ(novo.substitui, original);
  EXPECT_EQ(novo.substituidoPor, 0);
  // The correction goes through its own emission and does not take over the Emitido of the
  // original.
  EXPECT_EQ(novo.situacao, Situacao::Emitindo);
  EXPECT_EQ(novo.valorCentavos, 205010);
  // The history carries both links.
  const auto linhas = livro.PaginaHistorico({}, nullptr, 10);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].numero, 3);
  EXPECT_EQ(linhas[0].substitui, 1);
  EXPECT_EQ(linhas[2].numero, 1);
  EXPECT_EQ(linhas[2].substituidoPor, 3);
  // The receipt booked in between has no link on either side, so both fields are zero.
  EXPECT_EQ(linhas[1].substitui + linhas[1].substituidoPor, 0);
}

// A replacement the book refuses, or one that fails half-way, leaves
// nothing written: no new number, the original as it was.
TEST_F(Cancelamento, CorrecaoRecusadaOuInterrompidaNaoGravaNada) {
  TLivroRecibos livro(Caminho());
  livro.Registrar(Novo("A"));
  livro.Registrar(Novo("B"));
  // Leaves number 2 cancelled for the first case, and the next line leaves number 1 issued, as the
  // third case must find it again.
  livro.Cancelar(2, "errado");
  livro.Concluir(1, Situacao::Emitido);
  struct Caso {
    const char* nome;
    std::int64_t substitui;
    bool falhaDepois;  // the output of the new number cannot be made
    std::string mensagem;
  };
  const Caso casos[] = {
      {"o original já cancelado", 2, false, "O recibo Nº 000002 já está cancelado"},
      {"o original não existe", 42, false, "O recibo 000042 não está no livro"},
      {"falha depois de tomar o número", 1, true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Recibo r = Novo("C");
    r.substitui = c.substitui;
    // Stays empty in the first two cases, where the refusal must come from the book and not from
    // the output.
    std::function<std::string(std::int64_t)> saida;
    // The function is called with the new number, so by the time it throws the number has been
    // taken. The book has to undo that along with any change to the original.
    if (c.falhaDepois) saida = [](std::int64_t) -> std::string { throw ErroLivro("sem saída"); };
    const std::string erro = Erro([&] { livro.Registrar(r, saida); });
    EXPECT_EQ(erro, c.falhaDepois ? "sem saída" : c.mensagem);
    EXPECT_EQ(livro.Quantidade(), 2);
    // The number taken by the failed attempt is free again, so the next receipt still gets 3 and
    // the book has no gap.
    EXPECT_EQ(livro.ProximoNumero(), 3);
    const Recibo um = *livro.Ler(1);
    EXPECT_EQ(um.situacao, Situacao::Emitido);
    EXPECT_EQ(um.substituidoPor, 0);
    EXPECT_EQ(um.motivoCancelamento, "");
    // A refused replacement must not write its own reason over the first one.
    EXPECT_EQ(livro.Ler(2)->motivoCancelamento, "errado");
  }
}

TEST_F(Cancelamento, FormaDePagamentoGuardadaEnoCsvComOCancelamento) {
  TLivroRecibos livro(Caminho());
  Recibo pix = Novo("PAGOU COM PIX");
  pix.formaPagamento = "PIX";
  pix.referenciaPagamento = "E0000000020261216120012345678901";
  livro.Registrar(pix);
  Recibo cheque = Novo("PAGOU EM CHEQUE");
  cheque.formaPagamento = "Cheque";
  // Kept as text: read as a number, the reference would lose its leading zeros.
  cheque.referenciaPagamento = "000123";
  livro.Registrar(cheque);
  livro.Registrar(Novo("NÃO DISSE"));
  // Holds both the separator and the quote character of the CSV, the two that a field cannot carry
  // unquoted.
  livro.Cancelar(2, "cheque; \"sem fundos\"");
  Recibo correcao = Novo("NÃO DISSE");
  correcao.substitui = 3;
  livro.Registrar(correcao);

  EXPECT_EQ(livro.Ler(1)->formaPagamento, "PIX");
  EXPECT_EQ(livro.Ler(1)->referenciaPagamento, "E0000000020261216120012345678901");
  EXPECT_EQ(livro.Ler(2)->formaPagamento, "Cheque");
  EXPECT_EQ(livro.Ler(3)->formaPagamento, "");

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_EQ(livro.ExportarCsv(buffer), 4);
  const QStringList linhas =
      QString::fromUtf8(buffer.data().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 5);
  EXPECT_TRUE(linhas[0].endsWith(QString::fromUtf8(
      ";Situação;Forma de pagamento;Referência do pagamento;Motivo do cancelamento;Cancelado em;"
      "Substitui;Substituído por;Itens")));
  // Newest first: 4, 3, 2, 1. From the situation on, the seven fields before
  // the items' column.
  auto fim = [&](int linha) {
    const std::vector<QString> c = CamposCsv(linhas[linha]);
    EXPECT_EQ(c.size(), 21u) << linhas[linha].toStdString();
    // Of the 21 columns this takes indexes 13 to 19. In the result, 0 is the situation, 1 and 2
    // the payment form and its reference, 3 and 4 the reason and time of the cancellation, 5 and 6
    // the two links.
    return std::vector<QString>(c.end() - 8, c.end() - 1);
  };
  const QString emitindo = QString::fromUtf8("Em emissão");
  // Receipt 4, the correction. A missing link is an empty field, not "000000".
  EXPECT_EQ(fim(1), (std::vector<QString>{emitindo, "", "", "", "", "000003", ""}));
  std::vector<QString> tres = fim(2);
  EXPECT_EQ(tres[0], "Cancelado");
  EXPECT_EQ(tres[3], QString::fromUtf8("Substituído pelo Nº 000004"));
  EXPECT_EQ(tres[6], "000004");
  // The time of the cancellation as local "dd/mm/aaaa hh:mm:ss", as "Emitido em".
  const QDateTime cancelado = QDateTime::fromString(tres[4], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  EXPECT_TRUE(cancelado.isValid()) << tres[4].toStdString();
  // Turned back from local time to UTC, the exported time must be the stored one to the second,
  // whatever the time zone of the machine.
  EXPECT_EQ(cancelado.toUTC().toString(Qt::ISODate).toStdString(), livro.Ler(3)->canceladoEm);
  std::vector<QString> dois = fim(3);
  EXPECT_EQ(dois[1], "Cheque");
  EXPECT_EQ(dois[2], "000123");
  EXPECT_EQ(dois[3], "cheque; \"sem fundos\"");  // quoted in the file, read back whole
  EXPECT_EQ(fim(4)[1], "PIX");
  EXPECT_EQ(fim(4)[2], "E0000000020261216120012345678901");
}

TEST_F(Cancelamento, EmitentesComCpfEEnderecoDoMaisRecente) {
  TLivroRecibos livro(Caminho());
  Recibo a = Novo("X", "MARIA & FILHOS", "111.444.777-35");
  livro.Registrar(a);
  Recibo b = Novo("X", "MARCOS LTDA", "11.222.333/0001-81");
  b.enderecoEmitente = "RUA DO COMÉRCIO, 1";
  livro.Registrar(b);
  // The same name as the first issuer with another CPF and address. Completion goes by name, so
  // the two receipts must give one entry with the newer data.
  Recibo c = Novo("X", "MARIA & FILHOS", "529.982.247-25");
  c.enderecoEmitente = "AV. NOVA, 2";
  livro.Registrar(c);
  livro.Registrar(Novo("X", "JOÃO", "123.456.789-09"));

  const std::vector<livro::Emitente> ma = livro.Emitentes(QStringLiteral("MA"));
  ASSERT_EQ(ma.size(), 2u);
  // Alphabetical and not by age: MARCOS comes before MARIA. JOÃO does not begin with "MA" and is
  // left out.
  EXPECT_EQ(ma[0].nome, "MARCOS LTDA");
  EXPECT_EQ(ma[0].cpfCnpj, "11.222.333/0001-81");
  EXPECT_EQ(ma[0].endereco, "RUA DO COMÉRCIO, 1");
  EXPECT_EQ(ma[1].nome, "MARIA & FILHOS");
  EXPECT_EQ(ma[1].cpfCnpj, "529.982.247-25");  // the newest receipt's
  EXPECT_EQ(ma[1].endereco, "AV. NOVA, 2");
  // The second argument caps the number of suggestions.
  EXPECT_EQ(livro.Emitentes(QStringLiteral("MA"), 1).size(), 1u);
  EXPECT_TRUE(livro.Emitentes(QStringLiteral("Z")).empty());
  // An empty text suggests nothing, rather than listing every issuer.
  EXPECT_TRUE(livro.Emitentes(QString()).empty());
  EXPECT_EQ(livro.Emitentes(QString::fromUtf8("JOÃ")).size(), 1u);
}

// Books as earlier versions of the program left them on disk, marked as
// ours, with a receipt gone from the end (its number is never given again)
// and, from version 2 on, a reprint.
class Migracao : public ::testing::TestWithParam<int> {
 protected:
  QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
};

// Builds the tables as each version had them: 1 has only the receipts, 2 adds reprints, search,
// two indexes and triggers, 3 adds the interrupted situation and the process columns, 4 an index
// on the amount. The connection closes on return, before the book opens the file.
void CriarLivroAntigo(const QString& caminho, int versao) {
  Sql c(caminho);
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
    // With external content the FTS5 index reads its text from recibos and does not follow that
    // table by itself. The triggers below must exist before the first INSERT, or the receipts
    // would be missing from the search.
    c.Exec("CREATE VIRTUAL TABLE recibos_busca USING fts5 (pagador, referente, content = 'recibos',"
           " content_rowid = 'numero', tokenize = 'unicode61 remove_diacritics 2')");
    c.Exec("CREATE INDEX recibos_pagador ON recibos (pagador, numero)");
    c.Exec("CREATE INDEX recibos_data ON recibos (data, numero)");
    c.Exec("CREATE TRIGGER recibos_busca_inclusao AFTER INSERT ON recibos BEGIN"
           " INSERT INTO recibos_busca (rowid, pagador, referente)"
           " VALUES (new.numero, new.pagador, new.referente); END");
    // To remove a row from such an index FTS5 has to be given the old text again, through an
    // insert of the 'delete' command.
    c.Exec("CREATE TRIGGER recibos_busca_exclusao AFTER DELETE ON recibos BEGIN"
           " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"
           " VALUES ('delete', old.numero, old.pagador, old.referente); END");
  }
  if (versao >= 4) c.Exec("CREATE INDEX recibos_valor ON recibos (valor_centavos, numero)");
  // The columns are named and processo is left to its default, so the same statement works for
  // every version.
  c.Exec("INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
         " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao) VALUES"
         " (1, '2025-01-02T10:00:00Z', 5000, 'RIO', '2025-01-02', 'JOÃO ANTIGO', 'RUA A', 'CINQUENTA REAIS',"
         " 'LUZ', 'EMITENTE ANTIGO', '111.444.777-35', 'RUA DO EMITENTE', 'PDF', 'emitido'),"
         " (2, '2025-01-03T10:00:00Z', 7000, 'RIO', '2025-01-03', 'MARIA ANTIGA', 'RUA B', 'SETENTA REAIS',"
         " 'ÁGUA', 'EMITENTE ANTIGO', '111.444.777-35', 'RUA DO EMITENTE', 'PDF', 'falhou'),"
         " (3, '2025-01-04T10:00:00Z', 9000, 'RIO', '2025-01-04', 'APAGADO', 'RUA C', 'NOVENTA REAIS',"
         " 'GÁS', 'EU', '', '', 'PDF', 'emitido')");
  // AUTOINCREMENT remembers 3 as the highest number ever given, even with its row gone. The
  // migration has to carry that over, since the highest number left is 2.
  c.Exec("DELETE FROM recibos WHERE numero = 3");
  if (versao >= 2) {
    c.Exec("INSERT INTO reimpressoes (numero, em, saida, situacao) VALUES (1, '2025-02-01T10:00:00Z', 'lp', 'emitido')");
  }
  // Marks the file as a book of this program; the version set next tells the opening which
  // migration steps are due.
  c.Exec(QStringLiteral("PRAGMA application_id = %1").arg(TLivroRecibos::kIdAplicacao));
  c.Exec(QStringLiteral("PRAGMA user_version = %1").arg(versao));
}

TEST_P(Migracao, ReciboseNumeracaoFicamENovasColunasVazias) {
  const int versao = GetParam();
  CriarLivroAntigo(Caminho(), versao);
  // Opening the book is what runs the migration; everything below looks at its result.
  TLivroRecibos livro(Caminho());
  {
    Sql c(Caminho());
    EXPECT_EQ(c.Valor("PRAGMA user_version").toInt(), TLivroRecibos::kVersaoEsquema);
    // A version 1 file had none of these indexes, so the migration must also create the ones that
    // version 2 brought.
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
    // The joined text is empty only if all four fields are.
    EXPECT_EQ(r.formaPagamento + r.referenciaPagamento + r.motivoCancelamento + r.canceladoEm, "");
    EXPECT_EQ(r.substitui + r.substituidoPor, 0);
  }
  // Version 1 had no table of reprints, so there is nothing to bring over; from version 2 on the
  // one reprint must survive.
  EXPECT_EQ(livro.Reimpressoes(1).size(), versao >= 2 ? 1u : 0u);
  // The search, the issuers and the payers find the old rows.
  EXPECT_EQ(Numeros(livro, {QStringLiteral("agua"), {}, {}}), std::vector<std::int64_t>{2});
  // Both remaining receipts name the same issuer, so they give one suggestion.
  ASSERT_EQ(livro.Emitentes(QStringLiteral("EMITENTE")).size(), 1u);
  EXPECT_EQ(livro.Emitentes(QStringLiteral("EMITENTE"))[0].cpfCnpj, "111.444.777-35");
  // The number of the receipt gone is not given again; an old receipt can
  // be cancelled and replaced.
  livro.Cancelar(2, "valor errado");
  Recibo correcao = Novo("JOÃO ANTIGO");
  correcao.substitui = 1;
  // 4 and not 3, although only receipts 1 and 2 are left in the book.
  EXPECT_EQ(livro.Registrar(correcao), 4);
  EXPECT_EQ(livro.Ler(1)->substituidoPor, 4);
  EXPECT_EQ(livro.Ler(2)->situacao, Situacao::Cancelado);
}

// Each value runs as a test of its own, named Versao1 to Versao4, on its own directory. To cover a
// later version, add its number here and its tables to CriarLivroAntigo.
INSTANTIATE_TEST_SUITE_P(Versoes, Migracao, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return "Versao" + std::to_string(i.param); });

}  // namespace
