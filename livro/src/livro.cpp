// The book in an SQLite file: a connection for each operation, the file's
// checks before it is used, SQLite's words search (FTS5), the export read
// straight from SQLite's statements, and the online backup.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSet>
#include <QStringView>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "interno.h"
#include "livro/livro.h"
#include "plataforma/plataforma.h"

namespace livro {

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;
// The library's own shared pieces, by their short names.
using namespace interno;

// SQLite's primary result codes (the low byte of an extended one).
constexpr int kErro = 1;            // SQLITE_ERROR: among others, a schema not ours
constexpr int kPermissao = 3;       // SQLITE_PERM
constexpr int kOcupado = 5;         // SQLITE_BUSY
constexpr int kTravado = 6;         // SQLITE_LOCKED
constexpr int kSemMemoria = 7;      // SQLITE_NOMEM
constexpr int kSomenteLeitura = 8;  // SQLITE_READONLY
constexpr int kEntradaSaida = 10;   // SQLITE_IOERR
constexpr int kInterrompido = 9;    // SQLITE_INTERRUPT: Interromper
constexpr int kDanificado = 11;     // SQLITE_CORRUPT
constexpr int kCheio = 13;          // SQLITE_FULL
constexpr int kNaoAbre = 14;        // SQLITE_CANTOPEN
constexpr int kProtocolo = 15;      // SQLITE_PROTOCOL: a lock race
constexpr int kEsquema = 17;        // SQLITE_SCHEMA
constexpr int kRestricao = 19;      // SQLITE_CONSTRAINT
constexpr int kTipo = 20;           // SQLITE_MISMATCH
constexpr int kAcesso = 23;         // SQLITE_AUTH
constexpr int kNaoBanco = 26;       // SQLITE_NOTADB

// SQLite's own calls, for what Qt SQL does not reach, taken at their first
// use from the library that Qt's driver loads: linked, the library and its
// bindings would be loaded at every start of the program, before any book.
struct FuncoesSqlite {
  decltype(&sqlite3_backup_finish) backup_finish;
  decltype(&sqlite3_backup_init) backup_init;
  decltype(&sqlite3_backup_step) backup_step;
  decltype(&sqlite3_bind_int64) bind_int64;
  decltype(&sqlite3_bind_text) bind_text;
  decltype(&sqlite3_close) close;
  decltype(&sqlite3_close_v2) close_v2;
  decltype(&sqlite3_column_bytes) column_bytes;
  decltype(&sqlite3_column_int64) column_int64;
  decltype(&sqlite3_column_text) column_text;
  decltype(&sqlite3_errcode) errcode;
  decltype(&sqlite3_exec) exec;
  decltype(&sqlite3_extended_errcode) extended_errcode;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_open_v2) open_v2;
  decltype(&sqlite3_prepare_v2) prepare_v2;
  decltype(&sqlite3_progress_handler) progress_handler;
  decltype(&sqlite3_sleep) sleep;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_system_errno) system_errno;
};

template <typename F>
bool Tomar(QLibrary& biblioteca, const char* nome, F& funcao) {
  funcao = reinterpret_cast<F>(biblioteca.resolve(nome));
  return funcao != nullptr;
}

// Null when the library or one of its calls cannot be found.
const FuncoesSqlite* CarregarSqlite() {
  // Never unloaded: Qt's driver holds it too.
  QLibrary biblioteca(QStringLiteral("sqlite3"), 0);
  static FuncoesSqlite f;
  const bool todas =
         Tomar(biblioteca, "sqlite3_backup_finish", f.backup_finish) &&
         Tomar(biblioteca, "sqlite3_backup_init", f.backup_init) &&
         Tomar(biblioteca, "sqlite3_backup_step", f.backup_step) &&
         Tomar(biblioteca, "sqlite3_bind_int64", f.bind_int64) &&
         Tomar(biblioteca, "sqlite3_bind_text", f.bind_text) &&
         Tomar(biblioteca, "sqlite3_close", f.close) &&
         Tomar(biblioteca, "sqlite3_close_v2", f.close_v2) &&
         Tomar(biblioteca, "sqlite3_column_bytes", f.column_bytes) &&
         Tomar(biblioteca, "sqlite3_column_int64", f.column_int64) &&
         Tomar(biblioteca, "sqlite3_column_text", f.column_text) &&
         Tomar(biblioteca, "sqlite3_errcode", f.errcode) &&
         Tomar(biblioteca, "sqlite3_exec", f.exec) &&
         Tomar(biblioteca, "sqlite3_extended_errcode", f.extended_errcode) &&
         Tomar(biblioteca, "sqlite3_finalize", f.finalize) &&
         Tomar(biblioteca, "sqlite3_open_v2", f.open_v2) &&
         Tomar(biblioteca, "sqlite3_prepare_v2", f.prepare_v2) &&
         Tomar(biblioteca, "sqlite3_progress_handler", f.progress_handler) &&
         Tomar(biblioteca, "sqlite3_sleep", f.sleep) &&
         Tomar(biblioteca, "sqlite3_step", f.step) &&
         Tomar(biblioteca, "sqlite3_system_errno", f.system_errno);
  return todas ? &f : nullptr;
}

const FuncoesSqlite* SqliteOuNulo() {
  static const FuncoesSqlite* const funcoes = CarregarSqlite();
  return funcoes;
}

// Throws ErroLivro when SQLite's library cannot be loaded.
const FuncoesSqlite& Sqlite() {
  const FuncoesSqlite* funcoes = SqliteOuNulo();
  if (funcoes == nullptr) throw ErroLivro(MensagemErroSqlite(kNaoAbre, false, QStringLiteral("sqlite3")));
  return *funcoes;
}


std::atomic<int> conexoes{0};
// Connection names are one namespace for the whole process, which may hold
// a second copy of this library (the server's module, which reads SQLite
// books too): each copy's names carry where its counter is.
const QString kPrefixoConexao =
    QStringLiteral("livro-recibos-%1-").arg(reinterpret_cast<quintptr>(&conexoes), 0, 16);

