// The receipt book: every receipt the program issues, numbered 1, 2, 3, ...
// with the texts that went on paper and how the receipt went out. A receipt
// is booked before its page is drawn, in one transaction that takes its
// number; a number once taken is never given again, also when the job then
// fails (the row says so). Amounts are integers of centavos and dates ISO
// 8601 texts; they are formatted for people only at the edge (the window,
// the CSV file).
//
// TLivro is what the window and the issuing of a receipt see; TLivroSql
// does its work over Qt SQL for both books: TLivroRecibos keeps the book in
// an SQLite file ("recibos.db", beside the settings file), TLivroPostgres on
// a PostgreSQL server shared by every desk of an office.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "recibo/recibo.h"

class QIODevice;

namespace livro {

// A failure of the book, with its message for the user.
class ErroLivro : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The receipt and how it went out are the program's one receipt value.
using Situacao = recibo::Situacao;
using Recibo = recibo::TRecibo;

// The name a situation has in the book and in the CSV ("emitido"), and back.
[[nodiscard]] const char* NomeSituacao(Situacao situacao);
[[nodiscard]] Situacao SituacaoDoNome(std::string_view nome);
// What the user reads ("Em emissão").
[[nodiscard]] QString TextoSituacao(Situacao situacao);

// A payer already in the book with the address, CPF/CNPJ and e-mail of the
// newest receipt.
struct Pagador {
  std::string nome;
  std::string endereco;
  std::string cpfCnpj;
  std::string email;
};

// An issuer already in the book with the CPF/CNPJ and address of their
// newest receipt.
struct Emitente {
  std::string nome;
  std::string cpfCnpj;
  std::string endereco;
};

// A reprint of a booked receipt: when, where it went, how it went.
struct Reimpressao {
  std::string em;
  std::string saida;
  Situacao situacao = Situacao::Emitindo;
};

// What the history shows: words of the payer or of what the payment refers
// to (each word the beginning of a word there, accents and case aside), or
// a receipt's number; and a range of receipt dates, both ends included.
// Only the first kPalavrasBusca words of the first kTamanhoBusca characters
// count: a pasted page of text searches as its beginning.
// The order of the list: by number, newest first (a range of dates alone
// walks its dates, newest first, as the receipts mostly were numbered); or by
// the receipt's date, newest or oldest first, receipts of one date by
// number in the same direction.
enum class OrdemHistorico { Numero, DataRecente, DataAntiga };
struct FiltroHistorico {
  QString texto;
  std::optional<QDate> de;
  std::optional<QDate> ate;
  OrdemHistorico ordem = OrdemHistorico::Numero;
};
inline constexpr int kPalavrasBusca = 8;
inline constexpr int kTamanhoBusca = 100;

// One row of the history, in the history's order.
struct LinhaHistorico {
  std::int64_t numero = 0;
  std::string data;  // "2026-12-16"
  std::string pagador;
  std::int64_t valorCentavos = 0;
  std::string referente;
  Situacao situacao = Situacao::Emitindo;
  std::int64_t substitui = 0, substituidoPor = 0;  // the receipts a correction links
};

// How many receipts a history filter finds and their total; cancelled
// receipts are counted apart.
struct TotaisHistorico {
  std::int64_t quantidade = 0;
  std::int64_t totalCentavos = 0;
  std::int64_t cancelados = 0;
  std::int64_t totalCanceladosCentavos = 0;
};

// The name of the situation of a cancelled receipt in the book: set apart
// from the others in totals and statements.
inline constexpr std::string_view kNomeSituacaoCancelado = "cancelado";

// The longest text the book keeps in any of a receipt's fields (names,
// addresses, what it refers to, its words, a reason, an item), in
// characters: the window's limits many times over, room for the texts of
// older books and of a settings file written by hand; and the longest
// output (a file's path, a printer's name). A longer text is refused before
// a number is taken; a longer one already in a book (from elsewhere) is
// shown in the history cut to kMaximoTexto, ending in "…".
inline constexpr int kMaximoTexto = 1000;
inline constexpr int kMaximoSaida = 4096;
// Why the book would refuse `recibo` for a text too long, or nothing.
[[nodiscard]] std::optional<std::string> TextoLongoDemais(const Recibo& recibo);

// A receipt or a reprint left Emitindo by a program that has ended, as
// RecuperarInterrompidos asks whether its output went out whole: where it
// went, when it was booked, and when the next receipt or reprint to the
// same output was booked (UTC, "2026-12-16T06:02:29Z"; "" for none): a
// print job of its own was sent between the two.
struct Interrompido {
  std::string saida;
  std::string em;
  std::string proximo;
};

// The columns the history shows, in this order.
enum ColunaHistorico { ColNumero, ColData, ColPagador, ColValor, ColReferente, ColSituacao, kColunasHistorico };
// Their titles ("Número", "Recebido de", ...).
[[nodiscard]] QString TituloColuna(ColunaHistorico coluna);

// The receipt book's operations. Each call is whole by itself: it leaves no
// lock, transaction or open file behind it. Errors throw ErroLivro with a
// message in the user's language.
class TLivro {
 public:
  virtual ~TLivro() = default;

