// The receipt book on a PostgreSQL server (Qt SQL's QPSQL driver).
//
// The tables mirror the SQLite book's, version by version; the book's own
// row in "livro_recibos" holds our application id, the schema version and
// the counter of numbers. A booking locks that row (SELECT ... FOR UPDATE)
// for its transaction: desks booking at once wait for one another there,
// so that the numbers have no gap and none is given twice.
//
// The search keeps, in the column "busca", the words of the payer and of
// what the payment refers to as this program folds them (PalavrasDeBusca:
// accents and case aside, split where a letter or digit ends, as the SQLite
// book's full-text index splits them), indexed by GIN; a search is a prefix
// query on those words. The folding is the program's, not the server's: no
// extension (unaccent, pg_trgm) is needed, which a user without the rights
// to CREATE EXTENSION could not install, and both books find the same rows.
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <limits>
#include <libpq-fe.h>
#include <set>
#include <unordered_map>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "interno.h"
#include "livro/livro.h"
#include "recibo/recibo.h"

namespace livro {

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;

std::atomic<int> conexoesPg{0};

std::string Utf8(const QString& texto) { return texto.toStdString(); }
QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }
std::string Texto(const i18n::RecursoTexto& recurso) { return std::string(recurso.Texto()); }

// A word longer than this is kept as its beginning: the server's index
// takes words of at most 2047 bytes.
constexpr int kTamanhoPalavra = 200;

// The connection failed, or was lost: nothing of the statement reached the
// server, or the transaction it was in is gone.
class ConexaoCaiu : public ErroLivro {
 public:
  using ErroLivro::ErroLivro;
};

// The setting as libpq reads it: keyword and value pairs, in order.
struct Parametros {
  std::vector<std::pair<std::string, std::string>> pares;
  [[nodiscard]] std::string Valor(const std::string& chave) const {
    for (const auto& [k, v] : pares) {
      if (k == chave) return v;
    }
    return {};
  }
};

std::optional<Parametros> LerParametros(const QString& conexao) {
  const QByteArray texto = conexao.trimmed().toUtf8();
  char* erro = nullptr;
  PQconninfoOption* opcoes = PQconninfoParse(texto.constData(), &erro);
  if (erro != nullptr) PQfreemem(erro);
  if (opcoes == nullptr) return std::nullopt;
  Parametros p;
  for (PQconninfoOption* o = opcoes; o->keyword != nullptr; ++o) {
    if (o->val != nullptr) p.pares.emplace_back(o->keyword, o->val);
  }
  PQconninfoFree(opcoes);
  return p;
}

// "recibos@servidor:5432/recibos", or "service=recibos": what messages call
// the server. Never the password (a setting holding one is refused).
QString DescricaoServidor(const Parametros& p) {
  auto valor = [&p](const char* chave) { return DeUtf8(p.Valor(chave)); };
  if (!valor("service").isEmpty() && valor("host").isEmpty() && valor("dbname").isEmpty()) {
    return QStringLiteral("service=") + valor("service");
  }
  QString s;
  if (!valor("user").isEmpty()) s += valor("user") + QLatin1Char('@');
  if (!valor("host").isEmpty()) {
    s += valor("host");
  } else {
    s += valor("hostaddr").isEmpty() ? QStringLiteral("localhost") : valor("hostaddr");
  }
  if (!valor("port").isEmpty()) s += QLatin1Char(':') + valor("port");
  if (!valor("dbname").isEmpty()) s += QLatin1Char('/') + valor("dbname");
  return s;
}

// The pairs as the driver passes them on to libpq: key='value'.
QString OpcoesDoDriver(const Parametros& p, int esperaMs) {
  QStringList itens;
  bool temEspera = false, temNome = false;
  for (const auto& [chave, valor] : p.pares) {
    QString v = DeUtf8(valor);
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    itens << DeUtf8(chave) + QStringLiteral("='") + v + QLatin1Char('\'');
    temEspera = temEspera || chave == "connect_timeout";
    temNome = temNome || chave == "application_name";
  }
  // A server that does not answer is given up after a while, not waited on
  // for ever; the server lists the program's connections under its name.
  if (!temEspera) itens << QStringLiteral("connect_timeout=%1").arg(std::max(2, esperaMs / 1000 + 1));
  if (!temNome) itens << QStringLiteral("application_name='quarvel-recibo'");
  return itens.join(QLatin1Char(' '));
}

// The book's tables, one step per schema version as the SQLite book has
// them: step n brings the book from version n-1 to n.
const char* const kPasso1[] = {
    "CREATE TABLE livro_recibos ("
    " id integer PRIMARY KEY CHECK (id = 1),"
    " aplicacao integer NOT NULL, versao integer NOT NULL,"
    " ultimo_numero bigint NOT NULL DEFAULT 0)",
    "INSERT INTO livro_recibos (id, aplicacao, versao) VALUES (1, 1364354403, 0)",
    "CREATE TABLE recibos ("
    " numero bigint PRIMARY KEY,"
    " emitido_em text NOT NULL,"
    " valor_centavos bigint NOT NULL,"
    " local text NOT NULL, data text COLLATE \"C\" NOT NULL,"
    " pagador text COLLATE \"C\" NOT NULL, endereco_pagador text NOT NULL,"
    " valor_extenso text NOT NULL, referente text NOT NULL,"
    " emitente text NOT NULL, cpf_cnpj text NOT NULL, endereco_emitente text NOT NULL,"
    " saida text NOT NULL,"
    " situacao text NOT NULL CONSTRAINT recibos_situacao CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))",
};
static_assert(TLivroRecibos::kIdAplicacao == 1364354403);
// The reprints; the words of the search and the indexes of the history.
const char* const kPasso2[] = {
    "CREATE TABLE reimpressoes ("
    " id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
    " numero bigint NOT NULL REFERENCES recibos (numero),"
    " em text NOT NULL, saida text NOT NULL,"
    " situacao text NOT NULL CONSTRAINT reimpressoes_situacao"
    " CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))",
    "CREATE INDEX reimpressoes_numero ON reimpressoes (numero)",
    "ALTER TABLE recibos ADD COLUMN busca tsvector NOT NULL DEFAULT ''",
    "CREATE INDEX recibos_busca ON recibos USING gin (busca)",
    "CREATE INDEX recibos_pagador ON recibos (pagador, numero)",
    "CREATE INDEX recibos_data ON recibos (data, numero)",
};
// The situation "interrompido" and who is issuing.
const char* const kPasso3[] = {
    "ALTER TABLE recibos DROP CONSTRAINT recibos_situacao",
    "ALTER TABLE recibos ADD CONSTRAINT recibos_situacao"
    " CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido'))",
    "ALTER TABLE recibos ADD COLUMN processo text NOT NULL DEFAULT ''",
    "ALTER TABLE reimpressoes DROP CONSTRAINT reimpressoes_situacao",
    "ALTER TABLE reimpressoes ADD CONSTRAINT reimpressoes_situacao"
    " CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido'))",
    "ALTER TABLE reimpressoes ADD COLUMN processo text NOT NULL DEFAULT ''",
    "CREATE INDEX recibos_emitindo ON recibos (situacao) WHERE situacao = 'emitindo'",
};
// The receipts of an amount.
const char* const kPasso4[] = {
    "CREATE INDEX recibos_valor ON recibos (valor_centavos, numero)",
};

