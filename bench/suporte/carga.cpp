/*
 * Makes the synthetic receipts and loads them in bulk into a SQLite book. ReciboDoLivroGrande
 * derives a receipt from its index alone, with no random source, so a caller can work out again
 * which payer a given row holds. TCargaLivro opens one transaction in its constructor, Inserir
 * adds rows through a single prepared statement, and Concluir commits them, so it must come after
 * the last row. QuantidadeNoLivro lets callers decide whether a book has to be generated.
 */
#include "carga.h"

#include <QFile>

#include "livro/livro.h"

namespace bench {

namespace {

// One fixed name means one loader at a time: Qt replaces an existing connection when the same name
// is added again.
const QString kConexao = QStringLiteral("gerar");

const char* const kNomes[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "ANTÔNIO", "FRANCISCA", "CARLOS",
                              "PAULO", "ADRIANA", "LUCAS", "JULIANA", "MARCOS", "PATRÍCIA",
                              "PEDRO", "ALINE", "RAFAEL", "SANDRA", "BRUNO", "CAMILA", "FERNANDO"};
const char* const kSobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA",
                                   "ALVES", "PEREIRA", "LIMA", "GOMES", "COSTA", "RIBEIRO",
                                   "MARTINS", "CARVALHO", "ALMEIDA", "LOPES", "SOARES", "FERNANDES",
                                   "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE"};
const char* const kReferentes[] = {"ALUGUEL", "CONDOMÍNIO", "CONSERTO", "MENSALIDADE ESCOLAR",
                                   "SERVIÇOS DE PINTURA", "HONORÁRIOS", "VENDA DE MERCADORIAS",
                                   "AULAS PARTICULARES", "FRETE", "LIMPEZA"};

}  // namespace

TReciboGerado ReciboDoLivroGrande(std::int64_t i) {
  TReciboGerado r;
  r.data = QDate(2016, 1, 1).addDays(i / 300);
  r.centavos = 100 + (i * 7919) % 10'000'000;
  // The indices act as digits of i, giving 20 * 24 * 24 = 11,520 names; d has period 11, which
  // shares no factor with that, so payers repeat only after 126,720 receipts. For i = 481: a = 1,
  // b = 0, c = 1, d = 3, hence "MARIA SILVA SANTOS 3".
  const auto a = i % 20, b = (i / 20) % 24, c = (i / 480) % 24, d = (i * 7919) % 11;
  r.pagador = QString::fromUtf8(kNomes[a]) + ' ' + QString::fromUtf8(kSobrenomes[b]) + ' ' +
              QString::fromUtf8(kSobrenomes[c]) + (d ? QStringLiteral(" %1").arg(d) : QString());
  r.enderecoPagador = QStringLiteral("RUA %1, %2").arg(i % 977).arg(i % 1000);
  r.referente =
      QString::fromUtf8(kReferentes[i % 10]) + QStringLiteral(" %1/%2").arg(r.data.month()).arg(r.data.year());
  return r;
}

std::int64_t QuantidadeNoLivro(const QString& arquivo) {
  // Opening a missing path would create a book there, so existence is checked first.
  if (!QFile::exists(arquivo)) return 0;
  try {
    return livro::TLivroRecibos(arquivo).Quantidade();
  } catch (const livro::ErroLivro&) {
    return 0;
  }
}

TCargaLivro::TCargaLivro(const QString& arquivo) : bd_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConexao)) {
  bd_.setDatabaseName(arquivo);
  bd_.open();
  QSqlQuery q(bd_);
  q.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
  q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
  // A negative size is in KiB, here about 400 MB.
  q.exec(QStringLiteral("PRAGMA cache_size = -400000"));
  q.exec(QStringLiteral("BEGIN"));
  insercao_ = std::make_unique<QSqlQuery>(bd_);
  // Inserir binds by position, counting only the question marks and not the literals between them.
  insercao_->prepare(QStringLiteral(
      "INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
      " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
      " VALUES (?, ?, ?, 'SÃO PAULO', ?, ?, ?, 'CEM REAIS', ?, 'MARIA & FILHOS', '111.444.777-35',"
      " 'AV. BRASIL, 500', 'PDF', ?)"));
}

TCargaLivro::~TCargaLivro() {
  // The queries and the connection let go before the connection is removed.
  insercao_.reset();
  bd_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(kConexao);
}

void TCargaLivro::Inserir(const TReciboGerado& recibo) {
  const QString data = recibo.data.toString(Qt::ISODate);
  insercao_->bindValue(0, recibo.numero);
  insercao_->bindValue(1, data + QStringLiteral("T12:00:00Z"));
  insercao_->bindValue(2, recibo.centavos);
  insercao_->bindValue(3, data);
  insercao_->bindValue(4, recibo.pagador);
  insercao_->bindValue(5, recibo.enderecoPagador);
  insercao_->bindValue(6, recibo.referente);
  insercao_->bindValue(7, recibo.situacao);
  insercao_->exec();
}

void TCargaLivro::Concluir(bool otimizarBusca) {
  QSqlQuery q(bd_);
  q.exec(QStringLiteral("COMMIT"));
  if (otimizarBusca) q.exec(QStringLiteral("INSERT INTO recibos_busca (recibos_busca) VALUES ('optimize')"));
  q.exec(QStringLiteral("ANALYZE"));
  // Possible only after the COMMIT above.
  q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
}

}  // namespace bench