  // Books a receipt as Emitindo under the next number and returns it. On
  // return the row is on disk. `recibo.numero`, `emitidoEm` and `situacao`
  // are ignored; `saidaDoNumero`, when given, gives the row's output from its
  // number within the same transaction (a file named after the number).
  // With `recibo.substitui` set, the receipt of that number is cancelled in
  // the same transaction with the reason "Substituído pelo Nº 000007" (the
  // new number), and each row names the other; refused, with nothing
  // written, when that receipt is unknown or already cancelled.
  virtual std::int64_t Registrar(const Recibo& recibo,
                                 const std::function<std::string(std::int64_t)>& saidaDoNumero = {}) = 0;
  // How the receipt went out after all.
  virtual void Concluir(std::int64_t numero, Situacao situacao) = 0;
  // A reprint of a booked receipt, recorded against its number; returns the
  // reprint's own id for ConcluirReimpressao.
  virtual std::int64_t RegistrarReimpressao(std::int64_t numero, const std::string& saida) = 0;
  virtual void ConcluirReimpressao(std::int64_t id, Situacao situacao) = 0;

  // Cancels a booked receipt for good: situation Cancelado, the reason (one
  // line, surrounding spaces dropped) and the UTC time, in one transaction.
  // Throws ErroLivro for an empty reason, an unknown number, or a receipt
  // already cancelled.
  virtual void Cancelar(std::int64_t numero, const std::string& motivo) = 0;

  [[nodiscard]] virtual std::optional<Recibo> Ler(std::int64_t numero) const = 0;
  // The reprints of a receipt, oldest first.
  [[nodiscard]] virtual std::vector<Reimpressao> Reimpressoes(std::int64_t numero) const = 0;
  // The number the next receipt would get now (another copy of the program
  // may take it first).
  [[nodiscard]] virtual std::int64_t ProximoNumero() const = 0;
  [[nodiscard]] virtual std::int64_t Quantidade() const = 0;

  // Payers whose name begins with `prefixo` (as stored: capitals), in
  // alphabetical order, at most `limite`. Never waits for another program
  // holding the book: then it throws at once.
  [[nodiscard]] virtual std::vector<Pagador> Pagadores(const QString& prefixo, int limite = 12) const = 0;
  // Issuers as Pagadores lists payers: names beginning with `prefixo`,
  // alphabetical, at most `limite`, each with the CPF/CNPJ and address of
  // their newest receipt; never waits.
  [[nodiscard]] virtual std::vector<Emitente> Emitentes(const QString& prefixo, int limite = 12) const = 0;

  // A page of the history: at most `limite` rows after `depoisDe` (the last
  // row of the page before; none for the first page).
  [[nodiscard]] virtual std::vector<LinhaHistorico> PaginaHistorico(const FiltroHistorico& filtro,
                                                                    const LinhaHistorico* depoisDe,
                                                                    int limite) const = 0;