// What a book holds besides its tables (SQLite's own indexes have no SQL).
constexpr char kSqlObjetos[] =
    "SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'trigger', 'view') AND sql IS NOT NULL";

// The platform unit and SQLite take names in UTF-8 on every system (on
// Windows, QFile::encodeName would give the ANSI code page).
std::string Nativo(const QString& caminho) { return caminho.toStdString(); }

// The system's reason behind SQLite's `codigo` for the book at `caminho`:
// `erroSistema` as SQLite saw it, or EROFS when the book's folder is on a
// read-only file system (SQLite then fails on the WAL's index it cannot
// make, and says only "no such file").
int ErroDoDisco(int codigo, int erroSistema, const QString& caminho) {
  const int primario = codigo & 0xFF;
  if (primario != kNaoAbre && primario != kEntradaSaida && primario != kSomenteLeitura) return erroSistema;
  if (erroSistema == ENOSPC || erroSistema == EDQUOT || erroSistema == EROFS) return erroSistema;
  if (!plataforma::PastaGravavel(Nativo(QFileInfo(caminho).absolutePath())) && errno == EROFS) return EROFS;
  return erroSistema;
}

// One connection for one operation: opened on the book's file (never
// creating it), closed on leaving the scope. Queries made on it must be
// gone before it: declare them after it.
class ConexaoSqlite final : public TConexao {
 public:
  ConexaoSqlite(const QString& caminho, int esperaMs, bool soLeitura = false)
      : caminho_(caminho), nome_(kPrefixoConexao + QString::number(++conexoes)) {
    try {
      Abrir(soLeitura, esperaMs);
    } catch (...) {
      Fechar();
      throw;
    }
  }
  ~ConexaoSqlite() override { Fechar(); }
  ConexaoSqlite(const ConexaoSqlite&) = delete;
  ConexaoSqlite& operator=(const ConexaoSqlite&) = delete;

  [[noreturn]] void Falha(const QSqlError& erro, bool escrita) override {
    const int codigo = erro.nativeErrorCode().toInt();
    throw ErroLivro(MensagemErroSqlite(codigo, escrita, caminho_, ErroDoDisco(codigo, ErroSistema(), caminho_)));
  }

  // The system's error number behind SQLite's last I/O failure (a full
  // disk, a read-only mount), 0 when there is none.
  [[nodiscard]] int ErroSistema() const {
    const QVariant alca = bd_.driver() ? bd_.driver()->handle() : QVariant();
    if (qstrcmp(alca.typeName(), "sqlite3*") != 0) return 0;
    sqlite3* banco = *static_cast<sqlite3* const*>(alca.data());
    const FuncoesSqlite* sqlite = SqliteOuNulo();
    return banco != nullptr && sqlite != nullptr ? sqlite->system_errno(banco) : 0;
  }

  // SQLite's own connection, for what Qt SQL does not reach.
  [[nodiscard]] sqlite3* Alca() {
    const QVariant alca = bd_.driver()->handle();
    if (qstrcmp(alca.typeName(), "sqlite3*") != 0) throw ErroLivro(MensagemErroSqlite(kNaoAbre, false, caminho_));
    return *static_cast<sqlite3* const*>(alca.data());
  }

 protected:
  void Iniciar(bool soLeitura) override {
    Executar(soLeitura ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), !soLeitura);
  }

 private:
  void Abrir(bool soLeitura, int esperaMs) {
    bd_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome_);
    // A URI, so that a book gone since it was opened is not made again empty.
    QString uri = QUrl::fromLocalFile(QFileInfo(caminho_).absoluteFilePath()).toString(QUrl::FullyEncoded);
    uri += soLeitura ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw");
    bd_.setDatabaseName(uri);
    QString opcoes = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(esperaMs);
    if (soLeitura) opcoes += QStringLiteral(";QSQLITE_OPEN_READONLY");
    bd_.setConnectOptions(opcoes);
    if (!bd_.open()) {
      int codigo = bd_.lastError().nativeErrorCode().toInt();
      if (codigo == 0) codigo = kNaoAbre;
      throw ErroLivro(MensagemErroSqlite(codigo, !soLeitura, caminho_, ErroDoDisco(codigo, 0, caminho_)));
    }
    if (!soLeitura) {
      Executar(QStringLiteral("PRAGMA synchronous = FULL"), true);
      Executar(QStringLiteral("PRAGMA foreign_keys = ON"), true);
    }
  }
  void Fechar() {
    if (nome_.isEmpty()) return;
    if (bd_.isOpen()) bd_.close();
    bd_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome_);
    nome_.clear();
  }
  QString caminho_;
  QString nome_;
};