// Cancelling and replacing receipts, how they were paid; the issuers'
// completions, by the names' code points as the payers'.
const char* const kPasso5[] = {
    "ALTER TABLE recibos DROP CONSTRAINT recibos_situacao",
    "ALTER TABLE recibos ADD CONSTRAINT recibos_situacao"
    " CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido', 'cancelado'))",
    "ALTER TABLE recibos ADD COLUMN motivo_cancelamento text NOT NULL DEFAULT '',"
    " ADD COLUMN cancelado_em text NOT NULL DEFAULT '',"
    " ADD COLUMN substitui bigint NOT NULL DEFAULT 0, ADD COLUMN substituido_por bigint NOT NULL DEFAULT 0,"
    " ADD COLUMN forma_pagamento text NOT NULL DEFAULT '', ADD COLUMN referencia_pagamento text NOT NULL DEFAULT ''",
    "ALTER TABLE recibos ALTER COLUMN emitente TYPE text COLLATE \"C\"",
    "CREATE INDEX recibos_emitente ON recibos (emitente, numero)",
};
// The items of itemised receipts, and the count and total of the receipts
// per day (cancelled ones apart), kept by triggers: the history's footer
// sums days, not a million rows. Two desks booking on one day meet on the
// day's row (ON CONFLICT waits for the other's insert or update), so that
// no count is lost. A search's footer sums its rows through an index that
// holds what is summed.
const char* const kPasso6[] = {
    "CREATE TABLE itens ("
    " numero bigint NOT NULL REFERENCES recibos (numero),"
    " ordem integer NOT NULL, descricao text NOT NULL, centavos bigint NOT NULL,"
    " PRIMARY KEY (numero, ordem))",
    "CREATE INDEX recibos_totais ON recibos (data) INCLUDE (situacao, valor_centavos)",
    "CREATE TABLE totais_dia ("
    " data text COLLATE \"C\" NOT NULL, cancelado boolean NOT NULL,"
    " quantidade bigint NOT NULL, centavos bigint NOT NULL,"
    " PRIMARY KEY (data, cancelado))",
    "INSERT INTO totais_dia (data, cancelado, quantidade, centavos)"
    " SELECT data, situacao = 'cancelado', count(*), sum(valor_centavos) FROM recibos GROUP BY 1, 2",
    // A statement's new rows in one go (the copy of a book inserts hundreds
    // a statement), in the order of the days' rows.
    "CREATE OR REPLACE FUNCTION recibos_totais_inclusao() RETURNS trigger LANGUAGE plpgsql AS $$"
    " BEGIN"
    " INSERT INTO totais_dia AS t (data, cancelado, quantidade, centavos)"
    " SELECT data, situacao = 'cancelado', count(*), sum(valor_centavos) FROM novos GROUP BY 1, 2 ORDER BY 1, 2"
    " ON CONFLICT (data, cancelado) DO UPDATE SET quantidade = t.quantidade + excluded.quantidade,"
    " centavos = t.centavos + excluded.centavos;"
    " RETURN NULL;"
    " END $$",
    "CREATE TRIGGER totais_inclusao AFTER INSERT ON recibos REFERENCING NEW TABLE AS novos"
    " FOR EACH STATEMENT EXECUTE FUNCTION recibos_totais_inclusao()",
    "CREATE OR REPLACE FUNCTION recibos_totais_dia() RETURNS trigger LANGUAGE plpgsql AS $$"
    " BEGIN"
    " UPDATE totais_dia SET quantidade = quantidade - 1, centavos = centavos - OLD.valor_centavos"
    " WHERE data = OLD.data AND cancelado = (OLD.situacao = 'cancelado');"
    " IF TG_OP = 'UPDATE' THEN"
    " INSERT INTO totais_dia AS t (data, cancelado, quantidade, centavos)"
    " VALUES (NEW.data, NEW.situacao = 'cancelado', 1, NEW.valor_centavos)"
    " ON CONFLICT (data, cancelado) DO UPDATE SET quantidade = t.quantidade + 1,"
    " centavos = t.centavos + excluded.centavos;"
    " END IF;"
    " RETURN NULL;"
    " END $$",
    "CREATE TRIGGER totais_exclusao AFTER DELETE ON recibos"
    " FOR EACH ROW EXECUTE FUNCTION recibos_totais_dia()",
    "CREATE TRIGGER totais_alteracao AFTER UPDATE OF data, valor_centavos, situacao ON recibos"
    " FOR EACH ROW WHEN (OLD.data IS DISTINCT FROM NEW.data"
    " OR OLD.valor_centavos IS DISTINCT FROM NEW.valor_centavos"
    " OR (OLD.situacao = 'cancelado') IS DISTINCT FROM (NEW.situacao = 'cancelado'))"
    " EXECUTE FUNCTION recibos_totais_dia()",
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
static_assert(std::size(kPassos) == TLivroPostgres::kVersaoEsquema);

constexpr const char* kColunas =
    "numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador, valor_extenso,"
    " referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao";
// The columns a receipt gained after the first ones, in the order Ler and
// the copy read them.
constexpr const char* kColunasNovas =
    "forma_pagamento, referencia_pagamento, motivo_cancelamento, cancelado_em, substitui, substituido_por";
constexpr const char* kColunasPagina =
    "r.numero, r.data, r.pagador, r.valor_centavos, r.referente, r.situacao, r.substitui, r.substituido_por";
// The items as the SQLite book's export reads them (interno::CamposCsv).
constexpr const char* kColunasCsv =
    "r.numero, r.data, r.emitido_em, r.pagador, r.endereco_pagador, r.valor_centavos,"
    " r.valor_extenso, r.referente, r.emitente, r.cpf_cnpj, r.endereco_emitente, r.local,"
    " r.saida, r.situacao, r.forma_pagamento, r.referencia_pagamento, r.motivo_cancelamento,"
    " r.cancelado_em, r.substitui, r.substituido_por,"
    " coalesce((SELECT string_agg(i.descricao || chr(31) || i.centavos, chr(30) ORDER BY i.ordem)"
    " FROM itens i WHERE i.numero = r.numero), '')";

// Within a transaction: the receipt `numero` exists and is not cancelled
// yet (its row locked until the commit), or ErroLivro says why it cannot be
// cancelled.
void SituacaoParaCancelar(TLivroPostgres::Conexao& bd, std::int64_t numero);
// Within a transaction: the receipt `numero` cancelled now with `motivo`,
// and, for a correction, the number that replaces it.
void MarcarCancelado(TLivroPostgres::Conexao& bd, std::int64_t numero, const std::string& motivo,
                     std::int64_t substituidoPor);
// The items of a receipt being booked, in their order, in its transaction.
void GravarItens(TLivroPostgres::Conexao& bd, std::int64_t numero, const std::vector<recibo::TItem>& itens);

// The words of a receipt as the column "busca" keeps them, one space
// between them (the server makes them a tsvector as they are).
QString PalavrasDoRecibo(const std::string& pagador, const std::string& referente) {
  QStringList palavras = PalavrasDeBusca(DeUtf8(pagador) + QLatin1Char(' ') + DeUtf8(referente), true);
  std::set<QString> unicas;
  for (const QString& p : palavras) unicas.insert(p.left(kTamanhoPalavra));
  QStringList lista(unicas.begin(), unicas.end());
  return lista.join(QLatin1Char(' '));
}
constexpr const char* kBuscaDoTexto = "array_to_tsvector(string_to_array(?, ' '))";

// Where the next page of the history begins, as the SQLite book's: by
// number (no filter), by date then number (a range of dates alone), or the
// receipt of that number first and then the receipts of the words (and of
// the amount the text reads as), by number.
struct Pagina {
  QString sql;
  QVariantList valores;
};

// A search of words runs in two steps (RodarPagina): the newest kJanela
// receipts first, read in order and tested one by one, which finds a common
// word's page at once; then, when that page is not full, the older ones
// through the words' index, which finds a rare word's few receipts at once.
// The server's planner, left alone, reads the whole book in order for a
// word that is nowhere.
constexpr int kJanela = 10000;
struct Faixa {
  std::optional<qlonglong> piso;  // only receipts from this number up, read in order
  std::optional<qlonglong> teto;  // only receipts below this number, through the index
  bool comNumero = true;          // the receipt of the typed number first
};

// The number a text typed alone names ("000123"), or 0.
qlonglong NumeroDigitado(const QString& texto) {
  static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,18}$"));
  return soDigitos.match(texto).hasMatch() ? texto.toLongLong() : 0;
}

// The amount a text typed alone reads as ("1500", "1.500", "1.500,00").
std::optional<std::int64_t> CentavosDigitados(const QString& texto) {
  static const QRegularExpression quantia(
      QStringLiteral("^(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]{1,15})(?:,[0-9]{1,2})?$"));
  if (!quantia.match(texto).hasMatch()) return std::nullopt;
  static const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
  return brtext::CentavosDoTexto(Utf8(texto), brasileira);
}