  // The count and total of the receipts a history filter finds; cancelled
  // ones apart.
  [[nodiscard]] virtual TotaisHistorico Totais(const FiltroHistorico& filtro) const = 0;
  // Every receipt dated in `ano` (cancelled ones included, the caller sets
  // them apart), of the payer named exactly `pagador` (as stored) or of
  // every payer when nullopt, ordered by payer, date, number; items included.
  [[nodiscard]] virtual std::vector<Recibo> RecibosDoAno(int ano, const std::optional<std::string>& pagador) const = 0;

  // The receipts of the history as CSV for a Brazilian spreadsheet: UTF-8
  // with BOM, ";" between fields, amounts "1.234,56", dates dd/mm/aaaa,
  // fields quoted where needed. Written in slices, with the book left alone
  // between them: `continuar` is then called with the rows written so far
  // and stops the export by returning false. Returns the rows written, or
  // -1 when stopped. A failed write throws ErroLivro.
  virtual std::int64_t ExportarCsv(QIODevice& saida, const FiltroHistorico& filtro = {},
                                   const std::function<bool(std::int64_t)>& continuar = {}) const = 0;

  // Receipts and reprints left Emitindo by a program that has ended (a
  // crash, a kill): Emitido when `saidaCompleta` finds their output
  // complete, Interrompido otherwise, asked in the order they were booked.
  // Returns how many were settled.
  virtual int RecuperarInterrompidos(const std::function<bool(const Interrompido&)>& saidaCompleta) = 0;
  // The same, asking by the output alone.
  int RecuperarInterrompidos(const std::function<bool(const std::string& saida)>& saidaCompleta) {
    return RecuperarInterrompidos(
        std::function<bool(const Interrompido&)>([&saidaCompleta](const Interrompido& i) { return saidaCompleta(i.saida); }));
  }

  // Called from another thread: the operation this book object is running
  // stops as soon as the engine can stop it, and every later one throws
  // ErroLivro at once. For a book opened for one worker's query, whose
  // answer nobody waits for any more.
  virtual void Interromper() {}
};

// How a migration goes: called as each schema step begins, with the
// version it brings the book to (from the book's version + 1 to
// TLivroSql::kVersaoEsquema), on the thread migrating.
using ProgressoMigracao = std::function<void(int versao)>;

namespace interno {
class TMotor;
}

// The operations of both books, written once over Qt SQL: each book gives
// its engine (its connections, and the little of its SQL that differs).
class TLivroSql : public TLivro {
 public:
  static constexpr int kVersaoEsquema = 8;
  static constexpr std::int32_t kIdAplicacao = 0x51526563;  // "QRec", PRAGMA application_id

  ~TLivroSql() override;
  TLivroSql(const TLivroSql&) = delete;
  TLivroSql& operator=(const TLivroSql&) = delete;

  // The book as messages name it: the file, or the server ("recibos em
  // servidor:5432", never a password).
  [[nodiscard]] std::string Nome() const;

  std::int64_t Registrar(const Recibo& recibo,
                         const std::function<std::string(std::int64_t)>& saidaDoNumero = {}) final;
  void Concluir(std::int64_t numero, Situacao situacao) final;
  std::int64_t RegistrarReimpressao(std::int64_t numero, const std::string& saida) final;
  void ConcluirReimpressao(std::int64_t id, Situacao situacao) final;
  void Cancelar(std::int64_t numero, const std::string& motivo) final;
  [[nodiscard]] std::optional<Recibo> Ler(std::int64_t numero) const final;
  [[nodiscard]] std::vector<Reimpressao> Reimpressoes(std::int64_t numero) const final;
  [[nodiscard]] std::int64_t ProximoNumero() const final;
  [[nodiscard]] std::int64_t Quantidade() const final;
  [[nodiscard]] std::vector<Pagador> Pagadores(const QString& prefixo, int limite = 12) const final;
  [[nodiscard]] std::vector<Emitente> Emitentes(const QString& prefixo, int limite = 12) const final;
  [[nodiscard]] std::vector<LinhaHistorico> PaginaHistorico(const FiltroHistorico& filtro,
                                                            const LinhaHistorico* depoisDe,
                                                            int limite) const final;
  std::int64_t ExportarCsv(QIODevice& saida, const FiltroHistorico& filtro = {},
                           const std::function<bool(std::int64_t)>& continuar = {}) const final;
  using TLivro::RecuperarInterrompidos;
  int RecuperarInterrompidos(const std::function<bool(const Interrompido&)>& saidaCompleta) final;
  [[nodiscard]] TotaisHistorico Totais(const FiltroHistorico& filtro) const final;
  [[nodiscard]] std::vector<Recibo> RecibosDoAno(int ano, const std::optional<std::string>& pagador) const final;
  void Interromper() final;

