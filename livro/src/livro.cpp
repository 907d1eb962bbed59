#include "livro/livro.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <array>
#include <charconv>
#include <atomic>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <memory>
#include <optional>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "interno.h"
#include "recibo/recibo.h"

namespace livro {

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;

// SQLite's primary result codes (the low byte of an extended one).
constexpr int kErro = 1;            // SQLITE_ERROR: among others, a schema not ours
constexpr int kPermissao = 3;       // SQLITE_PERM
constexpr int kOcupado = 5;         // SQLITE_BUSY
constexpr int kTravado = 6;         // SQLITE_LOCKED
constexpr int kSemMemoria = 7;      // SQLITE_NOMEM
constexpr int kSomenteLeitura = 8;  // SQLITE_READONLY
constexpr int kEntradaSaida = 10;   // SQLITE_IOERR
constexpr int kDanificado = 11;     // SQLITE_CORRUPT
constexpr int kCheio = 13;          // SQLITE_FULL
constexpr int kNaoAbre = 14;        // SQLITE_CANTOPEN
constexpr int kProtocolo = 15;      // SQLITE_PROTOCOL: a lock race
constexpr int kEsquema = 17;        // SQLITE_SCHEMA
constexpr int kRestricao = 19;      // SQLITE_CONSTRAINT
constexpr int kTipo = 20;           // SQLITE_MISMATCH
constexpr int kAcesso = 23;         // SQLITE_AUTH
constexpr int kNaoBanco = 26;       // SQLITE_NOTADB

std::atomic<int> conexoes{0};

std::string Utf8(const QString& texto) { return texto.toStdString(); }
QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

// The names of the situations in the book; the CHECK of the table lists them.
constexpr const char* kNomesSituacao[] = {"emitindo", "emitido", "falhou", "interrompido", "cancelado"};

// One connection for one operation: opened on the book's file (never
// creating it), closed on leaving the scope. Queries made on it must be
// gone before it: declare them after it.
class Conexao {
 public:
  Conexao(const QString& caminho, int esperaMs, bool soLeitura = false)
      : caminho_(caminho), nome_(QStringLiteral("livro-recibos-%1").arg(++conexoes)) {
    try {
      Abrir(soLeitura, esperaMs);
    } catch (...) {
      Fechar();
      throw;
    }
  }
  ~Conexao() { Fechar(); }
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;

  QSqlDatabase& Bd() { return bd_; }

 private:
  void Abrir(bool soLeitura, int esperaMs) {
    const QString& caminho = caminho_;
    bd_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome_);
    // A URI, so that a book gone since it was opened is not made again empty.
    QString uri = QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath()).toString(QUrl::FullyEncoded);
    uri += soLeitura ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw");
    bd_.setDatabaseName(uri);
    QString opcoes = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(esperaMs);
    if (soLeitura) opcoes += QStringLiteral(";QSQLITE_OPEN_READONLY");
    bd_.setConnectOptions(opcoes);
    if (!bd_.open()) {
      const int codigo = bd_.lastError().nativeErrorCode().toInt();
      throw ErroLivro(MensagemErroSqlite(codigo == 0 ? kNaoAbre : codigo, !soLeitura, caminho_));
    }
    if (!soLeitura) {
      Executar(QStringLiteral("PRAGMA synchronous = FULL"), true);
      Executar(QStringLiteral("PRAGMA foreign_keys = ON"), true);
    }
  }

 public:

  QSqlQuery Preparar(const QString& sql, bool escrita) {
    QSqlQuery consulta(bd_);
    consulta.setForwardOnly(true);
    if (!consulta.prepare(sql)) Falha(consulta, escrita);
    return consulta;
  }
  void Rodar(QSqlQuery& consulta, bool escrita) {
    if (!consulta.exec()) Falha(consulta, escrita);
  }
  void Executar(const QString& sql, bool escrita) {
    QSqlQuery consulta(bd_);
    if (!consulta.exec(sql)) Falha(consulta, escrita);
  }
  QVariant Valor(const QString& sql) {
    QSqlQuery consulta(bd_);
    consulta.setForwardOnly(true);
    if (!consulta.exec(sql)) Falha(consulta, false);
    return consulta.next() ? consulta.value(0) : QVariant();
  }
  [[noreturn]] void Falha(const QSqlQuery& consulta, bool escrita) const {
    throw ErroLivro(MensagemErroSqlite(consulta.lastError().nativeErrorCode().toInt(), escrita, caminho_));
  }

  // BEGIN IMMEDIATE ... COMMIT around `corpo`, rolled back on any exception.
  template <typename F>
  auto Transacao(F&& corpo) {
    Executar(QStringLiteral("BEGIN IMMEDIATE"), true);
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
      QSqlQuery(bd_).exec(QStringLiteral("ROLLBACK"));
      throw;
    }
  }

 private:
  void Fechar() {
    if (nome_.isEmpty()) return;
    if (bd_.isOpen()) bd_.close();
    bd_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome_);
    nome_.clear();
  }
  QString caminho_;
  QString nome_;
  QSqlDatabase bd_;
};

// The receipts' table as each version has it: version 3 adds the situation
// "interrompido" and who is issuing a row ("processo").
#define RECIBO_COLUNAS_RECIBOS                                                           \
  " numero INTEGER PRIMARY KEY AUTOINCREMENT,"                                           \
  " emitido_em TEXT NOT NULL,"                                                           \
  " valor_centavos INTEGER NOT NULL,"                                                    \
  " local TEXT NOT NULL, data TEXT NOT NULL,"                                            \
  " pagador TEXT NOT NULL, endereco_pagador TEXT NOT NULL,"                              \
  " valor_extenso TEXT NOT NULL, referente TEXT NOT NULL,"                               \
  " emitente TEXT NOT NULL, cpf_cnpj TEXT NOT NULL, endereco_emitente TEXT NOT NULL,"    \
  " saida TEXT NOT NULL,"
constexpr const char* kColunasV1 =
    "numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador, valor_extenso,"
    " referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao";

// The indexes and triggers that go with the receipts' table (versions 2 on).
#define RECIBO_INDICES_RECIBOS                                                            \
  "CREATE INDEX recibos_pagador ON recibos (pagador, numero)",                            \
      "CREATE INDEX recibos_data ON recibos (data, numero)",                              \
      "CREATE TRIGGER recibos_busca_inclusao AFTER INSERT ON recibos BEGIN"               \
      " INSERT INTO recibos_busca (rowid, pagador, referente)"                            \
      " VALUES (new.numero, new.pagador, new.referente); END",                            \
      "CREATE TRIGGER recibos_busca_alteracao AFTER UPDATE OF pagador, referente ON recibos BEGIN" \
      " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"             \
      " VALUES ('delete', old.numero, old.pagador, old.referente);"                       \
      " INSERT INTO recibos_busca (rowid, pagador, referente)"                            \
      " VALUES (new.numero, new.pagador, new.referente); END",                            \
      "CREATE TRIGGER recibos_busca_exclusao AFTER DELETE ON recibos BEGIN"               \
      " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"             \
      " VALUES ('delete', old.numero, old.pagador, old.referente); END"

// One step per schema version; step n brings the book from version n-1 to n.
// Version 1 held the receipts alone; version 2 added the reprints and the
// indexes behind the history's search, its date range and the payers'
// completions; version 3 the situation "interrompido" and who is issuing;
// version 4 the index of the amounts; version 5 the situation "cancelado"
// with its reason and time, the links of a correction and how the receipt
// was paid.
const char* const kPasso1[] = {
    "CREATE TABLE recibos (" RECIBO_COLUNAS_RECIBOS
    " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))",
};
const char* const kPasso2[] = {
    "CREATE TABLE reimpressoes ("
    " id INTEGER PRIMARY KEY,"
    " numero INTEGER NOT NULL REFERENCES recibos (numero),"
    " em TEXT NOT NULL, saida TEXT NOT NULL,"
    " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))",
    "CREATE INDEX reimpressoes_numero ON reimpressoes (numero)",
    // Words of the payer and of what the payment refers to, accents and case
    // aside; the rows stay in recibos.
    "CREATE VIRTUAL TABLE recibos_busca USING fts5 (pagador, referente, content = 'recibos',"
    " content_rowid = 'numero', tokenize = 'unicode61 remove_diacritics 2')",
    "INSERT INTO recibos_busca (recibos_busca) VALUES ('rebuild')",
    RECIBO_INDICES_RECIBOS,
};
// SQLite changes a CHECK only by making the table again: the rows are
// copied with their numbers, and the highest number ever given goes with
// them (sqlite_sequence), so that a number of a row gone is not given again.
const char* const kPasso3[] = {
    "CREATE TABLE recibos_novo (" RECIBO_COLUNAS_RECIBOS
    " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido')),"
    " processo TEXT NOT NULL DEFAULT '')",
    "INSERT INTO recibos_novo (numero, emitido_em, valor_centavos, local, data, pagador,"
    " endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida,"
    " situacao) SELECT numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
    " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao FROM recibos",
    "DELETE FROM sqlite_sequence WHERE name = 'recibos_novo'",
    "UPDATE sqlite_sequence SET name = 'recibos_novo' WHERE name = 'recibos'",
    "DROP TABLE recibos",
    "ALTER TABLE recibos_novo RENAME TO recibos",
    RECIBO_INDICES_RECIBOS,
    "CREATE TABLE reimpressoes_nova ("
    " id INTEGER PRIMARY KEY,"
    " numero INTEGER NOT NULL REFERENCES recibos (numero),"
    " em TEXT NOT NULL, saida TEXT NOT NULL,"
    " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido')),"
    " processo TEXT NOT NULL DEFAULT '')",
    "INSERT INTO reimpressoes_nova (id, numero, em, saida, situacao)"
    " SELECT id, numero, em, saida, situacao FROM reimpressoes",
    "DROP TABLE reimpressoes",
    "ALTER TABLE reimpressoes_nova RENAME TO reimpressoes",
    "CREATE INDEX reimpressoes_numero ON reimpressoes (numero)",
    "CREATE INDEX recibos_emitindo ON recibos (situacao) WHERE situacao = 'emitindo'",
};

