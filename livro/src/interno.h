// What the two books share inside the library: the connection to a book,
// the engine that tells the SQLite file from the PostgreSQL server (its
// connections and the little of its SQL that differs), the schema's steps,
// the reading of a history filter and the CSV rows, written byte for byte
// alike from whichever book they come.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "livro/livro.h"

class QIODevice;
class QSqlError;

namespace livro::interno {

[[nodiscard]] inline std::string Utf8(const QString& texto) { return texto.toStdString(); }
[[nodiscard]] inline QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

// The names of the situations in the book, in the order of Situacao; the
// CHECK of the table lists them.
inline constexpr const char* kNomesSituacao[] = {"emitindo", "emitido", "falhou", "interrompido", "cancelado"};

// The columns of a receipt as the first version of the book had them, and
// those it gained later, in the order ReciboDaLinha reads them.
inline constexpr const char* kColunasV1 =
    "numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador, valor_extenso,"
    " referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao";
inline constexpr const char* kColunasNovas =
    "forma_pagamento, referencia_pagamento, motivo_cancelamento, cancelado_em, substitui, substituido_por,"
    " cancelado_por, cancelado_maquina, cpf_cnpj_pagador, email_pagador";

// ---- the schema ----

enum class Dialeto { Sqlite, Postgres };

// The statements that bring a book of `dialeto` from version `versao` - 1
// to `versao` (1 to TLivroSql::kVersaoEsquema), in their order.
[[nodiscard]] std::vector<const char*> PassoEsquema(int versao, Dialeto dialeto);

// ---- a connection ----

// One open connection to a book. Queries made on it must be gone before it.
class TConexao {
 public:
  TConexao() = default;
  virtual ~TConexao() = default;
  TConexao(const TConexao&) = delete;
  TConexao& operator=(const TConexao&) = delete;

  [[nodiscard]] QSqlDatabase& Bd() { return bd_; }
  [[nodiscard]] QSqlQuery Preparar(const QString& sql, bool escrita);
  void Rodar(QSqlQuery& consulta, bool escrita);
  void Executar(const QString& sql, bool escrita);
  [[nodiscard]] QVariant Valor(const QString& sql);
  // Statements sent since ZerarEnviados: none means nothing reached the book.
  [[nodiscard]] int Enviados() const { return enviados_; }
  void ZerarEnviados() { enviados_ = 0; }

  // A transaction around `corpo` (one state of the book for reading, with
  // `soLeitura`), rolled back on any exception. A commit whose answer did
  // not come back is an error: what it wrote is not counted on.
  template <typename F>
  auto Transacao(F&& corpo, bool soLeitura = false) {
    Iniciar(soLeitura);
    try {
      if constexpr (std::is_void_v<decltype(corpo())>) {
        corpo();
        Executar(QStringLiteral("COMMIT"), true);
      } else {
        auto resultado = corpo();
        Executar(QStringLiteral("COMMIT"), true);
        return resultado;
      }
    } catch (...) {
      if (bd_.isOpen()) QSqlQuery(bd_).exec(QStringLiteral("ROLLBACK"));
      throw;
    }
  }

  // Throws ErroLivro with the user's message for `erro`.
  [[noreturn]] virtual void Falha(const QSqlError& erro, bool escrita) = 0;

 protected:
  // BEGIN as the book takes it: for writing, with the write lock at once.
  virtual void Iniciar(bool soLeitura) = 0;
  QSqlDatabase bd_;