Pagina MontarPagina(const FiltroHistorico& filtro, const LinhaHistorico* depoisDe, int limite,
                    const char* colunas, const Faixa& faixa = {}) {
  const QString de = filtro.de ? filtro.de->toString(Qt::ISODate) : QStringLiteral("0000");
  const QString ate = filtro.ate ? filtro.ate->toString(Qt::ISODate) : QStringLiteral("9999-99-99");
  const bool comDatas = filtro.de.has_value() || filtro.ate.has_value();
  const QString texto = filtro.texto.left(kTamanhoBusca).trimmed();
  const QStringList palavras = PalavrasDeBusca(texto);
  const QString cols = QString::fromLatin1(colunas);
  Pagina p;
  if (palavras.isEmpty() && !comDatas) {
    p.sql = QStringLiteral("SELECT %1 FROM recibos r%2 ORDER BY r.numero DESC LIMIT ?")
                .arg(cols, depoisDe ? QStringLiteral(" WHERE r.numero < ?") : QString());
    if (depoisDe) p.valores << static_cast<qlonglong>(depoisDe->numero);
  } else if (palavras.isEmpty()) {
    p.sql = QStringLiteral("SELECT %1 FROM recibos r WHERE r.data >= ? AND r.data <= ?%2"
                           " ORDER BY r.data DESC, r.numero DESC LIMIT ?")
                .arg(cols, depoisDe ? QStringLiteral(" AND (r.data, r.numero) < (?, ?)") : QString());
    p.valores << de << ate;
    if (depoisDe) p.valores << DeUtf8(depoisDe->data) << static_cast<qlonglong>(depoisDe->numero);
  } else {
    const qlonglong numero = NumeroDigitado(texto);
    const std::optional<std::int64_t> centavos = CentavosDigitados(texto);
    QStringList termos;
    for (const QString& palavra : palavras) termos << QLatin1Char('\'') + palavra.left(kTamanhoPalavra) + QStringLiteral("':*");
    const bool depoisDoNumero = depoisDe != nullptr && depoisDe->numero == numero;
    const bool limitar = depoisDe != nullptr && !depoisDoNumero;
    // The range of numbers of this step, for the words and the amounts alike.
    QString faixaSql;
    QVariantList faixaValores;
    if (limitar) {
      faixaSql += QStringLiteral(" AND numero < ?");
      faixaValores << static_cast<qlonglong>(depoisDe->numero);
    }
    if (faixa.teto) {
      faixaSql += QStringLiteral(" AND numero < ?");
      faixaValores << *faixa.teto;
    }
    if (faixa.piso) {
      faixaSql += QStringLiteral(" AND numero >= ?");
      faixaValores << *faixa.piso;
    }
    const QString consulta = termos.join(QStringLiteral(" & "));
    QString achados;
    if (faixa.piso) {
      // OFFSET 0 keeps the range apart: read in order, each row tested.
      achados = QStringLiteral("SELECT numero FROM (SELECT numero, busca, data FROM recibos WHERE true%1 OFFSET 0) j"
                               " WHERE busca @@ CAST(? AS tsquery) AND data >= ? AND data <= ? AND numero <> ?")
                    .arg(faixaSql);
      p.valores << faixaValores << consulta << de << ate << numero;
    } else {
      achados = QStringLiteral("SELECT numero FROM recibos WHERE busca @@ CAST(? AS tsquery)"
                               " AND data >= ? AND data <= ? AND numero <> ?%1")
                    .arg(faixaSql);
      p.valores << consulta << de << ate << numero << faixaValores;
    }
    if (centavos) {
      achados += QStringLiteral(" UNION SELECT numero FROM recibos WHERE valor_centavos = ?"
                                " AND data >= ? AND data <= ? AND numero <> ?%1")
                     .arg(faixaSql);
      p.valores << static_cast<qlonglong>(*centavos) << de << ate << numero << faixaValores;
    }
    // Through the index: "+ 0" keeps the planner from reading in order.
    QString ids = QStringLiteral("SELECT 1 AS ordem, numero FROM (SELECT numero FROM (%1) u ORDER BY numero%2 DESC LIMIT ?) a")
                      .arg(achados, faixa.teto ? QStringLiteral(" + 0") : QString());
    p.valores << limite;
    if (depoisDe == nullptr && faixa.comNumero) {
      ids = QStringLiteral("SELECT 0 AS ordem, numero FROM recibos WHERE numero = ? AND data >= ? AND data <= ?"
                           " UNION ALL ") + ids;
      QVariantList antes{numero, de, ate};
      p.valores = antes + p.valores;
    }
    p.sql = QStringLiteral("SELECT %1 FROM (%2) x JOIN recibos r ON r.numero = x.numero"
                           " ORDER BY x.ordem, x.numero DESC LIMIT ?")
                .arg(cols, ids);
  }
  p.valores << limite;
  return p;
}

}  // namespace

// One connection to the server, kept for the book's life and made again when
// the server dropped it.
class TLivroPostgres::Conexao {
 public:
  Conexao(QString opcoes, QString servidor, int esperaMs)
      : opcoes_(std::move(opcoes)),
        servidor_(std::move(servidor)),
        nome_(QStringLiteral("livro-postgres-%1").arg(++conexoesPg)),
        esperaMs_(esperaMs) {}
  ~Conexao() { Fechar(); }
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;

  // Runs `corpo` on an open connection. When the very first statement finds
  // the connection dropped (the server restarted since), nothing reached the
  // server: the connection is made again and `corpo` runs once more.
  template <typename F>
  auto Operacao(F&& corpo) {
    for (int tentativa = 0;; ++tentativa) {
      try {
        Abrir();
        enviados_ = 0;
        return corpo();
      } catch (const ConexaoCaiu&) {
        if (tentativa > 0 || enviados_ > 0) throw;
      }
    }
  }

  QSqlQuery Preparar(const QString& sql, bool escrita) {
    QSqlQuery consulta(bd_);
    consulta.setForwardOnly(true);
    if (!consulta.prepare(sql)) Falha(consulta.lastError(), escrita);
    return consulta;
  }
  void Rodar(QSqlQuery& consulta, bool escrita) {
    if (!consulta.exec()) Falha(consulta.lastError(), escrita);
    ++enviados_;
  }
  void Executar(const QString& sql, bool escrita) {
    QSqlQuery consulta(bd_);
    if (!consulta.exec(sql)) Falha(consulta.lastError(), escrita);
    ++enviados_;
  }
  QVariant Valor(const QString& sql) {
    QSqlQuery consulta(bd_);
    consulta.setForwardOnly(true);
    if (!consulta.exec(sql)) Falha(consulta.lastError(), false);
    ++enviados_;
    return consulta.next() ? consulta.value(0) : QVariant();
  }

  // BEGIN ... COMMIT around `corpo`, rolled back on any exception. A commit
  // whose answer did not come back is an error: what it wrote is not
  // counted on.
  template <typename F>
  auto Transacao(F&& corpo) {
    Executar(QStringLiteral("BEGIN"), true);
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

  [[noreturn]] void Falha(const QSqlError& erro, bool escrita) {
    const QString texto = erro.driverText() + QLatin1Char(' ') + erro.databaseText();
    if (Caiu()) {
      // Closed when the next operation opens it again: the queries of this
      // one still hold it.
      throw ConexaoCaiu(MensagemErroPostgres(QString(), texto, escrita, servidor_));
    }
    throw ErroLivro(MensagemErroPostgres(erro.nativeErrorCode(), texto, escrita, servidor_));
  }

  [[nodiscard]] const QString& Servidor() const { return servidor_; }

 private:
  void Abrir() {
    if (bd_.isOpen() && !Caiu()) return;
    Fechar();
    bd_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome_);
    bd_.setConnectOptions(opcoes_);
    if (!bd_.open()) {
      const QSqlError erro = bd_.lastError();
      const QString texto = erro.driverText() + QLatin1Char(' ') + erro.databaseText();
      Fechar();
      throw ErroLivro(MensagemErroPostgres(QString(), texto, false, servidor_));
    }
    // A booking waits for another desk's booking at most this long; the
    // numbers written as the SQLite book writes them.
    QSqlQuery(bd_).exec(QStringLiteral("SET lock_timeout = %1").arg(esperaMs_));
  }
  [[nodiscard]] bool Caiu() const {
    if (!bd_.isOpen()) return true;
    const QVariant alca = bd_.driver()->handle();
    if (qstrcmp(alca.typeName(), "PGconn*") != 0) return false;
    PGconn* pg = *static_cast<PGconn* const*>(alca.data());
    return pg == nullptr || PQstatus(pg) == CONNECTION_BAD;
  }
  void Fechar() {
    if (!QSqlDatabase::contains(nome_)) return;
    if (bd_.isOpen()) bd_.close();
    bd_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome_);
  }

  QString opcoes_;
  QString servidor_;
  QString nome_;
  int esperaMs_;
  int enviados_ = 0;
  QSqlDatabase bd_;
};