// Runs `sql` with `valores` bound on SQLite's own statement, calling `linha`
// with the statement on each row; returns the rows, throws ErroLivro.
template <typename Linha>
int PercorrerDireto(sqlite3* banco, const QString& caminho, const Pagina& p, Linha&& linha) {
  sqlite3_stmt* comando = nullptr;
  const QByteArray sql = p.sql.toUtf8();
  if (Sqlite().prepare_v2(banco, sql.constData(), static_cast<int>(sql.size()), &comando, nullptr) != SQLITE_OK) {
    throw ErroLivro(MensagemErroSqlite(Sqlite().extended_errcode(banco), false, caminho, Sqlite().system_errno(banco)));
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guarda(comando, Sqlite().finalize);
  for (int i = 0; i < p.valores.size(); ++i) {
    const QVariant& v = p.valores[i];
    if (v.typeId() == QMetaType::QString) {
      const QByteArray t = v.toString().toUtf8();
      Sqlite().bind_text(comando, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else {
      Sqlite().bind_int64(comando, i + 1, v.toLongLong());
    }
  }
  int lidas = 0;
  int passo = SQLITE_ROW;
  for (; (passo = Sqlite().step(comando)) == SQLITE_ROW; ++lidas) linha(comando);
  if (passo != SQLITE_DONE) {
    throw ErroLivro(MensagemErroSqlite(Sqlite().extended_errcode(banco), false, caminho, Sqlite().system_errno(banco)));
  }
  return lidas;
}

// What the SQLite book does its own way.
class MotorSqlite final : public interno::TMotor {
  static constexpr int kPassosEntrePerguntas = 1000;  // some microseconds of work
  static int Parar(void* interrompido) { return static_cast<std::atomic<bool>*>(interrompido)->load() ? 1 : 0; }

 public:
  MotorSqlite(QString caminho, int esperaMs) : caminho_(std::move(caminho)), esperaMs_(esperaMs) {}

  [[nodiscard]] std::string Nome() const override { return Utf8(caminho_); }
  [[nodiscard]] interno::Dialeto Qual() const override { return interno::Dialeto::Sqlite; }

  void Operacao(Uso uso, const std::function<void(TConexao&)>& corpo) override {
    if (interrompido_) throw ErroLivro(MensagemErroSqlite(kInterrompido, uso != Uso::Leitura, caminho_));
    const int leitura = std::min(esperaMs_, TLivroRecibos::kEsperaLeituraMs);
    ConexaoSqlite bd(caminho_, uso == Uso::SemEspera ? 0 : uso == Uso::Leitura ? leitura : esperaMs_);
    // SQLite asks between steps of its program whether to go on: an
    // interruption then stops the statement wherever it is, also one that
    // has not begun yet when Interromper is called (sqlite3_interrupt would
    // miss that one).
    Sqlite().progress_handler(bd.Alca(), kPassosEntrePerguntas, &MotorSqlite::Parar, &interrompido_);
    corpo(bd);
  }
  void Interromper() override { interrompido_ = true; }

  void PrepararMigracao(TConexao& bd) override {
    // WAL lets the history read while another copy books. A book that
    // cannot be written keeps the journal it has; the migration then says why.
    QSqlQuery(bd.Bd()).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // A step makes tables again; the reprints' references are checked after.
    bd.Executar(QStringLiteral("PRAGMA foreign_keys = OFF"), true);
  }
  [[nodiscard]] int VersaoNoLivro(TConexao& bd) override {
    return bd.Valor(QStringLiteral("PRAGMA user_version")).toInt();
  }
  void ConcluirPasso(TConexao& bd, int versao) override {
    // PRAGMA takes no parameters; the numbers are our own constants.
    bd.Executar(QStringLiteral("PRAGMA user_version = %1").arg(versao), true);
    bd.Executar(QStringLiteral("PRAGMA application_id = %1").arg(TLivroSql::kIdAplicacao), true);
  }

  // BEGIN IMMEDIATE holds the whole book; AUTOINCREMENT gives the number;
  // the full-text index follows the table through its triggers.
  [[nodiscard]] const interno::TEscritas& Escritas() const override;
  [[nodiscard]] QVariantList ExtrasDoRegistro(const Recibo&, const interno::Autor&) const override { return {}; }

  [[nodiscard]] QString SqlProximoNumero() const override {
    // AUTOINCREMENT keeps the highest number ever given, also of a row gone.
    return QStringLiteral(
        "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'recibos'), 0),"
        " coalesce((SELECT max(numero) FROM recibos), 0)) + 1");
  }
  [[nodiscard]] QString SqlPagadores() const override;
  [[nodiscard]] QString SqlEmitentes() const override;
  [[nodiscard]] QString ConsultaDePalavras(const QString& texto) const override;
  [[nodiscard]] QString CondicaoPalavras() const override {
    // The matching numbers are read once and looked up per row.
    return QStringLiteral("r.numero IN (SELECT rowid FROM recibos_busca WHERE recibos_busca MATCH ?)");
  }
  int PaginaDePalavras(TConexao& bd, const Busca& busca, const LinhaHistorico* depoisDe, int limite,
                       const QString& colunas, const interno::RodarPagina& rodar) const override;
  [[nodiscard]] TotaisHistorico TotaisDaBusca(TConexao& bd, const Busca& busca) const override;

  void DevolverDisco() noexcept override {
    // TRUNCATE: the WAL back to nothing, not only reset for reuse. A reader
    // of another copy still inside it keeps it; that copy's close does it.
    try {
      ConexaoSqlite bd(caminho_, std::min(esperaMs_, TLivroRecibos::kEsperaLeituraMs));
      QSqlQuery(bd.Bd()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
      // Nothing lost: the log is checkpointed when the last connection closes.
    }
  }

  [[nodiscard]] QString ItensCsv() const override {
    return QStringLiteral(
        "(SELECT group_concat(descricao || char(31) || centavos || char(31) || pago_pelo_emitente, char(30)) FROM"
        " (SELECT descricao, centavos, pago_pelo_emitente FROM itens i WHERE i.numero = r.numero ORDER BY i.ordem))");
  }
  int LerCsv(TConexao& bd, const Pagina& pagina, const std::function<void(const interno::CamposCsv&)>& linha) override {
    // Straight from SQLite's own statement: a million rows through QVariant
    // and QString would take several times as long.
    return PercorrerDireto(static_cast<ConexaoSqlite&>(bd).Alca(), caminho_, pagina, [&linha](sqlite3_stmt* c) {
      auto texto = [c](int coluna) {
        const auto* t = reinterpret_cast<const char*>(Sqlite().column_text(c, coluna));
        return std::string_view(t ? t : "", static_cast<std::size_t>(Sqlite().column_bytes(c, coluna)));
      };
      auto inteiro = [c](int coluna) { return static_cast<std::int64_t>(Sqlite().column_int64(c, coluna)); };
      linha(interno::CamposDasColunas(texto, inteiro));
    });
  }

 private:
  QString caminho_;
  int esperaMs_;
  std::atomic<bool> interrompido_{false};
};

// Now on this computer's clock, UTC, "2026-12-16T06:02:29Z".
#define RECIBO_AGORA_SQLITE "strftime('%Y-%m-%dT%H:%M:%SZ', 'now')"

const interno::TEscritas& MotorSqlite::Escritas() const {
  static const interno::TEscritas escritas{
      QStringLiteral("INSERT INTO recibos (emitido_em, situacao, %1) VALUES (" RECIBO_AGORA_SQLITE
                     ", 'emitindo', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .arg(QLatin1String(interno::kValoresRegistro)),
      QStringLiteral("UPDATE recibos SET situacao = 'cancelado', motivo_cancelamento = ?, cancelado_por = ?,"
                     " cancelado_maquina = ?, cancelado_em = " RECIBO_AGORA_SQLITE ", substituido_por = ?"
                     " WHERE numero = ?"),
      QStringLiteral("UPDATE recibos SET saida = ? WHERE numero = ?"),
      QStringLiteral("INSERT INTO itens (numero, ordem, descricao, centavos, pago_pelo_emitente) VALUES (?, ?, ?, ?, ?)"),
      QStringLiteral("UPDATE recibos SET situacao = ? WHERE numero = ? AND situacao = 'emitindo'"),
      QStringLiteral("INSERT INTO reimpressoes (numero, em, saida, situacao, processo)"
                     " VALUES (?, " RECIBO_AGORA_SQLITE ", ?, 'emitindo', ?)"),
      QStringLiteral("UPDATE reimpressoes SET situacao = ? WHERE id = ? AND situacao = 'emitindo'"),
      QStringLiteral("UPDATE recibos SET situacao = 'cancelado', motivo_cancelamento = ?, cancelado_por = ?,"
                     " cancelado_maquina = ?, cancelado_em = " RECIBO_AGORA_SQLITE " WHERE numero = ?"),
  };
  return escritas;
}

#undef RECIBO_AGORA_SQLITE

// Each next name is one seek in the index (pagador, numero), however many
// receipts a name has; the address, CPF/CNPJ and e-mail are those of the
// newest.
QString MotorSqlite::SqlPagadores() const {
  return QStringLiteral(
      "WITH RECURSIVE nomes (nome) AS ("
      " SELECT (SELECT min(pagador) FROM recibos WHERE pagador >= ? AND pagador < ?)"
      " UNION ALL"
      " SELECT (SELECT min(pagador) FROM recibos WHERE pagador > nomes.nome AND pagador < ?)"
      " FROM nomes WHERE nomes.nome IS NOT NULL LIMIT ?)"
      " SELECT substr(nome, 1, 1001), substr(r.endereco_pagador, 1, 1001), substr(r.cpf_cnpj_pagador, 1, 1001),"
      " substr(r.email_pagador, 1, 1001)"
      " FROM nomes JOIN recibos r ON r.numero ="
      " (SELECT numero FROM recibos WHERE pagador = nomes.nome ORDER BY numero DESC LIMIT 1)"
      " WHERE nome IS NOT NULL ORDER BY nome");
}

// One seek per name in the index (emitente, numero); the CPF/CNPJ and the
// address are those of the newest receipt of that name.
QString MotorSqlite::SqlEmitentes() const {
  return QStringLiteral(
      "WITH RECURSIVE nomes (nome) AS ("
      " SELECT (SELECT min(emitente) FROM recibos WHERE emitente >= ? AND emitente < ?)"
      " UNION ALL"
      " SELECT (SELECT min(emitente) FROM recibos WHERE emitente > nomes.nome AND emitente < ?)"
      " FROM nomes WHERE nomes.nome IS NOT NULL LIMIT ?)"
      " SELECT substr(nome, 1, 1001), substr(r.cpf_cnpj, 1, 1001), substr(r.endereco_emitente, 1, 1001)"
      " FROM nomes JOIN recibos r ON r.numero ="
      " (SELECT numero FROM recibos WHERE emitente = nomes.nome ORDER BY numero DESC LIMIT 1)"
      " WHERE nome IS NOT NULL ORDER BY nome");
}

// The words of a search as an FTS5 query: each the beginning of a word; at
// most kPalavrasBusca of them. The index folds accents and case itself.
QString MotorSqlite::ConsultaDePalavras(const QString& texto) const {
  QStringList termos;
  for (const QString& palavra : interno::DividirPalavras(texto.left(kTamanhoBusca))) {
    termos << QLatin1Char('"') + palavra + QStringLiteral("\"*");
    if (termos.size() == kPalavrasBusca) break;
  }
  return termos.join(QLatin1Char(' '));
}

// The receipt of a number typed alone first; then the receipts whose words
// begin so, newest first, read from the word index in its order, together
// with the receipts of the amount when the text reads as one, newest first
// from the amounts' index.
int MotorSqlite::PaginaDePalavras(TConexao&, const Busca& busca, const LinhaHistorico* depoisDe, int limite,
                                  const QString& colunas, const interno::RodarPagina& rodar) const {
  const qlonglong numero = busca.numero;
  // After the receipt of the number itself the words' receipts begin.
  const bool limitar = depoisDe != nullptr && depoisDe->numero != numero;
  QString palavrasSql = QStringLiteral(
      "SELECT * FROM (SELECT %1 FROM recibos_busca b JOIN recibos r ON r.numero = b.rowid"
      " WHERE recibos_busca MATCH ? AND r.data >= ? AND r.data <= ? AND r.numero <> ?%2"
      " ORDER BY b.rowid DESC LIMIT ?)")
                            .arg(colunas, limitar ? QStringLiteral(" AND b.rowid < ?") : QString());
  QVariantList valores{busca.palavras, busca.de, busca.ate, numero};
  if (limitar) valores << static_cast<qlonglong>(depoisDe->numero);
  valores << limite;
  if (busca.centavos) {
    // Both lists newest first, merged by number; a receipt in both once.
    palavrasSql = QStringLiteral(
                      "SELECT * FROM (%1 UNION SELECT * FROM (SELECT %2 FROM recibos r"
                      " WHERE r.valor_centavos = ? AND r.data >= ? AND r.data <= ? AND r.numero <> ?%3"
                      " ORDER BY r.numero DESC LIMIT ?) ORDER BY 1 DESC LIMIT ?)")
                      .arg(palavrasSql, colunas, limitar ? QStringLiteral(" AND r.numero < ?") : QString());
    valores << static_cast<qlonglong>(*busca.centavos) << busca.de << busca.ate << numero;
    if (limitar) valores << static_cast<qlonglong>(depoisDe->numero);
    valores << limite << limite;
  }
  Pagina p;
  if (depoisDe == nullptr) {
    p.sql = QStringLiteral("SELECT %1 FROM recibos r WHERE r.numero = ? AND r.data >= ? AND r.data <= ?"
                           " UNION ALL %2 LIMIT ?")
                .arg(colunas, palavrasSql);
    p.valores << numero << busca.de << busca.ate << valores;
  } else {
    p.sql = palavrasSql + QStringLiteral(" LIMIT ?");
    p.valores << valores;
  }
  p.valores << limite;
  return rodar(p);
}

// The rows the list would show, all of them, each once. The words'
// receipts through the index that holds what is summed (their rows left
// alone, no sorting); then the receipt of the number unless its words were
// found, and those of the amount unless they were either.
TotaisHistorico MotorSqlite::TotaisDaBusca(TConexao& bd, const Busca& busca) const {
  TotaisHistorico totais;
  // Each query gives: the cancelled among its rows, all its rows, the sum
  // of all and the sum of the cancelled.
  const QString agregados = QStringLiteral(
      "coalesce(sum(r.situacao = '%1'), 0), count(*), coalesce(sum(r.valor_centavos), 0),"
      " coalesce(sum(CASE WHEN r.situacao = '%1' THEN r.valor_centavos END), 0)")
                                .arg(QLatin1String(kNomeSituacaoCancelado.data(),
                                                   static_cast<qsizetype>(kNomeSituacaoCancelado.size())));
  auto somar = [&totais](const QSqlQuery& consulta) {
    const std::int64_t cancelados = consulta.value(0).toLongLong();
    const std::int64_t centavosCancelados = consulta.value(3).toLongLong();
    totais.cancelados += cancelados;
    totais.totalCanceladosCentavos += centavosCancelados;
    totais.quantidade += consulta.value(1).toLongLong() - cancelados;
    totais.totalCentavos += consulta.value(2).toLongLong() - centavosCancelados;
  };
  interno::Percorrer(bd,
                     {QStringLiteral("SELECT %1 FROM recibos_busca b JOIN recibos r INDEXED BY recibos_totais"
                                     " ON r.numero = b.rowid WHERE recibos_busca MATCH ? AND r.data >= ? AND r.data <= ?")
                          .arg(agregados),
                      {busca.palavras, busca.de, busca.ate}},
                     somar);
  QString outros = QStringLiteral(
      "SELECT r.situacao, r.valor_centavos FROM recibos r WHERE r.numero = ? AND r.data >= ? AND r.data <= ?"
      " AND NOT EXISTS (SELECT 1 FROM recibos_busca WHERE recibos_busca MATCH ? AND rowid = r.numero)");
  QVariantList valores{busca.numero, busca.de, busca.ate, busca.palavras};
  if (busca.centavos) {
    outros += QStringLiteral(
        " UNION ALL SELECT r.situacao, r.valor_centavos FROM recibos r WHERE r.valor_centavos = ?"
        " AND r.data >= ? AND r.data <= ? AND r.numero <> ?"
        " AND NOT EXISTS (SELECT 1 FROM recibos_busca WHERE recibos_busca MATCH ? AND rowid = r.numero)");
    valores << static_cast<qlonglong>(*busca.centavos) << busca.de << busca.ate << busca.numero << busca.palavras;
  }
  interno::Percorrer(bd, {QStringLiteral("SELECT %1 FROM (%2) r").arg(agregados, outros), valores}, somar);
  return totais;
}

// The tables of a book of ours from before it was marked with our
// application id, by version (the full-text index brings its own four).
QSet<QString> TabelasDaVersao(int versao) {
  QSet<QString> tabelas{QStringLiteral("recibos"), QStringLiteral("sqlite_sequence")};
  if (versao >= 2) {
    tabelas << QStringLiteral("reimpressoes") << QStringLiteral("recibos_busca")
            << QStringLiteral("recibos_busca_data") << QStringLiteral("recibos_busca_idx")
            << QStringLiteral("recibos_busca_docsize") << QStringLiteral("recibos_busca_config");
  }
  if (versao >= 6) tabelas << QStringLiteral("itens") << QStringLiteral("totais_dia");
  return tabelas;
}

// The first column of every row of `sql`, read through `bd`.
QStringList Nomes(ConexaoSqlite& bd, const QString& sql) {
  QStringList nomes;
  interno::Percorrer(bd, {sql, {}}, [&nomes](const QSqlQuery& q) { nomes << q.value(0).toString(); });
  return nomes;
}

// The indexes, triggers and views of a book of ours at `versao`, each as
// "type name" and its SQL with blanks simplified, into `objetos`: what the
// schema's steps make, made in a book in memory.
void ObjetosDaVersao(int versao, QSet<QString>& objetos) {
  const QString memoria = QStringLiteral(":memory:");
  sqlite3* bd = nullptr;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> fechar(nullptr, Sqlite().close_v2);
  if (Sqlite().open_v2(":memory:", &bd, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    Sqlite().close_v2(bd);
    throw ErroLivro(MensagemErroSqlite(kSemMemoria, false, memoria));
  }
  fechar.reset(bd);
  for (int v = 1; v <= versao; ++v) {
    for (const char* sql : interno::PassoEsquema(v, interno::Dialeto::Sqlite)) {
      if (Sqlite().exec(bd, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw ErroLivro(MensagemErroSqlite(Sqlite().extended_errcode(bd), true, memoria));
      }
    }
  }
  PercorrerDireto(bd, memoria, {QString::fromLatin1(kSqlObjetos), {}}, [&objetos](sqlite3_stmt* c) {
    const auto texto = [c](int coluna) {
      return QString::fromUtf8(reinterpret_cast<const char*>(Sqlite().column_text(c, coluna)));
    };
    objetos.insert(texto(0) + QLatin1Char(' ') + texto(1) + QLatin1Char('\n') + texto(2).simplified());
  });
}

// The objects of every version of ours: a book of one version may hold
// another's index as it was (an older program's own migration), never one
// that no version of ours makes. Made once.
const QSet<QString>& ObjetosNossos() {
  static std::mutex guarda;
  static QSet<QString> objetos;
  const std::lock_guard<std::mutex> trava(guarda);
  if (objetos.isEmpty()) {
    QSet<QString> todos;
    for (int v = 1; v <= TLivroSql::kVersaoEsquema; ++v) ObjetosDaVersao(v, todos);
    objetos = std::move(todos);
  }
  return objetos;
}

// Refuses a book holding an index, trigger or view that is not ours: it
// could change what is stored (an UPDATE of the amount after every
// booking) before anything is written.
void ConferirObjetos(ConexaoSqlite& leitura, const QString& caminho) {
  const QSet<QString>& nossos = ObjetosNossos();
  interno::Percorrer(leitura, {QString::fromLatin1(kSqlObjetos), {}}, [&](const QSqlQuery& q) {
    const QString objeto = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char('\n') +
                           q.value(2).toString().simplified();
    if (!nossos.contains(objeto)) {
      throw ErroLivro(Formatar(msg::slivroobjetoalheio.Texto(), {Utf8(caminho), Utf8(q.value(1).toString())}));
    }
  });
}

// The version of the book at `caminho`, read without writing to it; throws
// ErroLivro for a file that is not a book of ours or is of a newer version.
int VersaoDoArquivo(const QString& caminho, int espera) {
  const std::string c = Utf8(caminho);
  // Read-only: a file that is not ours is left exactly as it is.
  ConexaoSqlite leitura(caminho, espera, true);
  const qint64 id = leitura.Valor(QStringLiteral("PRAGMA application_id")).toLongLong();
  const int versao = leitura.Valor(QStringLiteral("PRAGMA user_version")).toInt();
  const QStringList lista = Nomes(leitura, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
  const QSet<QString> tabelas(lista.begin(), lista.end());
  const QStringList colunas =
      Nomes(leitura, QStringLiteral("SELECT name FROM pragma_table_info('recibos') ORDER BY cid"));
  const bool nosso = id == TLivroSql::kIdAplicacao;
  if (versao > TLivroSql::kVersaoEsquema && (nosso || (id == 0 && tabelas.contains(QStringLiteral("recibos"))))) {
    throw ErroLivro(Formatar(msg::slivromaisnovo.Texto(), {c, std::to_string(versao)}));
  }
  const bool antigoNosso = id == 0 && versao >= 1 && versao < TLivroSql::kVersaoEsquema &&
                           tabelas == TabelasDaVersao(versao) &&
                           colunas.join(QStringLiteral(", ")) == QLatin1String(interno::kColunasV1);
  if (!nosso && !antigoNosso) throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {c}));
  ConferirObjetos(leitura, caminho);
  return versao;
}

// ErroLivro "cannot open the book" with the system's reason for `erro`.
ErroLivro ErroAbrir(const QString& caminho, int erro) {
  return ErroLivro(Formatar(msg::slivroabrir.Texto(), {Utf8(caminho), i18n::MensagemErroSistema(erro)}));
}

// A new empty book at `caminho`, ours alone (it holds people's names and
// CPFs), owned as its folder: root working in a user's folder leaves the
// user's file there. False when another program made it first.
bool CriarArquivo(const QString& caminho) {
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  plataforma::TArquivo arquivo = plataforma::Abrir(
      Nativo(caminho), {plataforma::Acesso::Escrita, true, true, true, false, 0600});
  if (!arquivo.Aberto()) {
    const int erro = errno;
    if (erro != EEXIST) throw ErroAbrir(caminho, erro);
    return false;
  }
  if (plataforma::Superusuario()) {
    if (const auto pasta = plataforma::InfoArquivo(Nativo(QFileInfo(caminho).absolutePath()))) {
      if (!arquivo.DefinirDono(pasta->dono, pasta->grupo)) {
        // The file stays root's; it still works for root.
      }
    }
  }
  return true;
}

// Whether a book, or a file SQLite keeps beside it, is the caller's: theirs,
// or (root working in a user's folder) the folder's owner's.
bool DoUsuario(const plataforma::TInfoArquivo& info, const std::string& arquivo) {
  if (info.dono == plataforma::UsuarioAtual()) return true;
  if (!plataforma::Superusuario()) return false;
  const std::string pasta = QFileInfo(QString::fromStdString(arquivo)).absolutePath().toStdString();
  const std::optional<plataforma::TInfoArquivo> dono = plataforma::InfoArquivo(pasta);
  return dono && dono->dono == info.dono;
}

// Refuses a book another user owns or may change (the book, or its journal
// or WAL where they are): its receipts could be other than the ones issued.
void ConferirDono(const std::string& nome, const plataforma::TInfoArquivo& livro) {
  const std::string alvo = plataforma::SeguirLinks(nome);
  const QString caminho = QString::fromStdString(nome);
  for (const char* resto : {"", "-wal", "-journal"}) {
    const std::string arquivo = alvo + resto;
    const std::optional<plataforma::TInfoArquivo> info = *resto == '\0' ? livro : plataforma::InfoArquivo(arquivo);
    if (!info) continue;  // no journal now
    if (!DoUsuario(*info, arquivo)) throw ErroLivro(Formatar(msg::slivrodeoutro.Texto(), {Utf8(caminho)}));
    if (plataforma::GravavelPorOutros(*info)) {
      throw ErroLivro(Formatar(msg::slivroabertoaoutros.Texto(), {Utf8(caminho)}));
    }
  }
}

}  // namespace

namespace {

// The message for what the system said behind an I/O failure, when it says
// more than SQLite's code: a full disk, a read-only mount, a name too long.
std::optional<std::string> MensagemDoSistema(int primario, int erroSistema, bool escrita, const std::string& c) {
  if (erroSistema == 0 || (primario != kEntradaSaida && primario != kNaoAbre && primario != kCheio &&
                           primario != kSomenteLeitura)) {
    return std::nullopt;
  }
  if (erroSistema == ENOSPC || erroSistema == EDQUOT) return Formatar(msg::slivrocheio.Texto(), {c});
  if (erroSistema == EROFS) return Formatar(msg::slivromontagemleitura.Texto(), {c});
  // Otherwise the system's reason where it says more than the code does
  // ("no such file" of a WAL index that could not be made says less).
  static constexpr int kRazoes[] = {ENAMETOOLONG, EACCES, EPERM, ELOOP, ENOTDIR, EISDIR, EIO};
  if (primario == kCheio || primario == kSomenteLeitura ||
      std::find(std::begin(kRazoes), std::end(kRazoes), erroSistema) == std::end(kRazoes)) {
    return std::nullopt;
  }
  return Formatar((escrita ? msg::slivrogravar : msg::slivroler).Texto(), {c, i18n::MensagemErroSistema(erroSistema)});
}

}  // namespace

std::string MensagemErroSqlite(int codigo, bool escrita, const QString& caminho, int erroSistema) {
  const std::string c = Utf8(caminho);
  if (auto sistema = MensagemDoSistema(codigo & 0xFF, erroSistema, escrita, c)) return *std::move(sistema);
  switch (codigo & 0xFF) {
    case kOcupado:
    case kTravado:
    case kProtocolo:
      return Formatar(msg::slivroemuso.Texto(), {c});
    case kSomenteLeitura:
      return Formatar(msg::slivrosomenteleitura.Texto(), {c});
    case kCheio:
      return Formatar(msg::slivrocheio.Texto(), {c});
    default:
      break;
  }
  // The rest says which book it could not read or write, and why.
  struct Causa {
    int codigo;
    const i18n::RecursoTexto* texto;
  };
  static constexpr Causa kCausas[] = {
      {kNaoBanco, &msg::scausanaolivro}, {kDanificado, &msg::scausadanificado}, {kEntradaSaida, &msg::seio},
      {kPermissao, &msg::seacces},       {kAcesso, &msg::seacces},              {kNaoAbre, &msg::scausaabrir},
      {kSemMemoria, &msg::soutofmemory}, {kErro, &msg::scausaforma},            {kEsquema, &msg::scausaforma},
      {kRestricao, &msg::scausaforma},   {kTipo, &msg::scausaforma},
  };
  std::string causa = Formatar(msg::scausacodigo.Texto(), {std::to_string(codigo)});
  for (const Causa& k : kCausas) {
    if (k.codigo == (codigo & 0xFF)) causa = std::string(k.texto->Texto());
  }
  return Formatar((escrita ? msg::slivrogravar : msg::slivroler).Texto(), {c, causa});
}

TLivroRecibos::TLivroRecibos(QString caminho, int esperaMs, const ProgressoMigracao& progresso)
    : TLivroSql(std::make_unique<MotorSqlite>(caminho, esperaMs)), caminho_(std::move(caminho)), esperaMs_(esperaMs) {
  Abrir(progresso);
}

int VersaoDoLivro(const QString& arquivo) {
  const std::optional<plataforma::TInfoArquivo> info = plataforma::InfoArquivo(Nativo(arquivo));
  if (!info || info->tipo != plataforma::TipoArquivo::Regular || info->tamanho == 0) return 0;
  try {
    return VersaoDoArquivo(arquivo, TLivroRecibos::kEsperaLeituraMs);
  } catch (const ErroLivro&) {
    return 0;
  }
}

void TLivroRecibos::Abrir(const ProgressoMigracao& progresso) {
  const std::string nome = Nativo(caminho_);
  bool novo = false;
  std::optional<plataforma::TInfoArquivo> ligacao = plataforma::InfoArquivo(nome, false);
  if (!ligacao) {
    if (errno != ENOENT) throw ErroAbrir(caminho_, errno);
    novo = CriarArquivo(caminho_);
    ligacao = plataforma::InfoArquivo(nome, false);
    if (!ligacao) throw ErroAbrir(caminho_, errno);
  }
  const std::optional<plataforma::TInfoArquivo> info = plataforma::InfoArquivo(nome);
  if (!info) throw ErroAbrir(caminho_, errno);  // a link to nothing
  if (info->tipo != plataforma::TipoArquivo::Regular) {
    throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {Utf8(caminho_), std::string(msg::snotregular.Texto())}));
  }
  // An empty file is a book only when it is ours: made just now, or made by
  // us before a crash (a plain file of the user's, no link to elsewhere).
  const bool vazio = info->tamanho == 0;
  const bool meu = info->dono == plataforma::UsuarioAtual();
  if (vazio && !novo && (ligacao->tipo == plataforma::TipoArquivo::Link || !meu)) {
    throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {Utf8(caminho_)}));
  }
  if (!novo) ConferirDono(nome, *info);
  const int versao = vazio ? 0 : VersaoDoArquivo(caminho_, EsperaLeitura());
  // Ours: the owner's alone again if it was opened up to others.
  if (meu && (info->permissoes & 077) != 0) {
    if (!plataforma::DefinirPermissoes(nome, info->permissoes & 0700)) {
      // Left as it is: the book still works, as it did before.
    }
  }
  if (versao != kVersaoEsquema) Migrar(progresso);
}

namespace {

// The file `temporario` and what SQLite may have left beside it, removed.
void Descartar(const QString& temporario) {
  for (const char* resto : {"", "-wal", "-shm", "-journal"}) {
    if (!plataforma::Remover(Nativo(temporario + QLatin1String(resto)))) {
      // Nothing there, or nothing more to do about it.
    }
  }
}

// What backups to `destino` that were killed on their way left beside it
// (their copy and SQLite's journal of it, both as large as the book):
// removed, once the process that made them has ended. Also the names of
// before the start time was in them ("destino.PID-N.tmp"), by the id alone.
void RemoverRestosDeCopias(const QString& destino) {
  const QFileInfo info(destino);
  const QString base = info.fileName() + QLatin1Char('.');
  static const QRegularExpression resto(QStringLiteral("^(\\d+)-(?:(\\d+)-)?\\d+\\.tmp(?:-journal|-wal|-shm)?$"));
  const QDir pasta = info.absoluteDir();
  for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!nome.startsWith(base)) continue;
    const QRegularExpressionMatch m = resto.match(QStringView(nome).mid(base.size()));
    if (!m.hasMatch()) continue;
    const std::uint64_t id = m.captured(1).toULongLong();
    const std::optional<std::uint64_t> inicio = plataforma::InicioProcesso(id);
    // A start of 0 was not known when the name was made: then the id alone.
    const bool vivo = inicio && (m.captured(2).isEmpty() || m.captured(2).toULongLong() == 0 ||
                                 m.captured(2).toULongLong() == *inicio);
    if (!vivo && !plataforma::Remover(Nativo(pasta.filePath(nome)))) {
      // Left for the next copy: this one goes on all the same.
    }
  }
}

