// The benchmarks' generated books: rows written straight into a book the
// program has made (its triggers fill the search's words and the totals),
// in one transaction, on a connection of their own.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace bench {

// What varies from one generated receipt to the next; the rest (place,
// amount in words, issuer, output) is the same in every row.
struct TReciboGerado {
  QVariant numero;  // null: the book's next number
  QDate data;       // issued at noon (UTC) of that day
  qlonglong centavos = 0;
  QString pagador;
  QString enderecoPagador;
  QString referente;
  QString situacao = QStringLiteral("emitido");
};

// Receipt `i` (from 0) of the large books: 300 receipts a day from 2016,
// about 100,000 payers of three words and a number, as a small business
// meets over the years, ten kinds of payment with the month named.
[[nodiscard]] TReciboGerado ReciboDoLivroGrande(std::int64_t i);

// The receipts in the book `arquivo`; 0 when it is missing or unreadable
// (it is then made again).
[[nodiscard]] std::int64_t QuantidadeNoLivro(const QString& arquivo);

// A bulk load of the book `arquivo`, already made by the program. Speed over
// safety for a file that is made again when it is lost: no journal (a
// transaction of a million rows in the WAL would make every page read search
// it), no sync, a large cache.
class TCargaLivro {
 public:
  explicit TCargaLivro(const QString& arquivo);
  ~TCargaLivro();
  TCargaLivro(const TCargaLivro&) = delete;
  TCargaLivro& operator=(const TCargaLivro&) = delete;

  void Inserir(const TReciboGerado& recibo);
  // The connection, for rows of other tables in the same transaction.
  [[nodiscard]] QSqlDatabase Banco() const { return bd_; }
  // The transaction committed; with `otimizarBusca` the search's index
  // merged; the statistics made; the journal back to the book's own (WAL).
  void Concluir(bool otimizarBusca);

 private:
  QSqlDatabase bd_;
  std::unique_ptr<QSqlQuery> insercao_;
};

}  // namespace bench