namespace {

// Reads the page of `filtro` after `depoisDe`, calling `ler` on each row in
// the history's order; returns the rows read. A search of words goes in the
// two steps told at kJanela.
template <typename Ler>
int RodarPagina(TLivroPostgres::Conexao& bd, const FiltroHistorico& filtro, const LinhaHistorico* depoisDe,
                int limite, const char* colunas, Ler&& ler) {
  auto rodar = [&](const Pagina& p) {
    QSqlQuery consulta = bd.Preparar(p.sql, false);
    for (const QVariant& v : p.valores) consulta.addBindValue(v);
    bd.Rodar(consulta, false);
    int n = 0;
    while (consulta.next()) {
      ler(consulta);
      ++n;
    }
    return n;
  };
  const QString texto = filtro.texto.left(kTamanhoBusca).trimmed();
  if (PalavrasDeBusca(texto).isEmpty()) return rodar(MontarPagina(filtro, depoisDe, limite, colunas));
  // Where the newest kJanela receipts below the page's start end.
  const bool limitar = depoisDe != nullptr && depoisDe->numero != NumeroDigitado(texto);
  QSqlQuery janela = bd.Preparar(
      QStringLiteral("SELECT numero FROM recibos WHERE numero < ? ORDER BY numero DESC OFFSET ? LIMIT 1"), false);
  janela.addBindValue(limitar ? static_cast<qlonglong>(depoisDe->numero) : std::numeric_limits<qlonglong>::max());
  janela.addBindValue(kJanela - 1);
  bd.Rodar(janela, false);
  if (!janela.next()) return rodar(MontarPagina(filtro, depoisDe, limite, colunas));  // a small book: one step
  const qlonglong piso = janela.value(0).toLongLong();
  const int novos = rodar(MontarPagina(filtro, depoisDe, limite, colunas, Faixa{piso, std::nullopt, true}));
  if (novos >= limite) return novos;
  return novos + rodar(MontarPagina(filtro, depoisDe, limite - novos, colunas, Faixa{std::nullopt, piso, false}));
}

void SituacaoParaCancelar(TLivroPostgres::Conexao& bd, std::int64_t numero) {
  QSqlQuery consulta = bd.Preparar(QStringLiteral("SELECT situacao FROM recibos WHERE numero = ? FOR UPDATE"), true);
  consulta.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(consulta, true);
  if (!consulta.next()) {
    throw ErroLivro(Formatar(msg::slivrosemrecibo.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
  if (SituacaoDoNome(Utf8(consulta.value(0).toString())) == Situacao::Cancelado) {
    throw ErroLivro(Formatar(msg::sjacancelado.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
}

void MarcarCancelado(TLivroPostgres::Conexao& bd, std::int64_t numero, const std::string& motivo,
                     std::int64_t substituidoPor) {
  QSqlQuery alterar = bd.Preparar(QStringLiteral(
      "UPDATE recibos SET situacao = 'cancelado', motivo_cancelamento = ?, cancelado_em = ?,"
      " substituido_por = ? WHERE numero = ?"), true);
  alterar.addBindValue(DeUtf8(motivo));
  alterar.addBindValue(interno::AgoraUtc());
  alterar.addBindValue(static_cast<qlonglong>(substituidoPor));
  alterar.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(alterar, true);
}

void GravarItens(TLivroPostgres::Conexao& bd, std::int64_t numero, const std::vector<recibo::TItem>& itens) {
  if (itens.empty()) return;
  QSqlQuery item = bd.Preparar(
      QStringLiteral("INSERT INTO itens (numero, ordem, descricao, centavos) VALUES (?, ?, ?, ?)"), true);
  for (std::size_t i = 0; i < itens.size(); ++i) {
    item.bindValue(0, static_cast<qlonglong>(numero));
    item.bindValue(1, static_cast<qlonglong>(i + 1));
    item.bindValue(2, DeUtf8(itens[i].descricao));
    item.bindValue(3, static_cast<qlonglong>(itens[i].centavos));
    bd.Rodar(item, true);
  }
}

// A receipt from a row of kColunas and kColunasNovas.
Recibo ReciboDaLinha(const QSqlQuery& consulta) {
  Recibo r;
  r.numero = consulta.value(0).toLongLong();
  r.emitidoEm = Utf8(consulta.value(1).toString());
  r.valorCentavos = consulta.value(2).toLongLong();
  std::string* textos[] = {&r.local,     &r.data,     &r.pagador, &r.enderecoPagador, &r.valorExtenso,
                           &r.referente, &r.emitente, &r.cpfCnpj, &r.enderecoEmitente, &r.saida};
  for (int i = 0; i < static_cast<int>(std::size(textos)); ++i) *textos[i] = Utf8(consulta.value(3 + i).toString());
  r.situacao = SituacaoDoNome(Utf8(consulta.value(13).toString()));
  r.formaPagamento = Utf8(consulta.value(14).toString());
  r.referenciaPagamento = Utf8(consulta.value(15).toString());
  r.motivoCancelamento = Utf8(consulta.value(16).toString());
  r.canceladoEm = Utf8(consulta.value(17).toString());
  r.substitui = consulta.value(18).toLongLong();
  r.substituidoPor = consulta.value(19).toLongLong();
  return r;
}

}  // namespace

QStringList PalavrasDeBusca(const QString& texto, bool todas) {
  // Accents go with the marks the decomposed text gives them ("Ã" is "A"
  // and a tilde); case as Unicode folds it.
  QString simples = (todas ? texto : texto.left(kTamanhoBusca)).normalized(QString::NormalizationForm_D);
  simples.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
  simples = simples.toCaseFolded();
  static const QRegularExpression separador(QStringLiteral("[^\\p{L}\\p{N}]+"));
  QStringList palavras = simples.split(separador, Qt::SkipEmptyParts);
  if (!todas && palavras.size() > kPalavrasBusca) palavras = palavras.mid(0, kPalavrasBusca);
  return palavras;
}

bool LivroNoServidor(const QString& conexao) { return !conexao.trimmed().isEmpty(); }

std::unique_ptr<TLivro> AbrirLivro(const QString& conexao, const QString& arquivo, int esperaMs) {
  if (LivroNoServidor(conexao)) return std::make_unique<TLivroPostgres>(conexao, esperaMs);
  return std::make_unique<TLivroRecibos>(arquivo, esperaMs);
}

std::string CopiarLivroParaServidor(const QString& arquivo, const QString& conexao) {
  if (!LivroNoServidor(conexao)) throw ErroLivro(Texto(msg::scopiarsemservidor));
  if (!QFileInfo::exists(arquivo)) {
    throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {Utf8(arquivo), Texto(msg::senoent)}));
  }
  TLivroPostgres servidor(conexao);
  const std::int64_t copiados = servidor.CopiarDe(arquivo);
  return Formatar(msg::scopiado.Texto(), {std::to_string(copiados), Utf8(servidor.Servidor()),
                                          recibo::NumeroSeisDigitos(servidor.ProximoNumero())});
}

std::string MensagemErroPostgres(const QString& sqlstate, const QString& texto, bool escrita,
                                 const QString& servidor) {
  const std::string s = Utf8(servidor);
  auto comCausa = [&](const std::string& causa) { return Formatar(msg::slivroservidor.Texto(), {s, causa}); };
  auto contem = [&texto](const char* trecho) { return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive); };
  const QString classe = sqlstate.left(2);
  if (sqlstate == QLatin1String("28P01") || classe == QLatin1String("28") ||
      (sqlstate.isEmpty() && (contem("password") || contem("authentication") || contem("pg_hba") ||
                                contem("role \"")))) {
    return comCausa(Texto(msg::scausasenha));
  }
  if (sqlstate == QLatin1String("3D000") || (sqlstate.isEmpty() && contem("database") && contem("does not exist"))) {
    return comCausa(Texto(msg::scausasembanco));
  }
  if (sqlstate == QLatin1String("42501")) return comCausa(Texto(msg::scausasemdireito));
  if (sqlstate == QLatin1String("55P03") || sqlstate == QLatin1String("40001") ||
      sqlstate == QLatin1String("40P01") || sqlstate == QLatin1String("57014")) {
    return Formatar(msg::slivroservidorocupado.Texto(), {s});
  }
  if (sqlstate == QLatin1String("53100")) return Formatar(msg::slivrocheio.Texto(), {s});
  if (sqlstate == QLatin1String("53300") || (sqlstate.isEmpty() && contem("too many"))) {
    return comCausa(Texto(msg::scausarecusada));
  }
  if (sqlstate.isEmpty() || classe == QLatin1String("08") || classe == QLatin1String("57")) {
    // Gone in the middle of a write: the write did not happen.
    return comCausa(Texto(escrita ? msg::scausaconexaocaiu : msg::scausaservidorfora));
  }
  return comCausa(Formatar(msg::scausaservidorerro.Texto(), {Utf8(sqlstate)}));
}

TLivroPostgres::TLivroPostgres(const QString& conexao, int esperaMs) {
  const std::optional<Parametros> p = LerParametros(conexao);
  if (!p || p->pares.empty()) {
    // The setting as written, short of anything after "//...:" that could
    // be a password libpq could not read.
    QString mostrado = conexao.trimmed();
    static const QRegularExpression senhaUri(QStringLiteral("(://[^/@:]*):[^/@]*@"));
    mostrado.replace(senhaUri, QStringLiteral("\\1@"));
    throw ErroLivro(Formatar(msg::slivroconexaoinvalida.Texto(), {Utf8(mostrado)}));
  }
  if (!p->Valor("password").empty()) {
    throw ErroLivro(Formatar(msg::slivrosenha.Texto(), {"recibo.ini"}));
  }
  servidor_ = DescricaoServidor(*p);
  bd_ = std::make_unique<Conexao>(OpcoesDoDriver(*p, esperaMs), servidor_, esperaMs);

  Conexao& bd = *bd_;
  const std::string s = Utf8(servidor_);
  for (int alvo = 1; alvo <= kVersaoEsquema; ++alvo) {
    const bool feito = bd.Operacao([&] {
      return bd.Transacao([&] {
        // One desk migrates at a time; the others find it done.
        bd.Executar(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kIdAplicacao), true);
        int atual = 0;
        if (!bd.Valor(QStringLiteral("SELECT to_regclass('livro_recibos') IS NOT NULL")).toBool()) {
          if (bd.Valor(QStringLiteral("SELECT to_regclass('recibos') IS NOT NULL")).toBool()) {
            throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {s}));
          }
        } else {
          QSqlQuery q = bd.Preparar(QStringLiteral("SELECT aplicacao, versao FROM livro_recibos WHERE id = 1"), false);
          bd.Rodar(q, false);
          if (!q.next() || q.value(0).toLongLong() != kIdAplicacao) {
            throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {s}));
          }
          atual = q.value(1).toInt();
        }
        if (atual > kVersaoEsquema) throw ErroLivro(Formatar(msg::slivromaisnovo.Texto(), {s, std::to_string(atual)}));
        if (atual >= kVersaoEsquema) return true;
        if (atual >= alvo) return false;
        const Passo& passo = kPassos[alvo - 1];
        for (std::size_t i = 0; i < passo.quantidade; ++i) bd.Executar(QString::fromLatin1(passo.comandos[i]), true);
        if (alvo == 2) {
          // The words of receipts booked before the search had them.
          std::vector<std::pair<qlonglong, QString>> palavras;
          {
            QSqlQuery q = bd.Preparar(QStringLiteral("SELECT numero, pagador, referente FROM recibos"), false);
            bd.Rodar(q, false);
            while (q.next()) {
              palavras.emplace_back(q.value(0).toLongLong(),
                                    PalavrasDoRecibo(Utf8(q.value(1).toString()), Utf8(q.value(2).toString())));
            }
          }
          for (const auto& [numero, texto] : palavras) {
            QSqlQuery u = bd.Preparar(
                QStringLiteral("UPDATE recibos SET busca = %1 WHERE numero = ?").arg(QLatin1String(kBuscaDoTexto)),
                true);
            u.addBindValue(texto);
            u.addBindValue(numero);
            bd.Rodar(u, true);
          }
        }
        QSqlQuery versao = bd.Preparar(QStringLiteral("UPDATE livro_recibos SET versao = ? WHERE id = 1"), true);
        versao.addBindValue(alvo);
        bd.Rodar(versao, true);
        return false;
      });
    });
    if (feito) break;
  }
}