// SQLite's online backup of `livro` into the file `temporario`, closed and
// on the disk; throws ErroLivro.
template <typename Falha>
void CopiarPaginas(sqlite3* livro, const QString& caminho, const QString& temporario, Falha&& falha) {
  sqlite3* copia = nullptr;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> guarda(nullptr, Sqlite().close_v2);
  if (Sqlite().open_v2(temporario.toUtf8().constData(), &copia, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    Sqlite().close_v2(copia);
    throw falha(std::string(msg::scausaabrir.Texto()));
  }
  guarda.reset(copia);
  sqlite3_backup* copiando = Sqlite().backup_init(copia, "main", livro, "main");
  if (copiando == nullptr) {
    throw falha(MensagemErroSqlite(Sqlite().extended_errcode(copia), true, temporario, Sqlite().system_errno(copia)));
  }
  // All pages in one step: one read transaction, one state of the book;
  // in WAL mode a copy that books meanwhile is not held up by it.
  int passo = SQLITE_OK;
  for (int espera = 0; espera < 40; ++espera) {
    passo = Sqlite().backup_step(copiando, -1);
    if (passo != SQLITE_BUSY && passo != SQLITE_LOCKED) break;
    Sqlite().sleep(50);
  }
  const int fim = Sqlite().backup_finish(copiando);
  if (passo != SQLITE_DONE) throw ErroLivro(MensagemErroSqlite(passo, false, caminho));
  if (fim != SQLITE_OK) throw falha(MensagemErroSqlite(fim, true, temporario));
  if (Sqlite().close(guarda.release()) != SQLITE_OK) {
    guarda.reset(copia);
    throw falha(MensagemErroSqlite(Sqlite().errcode(copia), true, temporario));
  }
  if (!plataforma::SincronizarArquivo(Nativo(temporario))) throw falha(i18n::MensagemErroSistema(errno));
}

}  // namespace