 protected:
  explicit TLivroSql(std::unique_ptr<interno::TMotor> motor);
  [[nodiscard]] interno::TMotor& Motor() const { return *motor_; }
  // Brings the book to kVersaoEsquema, a step a version, each in its own
  // transaction; refuses a newer book.
  void Migrar(const ProgressoMigracao& progresso = {});

 private:
  std::unique_ptr<interno::TMotor> motor_;
};

// The book in an SQLite file. Opening checks that the file is a book of this
// program (or creates it, mode 0600, owned as its folder), migrates an
// older book of ours and refuses anything else without writing to it. Each
// operation then opens its own connection and closes it before returning,
// so that nothing else in the process (a file dialog listing the folder)
// can drop the locks of a connection that is still open.
class TLivroRecibos final : public TLivroSql {
 public:
  static constexpr const char* kNomeArquivo = "recibos.db";

  // `esperaMs`: how long a write waits for another copy of the program that
  // holds the book. A read waits at most kEsperaLeituraMs: in WAL mode only
  // a program holding the book exclusively stops a reader, and the window
  // must not wait on that.
  static constexpr int kEsperaLeituraMs = 250;
  // `progresso` hears of each step of a migration of an older book.
  explicit TLivroRecibos(QString caminho, int esperaMs = 3000, const ProgressoMigracao& progresso = {});

  [[nodiscard]] const QString& Caminho() const { return caminho_; }

  // A whole copy of the book at `destino` (mode 0600), through SQLite's
  // online backup: one consistent state of the book even while another
  // program books. Written beside `destino` and renamed over it, so that a
  // failure leaves no partial copy there. Throws ErroLivro.
  void CopiaDeSeguranca(const QString& destino) const;

 private:
  void Abrir(const ProgressoMigracao& progresso);
  [[nodiscard]] int EsperaLeitura() const { return esperaMs_ < kEsperaLeituraMs ? esperaMs_ : kEsperaLeituraMs; }
  QString caminho_;
  int esperaMs_;
};

// The book on a PostgreSQL server, through Qt SQL's QPSQL driver (in the
// server's module, recibo-livropg, or linked in from the library livropg,
// as the tests that use it directly do): the same
// tables and schema versions as the SQLite book, for several computers at
// once. `conexao` is a libpq connection URI ("postgresql://recibos@servidor/
// recibos?sslmode=require") or keyword string ("service=recibos"); it may
// not hold a password (that belongs in ~/.pgpass or a service file). Opening
// connects, makes the tables of an empty database, migrates an older book of
// ours and refuses a newer one. The connection is kept and made again when
// the server dropped it; a booking is one transaction in which the number is
// taken from the one counter row, locked until the commit, so that desks
// booking at once never share a number nor leave one out.
class TLivroPostgres final : public TLivroSql {
 public:
  // `esperaMs`: how long a booking waits for another desk's booking (the
  // counter row) and for the server to answer the connection.
  explicit TLivroPostgres(const QString& conexao, int esperaMs = 3000);

  // The server as messages name it ("recibos em servidor:5432"): no password.
  [[nodiscard]] const QString& Servidor() const { return servidor_; }

  // Copies the SQLite book at `arquivo` into this book, which must hold no
  // receipt: every receipt (with its items) and reprint with its number and id, and the
  // highest number ever given, in one transaction. Returns the receipts
  // copied. Throws ErroLivro, writing nothing, for a book here that is not
  // empty or a file that cannot be read.
  std::int64_t CopiarDe(const QString& arquivo);