TLivroPostgres::~TLivroPostgres() = default;

std::int64_t TLivroPostgres::Registrar(const Recibo& r,
                                       const std::function<std::string(std::int64_t)>& saidaDoNumero) {
  Conexao& bd = *bd_;
  try {
    return bd.Operacao([&] {
      return bd.Transacao([&] {
        // The counter row stays locked until the commit: the next desk's
        // booking waits here and then takes the number after this one.
        const std::int64_t numero =
            bd.Valor(QStringLiteral("SELECT ultimo_numero FROM livro_recibos WHERE id = 1 FOR UPDATE")).toLongLong() + 1;
        // The receipt a correction replaces must still stand.
        if (r.substitui != 0) SituacaoParaCancelar(bd, r.substitui);
        QSqlQuery consulta = bd.Preparar(
            QStringLiteral("INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador,"
                           " endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente,"
                           " saida, situacao, processo, forma_pagamento, referencia_pagamento, substitui, busca)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'emitindo', ?, ?, ?, ?, %1)")
                .arg(QLatin1String(kBuscaDoTexto)),
            true);
        consulta.addBindValue(static_cast<qlonglong>(numero));
        consulta.addBindValue(interno::AgoraUtc());
        consulta.addBindValue(static_cast<qlonglong>(r.valorCentavos));
        const std::string saida = saidaDoNumero ? saidaDoNumero(numero) : r.saida;
        for (const std::string* texto : {&r.local, &r.data, &r.pagador, &r.enderecoPagador, &r.valorExtenso,
                                         &r.referente, &r.emitente, &r.cpfCnpj, &r.enderecoEmitente, &saida}) {
          consulta.addBindValue(DeUtf8(*texto));
        }
        consulta.addBindValue(DeUtf8(IdentidadeProcesso()));
        consulta.addBindValue(DeUtf8(r.formaPagamento));
        consulta.addBindValue(DeUtf8(r.referenciaPagamento));
        consulta.addBindValue(static_cast<qlonglong>(r.substitui));
        consulta.addBindValue(PalavrasDoRecibo(r.pagador, r.referente));
        bd.Rodar(consulta, true);
        if (r.substitui != 0) {
          // Data of the book, not a message: the same text whatever the catalogs.
          MarcarCancelado(bd, r.substitui, "Substituído pelo Nº " + recibo::NumeroSeisDigitos(numero), numero);
        }
        GravarItens(bd, numero, r.itens);
        QSqlQuery contador = bd.Preparar(QStringLiteral("UPDATE livro_recibos SET ultimo_numero = ? WHERE id = 1"), true);
        contador.addBindValue(static_cast<qlonglong>(numero));
        bd.Rodar(contador, true);
        return numero;
      });
    });
  } catch (const ConexaoCaiu&) {
    throw ErroLivro(Formatar(msg::slivroservidor.Texto(), {Utf8(servidor_), Texto(msg::scausaconexaocaiu)}));
  }
}