// The receipts of an amount, newest first: the history finds "1.500,00".
const char* const kPasso4[] = {
    "CREATE INDEX recibos_valor ON recibos (valor_centavos, numero)",
};

// A receipt voided for good, the receipts a correction links, and how it
// was paid: the table made again for its CHECK, as in step 3.
const char* const kPasso5[] = {
    "CREATE TABLE recibos_novo (" RECIBO_COLUNAS_RECIBOS
    " situacao TEXT NOT NULL CHECK (situacao IN"
    " ('emitindo', 'emitido', 'falhou', 'interrompido', 'cancelado')),"
    " processo TEXT NOT NULL DEFAULT '',"
    " motivo_cancelamento TEXT NOT NULL DEFAULT '', cancelado_em TEXT NOT NULL DEFAULT '',"
    " substitui INTEGER NOT NULL DEFAULT 0, substituido_por INTEGER NOT NULL DEFAULT 0,"
    " forma_pagamento TEXT NOT NULL DEFAULT '', referencia_pagamento TEXT NOT NULL DEFAULT '')",
    "INSERT INTO recibos_novo (numero, emitido_em, valor_centavos, local, data, pagador,"
    " endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida,"
    " situacao, processo) SELECT numero, emitido_em, valor_centavos, local, data, pagador,"
    " endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida,"
    " situacao, processo FROM recibos",
    "DELETE FROM sqlite_sequence WHERE name = 'recibos_novo'",
    "UPDATE sqlite_sequence SET name = 'recibos_novo' WHERE name = 'recibos'",
    "DROP TABLE recibos",
    "ALTER TABLE recibos_novo RENAME TO recibos",
    RECIBO_INDICES_RECIBOS,
    "CREATE INDEX recibos_emitindo ON recibos (situacao) WHERE situacao = 'emitindo'",
    "CREATE INDEX recibos_valor ON recibos (valor_centavos, numero)",
    // The issuers' completions, as the payers' have theirs.
    "CREATE INDEX recibos_emitente ON recibos (emitente, numero)",
};

// The items of itemised receipts, and the count and total of the receipts
// per day (cancelled ones apart), kept by triggers: the history's footer
// sums days, not a million rows.
const char* const kPasso6[] = {
    "CREATE TABLE itens ("
    " numero INTEGER NOT NULL REFERENCES recibos (numero),"
    " ordem INTEGER NOT NULL, descricao TEXT NOT NULL, centavos INTEGER NOT NULL,"
    " PRIMARY KEY (numero, ordem)) WITHOUT ROWID",
    "CREATE TABLE totais_dia ("
    " data TEXT NOT NULL, cancelado INTEGER NOT NULL,"
    " quantidade INTEGER NOT NULL, centavos INTEGER NOT NULL,"
    " PRIMARY KEY (data, cancelado)) WITHOUT ROWID",
    "INSERT INTO totais_dia (data, cancelado, quantidade, centavos)"
    " SELECT data, situacao = 'cancelado', count(*), sum(valor_centavos) FROM recibos GROUP BY 1, 2",
    "CREATE TRIGGER totais_inclusao AFTER INSERT ON recibos BEGIN"
    " INSERT INTO totais_dia (data, cancelado, quantidade, centavos)"
    " VALUES (new.data, new.situacao = 'cancelado', 1, new.valor_centavos)"
    " ON CONFLICT (data, cancelado) DO UPDATE SET quantidade = quantidade + 1,"
    " centavos = centavos + excluded.centavos; END",
    "CREATE TRIGGER totais_alteracao AFTER UPDATE OF data, valor_centavos, situacao ON recibos"
    " WHEN old.data IS NOT new.data OR old.valor_centavos IS NOT new.valor_centavos"
    " OR (old.situacao = 'cancelado') <> (new.situacao = 'cancelado') BEGIN"
    " UPDATE totais_dia SET quantidade = quantidade - 1, centavos = centavos - old.valor_centavos"
    " WHERE data = old.data AND cancelado = (old.situacao = 'cancelado');"
    " INSERT INTO totais_dia (data, cancelado, quantidade, centavos)"
    " VALUES (new.data, new.situacao = 'cancelado', 1, new.valor_centavos)"
    " ON CONFLICT (data, cancelado) DO UPDATE SET quantidade = quantidade + 1,"
    " centavos = centavos + excluded.centavos; END",
    // What a search's totals read of each receipt it finds, without its row.
    "CREATE INDEX recibos_totais ON recibos (numero, data, situacao, valor_centavos)",
    "CREATE TRIGGER totais_exclusao AFTER DELETE ON recibos BEGIN"
    " UPDATE totais_dia SET quantidade = quantidade - 1, centavos = centavos - old.valor_centavos"
    " WHERE data = old.data AND cancelado = (old.situacao = 'cancelado'); END",
};

struct Passo {
  const char* const* comandos;
  std::size_t quantidade;
};
const Passo kPassos[] = {
    {kPasso1, std::size(kPasso1)},
    {kPasso2, std::size(kPasso2)},
    {kPasso3, std::size(kPasso3)},
    {kPasso4, std::size(kPasso4)},
    {kPasso5, std::size(kPasso5)},
    {kPasso6, std::size(kPasso6)},
};
static_assert(std::size(kPassos) == TLivroRecibos::kVersaoEsquema);

// The tables of a book of ours from before it was marked with our
// application id, by version (the full-text index brings its own four).
const QSet<QString> TabelasDaVersao(int versao) {
  QSet<QString> tabelas{QStringLiteral("recibos"), QStringLiteral("sqlite_sequence")};
  if (versao >= 2) {
    tabelas << QStringLiteral("reimpressoes") << QStringLiteral("recibos_busca")
            << QStringLiteral("recibos_busca_data") << QStringLiteral("recibos_busca_idx")
            << QStringLiteral("recibos_busca_docsize") << QStringLiteral("recibos_busca_config");
  }
  if (versao >= 6) tabelas << QStringLiteral("itens") << QStringLiteral("totais_dia");
  return tabelas;
}

// The words of a search as an FTS5 query: each the beginning of a word; at
// most kPalavrasBusca of them, from the first kTamanhoBusca characters.
QString ConsultaDePalavras(const QString& texto) {
  static const QRegularExpression separador(QStringLiteral("[^\\p{L}\\p{N}]+"));
  QStringList termos;
  for (const QString& palavra : texto.left(kTamanhoBusca).split(separador, Qt::SkipEmptyParts)) {
    termos << QLatin1Char('"') + palavra + QStringLiteral("\"*");
    if (termos.size() == kPalavrasBusca) break;
  }
  return termos.join(QLatin1Char(' '));
}

void Acrescentar(QByteArray& linha, const std::string& texto) {
  linha.append(texto.data(), static_cast<qsizetype>(texto.size()));
}

// "1.234,56" from centavos, whatever the program's own settings.
void AcrescentarValorCsv(QByteArray& linha, std::int64_t centavos) {
  static const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
  Acrescentar(linha, brtext::FormatarCentavos(centavos, brasileira));
}

// "2026-12-16" as "16/12/2026"; anything else as it stands.
void AcrescentarDataCsv(QByteArray& linha, std::string_view iso) {
  Acrescentar(linha, recibo::DataDiaMesAno(iso));
}

// Days since 1970-01-01 of a civil date, and back (Howard Hinnant's
// algorithms): the export formats a million instants without QDateTime.
std::int64_t DiasDaData(std::int64_t a, unsigned m, unsigned d) {
  a -= m <= 2;
  const std::int64_t era = (a >= 0 ? a : a - 399) / 400;
  const auto ano = static_cast<unsigned>(a - era * 400);
  const unsigned diaDoAno = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned diaDaEra = ano * 365 + ano / 4 - ano / 100 + diaDoAno;
  return era * 146097 + static_cast<std::int64_t>(diaDaEra) - 719468;
}

void DataDosDias(std::int64_t z, std::int64_t& a, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto diaDaEra = static_cast<unsigned>(z - era * 146097);
  const unsigned anoDaEra = (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / 146096) / 365;
  const unsigned diaDoAno = diaDaEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
  const unsigned mp = (5 * diaDoAno + 2) / 153;
  d = diaDoAno - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  a = static_cast<std::int64_t>(anoDaEra) + era * 400 + (m <= 2);
}