 private:
  int enviados_ = 0;
};

// ---- a history filter ----

// A filter as the book reads it: the dates (both ends included), the text
// (its first kTamanhoBusca characters, trimmed), its words as the book's
// search query ("" for none), the number it is (0 for none) and the amount.
struct Busca {
  QString de, ate;
  bool comDatas = false;
  QString texto;
  QString palavras;
  qlonglong numero = 0;
  std::optional<std::int64_t> centavos;
  OrdemHistorico ordem = OrdemHistorico::Numero;
};

// The words of `texto`, split where a letter or digit ends.
[[nodiscard]] QStringList DividirPalavras(const QString& texto);

// A statement of a page of rows and its values.
struct Pagina {
  QString sql;
  QVariantList valores;
};
// Runs a page and returns the rows it read.
using RodarPagina = std::function<int(const Pagina&)>;

// Runs `pagina` on `bd`, calling `ler` on each row; returns the rows read.
int Percorrer(TConexao& bd, const Pagina& pagina, const std::function<void(const QSqlQuery&)>& ler);

// ---- the CSV ----

// The fields of one CSV row as the book keeps them.
struct CamposCsv {
  std::int64_t numero = 0;
  std::string_view data, emitidoEm, pagador, enderecoPagador;
  std::int64_t valorCentavos = 0;
  std::string_view valorExtenso, referente, emitente, cpfCnpj, enderecoEmitente, local, saida, situacao;
  // How it was paid, and a cancellation's reason, time and links.
  std::string_view formaPagamento, referenciaPagamento, motivoCancelamento, canceladoEm;
  std::int64_t substitui = 0, substituidoPor = 0;
  std::string_view cpfCnpjPagador, emailPagador;
  // The items as one text: each description, the unit separator (0x1f), its
  // centavos, 0x1f and 1 when the issuer pays it (else 0), items apart by the
  // record separator (0x1e); "" for none.
  std::string_view itens;
};

// The columns the export reads, in the order CamposDasColunas takes them;
// the items' text (TMotor::ItensCsv) follows them.
inline constexpr const char* kColunasCsv =
    "r.numero, r.data, r.emitido_em, r.pagador, r.endereco_pagador, r.valor_centavos,"
    " r.valor_extenso, r.referente, r.emitente, r.cpf_cnpj, r.endereco_emitente, r.local,"
    " r.saida, r.situacao, r.forma_pagamento, r.referencia_pagamento, r.motivo_cancelamento,"
    " r.cancelado_em, r.substitui, r.substituido_por, r.cpf_cnpj_pagador, r.email_pagador";

// The fields of a row of kColunasCsv and the items' text.
inline constexpr int kCamposCsv = 23;

// A row of kColunasCsv, read by `texto(coluna)` and `inteiro(coluna)`.
template <typename Texto, typename Inteiro>
[[nodiscard]] CamposCsv CamposDasColunas(Texto&& texto, Inteiro&& inteiro) {
  CamposCsv c;
  c.numero = inteiro(0);
  c.data = texto(1);
  c.emitidoEm = texto(2);
  c.pagador = texto(3);
  c.enderecoPagador = texto(4);
  c.valorCentavos = inteiro(5);
  c.valorExtenso = texto(6);
  c.referente = texto(7);
  c.emitente = texto(8);
  c.cpfCnpj = texto(9);
  c.enderecoEmitente = texto(10);
  c.local = texto(11);
  c.saida = texto(12);
  c.situacao = texto(13);
  c.formaPagamento = texto(14);
  c.referenciaPagamento = texto(15);
  c.motivoCancelamento = texto(16);
  c.canceladoEm = texto(17);
  c.substitui = inteiro(18);
  c.substituidoPor = inteiro(19);
  c.cpfCnpjPagador = texto(20);
  c.emailPagador = texto(21);
  c.itens = texto(22);
  return c;
}

// Appends rows as the export writes them; keeps the local offset of the
// hour last met.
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

// ---- the engine ----

// What an operation needs of its connection: how long it may wait for
// another program holding the book.
enum class Uso {
  Leitura,    // a read: a short wait
  Escrita,    // a write: the book's wait
  SemEspera,  // a keystroke's completions: no wait at all
  Registro,   // a booking: a write whose lost connection says so
};

// Who writes: the system user and the computer, as the book records a
// cancellation.
struct Autor {
  QString usuario;
  QString maquina;
};
// The running program's.
[[nodiscard]] Autor AutorAtual();

// The book's writes, one statement each with its values bound in the order
// given. The server's book makes them through functions of its own (the
// only writes its desks may make), which check again under their locks and
// answer, where a receipt must still stand, -1 for one not in the book and
// -2 for one cancelled already.
struct TEscritas {
  // kValoresRegistro's values and the book's extras: books a receipt as
  // "emitindo" under the next number and gives it, as its row or as the
  // insert's id; where `substituir` is empty it also cancels the receipt
  // it replaces.
  QString registrar;
  // (motivo, usuario, maquina, substituidoPor, numero): the receipt a
  // correction replaces, cancelled; empty where `registrar` does it.
  QString substituir;
  QString saida;                // (saida, numero): of a receipt booked in this transaction
  QString item;                 // (numero, ordem, descricao, centavos, pagoPeloEmitente): likewise
  QString concluir;             // (situacao, numero): how a receipt "emitindo" went out
  QString reimprimir;           // (numero, saida, processo): gives the reprint's id
  QString concluirReimpressao;  // (situacao, id): likewise, for a reprint "emitindo"
  QString cancelar;             // (motivo, usuario, maquina, numero)
};
// The receipt's values a booking binds first, in their order.
inline constexpr const char* kValoresRegistro =
    "valor_centavos, local, data, pagador, endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj,"
    " endereco_emitente, saida, processo, forma_pagamento, referencia_pagamento, substitui, cpf_cnpj_pagador,"
    " email_pagador";

// One of the two books: its connections, and what its SQL does differently.
// The operations themselves are TLivroSql's.
class TMotor {
 public:
  virtual ~TMotor() = default;