namespace {

// Why the copy may not go to where it was asked.
std::string CausaRecusa(const plataforma::TSaida& saida) {
  switch (saida.Destino().recusa) {
    case plataforma::RecusaSaida::Protegido: return std::string(msg::scopiamesmolivro.Texto());
    case plataforma::RecusaSaida::LinkAlheio: return std::string(msg::scausalinkalheio.Texto());
    case plataforma::RecusaSaida::NaoRegular:
      if (saida.Destino().atual && saida.Destino().atual->tipo == plataforma::TipoArquivo::Pasta) {
        return i18n::MensagemErroSistema(EISDIR);
      }
      return std::string(msg::snotregular.Texto());
    default: return i18n::MensagemErroSistema(saida.Erro());
  }
}

}  // namespace

void TLivroRecibos::CopiaDeSeguranca(const QString& destino) const {
  const std::string d = Utf8(destino);
  auto falha = [&d](const std::string& causa) { return ErroLivro(Formatar(msg::scopiaseguranca.Texto(), {d, causa})); };
  // Never over the book or a file SQLite keeps beside it, whatever the name.
  std::vector<std::string> proprios;
  const std::string alvo = plataforma::SeguirLinks(Nativo(caminho_));
  for (const char* resto : {"", "-wal", "-shm", "-journal"}) {
    proprios.push_back(Nativo(caminho_) + resto);
    proprios.push_back(alvo + resto);
  }
  RemoverRestosDeCopias(QFileInfo(destino).absoluteFilePath());
  plataforma::TSaida saida(Nativo(QFileInfo(destino).absoluteFilePath()), proprios, 0600);
  if (saida.Destino().recusa != plataforma::RecusaSaida::Nenhuma) throw falha(CausaRecusa(saida));
  // SQLite writes the copy by its name: no descriptor of ours stays open on it.
  (void)saida.Arquivo().Fechar();
  const QString temporario = QString::fromStdString(saida.Temporario());
  try {
    ConexaoSqlite bd(caminho_, EsperaLeitura(), true);
    CopiarPaginas(bd.Alca(), caminho_, temporario, falha);
    if (!saida.Concluir()) throw falha(CausaRecusa(saida));
  } catch (...) {
    Descartar(temporario);
    throw;
  }
}

}  // namespace livro