// "2026-12-16T06:02:29Z" as the local "16/12/2026 03:02:29"; anything else
// as it stands. The local offset is asked of the system once an hour of
// the instants met.
class MomentoCsv {
 public:
  void Acrescentar(QByteArray& linha, const char* iso, int tamanho) {
    auto dig = [iso](int i, int n) {
      int v = 0;
      for (int k = i; k < i + n; ++k) {
        if (iso[k] < '0' || iso[k] > '9') return -1;
        v = v * 10 + (iso[k] - '0');
      }
      return v;
    };
    const bool forma = tamanho == 20 && iso[4] == '-' && iso[7] == '-' && iso[10] == 'T' && iso[13] == ':' &&
                       iso[16] == ':' && iso[19] == 'Z';
    const int a = forma ? dig(0, 4) : -1, m = forma ? dig(5, 2) : -1, d = forma ? dig(8, 2) : -1;
    const int h = forma ? dig(11, 2) : -1, mi = forma ? dig(14, 2) : -1, se = forma ? dig(17, 2) : -1;
    if (a < 0 || m < 1 || m > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60) {
      linha.append(iso, tamanho);
      return;
    }
    const std::int64_t utc = DiasDaData(a, static_cast<unsigned>(m), static_cast<unsigned>(d)) * 86400 + h * 3600 +
                             mi * 60 + se;
    const std::int64_t hora = utc / 3600 - (utc % 3600 < 0);
    if (hora != hora_) {
      const auto t = static_cast<std::time_t>(utc);
      std::tm local{};
      ::localtime_r(&t, &local);
      deslocamento_ = local.tm_gmtoff;
      hora_ = hora;
    }
    const std::int64_t l = utc + deslocamento_;
    const std::int64_t dias = l / 86400 - (l % 86400 < 0);
    const auto segundos = static_cast<int>(l - dias * 86400);
    std::int64_t ano = 0;
    unsigned mes = 0, dia = 0;
    DataDosDias(dias, ano, mes, dia);
    char texto[32];
    const int n = std::snprintf(texto, sizeof texto, "%02u/%02u/%04lld %02d:%02d:%02d", dia, mes,
                                static_cast<long long>(ano), segundos / 3600, segundos / 60 % 60, segundos % 60);
    linha.append(texto, n);
  }

 private:
  std::int64_t hora_ = INT64_MIN;
  long deslocamento_ = 0;
};

// A text field of the CSV: quoted when it holds the separator, a quote or a
// line break. A text that a spreadsheet would take for a formula gets a
// leading apostrophe, which the spreadsheet shows as text.
void AcrescentarCampoCsv(QByteArray& linha, std::string_view texto) {
  bool aspas = false;
  for (char c : texto) {
    if (c == ';' || c == '"' || c == '\n' || c == '\r') {
      aspas = true;
      break;
    }
  }
  const bool formula = !texto.empty() && std::string_view("=+-@\t\r").find(texto.front()) != std::string_view::npos;
  if (aspas) linha += '"';
  if (formula) linha += '\'';
  if (aspas) {
    for (char c : texto) {
      if (c == '"') linha += '"';
      linha += c;
    }
    linha += '"';
  } else {
    linha.append(texto.data(), static_cast<qsizetype>(texto.size()));
  }
}

// The items as group_concat gives them (description, unit separator,
// centavos; record separator between items) as one field,
// "ALUGUEL 1.500,00; IPTU 120,00".
void AcrescentarItensCsv(QByteArray& linha, std::string_view lista) {
  if (lista.empty()) return;
  static const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
  std::vector<recibo::TItem> itens;
  std::size_t inicio = 0;
  while (inicio <= lista.size()) {
    const std::size_t fim = std::min(lista.find('\x1e', inicio), lista.size());
    const std::string_view item = lista.substr(inicio, fim - inicio);
    const std::size_t separador = item.rfind('\x1f');
    recibo::TItem t;
    t.descricao.assign(item.substr(0, std::min(separador, item.size())));
    if (separador != std::string_view::npos) {
      const std::string_view numero = item.substr(separador + 1);
      std::from_chars(numero.data(), numero.data() + numero.size(), t.centavos);
    }
    itens.push_back(std::move(t));
    inicio = fim + 1;
  }
  AcrescentarCampoCsv(linha, recibo::TextoItens(itens, [](std::int64_t c) {
                        return brtext::FormatarCentavos(c, brasileira);
                      }));
}

QString HojeUtc() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// Where the next page of the history begins, and its order: by number (no
// filter), by date then number (a range of dates alone), or the receipt of
// that number first and then the words' receipts by number.
struct Pagina {
  QString sql;
  QVariantList valores;
};

// A search text as the history reads it: its words, the number it is
// (0 for none) and the amount it is.
struct Busca {
  QString palavras;
  qlonglong numero = 0;
  std::optional<std::int64_t> centavos;
};

Busca LerBusca(const QString& texto) {
  static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,18}$"));
  static const QRegularExpression quantia(
      QStringLiteral("^(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]{1,15})(?:,[0-9]{1,2})?$"));
  Busca b;
  b.palavras = ConsultaDePalavras(texto);
  b.numero = soDigitos.match(texto).hasMatch() ? texto.toLongLong() : 0;
  if (quantia.match(texto).hasMatch()) {
    static const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
    b.centavos = brtext::CentavosDoTexto(Utf8(texto), brasileira);
  }
  return b;
}

Pagina MontarPagina(const FiltroHistorico& filtro, const LinhaHistorico* depoisDe, int limite,
                    const char* colunas) {
  const QString de = filtro.de ? filtro.de->toString(Qt::ISODate) : QStringLiteral("0000");
  const QString ate = filtro.ate ? filtro.ate->toString(Qt::ISODate) : QStringLiteral("9999-99-99");
  const bool comDatas = filtro.de.has_value() || filtro.ate.has_value();
  const QString texto = filtro.texto.left(kTamanhoBusca).trimmed();
  const QString palavras = ConsultaDePalavras(texto);
  Pagina p;
  const QString cols = QString::fromLatin1(colunas);
  if (palavras.isEmpty() && !comDatas) {
    p.sql = QStringLiteral("SELECT %1 FROM recibos r%2 ORDER BY r.numero DESC LIMIT ?")
                .arg(cols, depoisDe ? QStringLiteral(" WHERE r.numero < ?") : QString());
    if (depoisDe) p.valores << static_cast<qlonglong>(depoisDe->numero);
  } else if (palavras.isEmpty()) {
    // Walks the index (data, numero) backwards: the newest date first.
    p.sql = QStringLiteral("SELECT %1 FROM recibos r WHERE r.data >= ? AND r.data <= ?%2"
                           " ORDER BY r.data DESC, r.numero DESC LIMIT ?")
                .arg(cols, depoisDe ? QStringLiteral(" AND (r.data, r.numero) < (?, ?)") : QString());
    p.valores << de << ate;
    if (depoisDe) p.valores << DeUtf8(depoisDe->data) << static_cast<qlonglong>(depoisDe->numero);
  } else {
    // A number typed alone finds that receipt first; then the receipts whose
    // words begin so, newest first, read from the word index in its order,
    // together with the receipts of the amount when the text reads as one
    // ("1500", "1.500", "1.500,00"), newest first from the amounts' index.
    const Busca busca = LerBusca(texto);
    const qlonglong numero = busca.numero;
    const std::optional<std::int64_t> centavos = busca.centavos;
    // After the receipt of the number itself the words' receipts begin.
    const bool depoisDoNumero = depoisDe != nullptr && depoisDe->numero == numero;
    const bool limitar = depoisDe != nullptr && !depoisDoNumero;
    QString palavrasSql = QStringLiteral(
        "SELECT * FROM (SELECT %1 FROM recibos_busca b JOIN recibos r ON r.numero = b.rowid"
        " WHERE recibos_busca MATCH ? AND r.data >= ? AND r.data <= ? AND r.numero <> ?%2"
        " ORDER BY b.rowid DESC LIMIT ?)")
                              .arg(cols, limitar ? QStringLiteral(" AND b.rowid < ?") : QString());
    QVariantList palavrasValores{palavras, de, ate, numero};
    if (limitar) palavrasValores << static_cast<qlonglong>(depoisDe->numero);
    palavrasValores << limite;
    if (centavos) {
      // Both lists newest first, merged by number; a receipt in both once.
      palavrasSql = QStringLiteral(
                        "SELECT * FROM (%1 UNION SELECT * FROM (SELECT %2 FROM recibos r"
                        " WHERE r.valor_centavos = ? AND r.data >= ? AND r.data <= ? AND r.numero <> ?%3"
                        " ORDER BY r.numero DESC LIMIT ?) ORDER BY 1 DESC LIMIT ?)")
                        .arg(palavrasSql, cols, limitar ? QStringLiteral(" AND r.numero < ?") : QString());
      palavrasValores << static_cast<qlonglong>(*centavos) << de << ate << numero;
      if (limitar) palavrasValores << static_cast<qlonglong>(depoisDe->numero);
      palavrasValores << limite << limite;
    }
    if (depoisDe == nullptr) {
      p.sql = QStringLiteral("SELECT %1 FROM recibos r WHERE r.numero = ? AND r.data >= ? AND r.data <= ?"
                             " UNION ALL %2 LIMIT ?")
                  .arg(cols, palavrasSql);
      p.valores << numero << de << ate << palavrasValores;
    } else {
      p.sql = palavrasSql + QStringLiteral(" LIMIT ?");
      p.valores << palavrasValores;
    }
  }
  p.valores << limite;
  return p;
}

constexpr const char* kColunasPagina =
    "r.numero, r.data, r.pagador, r.valor_centavos, r.referente, r.situacao, r.substitui, r.substituido_por";