  // The book as messages name it: the file or the server.
  [[nodiscard]] virtual std::string Nome() const = 0;
  [[nodiscard]] virtual Dialeto Qual() const = 0;

  // Runs `corpo` on a connection for one operation, and leaves nothing of
  // it open that could hold the book.
  virtual void Operacao(Uso uso, const std::function<void(TConexao&)>& corpo) = 0;
  // Operacao with the result of `corpo`.
  template <typename F>
  auto Em(Uso uso, F&& corpo) {
    using Resultado = std::invoke_result_t<F&, TConexao&>;
    if constexpr (std::is_void_v<Resultado>) {
      Operacao(uso, [&corpo](TConexao& bd) { corpo(bd); });
    } else {
      std::optional<Resultado> resultado;
      Operacao(uso, [&](TConexao& bd) { resultado.emplace(corpo(bd)); });
      return std::move(*resultado);
    }
  }

  // A migration: on the connection before a step's transaction, the
  // version the book is at (inside it, one migrating program at a time),
  // and what a step leaves marked in the book after its statements.
  virtual void PrepararMigracao(TConexao& bd) = 0;
  [[nodiscard]] virtual int VersaoNoLivro(TConexao& bd) = 0;
  virtual void ConcluirPasso(TConexao& bd, int versao) = 0;

  // The statements of the book's writes (TEscritas).
  [[nodiscard]] virtual const TEscritas& Escritas() const = 0;
  // The values a booking binds after kValoresRegistro's: those the book
  // keeps beside the receipt's own (the search's words), and who books.
  [[nodiscard]] virtual QVariantList ExtrasDoRegistro(const Recibo& recibo, const Autor& autor) const = 0;
  // SELECT of the number the next receipt would get.
  [[nodiscard]] virtual QString SqlProximoNumero() const = 0;
  // The completions: names from the first bound value (at least) to the
  // second and the third (below), at most the fourth; name, address,
  // CPF/CNPJ and e-mail, or name, CPF/CNPJ and address.
  [[nodiscard]] virtual QString SqlPagadores() const = 0;
  [[nodiscard]] virtual QString SqlEmitentes() const = 0;

  // The words of a search text as this book's query; "" when it has none.
  [[nodiscard]] virtual QString ConsultaDePalavras(const QString& texto) const = 0;
  // The condition of a receipt `r` holding the words bound as the query
  // ConsultaDePalavras made, for a page walking another index.
  [[nodiscard]] virtual QString CondicaoPalavras() const = 0;
  // A history page of a search of words, in number order, through
  // `rodar` (in one or more statements); returns the rows read.
  virtual int PaginaDePalavras(TConexao& bd, const Busca& busca, const LinhaHistorico* depoisDe, int limite,
                               const QString& colunas, const RodarPagina& rodar) const = 0;
  // The totals of a search of words: the rows the list would show, each once.
  [[nodiscard]] virtual TotaisHistorico TotaisDaBusca(TConexao& bd, const Busca& busca) const = 0;

  // After a long read (an export): gives the disk back what the book's log
  // grew to meanwhile, where the book keeps one beside it (SQLite's WAL,
  // which a reader holds from being reset). Never throws: it only tidies.
  virtual void DevolverDisco() noexcept {}

  // TLivro::Interromper: from another thread, the running statement stopped
  // and every later operation refused.
  virtual void Interromper() {}

  // The export's column of a receipt's items as one text (CamposCsv::itens).
  [[nodiscard]] virtual QString ItensCsv() const = 0;
  // Runs `pagina` (of kColunasCsv and ItensCsv) and calls `linha` on each
  // row; returns the rows read. Through QSqlQuery unless the book reads
  // faster.
  virtual int LerCsv(TConexao& bd, const Pagina& pagina, const std::function<void(const CamposCsv&)>& linha);
};

}  // namespace livro::interno
