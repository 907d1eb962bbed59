// The receipt book: every receipt the program issues, numbered 1, 2, 3, ...
// in an SQLite file ("recibos.db", beside the settings file), with the texts
// that went on paper and how the receipt went out. A receipt is booked
// before its page is drawn, in one transaction that takes its number; a
// number once taken is never given again, also when the job then fails (the
// row says so). Amounts are integers of centavos and dates ISO 8601 texts;
// they are formatted for people only at the edge (the window, the CSV file).
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "recibo/recibo.h"

class QIODevice;
class QSqlQuery;

namespace livro {

// A failure of the book, with its message for the user.
class ErroLivro : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The receipt and how it went out are the program's one receipt value.
using Situacao = recibo::Situacao;
using Recibo = recibo::TRecibo;

// A payer already in the book with the address of the newest receipt.
struct Pagador {
  std::string nome;
  std::string endereco;
};

// What the history shows: words of the payer or of what the payment refers
// to (each word the beginning of a word there, accents and case aside), or
// a receipt's number; and a range of receipt dates, both ends included.
struct FiltroHistorico {
  QString texto;
  std::optional<QDate> de;
  std::optional<QDate> ate;
};

// The columns of ConsultarHistorico, in this order.
enum ColunaHistorico { ColNumero, ColData, ColPagador, ColValor, ColReferente, ColSituacao };

// One open book: owns its own database connection. Every statement binds
// its values. Errors throw ErroLivro with a message in the user's language.
class TLivroRecibos {
 public:
  static constexpr int kVersaoEsquema = 2;
  static constexpr const char* kNomeArquivo = "recibos.db";

  // Gravar creates the file (mode 0600, and its folder) when it is missing;
  // SoLer leaves a missing file missing and throws. Either migrates an older
  // schema and refuses one newer than kVersaoEsquema without touching it.
  // `esperaMs`: how long a write waits for another copy of the program.
  enum class Modo { Gravar, SoLer };
  explicit TLivroRecibos(QString caminho, Modo modo = Modo::Gravar, int esperaMs = 3000);
  ~TLivroRecibos();
  TLivroRecibos(const TLivroRecibos&) = delete;
  TLivroRecibos& operator=(const TLivroRecibos&) = delete;

  [[nodiscard]] const QString& Caminho() const { return caminho_; }
  [[nodiscard]] const QString& NomeConexao() const { return conexao_; }

  // Books a receipt as Emitindo under the next number and returns it. On
  // return the row is on disk (synchronous FULL). `recibo.numero`,
  // `emitidoEm` and `situacao` are ignored.
  std::int64_t Registrar(const Recibo& recibo);
  // How the receipt went out after all.
  void Concluir(std::int64_t numero, Situacao situacao);
  // A reprint of a booked receipt, recorded against its number; returns the
  // reprint's own id for ConcluirReimpressao.
  std::int64_t RegistrarReimpressao(std::int64_t numero, const std::string& saida);
  void ConcluirReimpressao(std::int64_t id, Situacao situacao);

  [[nodiscard]] std::optional<Recibo> Ler(std::int64_t numero) const;
  // The reprints of a receipt, oldest first: (when, output, situation).
  struct Reimpressao {
    std::string em;
    std::string saida;
    Situacao situacao = Situacao::Emitindo;
  };
  [[nodiscard]] std::vector<Reimpressao> Reimpressoes(std::int64_t numero) const;
  // The number the next receipt would get now (a suggestion: another copy
  // of the program may take it first).
  [[nodiscard]] std::int64_t ProximoNumero() const;
  [[nodiscard]] std::int64_t Quantidade() const;

  // Payers whose name begins with `prefixo` (as stored: capitals), in
  // alphabetical order, at most `limite`.
  [[nodiscard]] std::vector<Pagador> Pagadores(const QString& prefixo, int limite = 12) const;

  // The history, newest first, as an active query to be read lazily (a
  // QSqlQueryModel fetches it in pages). The columns are ColunaHistorico.
  [[nodiscard]] QSqlQuery ConsultarHistorico(const FiltroHistorico& filtro) const;

  // The whole book as CSV for a Brazilian spreadsheet: UTF-8 with BOM, ";"
  // between fields, amounts "1.234,56", dates dd/mm/aaaa, fields quoted
  // where needed. Streams row by row; returns the number of receipts.
  std::int64_t ExportarCsv(QIODevice& saida, const FiltroHistorico& filtro = {}) const;

  // For tests and benchmarks: runs one statement of the caller's, no values.
  void Executar(const QString& sql);

 private:
  void Abrir(Modo modo);
  void Migrar();
  [[nodiscard]] int VersaoEsquema() const;
  [[nodiscard]] QSqlQuery Preparar(const QString& sql) const;
  [[nodiscard]] QSqlQuery Historico(const FiltroHistorico& filtro, const QString& colunas,
                                    bool soAvante) const;
  void ExecutarPreparada(QSqlQuery& consulta, bool escrita) const;
  [[noreturn]] void Falha(const QSqlQuery& consulta, bool escrita) const;

  QString caminho_;
  QString conexao_;
  int esperaMs_;
};

// "Nº 000123" is printed from this: six digits at least.
[[nodiscard]] QString NumeroFormatado(std::int64_t numero);

// The amount of a receipt in centavos as it is printed: `valor` rounded to
// two decimals by the same mask rounding as the receipt's amount.
[[nodiscard]] std::int64_t CentavosDoValor(double valor);

// One CSV line read back into its fields (";" separated, double quotes),
// for whoever reads an exported file.
[[nodiscard]] std::vector<QString> CamposCsv(const QString& linha);

}  // namespace livro