constexpr const char* kColunasCsv =
    "r.numero, r.data, r.emitido_em, r.pagador, r.endereco_pagador, r.valor_centavos,"
    " r.valor_extenso, r.referente, r.emitente, r.cpf_cnpj, r.endereco_emitente, r.local,"
    " r.saida, r.situacao, r.forma_pagamento, r.referencia_pagamento, r.motivo_cancelamento,"
    " r.cancelado_em, r.substitui, r.substituido_por";

// Within a transaction: the receipt `numero` exists and is not cancelled
// yet, or ErroLivro says why it cannot be cancelled.
void SituacaoParaCancelar(Conexao& bd, std::int64_t numero) {
  QSqlQuery consulta = bd.Preparar(QStringLiteral("SELECT situacao FROM recibos WHERE numero = ?"), false);
  consulta.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(consulta, false);
  if (!consulta.next()) {
    throw ErroLivro(Formatar(msg::slivrosemrecibo.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
  if (SituacaoDoNome(Utf8(consulta.value(0).toString())) == Situacao::Cancelado) {
    throw ErroLivro(Formatar(msg::sjacancelado.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
}

// Within a transaction: the receipt `numero` cancelled now with `motivo`,
// and, for a correction, the number that replaces it.
void MarcarCancelado(Conexao& bd, std::int64_t numero, const std::string& motivo, std::int64_t substituidoPor) {
  QSqlQuery alterar = bd.Preparar(QStringLiteral(
      "UPDATE recibos SET situacao = 'cancelado', motivo_cancelamento = ?, cancelado_em = ?,"
      " substituido_por = ? WHERE numero = ?"), true);
  alterar.addBindValue(DeUtf8(motivo));
  alterar.addBindValue(HojeUtc());
  alterar.addBindValue(static_cast<qlonglong>(substituidoPor));
  alterar.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(alterar, true);
}

// A file of the program's takes the owner and group of the folder it is
// made in: root working in a user's folder leaves the user's files there.
void DonoDaPasta(int fd, const QString& caminho) {
  if (::geteuid() != 0) return;
  struct stat pasta {};
  if (::stat(QFile::encodeName(QFileInfo(caminho).absolutePath()).constData(), &pasta) == 0) {
    if (::fchown(fd, pasta.st_uid, pasta.st_gid) != 0) {
      // The file stays root's; it still works for root.
    }
  }
}

// A receipt from a row of kColunasV1 followed by emitido_em.
Recibo ReciboDaLinha(const QSqlQuery& consulta) {
  Recibo r;
  r.numero = consulta.value(0).toLongLong();
  r.emitidoEm = Utf8(consulta.value(1).toString());
  r.valorCentavos = consulta.value(2).toLongLong();
  std::string* textos[] = {&r.local,   &r.data,    &r.pagador,         &r.enderecoPagador, &r.valorExtenso,
                           &r.referente, &r.emitente, &r.cpfCnpj, &r.enderecoEmitente, &r.saida};
  for (int i = 0; i < static_cast<int>(std::size(textos)); ++i) {
    *textos[i] = Utf8(consulta.value(3 + i).toString());
  }
  r.situacao = SituacaoDoNome(Utf8(consulta.value(13).toString()));
  return r;
}

// The columns a receipt gained after kColunasV1, as LerColunasNovas reads them.
constexpr const char* kColunasNovas =
    "forma_pagamento, referencia_pagamento, motivo_cancelamento, cancelado_em, substitui, substituido_por";
void LerColunasNovas(const QSqlQuery& consulta, int primeira, Recibo& r) {
  r.formaPagamento = Utf8(consulta.value(primeira).toString());
  r.referenciaPagamento = Utf8(consulta.value(primeira + 1).toString());
  r.motivoCancelamento = Utf8(consulta.value(primeira + 2).toString());
  r.canceladoEm = Utf8(consulta.value(primeira + 3).toString());
  r.substitui = consulta.value(primeira + 4).toLongLong();
  r.substituidoPor = consulta.value(primeira + 5).toLongLong();
}

// The items of a receipt being booked, in their order, in its transaction.
void GravarItens(Conexao& bd, std::int64_t numero, const std::vector<recibo::TItem>& itens) {
  for (std::size_t i = 0; i < itens.size(); ++i) {
    QSqlQuery item = bd.Preparar(
        QStringLiteral("INSERT INTO itens (numero, ordem, descricao, centavos) VALUES (?, ?, ?, ?)"), true);
    item.addBindValue(static_cast<qlonglong>(numero));
    item.addBindValue(static_cast<qlonglong>(i + 1));
    item.addBindValue(DeUtf8(itens[i].descricao));
    item.addBindValue(static_cast<qlonglong>(itens[i].centavos));
    bd.Rodar(item, true);
  }
}

}  // namespace

namespace interno {

struct EscritorCsv::Estado {
  MomentoCsv momento;
  std::array<QByteArray, std::size(kNomesSituacao)> situacoes;
};

EscritorCsv::EscritorCsv() : estado_(std::make_unique<Estado>()) {
  for (std::size_t i = 0; i < estado_->situacoes.size(); ++i) {
    AcrescentarCampoCsv(estado_->situacoes[i], Utf8(TextoSituacao(static_cast<Situacao>(i))));
  }
}

EscritorCsv::~EscritorCsv() = default;

void EscritorCsv::Linha(QByteArray& bloco, const CamposCsv& c) {
  Acrescentar(bloco, recibo::NumeroSeisDigitos(c.numero));
  bloco += ';';
  AcrescentarDataCsv(bloco, c.data);
  bloco += ';';
  estado_->momento.Acrescentar(bloco, c.emitidoEm.data(), static_cast<int>(c.emitidoEm.size()));
  bloco += ';';
  AcrescentarCampoCsv(bloco, c.pagador);
  bloco += ';';
  AcrescentarCampoCsv(bloco, c.enderecoPagador);
  bloco += ';';
  AcrescentarValorCsv(bloco, c.valorCentavos);
  for (std::string_view texto :
       {c.valorExtenso, c.referente, c.emitente, c.cpfCnpj, c.enderecoEmitente, c.local, c.saida}) {
    bloco += ';';
    AcrescentarCampoCsv(bloco, texto);
  }
  bloco += ';';
  bloco += estado_->situacoes[static_cast<std::size_t>(SituacaoDoNome(c.situacao))];
  for (std::string_view texto : {c.formaPagamento, c.referenciaPagamento, c.motivoCancelamento}) {
    bloco += ';';
    AcrescentarCampoCsv(bloco, texto);
  }
  bloco += ';';
  estado_->momento.Acrescentar(bloco, c.canceladoEm.data(), static_cast<int>(c.canceladoEm.size()));
  for (const std::int64_t ligado : {c.substitui, c.substituidoPor}) {
    bloco += ';';
    if (ligado != 0) Acrescentar(bloco, recibo::NumeroSeisDigitos(ligado));
  }
  bloco += ';';
  AcrescentarItensCsv(bloco, c.itens);
  bloco += "\r\n";
}

QByteArray InicioCsv() {
  return QByteArrayLiteral("\xEF\xBB\xBF") +
         QByteArray(msg::scabecalhocsv.Texto().data(), static_cast<qsizetype>(msg::scabecalhocsv.Texto().size())) +
         "\r\n";
}

void GravarCsv(QIODevice& saida, const QByteArray& bytes) {
  errno = 0;
  if (saida.write(bytes) != bytes.size()) {
    const int erro = errno;
    const auto* arquivo = qobject_cast<const QFileDevice*>(&saida);
    throw ErroLivro(Formatar(msg::sgravarcsv.Texto(), {arquivo ? Utf8(arquivo->fileName()) : std::string()}) + "\n" +
                    (erro != 0 ? i18n::MensagemErroSistema(erro) : std::string(msg::sarquivoincompleto.Texto())));
  }
}

QString AgoraUtc() { return HojeUtc(); }

void AnexarItens(QSqlQuery& itens, std::vector<recibo::TRecibo>& recibos,
                 const std::unordered_map<std::int64_t, std::size_t>& posicao) {
  while (itens.next()) {
    const auto achado = posicao.find(itens.value(0).toLongLong());
    if (achado == posicao.end()) continue;
    recibos[achado->second].itens.push_back({Utf8(itens.value(1).toString()), itens.value(2).toLongLong()});
  }
}

}  // namespace interno

const char* NomeSituacao(Situacao s) { return kNomesSituacao[static_cast<int>(s)]; }

Situacao SituacaoDoNome(std::string_view nome) {
  for (int i = 0; i < static_cast<int>(std::size(kNomesSituacao)); ++i) {
    if (nome == kNomesSituacao[i]) return static_cast<Situacao>(i);
  }
  return Situacao::Emitindo;
}

QString TextoSituacao(Situacao s) {
  switch (s) {
    case Situacao::Emitido: return DeUtf8(std::string(msg::slivroemitido.Texto()));
    case Situacao::Falhou: return DeUtf8(std::string(msg::slivrofalhou.Texto()));
    case Situacao::Interrompido: return DeUtf8(std::string(msg::slivrointerrompido.Texto()));
    case Situacao::Cancelado: return DeUtf8(std::string(msg::slivrocancelado.Texto()));
    case Situacao::Emitindo: break;
  }
  return DeUtf8(std::string(msg::slivroemitindo.Texto()));
}

QString TituloColuna(ColunaHistorico coluna) {
  const i18n::RecursoTexto* titulos[] = {&msg::scolnumero, &msg::scoldata, &msg::scolpagador,
                                         &msg::scolvalor, &msg::scolreferente, &msg::scolsituacao};
  if (coluna < 0 || coluna >= kColunasHistorico) return {};
  return DeUtf8(std::string(titulos[coluna]->Texto()));
}

std::string MensagemErroSqlite(int codigo, bool escrita, const QString& caminho) {
  const std::string c = Utf8(caminho);
  auto comCausa = [&](std::string_view causa) {
    return Formatar((escrita ? msg::slivrogravar : msg::slivroler).Texto(), {c, std::string(causa)});
  };
  switch (codigo & 0xFF) {
    case kOcupado:
    case kTravado:
    case kProtocolo:
      return Formatar(msg::slivroemuso.Texto(), {c});
    case kSomenteLeitura:
      return Formatar(msg::slivrosomenteleitura.Texto(), {c});
    case kCheio:
      return Formatar(msg::slivrocheio.Texto(), {c});
    case kNaoBanco:
      return comCausa(msg::scausanaolivro.Texto());
    case kDanificado:
      return comCausa(msg::scausadanificado.Texto());
    case kEntradaSaida:
      return comCausa(msg::seio.Texto());
    case kPermissao:
    case kAcesso:
      return comCausa(msg::seacces.Texto());
    case kNaoAbre:
      return comCausa(msg::scausaabrir.Texto());
    case kSemMemoria:
      return comCausa(msg::soutofmemory.Texto());
    case kErro:
    case kEsquema:
    case kRestricao:
    case kTipo:
      return comCausa(msg::scausaforma.Texto());
    default:
      return comCausa(Formatar(msg::scausacodigo.Texto(), {std::to_string(codigo)}));
  }
}

std::string IdentidadeProcesso() {
  auto ler = [](const char* arquivo) {
    QFile f(QString::fromLatin1(arquivo));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
  };
  // The 22nd field of /proc/<pid>/stat, the start time, tells a process
  // from a later one with the same pid; the boot id, a boot from the next.
  auto inicio = [&ler](qint64 pid) {
    const QByteArray stat = ler(QStringLiteral("/proc/%1/stat").arg(pid).toLatin1().constData());
    const qsizetype fim = stat.lastIndexOf(')');
    if (fim < 0) return QByteArray();
    const QList<QByteArray> campos = stat.mid(fim + 2).split(' ');
    return campos.size() > 19 ? campos[19] : QByteArray();
  };
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const qint64 pid = ::getpid();
  return std::string(host) + ' ' + ler("/proc/sys/kernel/random/boot_id").toStdString() + ' ' +
         std::to_string(pid) + ' ' + inicio(pid).toStdString();
}

bool ProcessoTerminou(std::string_view identidade) {
  const QList<QByteArray> partes = QByteArray(identidade.data(), static_cast<qsizetype>(identidade.size())).split(' ');
  if (partes.size() != 4) return !identidade.empty() ? false : true;
  const QList<QByteArray> aqui = QByteArray::fromStdString(IdentidadeProcesso()).split(' ');
  if (aqui.size() != 4 || partes[0] != aqui[0]) return false;  // another machine: cannot tell
  if (partes[1] != aqui[1]) return true;                         // a boot ago
  QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(partes[2])));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray texto = stat.readAll();
  const qsizetype fim = texto.lastIndexOf(')');
  const QList<QByteArray> campos = fim < 0 ? QList<QByteArray>() : texto.mid(fim + 2).split(' ');
  return campos.size() <= 19 || campos[19] != partes[3];
}

TLivroRecibos::TLivroRecibos(QString caminho, int esperaMs)
    : caminho_(std::move(caminho)), esperaMs_(esperaMs) {
  Abrir();
}

void TLivroRecibos::Abrir() {
  const QByteArray nome = QFile::encodeName(caminho_);
  const std::string c = Utf8(caminho_);
  struct stat ligacao {};
  struct stat info {};
  bool novo = false;
  if (::lstat(nome.constData(), &ligacao) != 0) {
    const int erro = errno;
    if (erro != ENOENT) throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {c, i18n::MensagemErroSistema(erro)}));
    // It holds people's names and CPFs: the owner's alone, from the start.
    QDir().mkpath(QFileInfo(caminho_).absolutePath());
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      const int e = errno;
      if (e != EEXIST) throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {c, i18n::MensagemErroSistema(e)}));
    } else {
      DonoDaPasta(fd, caminho_);
      ::close(fd);
      novo = true;
    }
    if (::lstat(nome.constData(), &ligacao) != 0) {
      throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {c, i18n::MensagemErroSistema(errno)}));
    }
  }
  if (::stat(nome.constData(), &info) != 0) {  // a link to nothing
    throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {c, i18n::MensagemErroSistema(errno)}));
  }
  if (!S_ISREG(info.st_mode)) {
    throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {c, std::string(msg::snotregular.Texto())}));
  }
  // An empty file is a book only when it is ours: made just now, or made by
  // us before a crash (a plain file of the user's, no link to elsewhere).
  const bool vazio = info.st_size == 0;
  if (vazio && !novo && (S_ISLNK(ligacao.st_mode) || info.st_uid != ::geteuid())) {
    throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {c}));
  }

  int versao = 0;
  if (!vazio) {
    // Read-only first: a file that is not ours is left exactly as it is.
    Conexao leitura(caminho_, EsperaLeitura(), true);
    const qint64 id = leitura.Valor(QStringLiteral("PRAGMA application_id")).toLongLong();
    versao = leitura.Valor(QStringLiteral("PRAGMA user_version")).toInt();
    QSet<QString> tabelas;
    {
      QSqlQuery q(leitura.Bd());
      q.setForwardOnly(true);
      if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) leitura.Falha(q, false);
      while (q.next()) tabelas << q.value(0).toString();
    }
    QStringList colunas;
    {
      QSqlQuery q(leitura.Bd());
      q.setForwardOnly(true);
      if (!q.exec(QStringLiteral("SELECT name FROM pragma_table_info('recibos') ORDER BY cid"))) leitura.Falha(q, false);
      while (q.next()) colunas << q.value(0).toString();
    }
    const bool nosso = id == kIdAplicacao;
    if (versao > kVersaoEsquema && (nosso || (id == 0 && tabelas.contains(QStringLiteral("recibos"))))) {
      throw ErroLivro(Formatar(msg::slivromaisnovo.Texto(), {c, std::to_string(versao)}));
    }
    const bool antigoNosso = id == 0 && versao >= 1 && versao < kVersaoEsquema &&
                             tabelas == TabelasDaVersao(versao) &&
                             colunas.join(QStringLiteral(", ")) == QLatin1String(kColunasV1);
    if (!nosso && !antigoNosso) throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {c}));
  }
  // Ours: the owner's alone again if it was opened up to others.
  if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
    ::chmod(nome.constData(), info.st_mode & 0700);
  }
  if (versao == kVersaoEsquema) return;

  Conexao bd(caminho_, esperaMs_);
  // WAL lets the history read while another copy books. A book that cannot
  // be written keeps the journal it has; the migration then says why.
  QSqlQuery(bd.Bd()).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
  // A step makes tables again; the reprints' references are checked after.
  bd.Executar(QStringLiteral("PRAGMA foreign_keys = OFF"), true);
  for (int alvo = 1; alvo <= kVersaoEsquema; ++alvo) {
    bd.Transacao([&] {
      // Another copy of the program may have migrated meanwhile.
      const int atual = bd.Valor(QStringLiteral("PRAGMA user_version")).toInt();
      if (atual > kVersaoEsquema) {
        throw ErroLivro(Formatar(msg::slivromaisnovo.Texto(), {c, std::to_string(atual)}));
      }
      if (atual >= alvo) return;
      const Passo& passo = kPassos[alvo - 1];
      for (std::size_t i = 0; i < passo.quantidade; ++i) {
        bd.Executar(QString::fromLatin1(passo.comandos[i]), true);
      }
      // PRAGMA takes no parameters; the numbers are our own constants.
      bd.Executar(QStringLiteral("PRAGMA user_version = %1").arg(alvo), true);
      bd.Executar(QStringLiteral("PRAGMA application_id = %1").arg(kIdAplicacao), true);
    });
  }
}