  // The desks' role of this book, "<database>_balcao", made when missing:
  // it reads the tables and writes only through the book's functions
  // (booking, how a job went, reprints, cancelling with a reason), and
  // nobody else is given even that. Run by the owner of the tables; throws
  // ErroLivro saying what the server's administrator must do where this
  // user cannot (create the role, close the schema to other users).
  // Returns the message for the user.
  std::string PrepararMesas();

 private:
  QString servidor_;
};

// The schema version of the SQLite book of ours at `arquivo`, read without
// writing to it; 0 when there is no such book there (no file, an empty one,
// one that is not ours or cannot be read: opening it says why).
[[nodiscard]] int VersaoDoLivro(const QString& arquivo);

// Whether the setting Livro= names a PostgreSQL book (a URI or a keyword
// string) rather than nothing (the SQLite book beside the settings).
[[nodiscard]] bool LivroNoServidor(const QString& conexao);
// The book the setting Livro= names: on the server, or the SQLite book at
// `arquivo` when the setting is empty.
[[nodiscard]] std::unique_ptr<TLivro> AbrirLivro(const QString& conexao, const QString& arquivo,
                                                 int esperaMs = 3000);
// The book on the server `conexao` (TLivroPostgres), through the server's
// module, which is loaded the first time a server is named; throws
// ErroLivro saying so where the module is not installed.
[[nodiscard]] std::unique_ptr<TLivroSql> AbrirLivroServidor(const QString& conexao, int esperaMs = 3000);
// "Copiar livro para o servidor": the SQLite book at `arquivo` copied into
// the empty book on the server `conexao` (TLivroPostgres::CopiarDe); returns
// the message for the user, throws ErroLivro with the reason.
[[nodiscard]] std::string CopiarLivroParaServidor(const QString& arquivo, const QString& conexao);
// The connection text `conexao` as a message may show it, whatever its form
// and however broken: never a password ("user:password@" of a URI, the
// value of a "password=" keyword or parameter).
[[nodiscard]] QString ConexaoParaMostrar(const QString& conexao);
// "--preparar-servidor": the book on the server `conexao` made (or brought
// to this version) by the owner of its tables, and its desks' role given
// its rights (TLivroPostgres::PrepararMesas); returns the message for the
// user, throws ErroLivro with the reason.
[[nodiscard]] std::string PrepararServidor(const QString& conexao);
// "Testar conexão": connects to the server `conexao` names and says what
// its database holds (our book and its count of receipts, or no book yet),
// writing nothing there; throws ErroLivro with the reason it cannot
// connect, or for a database holding another program's tables.
[[nodiscard]] std::string TestarServidor(const QString& conexao, int esperaMs = 3000);
// The words of a history search as the book keeps them: accents and case
// aside, split where a letter or digit ends, at most kPalavrasBusca of the
// first kTamanhoBusca characters of `texto` (all of them with `todas`).
[[nodiscard]] QStringList PalavrasDeBusca(const QString& texto, bool todas = false);

// The user's message for an SQLite result code (primary or extended) met
// while reading (`escrita` false) or writing the book at `caminho`, with
// the system's error number behind it when SQLite knows one (0: none).
[[nodiscard]] std::string MensagemErroSqlite(int codigo, bool escrita, const QString& caminho, int erroSistema = 0);
// The user's message for a PostgreSQL error (its SQLSTATE, "" when the
// connection itself failed, and the driver's text, read only to tell the
// causes apart) on the server `servidor`.
[[nodiscard]] std::string MensagemErroPostgres(const QString& sqlstate, const QString& texto, bool escrita,
                                               const QString& servidor);

// Who is issuing: this process, as told apart from any other process of any
// boot of any machine ("host boot-id pid start-time"); and whether the
// process so named has ended (false when that cannot be known: another
// machine).
[[nodiscard]] std::string IdentidadeProcesso();
[[nodiscard]] bool ProcessoTerminou(std::string_view identidade);

}  // namespace livro