void TLivroPostgres::Concluir(std::int64_t numero, Situacao situacao) {
  Conexao& bd = *bd_;
  bd.Operacao([&] {
    // A receipt cancelled meanwhile stays cancelled.
    QSqlQuery consulta = bd.Preparar(
        QStringLiteral("UPDATE recibos SET situacao = ? WHERE numero = ? AND situacao <> 'cancelado'"), true);
    consulta.addBindValue(QString::fromLatin1(NomeSituacao(situacao)));
    consulta.addBindValue(static_cast<qlonglong>(numero));
    bd.Rodar(consulta, true);
  });
}

std::int64_t TLivroPostgres::RegistrarReimpressao(std::int64_t numero, const std::string& saida) {
  Conexao& bd = *bd_;
  return bd.Operacao([&] {
    return bd.Transacao([&] {
      QSqlQuery existe = bd.Preparar(QStringLiteral("SELECT 1 FROM recibos WHERE numero = ?"), false);
      existe.addBindValue(static_cast<qlonglong>(numero));
      bd.Rodar(existe, false);
      if (!existe.next()) {
        throw ErroLivro(Formatar(msg::slivrosemrecibo.Texto(), {recibo::NumeroSeisDigitos(numero)}));
      }
      QSqlQuery consulta = bd.Preparar(QStringLiteral("INSERT INTO reimpressoes (numero, em, saida, situacao, processo)"
                                                      " VALUES (?, ?, ?, 'emitindo', ?) RETURNING id"),
                                       true);
      consulta.addBindValue(static_cast<qlonglong>(numero));
      consulta.addBindValue(interno::AgoraUtc());
      consulta.addBindValue(DeUtf8(saida));
      consulta.addBindValue(DeUtf8(IdentidadeProcesso()));
      bd.Rodar(consulta, true);
      return consulta.next() ? static_cast<std::int64_t>(consulta.value(0).toLongLong()) : std::int64_t{0};
    });
  });
}

void TLivroPostgres::ConcluirReimpressao(std::int64_t id, Situacao situacao) {
  Conexao& bd = *bd_;
  bd.Operacao([&] {
    QSqlQuery consulta = bd.Preparar(QStringLiteral("UPDATE reimpressoes SET situacao = ? WHERE id = ?"), true);
    consulta.addBindValue(QString::fromLatin1(NomeSituacao(situacao)));
    consulta.addBindValue(static_cast<qlonglong>(id));
    bd.Rodar(consulta, true);
  });
}

void TLivroPostgres::Cancelar(std::int64_t numero, const std::string& motivo) {
  const std::string limpo = Utf8(DeUtf8(motivo).simplified());
  if (limpo.empty()) throw ErroLivro(Texto(msg::smotivocancelamento));
  Conexao& bd = *bd_;
  bd.Operacao([&] {
    bd.Transacao([&] {
      SituacaoParaCancelar(bd, numero);
      MarcarCancelado(bd, numero, limpo, 0);
    });
  });
}

std::optional<Recibo> TLivroPostgres::Ler(std::int64_t numero) const {
  Conexao& bd = *bd_;
  return bd.Operacao([&]() -> std::optional<Recibo> {
    // The receipt and its items of one moment.
    return bd.Transacao([&]() -> std::optional<Recibo> {
      bd.Executar(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), false);
      QSqlQuery consulta = bd.Preparar(QStringLiteral("SELECT %1, %2 FROM recibos WHERE numero = ?")
                                           .arg(QLatin1String(kColunas), QLatin1String(kColunasNovas)),
                                       false);
      consulta.addBindValue(static_cast<qlonglong>(numero));
      bd.Rodar(consulta, false);
      if (!consulta.next()) return std::nullopt;
      Recibo r = ReciboDaLinha(consulta);
      QSqlQuery itens = bd.Preparar(
          QStringLiteral("SELECT descricao, centavos FROM itens WHERE numero = ? ORDER BY ordem"), false);
      itens.addBindValue(static_cast<qlonglong>(numero));
      bd.Rodar(itens, false);
      while (itens.next()) r.itens.push_back({Utf8(itens.value(0).toString()), itens.value(1).toLongLong()});
      return r;
    });
  });
}

std::vector<Reimpressao> TLivroPostgres::Reimpressoes(std::int64_t numero) const {
  Conexao& bd = *bd_;
  return bd.Operacao([&] {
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
  });
}

std::int64_t TLivroPostgres::ProximoNumero() const {
  Conexao& bd = *bd_;
  return bd.Operacao([&] {
    return bd.Valor(QStringLiteral("SELECT ultimo_numero + 1 FROM livro_recibos WHERE id = 1")).toLongLong();
  });
}

std::int64_t TLivroPostgres::Quantidade() const {
  Conexao& bd = *bd_;
  return bd.Operacao([&] { return bd.Valor(QStringLiteral("SELECT count(*) FROM recibos")).toLongLong(); });
}

std::vector<Pagador> TLivroPostgres::Pagadores(const QString& prefixo, int limite) const {
  std::vector<Pagador> lista;
  if (prefixo.isEmpty() || limite <= 0) return lista;
  Conexao& bd = *bd_;
  // Each next name is one seek in the index (pagador, numero), however many
  // receipts a name has; the address is that of the newest. Reading never
  // waits for a desk that is booking.
  const QString fim = prefixo + QString::fromUcs4(U"\U0010FFFF", 1);
  return bd.Operacao([&] {
    QSqlQuery consulta = bd.Preparar(QStringLiteral(
        "WITH RECURSIVE nomes (nome) AS ("
        " SELECT (SELECT min(pagador) FROM recibos WHERE pagador >= ? AND pagador < ?)"
        " UNION ALL"
        " SELECT (SELECT min(pagador) FROM recibos WHERE pagador > nomes.nome AND pagador < ?)"
        " FROM nomes WHERE nomes.nome IS NOT NULL)"
        " SELECT nome, (SELECT endereco_pagador FROM recibos WHERE pagador = nomes.nome"
        " ORDER BY numero DESC LIMIT 1) FROM nomes WHERE nome IS NOT NULL LIMIT ?"), false);
    consulta.addBindValue(prefixo);
    consulta.addBindValue(fim);
    consulta.addBindValue(fim);
    consulta.addBindValue(limite);
    bd.Rodar(consulta, false);
    std::vector<Pagador> nomes;
    while (consulta.next()) nomes.push_back({Utf8(consulta.value(0).toString()), Utf8(consulta.value(1).toString())});
    return nomes;
  });
}

std::vector<Emitente> TLivroPostgres::Emitentes(const QString& prefixo, int limite) const {
  if (prefixo.isEmpty() || limite <= 0) return {};
  Conexao& bd = *bd_;
  // One seek per name in the index (emitente, numero); the CPF/CNPJ and the
  // address are those of the newest receipt of that name.
  const QString fim = prefixo + QString::fromUcs4(U"\U0010FFFF", 1);
  return bd.Operacao([&] {
    QSqlQuery consulta = bd.Preparar(QStringLiteral(
        "WITH RECURSIVE nomes (nome) AS ("
        " SELECT (SELECT min(emitente) FROM recibos WHERE emitente >= ? AND emitente < ?)"
        " UNION ALL"
        " SELECT (SELECT min(emitente) FROM recibos WHERE emitente > nomes.nome AND emitente < ?)"
        " FROM nomes WHERE nomes.nome IS NOT NULL)"
        " SELECT n.nome, u.cpf_cnpj, u.endereco_emitente"
        " FROM (SELECT nome FROM nomes WHERE nome IS NOT NULL LIMIT ?) n"
        " CROSS JOIN LATERAL (SELECT cpf_cnpj, endereco_emitente FROM recibos WHERE emitente = n.nome"
        " ORDER BY numero DESC LIMIT 1) u ORDER BY n.nome"), false);
    consulta.addBindValue(prefixo);
    consulta.addBindValue(fim);
    consulta.addBindValue(fim);
    consulta.addBindValue(limite);
    bd.Rodar(consulta, false);
    std::vector<Emitente> nomes;
    while (consulta.next()) {
      nomes.push_back({Utf8(consulta.value(0).toString()), Utf8(consulta.value(1).toString()),
                       Utf8(consulta.value(2).toString())});
    }
    return nomes;
  });
}