std::int64_t TLivroRecibos::Registrar(const Recibo& r,
                                      const std::function<std::string(std::int64_t)>& saidaDoNumero) {
  Conexao bd(caminho_, esperaMs_);
  // The write lock first: the number is taken and stored in one step.
  return bd.Transacao([&] {
    // The receipt a correction replaces must still stand.
    if (r.substitui != 0) SituacaoParaCancelar(bd, r.substitui);
    QSqlQuery consulta = bd.Preparar(QStringLiteral(
        "INSERT INTO recibos (emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
        " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao, processo,"
        " forma_pagamento, referencia_pagamento, substitui)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'emitindo', ?, ?, ?, ?)"), true);
    consulta.addBindValue(HojeUtc());
    consulta.addBindValue(static_cast<qlonglong>(r.valorCentavos));
    for (const std::string* texto :
         {&r.local, &r.data, &r.pagador, &r.enderecoPagador, &r.valorExtenso, &r.referente,
          &r.emitente, &r.cpfCnpj, &r.enderecoEmitente, &r.saida}) {
      consulta.addBindValue(DeUtf8(*texto));
    }
    consulta.addBindValue(DeUtf8(IdentidadeProcesso()));
    consulta.addBindValue(DeUtf8(r.formaPagamento));
    consulta.addBindValue(DeUtf8(r.referenciaPagamento));
    consulta.addBindValue(static_cast<qlonglong>(r.substitui));
    bd.Rodar(consulta, true);
    const std::int64_t numero = consulta.lastInsertId().toLongLong();
    if (r.substitui != 0) {
      // Data of the book, not a message: the same text whatever the catalogs.
      MarcarCancelado(bd, r.substitui, "Substituído pelo Nº " + recibo::NumeroSeisDigitos(numero), numero);
    }
    GravarItens(bd, numero, r.itens);
    if (saidaDoNumero) {
      QSqlQuery saida = bd.Preparar(QStringLiteral("UPDATE recibos SET saida = ? WHERE numero = ?"), true);
      saida.addBindValue(DeUtf8(saidaDoNumero(numero)));
      saida.addBindValue(static_cast<qlonglong>(numero));
      bd.Rodar(saida, true);
    }
    return numero;
  });
}

