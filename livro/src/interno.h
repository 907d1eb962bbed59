// What the two engines of the book share: the CSV rows, written byte for
// byte alike from whichever book they come, and the time of a booking.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recibo/recibo.h"

class QIODevice;
class QSqlQuery;

namespace livro::interno {

// The fields of one CSV row as the book keeps them.
struct CamposCsv {
  std::int64_t numero = 0;
  std::string_view data, emitidoEm, pagador, enderecoPagador;
  std::int64_t valorCentavos = 0;
  std::string_view valorExtenso, referente, emitente, cpfCnpj, enderecoEmitente, local, saida, situacao;
  // How it was paid, and a cancellation's reason, time and links.
  std::string_view formaPagamento, referenciaPagamento, motivoCancelamento, canceladoEm;
  std::int64_t substitui = 0, substituidoPor = 0;
  // The items as one text: each description, the unit separator (0x1f) and
  // its centavos, items apart by the record separator (0x1e); "" for none.
  std::string_view itens;
};

// Appends rows as the SQLite book's export writes them; keeps the local
// offset of the hour last met, like that export.
class EscritorCsv {
 public:
  EscritorCsv();
  ~EscritorCsv();
  EscritorCsv(const EscritorCsv&) = delete;
  EscritorCsv& operator=(const EscritorCsv&) = delete;
  void Linha(QByteArray& bloco, const CamposCsv& campos);

 private:
  struct Estado;
  std::unique_ptr<Estado> estado_;
};

// The BOM and the header line.
[[nodiscard]] QByteArray InicioCsv();
// Writes `bytes` whole or throws ErroLivro naming the file.
void GravarCsv(QIODevice& saida, const QByteArray& bytes);
// Puts the rows of `itens` (numero, descricao, centavos; ordered by number,
// then order), already run, into the items of the receipts they name;
// `posicao` maps a number to its receipt in `recibos`.
void AnexarItens(QSqlQuery& itens, std::vector<recibo::TRecibo>& recibos,
                 const std::unordered_map<std::int64_t, std::size_t>& posicao);
// Now, UTC, "2026-12-16T06:02:29Z".
[[nodiscard]] QString AgoraUtc();

}  // namespace livro::interno