std::vector<LinhaHistorico> TLivroPostgres::PaginaHistorico(const FiltroHistorico& filtro,
                                                            const LinhaHistorico* depoisDe, int limite) const {
  if (limite <= 0) return {};
  Conexao& bd = *bd_;
  return bd.Operacao([&] {
    std::vector<LinhaHistorico> linhas;
    linhas.reserve(static_cast<std::size_t>(limite));
    RodarPagina(bd, filtro, depoisDe, limite, kColunasPagina, [&linhas](QSqlQuery& consulta) {
      linhas.push_back({consulta.value(0).toLongLong(), Utf8(consulta.value(1).toString()),
                        Utf8(consulta.value(2).toString()), consulta.value(3).toLongLong(),
                        Utf8(consulta.value(4).toString()), SituacaoDoNome(Utf8(consulta.value(5).toString())),
                        consulta.value(6).toLongLong(), consulta.value(7).toLongLong()});
    });
    return linhas;
  });
}

std::int64_t TLivroPostgres::ExportarCsv(QIODevice& saida, const FiltroHistorico& filtro,
                                         const std::function<bool(std::int64_t)>& continuar) const {
  interno::GravarCsv(saida, interno::InicioCsv());
  // Slices of rows, as the SQLite book writes them: the caller may show
  // progress or stop between them.
  constexpr int kFatia = 20000;
  std::int64_t linhas = 0;
  LinhaHistorico ultima;
  bool primeira = true;
  QByteArray bloco;
  bloco.reserve(1 << 17);
  interno::EscritorCsv escritor;
  Conexao& bd = *bd_;
  for (;;) {
    const LinhaHistorico depoisDe = ultima;
    const int lidas = bd.Operacao([&] {
      std::string textos[21];
      return RodarPagina(bd, filtro, primeira ? nullptr : &depoisDe, kFatia, kColunasCsv, [&](QSqlQuery& consulta) {
        for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20}) {
          textos[i] = Utf8(consulta.value(i).toString());
        }
        interno::CamposCsv c;
        c.numero = consulta.value(0).toLongLong();
        c.data = textos[1];
        c.emitidoEm = textos[2];
        c.pagador = textos[3];
        c.enderecoPagador = textos[4];
        c.valorCentavos = consulta.value(5).toLongLong();
        c.valorExtenso = textos[6];
        c.referente = textos[7];
        c.emitente = textos[8];
        c.cpfCnpj = textos[9];
        c.enderecoEmitente = textos[10];
        c.local = textos[11];
        c.saida = textos[12];
        c.situacao = textos[13];
        c.formaPagamento = textos[14];
        c.referenciaPagamento = textos[15];
        c.motivoCancelamento = textos[16];
        c.canceladoEm = textos[17];
        c.substitui = consulta.value(18).toLongLong();
        c.substituidoPor = consulta.value(19).toLongLong();
        c.itens = textos[20];
        escritor.Linha(bloco, c);
        if (bloco.size() >= (1 << 16)) {
          interno::GravarCsv(saida, bloco);
          bloco.clear();
        }
        ultima.numero = c.numero;
        ultima.data = textos[1];
      });
    });
    primeira = false;
    linhas += lidas;
    if (!bloco.isEmpty()) {
      interno::GravarCsv(saida, bloco);
      bloco.clear();
    }
    if (lidas < kFatia) break;
    if (continuar && !continuar(linhas)) return -1;
  }
  return linhas;
}

int TLivroPostgres::RecuperarInterrompidos(const std::function<bool(const std::string& saida)>& saidaCompleta) {
  Conexao& bd = *bd_;
  return bd.Operacao([&] {
    return bd.Transacao([&] {
      auto acertar = [&](const QString& tabela, const QString& chave) {
        std::vector<std::pair<qlonglong, Situacao>> decididos;
        {
          QSqlQuery consulta = bd.Preparar(
              QStringLiteral("SELECT %1, saida, processo FROM %2 WHERE situacao = 'emitindo' FOR UPDATE").arg(chave, tabela),
              false);
          bd.Rodar(consulta, false);
          while (consulta.next()) {
            if (!ProcessoTerminou(Utf8(consulta.value(2).toString()))) continue;
            const bool completa = saidaCompleta && saidaCompleta(Utf8(consulta.value(1).toString()));
            decididos.emplace_back(consulta.value(0).toLongLong(), completa ? Situacao::Emitido : Situacao::Interrompido);
          }
        }
        for (const auto& [chaveLinha, situacao] : decididos) {
          QSqlQuery alterar =
              bd.Preparar(QStringLiteral("UPDATE %1 SET situacao = ? WHERE %2 = ?").arg(tabela, chave), true);
          alterar.addBindValue(QString::fromLatin1(NomeSituacao(situacao)));
          alterar.addBindValue(chaveLinha);
          bd.Rodar(alterar, true);
        }
        return static_cast<int>(decididos.size());
      };
      const int recibos = acertar(QStringLiteral("recibos"), QStringLiteral("numero"));
      return recibos + acertar(QStringLiteral("reimpressoes"), QStringLiteral("id"));
    });
  });
}

TotaisHistorico TLivroPostgres::Totais(const FiltroHistorico& filtro) const {
  const QString de = filtro.de ? filtro.de->toString(Qt::ISODate) : QStringLiteral("0000");
  const QString ate = filtro.ate ? filtro.ate->toString(Qt::ISODate) : QStringLiteral("9999-99-99");
  const QString texto = filtro.texto.left(kTamanhoBusca).trimmed();
  const QStringList palavras = PalavrasDeBusca(texto);
  // The whole book or a range of dates: the days' totals. For a search, the
  // rows the list would show, all of them, each once: of the dates, the
  // receipt of the typed number, those of the words and those of the amount
  // the text reads as; a plain aggregate over them.
  QString sql = palavras.isEmpty() ? QStringLiteral(
      "SELECT cancelado, CAST(sum(quantidade) AS bigint), CAST(sum(centavos) AS bigint) FROM totais_dia"
      " WHERE data >= ? AND data <= ? GROUP BY 1") : QStringLiteral(
      "SELECT situacao = 'cancelado', count(*), coalesce(sum(valor_centavos), 0) FROM recibos"
      " WHERE data >= ? AND data <= ?");
  QVariantList valores{de, ate};
  if (!palavras.isEmpty()) {
    QStringList termos;
    for (const QString& palavra : palavras) {
      termos << QLatin1Char('\'') + palavra.left(kTamanhoPalavra) + QStringLiteral("':*");
    }
    sql += QStringLiteral(" AND (numero = ? OR busca @@ CAST(? AS tsquery)");
    valores << NumeroDigitado(texto) << termos.join(QStringLiteral(" & "));
    if (const std::optional<std::int64_t> centavos = CentavosDigitados(texto)) {
      sql += QStringLiteral(" OR valor_centavos = ?");
      valores << static_cast<qlonglong>(*centavos);
    }
    sql += QStringLiteral(") GROUP BY 1");
  }
  Conexao& bd = *bd_;
  return bd.Operacao([&] {
    QSqlQuery consulta = bd.Preparar(sql, false);
    for (const QVariant& v : valores) consulta.addBindValue(v);
    bd.Rodar(consulta, false);
    TotaisHistorico totais;
    while (consulta.next()) {
      const bool cancelado = consulta.value(0).toBool();
      (cancelado ? totais.cancelados : totais.quantidade) += consulta.value(1).toLongLong();
      (cancelado ? totais.totalCanceladosCentavos : totais.totalCentavos) += consulta.value(2).toLongLong();
    }
    return totais;
  });
}