void TLivroRecibos::Concluir(std::int64_t numero, Situacao situacao) {
  Conexao bd(caminho_, esperaMs_);
  QSqlQuery consulta = bd.Preparar(QStringLiteral(
      // A receipt cancelled meanwhile stays cancelled.
      "UPDATE recibos SET situacao = ? WHERE numero = ? AND situacao <> 'cancelado'"), true);
  consulta.addBindValue(QString::fromLatin1(NomeSituacao(situacao)));
  consulta.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(consulta, true);
}

std::int64_t TLivroRecibos::RegistrarReimpressao(std::int64_t numero, const std::string& saida) {
  Conexao bd(caminho_, esperaMs_);
  return bd.Transacao([&] {
    QSqlQuery existe = bd.Preparar(QStringLiteral("SELECT 1 FROM recibos WHERE numero = ?"), false);
    existe.addBindValue(static_cast<qlonglong>(numero));
    bd.Rodar(existe, false);
    if (!existe.next()) {
      throw ErroLivro(Formatar(msg::slivrosemrecibo.Texto(), {recibo::NumeroSeisDigitos(numero)}));
    }
    QSqlQuery consulta = bd.Preparar(QStringLiteral(
        "INSERT INTO reimpressoes (numero, em, saida, situacao, processo) VALUES (?, ?, ?, 'emitindo', ?)"), true);
    consulta.addBindValue(static_cast<qlonglong>(numero));
    consulta.addBindValue(HojeUtc());
    consulta.addBindValue(DeUtf8(saida));
    consulta.addBindValue(DeUtf8(IdentidadeProcesso()));
    bd.Rodar(consulta, true);
    return static_cast<std::int64_t>(consulta.lastInsertId().toLongLong());
  });
}

void TLivroRecibos::ConcluirReimpressao(std::int64_t id, Situacao situacao) {
  Conexao bd(caminho_, esperaMs_);
  QSqlQuery consulta = bd.Preparar(QStringLiteral("UPDATE reimpressoes SET situacao = ? WHERE id = ?"), true);
  consulta.addBindValue(QString::fromLatin1(NomeSituacao(situacao)));
  consulta.addBindValue(static_cast<qlonglong>(id));
  bd.Rodar(consulta, true);
}

void TLivroRecibos::Cancelar(std::int64_t numero, const std::string& motivo) {
  const std::string limpo = Utf8(DeUtf8(motivo).simplified());
  if (limpo.empty()) throw ErroLivro(std::string(msg::smotivocancelamento.Texto()));
  Conexao bd(caminho_, esperaMs_);
  bd.Transacao([&] {
    SituacaoParaCancelar(bd, numero);
    MarcarCancelado(bd, numero, limpo, 0);
  });
}

std::optional<Recibo> TLivroRecibos::Ler(std::int64_t numero) const {
  Conexao bd(caminho_, EsperaLeitura());
  QSqlQuery consulta = bd.Preparar(
      QStringLiteral("SELECT %1, %2 FROM recibos WHERE numero = ?")
          .arg(QLatin1String(kColunasV1), QLatin1String(kColunasNovas)),
      false);
  consulta.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(consulta, false);
  if (!consulta.next()) return std::nullopt;
  Recibo r = ReciboDaLinha(consulta);
  LerColunasNovas(consulta, 14, r);
  QSqlQuery itens = bd.Preparar(
      QStringLiteral("SELECT numero, descricao, centavos FROM itens WHERE numero = ? ORDER BY ordem"), false);
  itens.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(itens, false);
  while (itens.next()) r.itens.push_back({Utf8(itens.value(1).toString()), itens.value(2).toLongLong()});
  return r;
}

std::vector<Reimpressao> TLivroRecibos::Reimpressoes(std::int64_t numero) const {
  Conexao bd(caminho_, EsperaLeitura());
  QSqlQuery consulta = bd.Preparar(
      QStringLiteral("SELECT em, saida, situacao FROM reimpressoes WHERE numero = ? ORDER BY id"), false);
  consulta.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(consulta, false);
  std::vector<Reimpressao> lista;
  while (consulta.next()) {
    lista.push_back({Utf8(consulta.value(0).toString()), Utf8(consulta.value(1).toString()),
                     SituacaoDoNome(Utf8(consulta.value(2).toString()))});
  }
  return lista;
}

std::int64_t TLivroRecibos::ProximoNumero() const {
  Conexao bd(caminho_, EsperaLeitura());
  // AUTOINCREMENT keeps the highest number ever given, also of a row gone.
  return bd.Valor(QStringLiteral(
                      "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'recibos'), 0),"
                      " coalesce((SELECT max(numero) FROM recibos), 0)) + 1"))
      .toLongLong();
}

std::int64_t TLivroRecibos::Quantidade() const {
  Conexao bd(caminho_, EsperaLeitura());
  return bd.Valor(QStringLiteral("SELECT count(*) FROM recibos")).toLongLong();
}

std::vector<Pagador> TLivroRecibos::Pagadores(const QString& prefixo, int limite) const {
  std::vector<Pagador> lista;
  if (prefixo.isEmpty() || limite <= 0) return lista;
  // Never waits: a keystroke while another program holds the book simply
  // offers nothing.
  Conexao bd(caminho_, 0);
  // Each next name is one seek in the index (pagador, numero), however many
  // receipts a name has; the address is that of the newest.
  const QString fim = prefixo + QString::fromUcs4(U"\U0010FFFF", 1);
  QSqlQuery consulta = bd.Preparar(QStringLiteral(
      "WITH RECURSIVE nomes (nome) AS ("
      " SELECT (SELECT min(pagador) FROM recibos WHERE pagador >= ? AND pagador < ?)"
      " UNION ALL"
      " SELECT (SELECT min(pagador) FROM recibos WHERE pagador > nomes.nome AND pagador < ?)"
      " FROM nomes WHERE nomes.nome IS NOT NULL LIMIT ?)"
      " SELECT nome, (SELECT endereco_pagador FROM recibos WHERE pagador = nomes.nome"
      " ORDER BY numero DESC LIMIT 1) FROM nomes WHERE nome IS NOT NULL"), false);
  consulta.addBindValue(prefixo);
  consulta.addBindValue(fim);
  consulta.addBindValue(fim);
  consulta.addBindValue(limite + 1);
  bd.Rodar(consulta, false);
  while (consulta.next() && static_cast<int>(lista.size()) < limite) {
    lista.push_back({Utf8(consulta.value(0).toString()), Utf8(consulta.value(1).toString())});
  }
  return lista;
}

std::vector<Emitente> TLivroRecibos::Emitentes(const QString& prefixo, int limite) const {
  std::vector<Emitente> lista;
  if (prefixo.isEmpty() || limite <= 0) return lista;
  Conexao bd(caminho_, 0);  // never waits, as Pagadores
  // One seek per name in the index (emitente, numero); the CPF/CNPJ and the
  // address are those of the newest receipt of that name.
  const QString fim = prefixo + QString::fromUcs4(U"\U0010FFFF", 1);
  QSqlQuery consulta = bd.Preparar(QStringLiteral(
      "WITH RECURSIVE nomes (nome) AS ("
      " SELECT (SELECT min(emitente) FROM recibos WHERE emitente >= ? AND emitente < ?)"
      " UNION ALL"
      " SELECT (SELECT min(emitente) FROM recibos WHERE emitente > nomes.nome AND emitente < ?)"
      " FROM nomes WHERE nomes.nome IS NOT NULL LIMIT ?)"
      " SELECT nome, r.cpf_cnpj, r.endereco_emitente FROM nomes JOIN recibos r ON r.numero ="
      " (SELECT numero FROM recibos WHERE emitente = nomes.nome ORDER BY numero DESC LIMIT 1)"
      " WHERE nome IS NOT NULL ORDER BY nome"), false);
  consulta.addBindValue(prefixo);
  consulta.addBindValue(fim);
  consulta.addBindValue(fim);
  consulta.addBindValue(limite + 1);
  bd.Rodar(consulta, false);
  while (consulta.next() && static_cast<int>(lista.size()) < limite) {
    lista.push_back({Utf8(consulta.value(0).toString()), Utf8(consulta.value(1).toString()),
                     Utf8(consulta.value(2).toString())});
  }
  return lista;
}