std::vector<Recibo> TLivroPostgres::RecibosDoAno(int ano, const std::optional<std::string>& pagador) const {
  const QString de = QStringLiteral("%1-01-01").arg(ano, 4, 10, QLatin1Char('0'));
  const QString ate = QStringLiteral("%1-12-31").arg(ano, 4, 10, QLatin1Char('0'));
  const QString onde = QStringLiteral("data >= ? AND data <= ?") +
                       (pagador ? QStringLiteral(" AND pagador = ?") : QString());
  auto ligar = [&](QSqlQuery& consulta) {
    consulta.addBindValue(de);
    consulta.addBindValue(ate);
    if (pagador) consulta.addBindValue(DeUtf8(*pagador));
  };
  Conexao& bd = *bd_;
  return bd.Operacao([&] {
    // The receipts and their items of one moment.
    return bd.Transacao([&] {
      bd.Executar(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), false);
      std::vector<Recibo> recibos;
      QSqlQuery consulta = bd.Preparar(QStringLiteral("SELECT %1, %2 FROM recibos WHERE %3 ORDER BY pagador, data, numero")
                                           .arg(QLatin1String(kColunas), QLatin1String(kColunasNovas), onde),
                                       false);
      ligar(consulta);
      bd.Rodar(consulta, false);
      std::unordered_map<std::int64_t, std::size_t> posicao;
      while (consulta.next()) {
        recibos.push_back(ReciboDaLinha(consulta));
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
      return recibos;
    });
  });
}

std::int64_t TLivroPostgres::CopiarDe(const QString& arquivo) {
  // The SQLite book checked (and brought to this version) as the program
  // opens it; then read through a read-only connection of its own.
  { TLivroRecibos origem(arquivo); }
  const QString nome = QStringLiteral("livro-copia-%1").arg(++conexoesPg);
  struct Fechar {
    QString nome;
    ~Fechar() {
      { QSqlDatabase bd = QSqlDatabase::database(nome, false); if (bd.isOpen()) bd.close(); }
      QSqlDatabase::removeDatabase(nome);
    }
  } fechar{nome};
  QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
  sqlite.setDatabaseName(QFileInfo(arquivo).absoluteFilePath());
  sqlite.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
  const std::string a = Utf8(arquivo);
  if (!sqlite.open()) throw ErroLivro(Formatar(msg::slivroler.Texto(), {a, Texto(msg::scausaabrir)}));
  auto lerFalhou = [&a](const QSqlQuery& q) {
    return ErroLivro(MensagemErroSqlite(q.lastError().nativeErrorCode().toInt(), false, QString::fromStdString(a)));
  };
  // The whole file is read in one read transaction, so that a copy of the
  // program booking meanwhile cannot split it.
  QSqlQuery(sqlite).exec(QStringLiteral("BEGIN"));

  Conexao& bd = *bd_;
  const std::string s = Utf8(servidor_);
  return bd.Operacao([&] {
    return bd.Transacao([&] {
      const std::int64_t ultimo =
          bd.Valor(QStringLiteral("SELECT ultimo_numero FROM livro_recibos WHERE id = 1 FOR UPDATE")).toLongLong();
      const bool vazio = ultimo == 0 &&
                         !bd.Valor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM recibos)")).toBool() &&
                         !bd.Valor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM reimpressoes)")).toBool();
      if (!vazio) throw ErroLivro(Formatar(msg::scopiardestinocheio.Texto(), {s}));

      std::int64_t copiados = 0, maior = 0;
      QSqlQuery recibos(sqlite);
      recibos.setForwardOnly(true);
      if (!recibos.exec(QStringLiteral("SELECT %1, processo, %2 FROM recibos ORDER BY numero")
                            .arg(QLatin1String(kColunas), QLatin1String(kColunasNovas)))) {
        throw lerFalhou(recibos);
      }
      // A few hundred rows a statement: a book of years goes in minutes,
      // not hours, over a network.
      // Each row: kColunas, processo, kColunasNovas, then its words.
      constexpr int kLote = 500, kColunasLidas = 21, kColunasLote = kColunasLidas + 1;
      const QString tupla = QStringLiteral("(") + QStringLiteral("?, ").repeated(kColunasLidas) +
                            QLatin1String(kBuscaDoTexto) + QLatin1Char(')');
      auto sqlLote = [&](int linhas) {
        QStringList tuplas;
        for (int i = 0; i < linhas; ++i) tuplas << tupla;
        return QStringLiteral("INSERT INTO recibos (%1, processo, %2, busca) VALUES ")
                   .arg(QLatin1String(kColunas), QLatin1String(kColunasNovas)) +
               tuplas.join(QStringLiteral(", "));
      };
      std::optional<QSqlQuery> loteCheio;
      QVariantList valores;
      auto gravar = [&](int linhas) {
        if (linhas == 0) return;
        if (linhas == kLote && !loteCheio) loteCheio = bd.Preparar(sqlLote(kLote), true);
        QSqlQuery avulso = linhas == kLote ? QSqlQuery() : bd.Preparar(sqlLote(linhas), true);
        QSqlQuery& inserir = linhas == kLote ? *loteCheio : avulso;
        for (int i = 0; i < valores.size(); ++i) inserir.bindValue(i, valores[i]);
        bd.Rodar(inserir, true);
        valores.clear();
      };
      while (recibos.next()) {
        for (int i = 0; i < kColunasLidas; ++i) valores << recibos.value(i);
        valores << PalavrasDoRecibo(Utf8(recibos.value(5).toString()), Utf8(recibos.value(8).toString()));
        maior = std::max<std::int64_t>(maior, recibos.value(0).toLongLong());
        ++copiados;
        if (valores.size() == kLote * kColunasLote) gravar(kLote);
      }
      gravar(static_cast<int>(valores.size() / kColunasLote));
      if (recibos.lastError().isValid()) throw lerFalhou(recibos);

      // The items, in their order.
      QSqlQuery itens(sqlite);
      itens.setForwardOnly(true);
      if (!itens.exec(QStringLiteral("SELECT numero, ordem, descricao, centavos FROM itens ORDER BY numero, ordem"))) {
        throw lerFalhou(itens);
      }
      QSqlQuery item = bd.Preparar(
          QStringLiteral("INSERT INTO itens (numero, ordem, descricao, centavos) VALUES (?, ?, ?, ?)"), true);
      while (itens.next()) {
        for (int i = 0; i < 4; ++i) item.bindValue(i, itens.value(i));
        bd.Rodar(item, true);
      }
      if (itens.lastError().isValid()) throw lerFalhou(itens);

      QSqlQuery reimpressoes(sqlite);
      reimpressoes.setForwardOnly(true);
      if (!reimpressoes.exec(QStringLiteral("SELECT id, numero, em, saida, situacao, processo FROM reimpressoes ORDER BY id"))) {
        throw lerFalhou(reimpressoes);
      }
      QSqlQuery reimp = bd.Preparar(
          QStringLiteral("INSERT INTO reimpressoes (id, numero, em, saida, situacao, processo) VALUES (?, ?, ?, ?, ?, ?)"),
          true);
      bool algumaReimpressao = false;
      while (reimpressoes.next()) {
        for (int i = 0; i < 6; ++i) reimp.bindValue(i, reimpressoes.value(i));
        bd.Rodar(reimp, true);
        algumaReimpressao = true;
      }
      if (algumaReimpressao) {
        bd.Executar(QStringLiteral("SELECT setval(pg_get_serial_sequence('reimpressoes', 'id'),"
                                   " (SELECT max(id) FROM reimpressoes))"),
                    true);
      }
      // The highest number ever given there, also of a row gone.
      QSqlQuery seq(sqlite);
      if (seq.exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'recibos'")) && seq.next()) {
        maior = std::max<std::int64_t>(maior, seq.value(0).toLongLong());
      }
      QSqlQuery contador = bd.Preparar(QStringLiteral("UPDATE livro_recibos SET ultimo_numero = ? WHERE id = 1"), true);
      contador.addBindValue(static_cast<qlonglong>(maior));
      bd.Rodar(contador, true);
      // The planner's figures for the rows just come, before the first search.
      bd.Executar(QStringLiteral("ANALYZE recibos"), true);
      return copiados;
    });
  });
}

}  // namespace livro