std::vector<LinhaHistorico> TLivroRecibos::PaginaHistorico(const FiltroHistorico& filtro,
                                                           const LinhaHistorico* depoisDe,
                                                           int limite) const {
  std::vector<LinhaHistorico> linhas;
  if (limite <= 0) return linhas;
  const Pagina p = MontarPagina(filtro, depoisDe, limite, kColunasPagina);
  Conexao bd(caminho_, EsperaLeitura());
  QSqlQuery consulta = bd.Preparar(p.sql, false);
  for (const QVariant& v : p.valores) consulta.addBindValue(v);
  bd.Rodar(consulta, false);
  linhas.reserve(static_cast<std::size_t>(limite));
  while (consulta.next()) {
    linhas.push_back({consulta.value(0).toLongLong(), Utf8(consulta.value(1).toString()),
                      Utf8(consulta.value(2).toString()), consulta.value(3).toLongLong(),
                      Utf8(consulta.value(4).toString()),
                      SituacaoDoNome(Utf8(consulta.value(5).toString())), consulta.value(6).toLongLong(),
                      consulta.value(7).toLongLong()});
  }
  return linhas;
}

std::int64_t TLivroRecibos::ExportarCsv(QIODevice& saida, const FiltroHistorico& filtro,
                                        const std::function<bool(std::int64_t)>& continuar) const {
  auto escrever = [&saida](const QByteArray& bytes) {
    errno = 0;
    if (saida.write(bytes) != bytes.size()) {
      const int erro = errno;
      const auto* arquivo = qobject_cast<const QFileDevice*>(&saida);
      throw ErroLivro(Formatar(msg::sgravarcsv.Texto(), {arquivo ? Utf8(arquivo->fileName()) : std::string()}) +
                      "\n" +
                      (erro != 0 ? i18n::MensagemErroSistema(erro) : std::string(msg::sarquivoincompleto.Texto())));
    }
  };
  escrever(QByteArrayLiteral("\xEF\xBB\xBF") + QByteArray(msg::scabecalhocsv.Texto().data(),
                                                          static_cast<qsizetype>(msg::scabecalhocsv.Texto().size())) +
           "\r\n");
  // Slices of rows, each read through a connection of its own: between
  // them the book is left alone, and the caller may show progress or stop.
  constexpr int kFatia = 20000;
  std::int64_t linhas = 0;
  LinhaHistorico ultima;
  bool primeira = true;
  QByteArray bloco;
  bloco.reserve(1 << 17);
  MomentoCsv momento;
  // The situation as the list shows it ("Emitido"), each text made once.
  std::array<QByteArray, std::size(kNomesSituacao)> situacoes;
  for (std::size_t i = 0; i < situacoes.size(); ++i) {
    const std::string t = Utf8(TextoSituacao(static_cast<Situacao>(i)));
    QByteArray campo;
    AcrescentarCampoCsv(campo, t);
    situacoes[i] = campo;
  }
  // The items as one text; a book without items skips the look-up per row.
  bool comItens = false;
  {
    Conexao bd(caminho_, EsperaLeitura());
    comItens = bd.Valor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM itens)")).toBool();
  }
  const QByteArray colunasCsv =
      QByteArray(kColunasCsv) +
      (comItens ? ", (SELECT group_concat(descricao || char(31) || centavos, char(30)) FROM"
                  " (SELECT descricao, centavos FROM itens i WHERE i.numero = r.numero ORDER BY i.ordem))"
                : ", ''");
  for (;;) {
    const Pagina p = MontarPagina(filtro, primeira ? nullptr : &ultima, kFatia, colunasCsv.constData());
    int lidas = 0;
    {
      // Straight from SQLite's own statement: a million rows through
      // QVariant and QString would take several times as long.
      Conexao bd(caminho_, EsperaLeitura());
      const QVariant alca = bd.Bd().driver()->handle();
      if (qstrcmp(alca.typeName(), "sqlite3*") != 0) throw ErroLivro(MensagemErroSqlite(kNaoAbre, false, caminho_));
      sqlite3* banco = *static_cast<sqlite3* const*>(alca.data());
      sqlite3_stmt* comando = nullptr;
      const QByteArray sql = p.sql.toUtf8();
      if (sqlite3_prepare_v2(banco, sql.constData(), static_cast<int>(sql.size()), &comando, nullptr) != SQLITE_OK) {
        throw ErroLivro(MensagemErroSqlite(sqlite3_extended_errcode(banco), false, caminho_));
      }
      std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guarda(comando, sqlite3_finalize);
      for (int i = 0; i < p.valores.size(); ++i) {
        const QVariant& v = p.valores[i];
        if (v.typeId() == QMetaType::QString) {
          const QByteArray t = v.toString().toUtf8();
          sqlite3_bind_text(comando, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        } else {
          sqlite3_bind_int64(comando, i + 1, v.toLongLong());
        }
      }
      auto texto = [comando](int coluna) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(comando, coluna));
        return std::string_view(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(comando, coluna)));
      };
      int passo = SQLITE_ROW;
      while ((passo = sqlite3_step(comando)) == SQLITE_ROW) {
        const std::int64_t numero = sqlite3_column_int64(comando, 0);
        const std::string_view data = texto(1);
        Acrescentar(bloco, recibo::NumeroSeisDigitos(numero));
        bloco += ';';
        AcrescentarDataCsv(bloco, data);
        bloco += ';';
        const std::string_view emitido = texto(2);
        momento.Acrescentar(bloco, emitido.data(), static_cast<int>(emitido.size()));
        bloco += ';';
        AcrescentarCampoCsv(bloco, texto(3));
        bloco += ';';
        AcrescentarCampoCsv(bloco, texto(4));
        bloco += ';';
        AcrescentarValorCsv(bloco, sqlite3_column_int64(comando, 5));
        for (int i = 6; i <= 12; ++i) {
          bloco += ';';
          AcrescentarCampoCsv(bloco, texto(i));
        }
        bloco += ';';
        bloco += situacoes[static_cast<std::size_t>(SituacaoDoNome(texto(13)))];
        // How it was paid, and a cancellation's reason, time and links.
        for (int i = 14; i <= 16; ++i) {
          bloco += ';';
          AcrescentarCampoCsv(bloco, texto(i));
        }
        bloco += ';';
        const std::string_view cancelado = texto(17);
        momento.Acrescentar(bloco, cancelado.data(), static_cast<int>(cancelado.size()));
        for (int i = 18; i <= 19; ++i) {
          bloco += ';';
          if (const std::int64_t ligado = sqlite3_column_int64(comando, i); ligado != 0) {
            Acrescentar(bloco, recibo::NumeroSeisDigitos(ligado));
          }
        }
        bloco += ';';
        AcrescentarItensCsv(bloco, texto(20));
        bloco += "\r\n";
        if (bloco.size() >= (1 << 16)) {
          escrever(bloco);
          bloco.clear();
        }
        ultima.numero = numero;
        ultima.data.assign(data);
        ++lidas;
      }
      if (passo != SQLITE_DONE) throw ErroLivro(MensagemErroSqlite(sqlite3_extended_errcode(banco), false, caminho_));
    }
    primeira = false;
    linhas += lidas;
    if (!bloco.isEmpty()) {
      escrever(bloco);
      bloco.clear();
    }
    if (lidas < kFatia) break;
    if (continuar && !continuar(linhas)) return -1;
  }
  return linhas;
}

int TLivroRecibos::RecuperarInterrompidos(const std::function<bool(const std::string& saida)>& saidaCompleta) {
  Conexao bd(caminho_, esperaMs_);
  return bd.Transacao([&] {
    // Receipts and reprints alike; the table and key are our own names.
    auto acertar = [&](const QString& tabela, const QString& chave) {
      std::vector<std::pair<qlonglong, Situacao>> decididos;
      {
        QSqlQuery consulta = bd.Preparar(
            QStringLiteral("SELECT %1, saida, processo FROM %2 WHERE situacao = 'emitindo'").arg(chave, tabela),
            false);
        bd.Rodar(consulta, false);
        while (consulta.next()) {
          if (!ProcessoTerminou(Utf8(consulta.value(2).toString()))) continue;
          const bool completa = saidaCompleta && saidaCompleta(Utf8(consulta.value(1).toString()));
          decididos.emplace_back(consulta.value(0).toLongLong(),
                                 completa ? Situacao::Emitido : Situacao::Interrompido);
        }
      }
      for (const auto& [chaveLinha, situacao] : decididos) {
        QSqlQuery alterar = bd.Preparar(
            QStringLiteral("UPDATE %1 SET situacao = ? WHERE %2 = ?").arg(tabela, chave), true);
        alterar.addBindValue(QString::fromLatin1(NomeSituacao(situacao)));
        alterar.addBindValue(chaveLinha);
        bd.Rodar(alterar, true);
      }
      return static_cast<int>(decididos.size());
    };
    const int recibos = acertar(QStringLiteral("recibos"), QStringLiteral("numero"));
    return recibos + acertar(QStringLiteral("reimpressoes"), QStringLiteral("id"));
  });
}

TotaisHistorico TLivroRecibos::Totais(const FiltroHistorico& filtro) const {
  TotaisHistorico totais;
  // Each query gives: the cancelled among its rows, all its rows, the sum
  // of all and the sum of the cancelled.
  const QString agregados = QStringLiteral(
      "coalesce(sum(r.situacao = '%1'), 0), count(*), coalesce(sum(r.valor_centavos), 0),"
      " coalesce(sum(CASE WHEN r.situacao = '%1' THEN r.valor_centavos END), 0)")
                                .arg(QLatin1String(kNomeSituacaoCancelado.data(),
                                                   static_cast<qsizetype>(kNomeSituacaoCancelado.size())));
  auto somar = [&totais](QSqlQuery& consulta) {
    while (consulta.next()) {
      const std::int64_t cancelados = consulta.value(0).toLongLong();
      const std::int64_t centavosCancelados = consulta.value(3).toLongLong();
      totais.cancelados += cancelados;
      totais.totalCanceladosCentavos += centavosCancelados;
      totais.quantidade += consulta.value(1).toLongLong() - cancelados;
      totais.totalCentavos += consulta.value(2).toLongLong() - centavosCancelados;
    }
  };
  const QString de = filtro.de ? filtro.de->toString(Qt::ISODate) : QStringLiteral("0000");
  const QString ate = filtro.ate ? filtro.ate->toString(Qt::ISODate) : QStringLiteral("9999-99-99");
  const QString texto = filtro.texto.left(kTamanhoBusca).trimmed();
  const Busca busca = LerBusca(texto);
  Conexao bd(caminho_, EsperaLeitura());
  if (busca.palavras.isEmpty()) {
    // The whole book or a range of dates: the days' totals.
    QSqlQuery consulta = bd.Preparar(QStringLiteral(
        "SELECT cancelado, sum(quantidade), sum(centavos) FROM totais_dia"
        " WHERE data >= ? AND data <= ? GROUP BY cancelado"), false);
    consulta.addBindValue(de);
    consulta.addBindValue(ate);
    bd.Rodar(consulta, false);
    while (consulta.next()) {
      const bool cancelado = consulta.value(0).toLongLong() != 0;
      (cancelado ? totais.cancelados : totais.quantidade) += consulta.value(1).toLongLong();
      (cancelado ? totais.totalCanceladosCentavos : totais.totalCentavos) += consulta.value(2).toLongLong();
    }
    return totais;
  }
  // A search: the rows the list would show, all of them, each once. The
  // words' receipts through the index that holds what is summed (their
  // rows left alone, no sorting); then the receipt of the number unless its
  // words were found, and those of the amount unless they were either.
  QSqlQuery palavras = bd.Preparar(QStringLiteral(
      "SELECT %1 FROM recibos_busca b JOIN recibos r INDEXED BY recibos_totais ON r.numero = b.rowid"
      " WHERE recibos_busca MATCH ? AND r.data >= ? AND r.data <= ?").arg(agregados), false);
  for (const QVariant& v : {QVariant(busca.palavras), QVariant(de), QVariant(ate)}) palavras.addBindValue(v);
  bd.Rodar(palavras, false);
  somar(palavras);
  QString outros = QStringLiteral(
      "SELECT r.situacao, r.valor_centavos FROM recibos r WHERE r.numero = ? AND r.data >= ? AND r.data <= ?"
      " AND NOT EXISTS (SELECT 1 FROM recibos_busca WHERE recibos_busca MATCH ? AND rowid = r.numero)");
  QVariantList valores{busca.numero, de, ate, busca.palavras};
  if (busca.centavos) {
    outros += QStringLiteral(
        " UNION ALL SELECT r.situacao, r.valor_centavos FROM recibos r WHERE r.valor_centavos = ?"
        " AND r.data >= ? AND r.data <= ? AND r.numero <> ?"
        " AND NOT EXISTS (SELECT 1 FROM recibos_busca WHERE recibos_busca MATCH ? AND rowid = r.numero)");
    valores << static_cast<qlonglong>(*busca.centavos) << de << ate << busca.numero << busca.palavras;
  }
  QSqlQuery consulta = bd.Preparar(QStringLiteral("SELECT %1 FROM (%2) r").arg(agregados, outros), false);
  for (const QVariant& v : valores) consulta.addBindValue(v);
  bd.Rodar(consulta, false);
  somar(consulta);
  return totais;
}

std::vector<Recibo> TLivroRecibos::RecibosDoAno(int ano, const std::optional<std::string>& pagador) const {
  std::vector<Recibo> recibos;
  const QString de = QStringLiteral("%1-01-01").arg(ano, 4, 10, QLatin1Char('0'));
  const QString ate = QStringLiteral("%1-12-31").arg(ano, 4, 10, QLatin1Char('0'));
  const QString onde = QStringLiteral("data >= ? AND data <= ?") +
                       (pagador ? QStringLiteral(" AND pagador = ?") : QString());
  auto ligar = [&](QSqlQuery& consulta) {
    consulta.addBindValue(de);
    consulta.addBindValue(ate);
    if (pagador) consulta.addBindValue(DeUtf8(*pagador));
  };
  Conexao bd(caminho_, EsperaLeitura());
  // One read transaction: the receipts and their items of one moment.
  bd.Executar(QStringLiteral("BEGIN"), false);
  try {
    QSqlQuery consulta =
        bd.Preparar(QStringLiteral("SELECT %1, %2 FROM recibos WHERE %3 ORDER BY pagador, data, numero")
                        .arg(QLatin1String(kColunasV1), QLatin1String(kColunasNovas), onde),
                    false);
    ligar(consulta);
    bd.Rodar(consulta, false);
    std::unordered_map<std::int64_t, std::size_t> posicao;
    while (consulta.next()) {
      recibos.push_back(ReciboDaLinha(consulta));
      LerColunasNovas(consulta, 14, recibos.back());
      posicao.emplace(recibos.back().numero, recibos.size() - 1);
    }
    QSqlQuery itens = bd.Preparar(
        QStringLiteral("SELECT numero, descricao, centavos FROM itens WHERE numero IN"
                       " (SELECT numero FROM recibos WHERE %1) ORDER BY numero, ordem")
            .arg(onde),
        false);
    ligar(itens);
    bd.Rodar(itens, false);
    interno::AnexarItens(itens, recibos, posicao);
  } catch (...) {
    QSqlQuery(bd.Bd()).exec(QStringLiteral("ROLLBACK"));
    throw;
  }
  QSqlQuery(bd.Bd()).exec(QStringLiteral("COMMIT"));
  return recibos;
}

void TLivroRecibos::CopiaDeSeguranca(const QString& destino) const {
  const std::string d = Utf8(destino);
  auto falha = [&d](const std::string& causa) {
    return ErroLivro(Formatar(msg::scopiaseguranca.Texto(), {d, causa}));
  };
  const QFileInfo info(destino);
  if (info.exists() && info.canonicalFilePath() == QFileInfo(caminho_).canonicalFilePath()) {
    throw falha(std::string(msg::scopiamesmolivro.Texto()));
  }
  if (info.isDir()) throw falha(i18n::MensagemErroSistema(EISDIR));
  if (!QFileInfo(info.absolutePath()).isDir()) throw falha(i18n::MensagemErroSistema(ENOENT));
  // A name of its own beside the copy, made by us alone (O_EXCL), mode 0600.
  QString temporario;
  for (int tentativa = 0; temporario.isEmpty(); ++tentativa) {
    const QString nome = QStringLiteral("%1.%2-%3.tmp").arg(info.absoluteFilePath()).arg(::getpid()).arg(tentativa);
    const int fd = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ::close(fd);
      temporario = nome;
    } else if (errno != EEXIST || tentativa > 100) {
      throw falha(i18n::MensagemErroSistema(errno));
    }
  }
  const QByteArray nomeTemporario = QFile::encodeName(temporario);
  sqlite3* copia = nullptr;
  auto descartar = [&] {
    if (copia != nullptr) sqlite3_close_v2(copia);
    copia = nullptr;
    ::unlink(nomeTemporario.constData());
    ::unlink((nomeTemporario + "-wal").constData());
    ::unlink((nomeTemporario + "-shm").constData());
    ::unlink((nomeTemporario + "-journal").constData());
  };
  try {
    Conexao bd(caminho_, EsperaLeitura(), true);
    const QVariant alca = bd.Bd().driver()->handle();
    if (qstrcmp(alca.typeName(), "sqlite3*") != 0) throw ErroLivro(MensagemErroSqlite(kNaoAbre, false, caminho_));
    sqlite3* livro = *static_cast<sqlite3* const*>(alca.data());
    if (sqlite3_open_v2(nomeTemporario.constData(), &copia, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      throw falha(std::string(msg::scausaabrir.Texto()));
    }
    sqlite3_backup* copiando = sqlite3_backup_init(copia, "main", livro, "main");
    if (copiando == nullptr) throw falha(MensagemErroSqlite(sqlite3_extended_errcode(copia), true, temporario));
    // All pages in one step: one read transaction, one state of the book;
    // in WAL mode a copy that books meanwhile is not held up by it.
    int passo = SQLITE_OK;
    for (int espera = 0; espera < 40; ++espera) {
      passo = sqlite3_backup_step(copiando, -1);
      if (passo != SQLITE_BUSY && passo != SQLITE_LOCKED) break;
      sqlite3_sleep(50);
    }
    const int fim = sqlite3_backup_finish(copiando);
    if (passo != SQLITE_DONE) throw ErroLivro(MensagemErroSqlite(passo, false, caminho_));
    if (fim != SQLITE_OK) throw falha(MensagemErroSqlite(fim, true, temporario));
    if (sqlite3_close(copia) != SQLITE_OK) throw falha(MensagemErroSqlite(sqlite3_errcode(copia), true, temporario));
    copia = nullptr;
    const int fd = ::open(nomeTemporario.constData(), O_RDONLY | O_CLOEXEC);
    const bool gravado = fd >= 0 && ::fsync(fd) == 0;
    const int erro = errno;
    if (fd >= 0) ::close(fd);
    if (!gravado) throw falha(i18n::MensagemErroSistema(erro));
    if (::rename(nomeTemporario.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
      throw falha(i18n::MensagemErroSistema(errno));
    }
  } catch (...) {
    descartar();
    throw;
  }
}

}  // namespace livro
