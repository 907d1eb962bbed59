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
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <libpq-fe.h>
#include <limits>
#include <mutex>
#include <set>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "interno.h"
#include "livro/conexao.h"
#include "livro/livro.h"
#include "modulopg.h"
#include "recibo/recibo.h"

namespace livro {

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;
// The library's own shared pieces, by their short names.
using namespace interno;

std::atomic<int> conexoesPg{0};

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

// The keyword and value pairs libpq reads in `conexao`, in libpq's order;
// nullopt when libpq cannot read it.
std::optional<ParesConexao> ParametrosPg(const QString& conexao) {
  const QByteArray texto = conexao.trimmed().toUtf8();
  char* erro = nullptr;
  PQconninfoOption* opcoes = PQconninfoParse(texto.constData(), &erro);
  if (erro != nullptr) PQfreemem(erro);
  if (opcoes == nullptr) return std::nullopt;
  ParesConexao pares;
  for (PQconninfoOption* o = opcoes; o->keyword != nullptr; ++o) {
    if (o->val != nullptr) pares.emplace_back(o->keyword, o->val);
  }
  PQconninfoFree(opcoes);
  return pares;
}

std::optional<Parametros> LerParametros(const QString& conexao) {
  auto pares = ParametrosPg(conexao);
  if (!pares) return std::nullopt;
  return Parametros{std::move(*pares)};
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

// A search of words reads the book one of two ways (PaginaDePalavras):
// in order, newest first, each receipt tested, which costs the receipts
// read until the page is full; or through the words' index, which costs
// every receipt of each word before the newest are known. A common word's
// page is read in order, in windows of numbers growing from a few times
// the receipts the page needs, and through the index below the last window
// when those windows did not fill it; a rare word's whole page through the
// index. How common a word is comes from the server's statistics of the
// column (the words most common in its sample, with their share). The
// server's planner, left to itself, reads the whole book in order for a
// word that is nowhere, and through the index for a short prefix.
struct Faixa {
  std::optional<qlonglong> piso;  // only receipts from this number up
  std::optional<qlonglong> teto;  // only receipts below this number
  bool comNumero = true;          // the receipt of the typed number first
  bool porIndice = false;         // through the words' index, not in order
};

// The share of the book's receipts holding each of the commonest words,
// as the server's statistics last sampled them.
struct Frequencias {
  double recibos = -1;  // under 0: the book never sampled
  std::vector<std::pair<QString, double>> palavras;
};

// The statistics' text of an array ("{a,b}", "{0.5,0.25}") as its items;
// the words are the program's (letters and digits), never quoted, but a
// quoted one is taken whole.
QStringList ItensDoArray(QString texto) {
  if (texto.startsWith(QLatin1Char('{')) && texto.endsWith(QLatin1Char('}'))) texto = texto.mid(1, texto.size() - 2);
  QStringList itens = texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (QString& item : itens) {
    if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"'))) {
      item = item.mid(1, item.size() - 2);
    }
  }
  return itens;
}

// Of the statistics: each word of `termos` taken as the beginning of words,
// its share the sum of those it begins, capped at the whole book; a word
// beginning none of the commonest is rare, its share 0.
std::vector<double> FracoesDosTermos(const QStringList& termos, const Frequencias& f) {
  std::vector<double> fracoes;
  for (const QString& termo : termos) {
    double soma = 0;
    for (const auto& [palavra, fracao] : f.palavras) {
      if (palavra.startsWith(termo)) soma += fracao;
    }
    fracoes.push_back(std::min(1.0, soma));
  }
  return fracoes;
}

// The receipts the first window reads in order for a page of `limite`, or
// 0 for the index alone. The costs in receipts read in order: in order
// until the page is full (the words taken as independent); through the
// index, each entry of each word (decoding one costs about two thirds of
// reading a receipt in order) and then each receipt found (ten, scattered
// over the table).
qlonglong PrimeiraJanela(const QStringList& termos, const Frequencias& f, int limite) {
  constexpr qlonglong kSemEstatisticas = 2000;  // a book never sampled: small, or just copied
  if (f.recibos < 0) return kSemEstatisticas;
  // A number beside other words is mostly a month or a year of what the
  // payment refers to, which follows the receipt's own date: the receipts
  // holding them all sit together, maybe far back, and never as spread as
  // the words' shares tell. The index finds them wherever they are.
  static const QRegularExpression soDigitos(QStringLiteral("^[0-9]+$"));
  if (termos.size() > 1 && !termos.filter(soDigitos).isEmpty()) return 0;
  const std::vector<double> fracoes = FracoesDosTermos(termos, f);
  double achados = 1, entradas = 0;
  for (double fracao : fracoes) {
    achados *= fracao;
    entradas += fracao * f.recibos;
  }
  const double emOrdem = achados > 0 ? std::min(f.recibos, limite / achados) : f.recibos;
  const double peloIndice = 0.65 * entradas + 10 * achados * f.recibos;
  if (peloIndice <= emOrdem) return 0;
  // Four times the receipts expected for the page, at least a hundred.
  return std::max<qlonglong>(100, static_cast<qlonglong>(std::min(4 * emOrdem, 1e9)));
}

// The windows read in order, each twice the one before, until one would be
// this many times the first: the index then takes the rest below them.
constexpr qlonglong kJanelasEmOrdem = 16;

// The numbers of the receipts a search finds in `faixa` after `depoisDe`:
// its words' and those of the amount the text reads as. Appends its values.
QString Achados(const Busca& busca, const LinhaHistorico* depoisDe, const Faixa& faixa, QVariantList& valores) {
  const bool limitar = depoisDe != nullptr && depoisDe->numero != busca.numero;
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
  QString achados;
  if (!faixa.porIndice) {
    // The range apart, newest first, each row tested; the LIMIT keeps the
    // planner reading it in order, and the page's own LIMIT stops there.
    achados = QStringLiteral("SELECT numero FROM (SELECT numero, busca, data FROM recibos WHERE true%1"
                             " ORDER BY numero DESC LIMIT ?) j"
                             " WHERE busca @@ CAST(? AS tsquery) AND data >= ? AND data <= ? AND numero <> ?")
                  .arg(faixaSql);
    const qlonglong largura = faixa.piso && faixa.teto ? *faixa.teto - *faixa.piso : std::numeric_limits<int>::max();
    valores << faixaValores << std::max<qlonglong>(largura, 1) << busca.palavras << busca.de << busca.ate
            << busca.numero;
  } else {
    achados = QStringLiteral("SELECT numero FROM recibos WHERE busca @@ CAST(? AS tsquery)"
                             " AND data >= ? AND data <= ? AND numero <> ?%1")
                  .arg(faixaSql);
    valores << busca.palavras << busca.de << busca.ate << busca.numero << faixaValores;
  }
  if (busca.centavos) {
    achados += QStringLiteral(" UNION SELECT numero FROM recibos WHERE valor_centavos = ?"
                              " AND data >= ? AND data <= ? AND numero <> ?%1")
                   .arg(faixaSql);
    valores << static_cast<qlonglong>(*busca.centavos) << busca.de << busca.ate << busca.numero << faixaValores;
  }
  return achados;
}

// One step of a search's page: the receipt of the typed number first, then
// those found in `faixa`, newest first.
Pagina PaginaDaFaixa(const Busca& busca, const LinhaHistorico* depoisDe, int limite, const QString& colunas,
                     const Faixa& faixa) {
  Pagina p;
  const QString achados = Achados(busca, depoisDe, faixa, p.valores);
  // Through the index: "+ 0" keeps the planner from reading in order.
  QString ids = QStringLiteral("SELECT 1 AS ordem, numero FROM (SELECT numero FROM (%1) u ORDER BY numero%2 DESC LIMIT ?) a")
                    .arg(achados, faixa.porIndice ? QStringLiteral(" + 0") : QString());
  p.valores << limite;
  if (depoisDe == nullptr && faixa.comNumero) {
    ids = QStringLiteral("SELECT 0 AS ordem, numero FROM recibos WHERE numero = ? AND data >= ? AND data <= ?"
                         " UNION ALL ") + ids;
    const QVariantList antes{busca.numero, busca.de, busca.ate};
    p.valores = antes + p.valores;
  }
  // Each row by its number (OFFSET 0 keeps the lookup apart): joined
  // otherwise, the planner reads a small book whole to hash it.
  p.sql = QStringLiteral("SELECT %1 FROM (%2) x CROSS JOIN LATERAL"
                         " (SELECT * FROM recibos WHERE numero = x.numero OFFSET 0) r"
                         " ORDER BY x.ordem, x.numero DESC LIMIT ?")
              .arg(colunas, ids);
  p.valores << limite;
  return p;
}

// One connection to the server, kept for the book's life and made again when
// the server dropped it.
class ConexaoPg final : public TConexao {
 public:
  ConexaoPg(QString opcoes, QString servidor, int esperaMs)
      : opcoes_(std::move(opcoes)),
        servidor_(std::move(servidor)),
        nome_(QStringLiteral("livro-postgres-%1").arg(++conexoesPg)),
        esperaMs_(esperaMs) {}
  ~ConexaoPg() override { Fechar(); }
  ConexaoPg(const ConexaoPg&) = delete;
  ConexaoPg& operator=(const ConexaoPg&) = delete;

  [[noreturn]] void Falha(const QSqlError& erro, bool escrita) override {
    const QString texto = erro.driverText() + QLatin1Char(' ') + erro.databaseText();
    if (Caiu()) {
      // Closed when the next operation opens it again: the queries of this
      // one still hold it.
      throw ConexaoCaiu(MensagemErroPostgres(QString(), texto, escrita, servidor_));
    }
    throw ErroLivro(MensagemErroPostgres(erro.nativeErrorCode(), texto, escrita, servidor_));
  }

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
    // A booking waits for another desk's booking at most this long.
    QSqlQuery(bd_).exec(QStringLiteral("SET lock_timeout = %1").arg(esperaMs_));
  }

 protected:
  void Iniciar(bool soLeitura) override {
    Executar(QStringLiteral("BEGIN"), true);
    if (soLeitura) Executar(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"), false);
  }

 public:
  // libpq's own connection (null when there is none).
  [[nodiscard]] PGconn* Alca() const {
    if (!bd_.isOpen()) return nullptr;
    const QVariant alca = bd_.driver()->handle();
    if (qstrcmp(alca.typeName(), "PGconn*") != 0) return nullptr;
    return *static_cast<PGconn* const*>(alca.data());
  }

 private:
  [[nodiscard]] bool Caiu() const {
    if (!bd_.isOpen()) return true;
    PGconn* pg = Alca();
    return (pg == nullptr && qstrcmp(bd_.driver()->handle().typeName(), "PGconn*") == 0) ||
           (pg != nullptr && PQstatus(pg) == CONNECTION_BAD);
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
};

// What the server's book does its own way.
class MotorPg final : public interno::TMotor {
 public:
  MotorPg(QString opcoes, QString servidor, int esperaMs)
      : servidor_(servidor), bd_(std::move(opcoes), std::move(servidor), esperaMs) {}

  [[nodiscard]] std::string Nome() const override { return Utf8(servidor_); }
  [[nodiscard]] interno::Dialeto Qual() const override { return interno::Dialeto::Postgres; }

  // When the very first statement finds the connection dropped (the server
  // restarted since), nothing reached the server: the connection is made
  // again and `corpo` runs once more.
  void Operacao(Uso uso, const std::function<void(TConexao&)>& corpo) override {
    for (int tentativa = 0;; ++tentativa) {
      try {
        if (interrompido_) throw ErroLivro(MensagemErroPostgres(QStringLiteral("57014"), {}, false, servidor_));
        bd_.Abrir();
        bd_.ZerarEnviados();
        const TCancelavel cancelavel(*this);
        corpo(bd_);
        return;
      } catch (const ConexaoCaiu&) {
        if (tentativa == 0 && bd_.Enviados() == 0) continue;
        if (uso != Uso::Registro) throw;
        throw ErroLivro(Formatar(msg::slivroservidor.Texto(), {Utf8(servidor_), Texto(msg::scausaconexaocaiu)}));
      }
    }
  }

  // The server is asked to cancel the statement running now (PQcancel may
  // be called from any thread); a later operation is refused.
  void Interromper() override {
    const std::lock_guard<std::mutex> trava(guardaCancelar_);
    interrompido_ = true;
    if (cancelar_ != nullptr) {
      char erro[256];
      if (PQcancel(cancelar_, erro, sizeof erro) == 0) {
        // The statement ends by itself; its answer is not waited for.
      }
    }
  }

  void PrepararMigracao(TConexao&) override {}
  [[nodiscard]] int VersaoNoLivro(TConexao& bd) override;
  void ConcluirPasso(TConexao& bd, int versao) override;

  // The book's functions (the schema's version 8), with the server's clock.
  [[nodiscard]] const interno::TEscritas& Escritas() const override {
    static const interno::TEscritas escritas{
        QStringLiteral("SELECT recibo_registrar(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QString(),
        QStringLiteral("SELECT recibo_saida(?, ?)"),
        QStringLiteral("SELECT recibo_item(?, ?, ?, ?, ?)"),
        QStringLiteral("SELECT recibo_concluir(?, ?)"),
        QStringLiteral("SELECT recibo_reimprimir(?, ?, ?)"),
        QStringLiteral("SELECT recibo_concluir_reimpressao(?, ?)"),
        QStringLiteral("SELECT recibo_cancelar(?, ?, ?, ?)"),
    };
    return escritas;
  }
  [[nodiscard]] QVariantList ExtrasDoRegistro(const Recibo& r, const interno::Autor& autor) const override {
    return {PalavrasDoRecibo(r.pagador, r.referente), autor.usuario, autor.maquina};
  }
  [[nodiscard]] QString SqlPagadores() const override;
  [[nodiscard]] QString SqlEmitentes() const override;
  [[nodiscard]] QString SqlProximoNumero() const override {
    return QStringLiteral("SELECT ultimo_numero + 1 FROM livro_recibos WHERE id = 1");
  }
  // The rows through COPY's text stream: a fraction of the work of a
  // result read value by value through the driver.
  int LerCsv(TConexao& bd, const Pagina& pagina, const std::function<void(const CamposCsv&)>& linha) override;
  [[nodiscard]] QString ItensCsv() const override {
    return QStringLiteral(
        "coalesce((SELECT string_agg(i.descricao || chr(31) || i.centavos || chr(31) || i.pago_pelo_emitente::int,"
        " chr(30) ORDER BY i.ordem)"
        " FROM itens i WHERE i.numero = r.numero), '')");
  }

  // Each word the beginning of a word of the receipt: 'silva':* & 'maria':*.
  [[nodiscard]] QString ConsultaDePalavras(const QString& texto) const override {
    QStringList termos;
    for (const QString& palavra : PalavrasDeBusca(texto)) {
      termos << QLatin1Char('\'') + palavra.left(kTamanhoPalavra) + QStringLiteral("':*");
    }
    return termos.join(QStringLiteral(" & "));
  }
  [[nodiscard]] QString CondicaoPalavras() const override {
    return QStringLiteral("r.busca @@ CAST(? AS tsquery)");
  }
  int PaginaDePalavras(TConexao& bd, const Busca& busca, const LinhaHistorico* depoisDe, int limite,
                       const QString& colunas, const interno::RodarPagina& rodar) const override;
  [[nodiscard]] TotaisHistorico TotaisDaBusca(TConexao& bd, const Busca& busca) const override;

 private:
  const Frequencias& FrequenciasDoLivro(TConexao& bd) const;
  // The statistics of the search's words, kept a while (FrequenciasDoLivro).
  mutable std::optional<Frequencias> frequencias_;
  mutable QElapsedTimer idadeFrequencias_;
  QString servidor_;
  ConexaoPg bd_;
  // What Interromper needs of the operation running now.
  std::atomic<bool> interrompido_{false};
  std::mutex guardaCancelar_;
  PGcancel* cancelar_ = nullptr;
  // For the length of one operation, the means of cancelling its statements.
  class TCancelavel {
   public:
    explicit TCancelavel(MotorPg& motor) : motor_(motor) {
      PGconn* pg = motor_.bd_.Alca();
      const std::lock_guard<std::mutex> trava(motor_.guardaCancelar_);
      motor_.cancelar_ = pg != nullptr ? PQgetCancel(pg) : nullptr;
    }
    ~TCancelavel() {
      const std::lock_guard<std::mutex> trava(motor_.guardaCancelar_);
      PQfreeCancel(motor_.cancelar_);
      motor_.cancelar_ = nullptr;
    }
    TCancelavel(const TCancelavel&) = delete;
    TCancelavel& operator=(const TCancelavel&) = delete;

   private:
    MotorPg& motor_;
  };
};

// One desk migrates at a time; the others find it done. A database with
// tables of its own and none of ours is not ours to change.
int MotorPg::VersaoNoLivro(TConexao& bd) {
  bd.Executar(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(TLivroSql::kIdAplicacao), true);
  if (!bd.Valor(QStringLiteral("SELECT to_regclass('livro_recibos') IS NOT NULL")).toBool()) {
    if (bd.Valor(QStringLiteral("SELECT to_regclass('recibos') IS NOT NULL")).toBool()) {
      throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {Utf8(servidor_)}));
    }
    return 0;
  }
  QSqlQuery q = bd.Preparar(QStringLiteral("SELECT aplicacao, versao FROM livro_recibos WHERE id = 1"), false);
  bd.Rodar(q, false);
  if (!q.next() || q.value(0).toLongLong() != TLivroSql::kIdAplicacao) {
    throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {Utf8(servidor_)}));
  }
  return q.value(1).toInt();
}

void MotorPg::ConcluirPasso(TConexao& bd, int versao) {
  if (versao == 2) {
    // The words of receipts booked before the search had them.
    std::vector<std::pair<qlonglong, QString>> palavras;
    interno::Percorrer(bd, {QStringLiteral("SELECT numero, pagador, referente FROM recibos"), {}},
                       [&palavras](const QSqlQuery& q) {
                         palavras.emplace_back(q.value(0).toLongLong(), PalavrasDoRecibo(Utf8(q.value(1).toString()),
                                                                                         Utf8(q.value(2).toString())));
                       });
    for (const auto& [numero, texto] : palavras) {
      QSqlQuery u = bd.Preparar(
          QStringLiteral("UPDATE recibos SET busca = %1 WHERE numero = ?").arg(QLatin1String(kBuscaDoTexto)), true);
      u.addBindValue(texto);
      u.addBindValue(numero);
      bd.Rodar(u, true);
    }
  }
  QSqlQuery marca = bd.Preparar(QStringLiteral("UPDATE livro_recibos SET versao = ? WHERE id = 1"), true);
  marca.addBindValue(versao);
  bd.Rodar(marca, true);
}

// Each next name is one seek in the index (pagador, numero), however many
// receipts a name has; the address, CPF/CNPJ and e-mail are those of the
// newest. Reading never
// waits for a desk that is booking.
QString MotorPg::SqlPagadores() const {
  return QStringLiteral(
      "WITH RECURSIVE nomes (nome) AS ("
      " SELECT (SELECT min(pagador) FROM recibos WHERE pagador >= ? AND pagador < ?)"
      " UNION ALL"
      " SELECT (SELECT min(pagador) FROM recibos WHERE pagador > nomes.nome AND pagador < ?)"
      " FROM nomes WHERE nomes.nome IS NOT NULL)"
      " SELECT substr(n.nome, 1, 1001), substr(u.endereco_pagador, 1, 1001), substr(u.cpf_cnpj_pagador, 1, 1001),"
      " substr(u.email_pagador, 1, 1001)"
      " FROM (SELECT nome FROM nomes WHERE nome IS NOT NULL LIMIT ?) n"
      " CROSS JOIN LATERAL (SELECT endereco_pagador, cpf_cnpj_pagador, email_pagador FROM recibos"
      " WHERE pagador = n.nome ORDER BY numero DESC LIMIT 1) u ORDER BY n.nome");
}

// One seek per name in the index (emitente, numero); the CPF/CNPJ and the
// address are those of the newest receipt of that name.
QString MotorPg::SqlEmitentes() const {
  return QStringLiteral(
      "WITH RECURSIVE nomes (nome) AS ("
      " SELECT (SELECT min(emitente) FROM recibos WHERE emitente >= ? AND emitente < ?)"
      " UNION ALL"
      " SELECT (SELECT min(emitente) FROM recibos WHERE emitente > nomes.nome AND emitente < ?)"
      " FROM nomes WHERE nomes.nome IS NOT NULL)"
      " SELECT substr(n.nome, 1, 1001), substr(u.cpf_cnpj, 1, 1001), substr(u.endereco_emitente, 1, 1001)"
      " FROM (SELECT nome FROM nomes WHERE nome IS NOT NULL LIMIT ?) n"
      " CROSS JOIN LATERAL (SELECT cpf_cnpj, endereco_emitente FROM recibos WHERE emitente = n.nome"
      " ORDER BY numero DESC LIMIT 1) u ORDER BY n.nome");
}

// `sql` with each "?" outside a quoted text replaced by its value as a
// literal, for COPY, which takes no bound values.
QByteArray ComValores(PGconn* pg, const QString& sql, const QVariantList& valores) {
  const QByteArray texto = sql.toUtf8();
  QByteArray final;
  qsizetype proximo = 0;
  bool citado = false;
  for (const char c : texto) {
    if (c == '\'') citado = !citado;
    if (c != '?' || citado || proximo >= valores.size()) {
      final += c;
      continue;
    }
    const QVariant& v = valores[proximo++];
    if (v.isNull()) {
      final += "NULL";
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
      final += QByteArray::number(v.toLongLong());
    } else {
      const QByteArray bruto = v.toString().toUtf8();
      char* literal = PQescapeLiteral(pg, bruto.constData(), static_cast<size_t>(bruto.size()));
      if (literal == nullptr) throw ErroLivro(PQerrorMessage(pg));
      final += literal;
      PQfreemem(literal);
    }
  }
  return final;
}

// The fields of one row of COPY's text format, unescaped into `campos`
// ("" for NULL).
void CamposDaCopia(std::string_view linha, std::vector<std::string>& campos) {
  if (!linha.empty() && linha.back() == '\n') linha.remove_suffix(1);
  std::size_t n = 0;
  std::size_t i = 0;
  while (true) {
    if (n == campos.size()) campos.emplace_back();
    std::string& campo = campos[n++];
    campo.clear();
    for (; i < linha.size() && linha[i] != '\t'; ++i) {
      if (linha[i] != '\\' || i + 1 >= linha.size()) {
        campo += linha[i];
        continue;
      }
      const char c = linha[++i];
      static constexpr std::string_view kDe = "btnvfr", kPara = "\b\t\n\v\f\r";
      if (const auto k = kDe.find(c); k != std::string_view::npos) {
        campo += kPara[k];
      } else if (c == 'N') {
        // NULL: nothing.
      } else if (c >= '0' && c <= '7') {
        int valor = c - '0';
        for (int d = 0; d < 2 && i + 1 < linha.size() && linha[i + 1] >= '0' && linha[i + 1] <= '7'; ++d)
          valor = valor * 8 + (linha[++i] - '0');
        campo += static_cast<char>(valor);
      } else if (c == 'x' && i + 1 < linha.size() && std::isxdigit(static_cast<unsigned char>(linha[i + 1]))) {
        int valor = 0;
        for (int d = 0; d < 2 && i + 1 < linha.size() && std::isxdigit(static_cast<unsigned char>(linha[i + 1])); ++d)
          valor = valor * 16 + std::stoi(std::string(1, linha[++i]), nullptr, 16);
        campo += static_cast<char>(valor);
      } else {
        campo += c;
      }
    }
    if (i >= linha.size()) break;
    ++i;  // the tab
  }
  campos.resize(n);
}

// The COPY of `sql` on `pg`, each row's fields handed to `ler`; returns the rows.
int Copiar(TConexao& bd, PGconn* pg, const QByteArray& sql, const std::function<void(std::vector<std::string>&)>& ler) {
  const auto falha = [&bd](PGresult* r) {
    const QString sqlState = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    const QSqlError erro(QStringLiteral("COPY"), QString::fromUtf8(PQresultErrorMessage(r)),
                         QSqlError::StatementError, sqlState);
    PQclear(r);
    bd.Falha(erro, false);
  };
  PGresult* inicio = PQexec(pg, ("COPY (" + sql + ") TO STDOUT").constData());
  if (PQresultStatus(inicio) != PGRES_COPY_OUT) falha(inicio);
  PQclear(inicio);
  std::vector<std::string> campos;
  int n = 0;
  char* dados = nullptr;
  int tamanho = 0;
  while ((tamanho = PQgetCopyData(pg, &dados, 0)) > 0) {
    CamposDaCopia(std::string_view(dados, static_cast<std::size_t>(tamanho)), campos);
    PQfreemem(dados);
    ler(campos);
    ++n;
  }
  PGresult* fim = PQgetResult(pg);
  const bool ok = tamanho == -1 && PQresultStatus(fim) == PGRES_COMMAND_OK;
  for (PGresult* resto = PQgetResult(pg); resto != nullptr; resto = PQgetResult(pg)) PQclear(resto);
  if (!ok) falha(fim);
  PQclear(fim);
  return n;
}

int MotorPg::LerCsv(TConexao& bd, const Pagina& pagina, const std::function<void(const CamposCsv&)>& linha) {
  // The driver's own connection, which Qt names by libpq's struct.
  const QVariant alca = bd.Bd().driver()->handle();
  const bool ehPg = alca.isValid() && (qstrcmp(alca.typeName(), "pg_conn*") == 0 || qstrcmp(alca.typeName(), "PGconn*") == 0);
  PGconn* pg = ehPg ? *static_cast<PGconn* const*>(alca.data()) : nullptr;
  if (pg == nullptr) return TMotor::LerCsv(bd, pagina, linha);
  return Copiar(bd, pg, ComValores(pg, pagina.sql, pagina.valores), [&linha](std::vector<std::string>& campos) {
    if (campos.size() < interno::kCamposCsv) campos.resize(interno::kCamposCsv);
    auto texto = [&campos](int i) { return std::string_view(campos[static_cast<std::size_t>(i)]); };
    auto inteiro = [&campos](int i) {
      std::int64_t valor = 0;
      const std::string& c = campos[static_cast<std::size_t>(i)];
      std::from_chars(c.data(), c.data() + c.size(), valor);
      return valor;
    };
    linha(CamposDasColunas(texto, inteiro));
  });
}

int MotorPg::PaginaDePalavras(TConexao& bd, const Busca& busca, const LinhaHistorico* depoisDe, int limite,
                              const QString& colunas, const interno::RodarPagina& rodar) const {
  QStringList termos;
  for (const QString& palavra : PalavrasDeBusca(busca.texto)) termos << palavra.left(kTamanhoPalavra);
  qlonglong janela = PrimeiraJanela(termos, FrequenciasDoLivro(bd), limite);
  if (janela == 0) return rodar(PaginaDaFaixa(busca, depoisDe, limite, colunas, Faixa{{}, {}, true, true}));
  // The windows end below the page's start, or the book's newest receipt.
  const bool limitar = depoisDe != nullptr && depoisDe->numero != busca.numero;
  qlonglong teto = limitar ? static_cast<qlonglong>(depoisDe->numero) : 0;
  if (!limitar) {
    QSqlQuery maior = bd.Preparar(QStringLiteral("SELECT coalesce(max(numero), 0) + 1 FROM recibos"), false);
    bd.Rodar(maior, false);
    if (maior.next()) teto = maior.value(0).toLongLong();
  }
  const qlonglong primeira = janela;
  int lidos = 0;
  for (int passo = 0; lidos < limite && teto > 1; ++passo, janela *= 2) {
    const bool ultima = janela >= primeira * kJanelasEmOrdem;
    const Faixa faixa = ultima ? Faixa{{}, teto, passo == 0, true} : Faixa{teto - janela, teto, passo == 0, false};
    lidos += rodar(PaginaDaFaixa(busca, depoisDe, limite - lidos, colunas, faixa));
    if (ultima) break;
    teto -= janela;
  }
  return lidos;
}

// The statistics of the column "busca" as the server keeps them, read again
// after a few minutes: the choice of plan needs them roughly, not exactly.
const Frequencias& MotorPg::FrequenciasDoLivro(TConexao& bd) const {
  constexpr qint64 kValidadeMs = 5 * 60 * 1000;
  if (frequencias_ && idadeFrequencias_.isValid() && idadeFrequencias_.elapsed() < kValidadeMs) return *frequencias_;
  Frequencias f;
  QSqlQuery consulta = bd.Preparar(
      QStringLiteral("SELECT c.reltuples, s.most_common_elems::text, s.most_common_elem_freqs::text"
                     " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                     " LEFT JOIN pg_stats s ON s.schemaname = n.nspname AND s.tablename = c.relname"
                     " AND s.attname = 'busca' WHERE c.oid = to_regclass('recibos')"),
      false);
  bd.Rodar(consulta, false);
  if (consulta.next()) {
    f.recibos = consulta.value(0).toDouble();
    const QStringList palavras = ItensDoArray(consulta.value(1).toString());
    const QStringList fracoes = ItensDoArray(consulta.value(2).toString());
    // The shares end with three more: the least, the most and the nulls'.
    for (qsizetype i = 0; i < palavras.size() && i < fracoes.size(); ++i) {
      f.palavras.emplace_back(palavras[i], fracoes[i].toDouble());
    }
  }
  // A book not sampled yet gets sampled soon: asked again at the next search.
  if (f.recibos >= 0) {
    idadeFrequencias_.start();
  } else {
    idadeFrequencias_.invalidate();
  }
  frequencias_ = std::move(f);
  return *frequencias_;
}

// Of the dates, the receipt of the typed number, those of the words and
// those of the amount the text reads as: a plain aggregate over them.
TotaisHistorico MotorPg::TotaisDaBusca(TConexao& bd, const Busca& busca) const {
  QString sql = QStringLiteral(
      "SELECT situacao = 'cancelado', count(*), coalesce(sum(valor_centavos), 0) FROM recibos"
      " WHERE data >= ? AND data <= ? AND (numero = ? OR busca @@ CAST(? AS tsquery)");
  QVariantList valores{busca.de, busca.ate, busca.numero, busca.palavras};
  if (busca.centavos) {
    sql += QStringLiteral(" OR valor_centavos = ?");
    valores << static_cast<qlonglong>(*busca.centavos);
  }
  sql += QStringLiteral(") GROUP BY 1");
  TotaisHistorico totais;
  interno::Percorrer(bd, {sql, valores}, [&totais](const QSqlQuery& c) {
    const bool cancelado = c.value(0).toBool();
    (cancelado ? totais.cancelados : totais.quantidade) += c.value(1).toLongLong();
    (cancelado ? totais.totalCanceladosCentavos : totais.totalCentavos) += c.value(2).toLongLong();
  });
  return totais;
}

// The engine of the server the setting `conexao` names, refusing a setting
// libpq cannot read or one that holds a password.
std::unique_ptr<MotorPg> NovoMotor(const QString& conexao, int esperaMs) {
  const std::optional<Parametros> p = LerParametros(conexao);
  if (!p || p->pares.empty()) {
    throw ErroLivro(Formatar(msg::slivroconexaoinvalida.Texto(), {Utf8(ConexaoParaMostrar(conexao))}));
  }
  // Also what reads as a password where libpq, reading the text its own
  // way, finds none ("user:pass/word@server"): it would be shown as the
  // server's name.
  if (!p->Valor("password").empty() || ConexaoParaMostrar(conexao) != QUrl::fromPercentEncoding(conexao.trimmed().toUtf8())) {
    throw ErroLivro(Formatar(msg::DoSistema(msg::slivrosenha, msg::slivrosenhawindows).Texto(), {"recibo.ini"}));
  }
  return std::make_unique<MotorPg>(OpcoesDoDriver(*p, esperaMs), DescricaoServidor(*p), esperaMs);
}

std::string CopiarParaServidor(const QString& arquivo, const QString& conexao) {
  if (!LivroNoServidor(conexao)) throw ErroLivro(Texto(msg::scopiarsemservidor));
  if (!QFileInfo::exists(arquivo)) {
    throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {Utf8(arquivo), Texto(msg::senoent)}));
  }
  TLivroPostgres servidor(conexao);
  const std::int64_t copiados = servidor.CopiarDe(arquivo);
  return Formatar(msg::scopiado.Texto(), {std::to_string(copiados), Utf8(servidor.Servidor()),
                                          recibo::NumeroSeisDigitos(servidor.ProximoNumero())});
}

std::string Testar(const QString& conexao, int esperaMs) {
  const std::unique_ptr<MotorPg> motor = NovoMotor(conexao, esperaMs);
  const std::string servidor = motor->Nome();
  // Only read: an empty database stays empty until the first receipt.
  return motor->Em(Uso::Leitura, [&](TConexao& bd) {
    if (!bd.Valor(QStringLiteral("SELECT to_regclass('livro_recibos') IS NOT NULL")).toBool()) {
      if (bd.Valor(QStringLiteral("SELECT to_regclass('recibos') IS NOT NULL")).toBool()) {
        throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {servidor}));
      }
      return Formatar(msg::stesteservidorvazio.Texto(), {servidor});
    }
    QSqlQuery livro = bd.Preparar(QStringLiteral("SELECT aplicacao, ultimo_numero FROM livro_recibos WHERE id = 1"), false);
    bd.Rodar(livro, false);
    if (!livro.next() || livro.value(0).toLongLong() != TLivroSql::kIdAplicacao) {
      throw ErroLivro(Formatar(msg::slivroalheio.Texto(), {servidor}));
    }
    const qlonglong recibos = bd.Valor(QStringLiteral("SELECT count(*) FROM recibos")).toLongLong();
    return Formatar(msg::stesteservidor.Texto(), {servidor, std::to_string(recibos),
                                                  recibo::NumeroSeisDigitos(livro.value(1).toLongLong() + 1)});
  });
}

// What libpq itself refused before any server answered, by its own texts
// (it gives no SQLSTATE for them): a setting it cannot use, or a server it
// cannot trust. Null for anything else.
const i18n::RecursoTexto* CausaDoCliente(const QString& texto) {
  auto contem = [&texto](const char* trecho) { return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive); };
  if (contem("invalid sslmode")) return &msg::scausasslmode;
  if (contem("definition of service") || contem("service file")) return &msg::scausaservico;
  if (contem("certificate") || contem("does not match host name")) return &msg::scausacertificado;
  return nullptr;
}

}  // namespace

std::string MensagemErroPostgres(const QString& sqlstate, const QString& texto, bool escrita,
                                 const QString& servidor) {
  const std::string s = Utf8(servidor);
  auto comCausa = [&](const std::string& causa) { return Formatar(msg::slivroservidor.Texto(), {s, causa}); };
  auto contem = [&texto](const char* trecho) { return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive); };
  const QString classe = sqlstate.left(2);
  if (sqlstate == QLatin1String("28P01") || classe == QLatin1String("28") ||
      (sqlstate.isEmpty() && (contem("password") || contem("authentication") || contem("pg_hba") ||
                                contem("role \"")))) {
    return comCausa(Texto(msg::DoSistema(msg::scausasenha, msg::scausasenhawindows)));
  }
  if (sqlstate == QLatin1String("3D000") || (sqlstate.isEmpty() && contem("database") && contem("does not exist"))) {
    return comCausa(Texto(msg::scausasembanco));
  }
  if (sqlstate.isEmpty()) {
    if (const i18n::RecursoTexto* causa = CausaDoCliente(texto)) return comCausa(Texto(*causa));
  }
  // A booking's number already in the book: the counter was set back.
  if (sqlstate == QLatin1String("23505")) return comCausa(Texto(msg::scausanumerorepetido));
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
    // Whether a write still reached it is not known here; a booking says
    // more (MotorPg::Operacao).
    return comCausa(Texto(escrita ? msg::scausaconexaoperdida : msg::scausaservidorfora));
  }
  return comCausa(Formatar(msg::scausaservidorerro.Texto(), {Utf8(sqlstate)}));
}

TLivroPostgres::TLivroPostgres(const QString& conexao, int esperaMs) : TLivroSql(NovoMotor(conexao, esperaMs)) {
  servidor_ = DeUtf8(Motor().Nome());
  Migrar();
}

namespace {

// The SQLite book at `arquivo` opened read-only for the copy, in one read
// transaction, so that a copy of the program booking meanwhile cannot
// split it; closed when it goes.
class OrigemSqlite {
 public:
  explicit OrigemSqlite(const QString& arquivo)
      : arquivo_(arquivo), nome_(QStringLiteral("livro-copia-%1").arg(++conexoesPg)) {
    bd_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome_);
    bd_.setDatabaseName(QFileInfo(arquivo).absoluteFilePath());
    bd_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
    if (!bd_.open()) throw ErroLivro(Formatar(msg::slivroler.Texto(), {Utf8(arquivo), Texto(msg::scausaabrir)}));
    QSqlQuery(bd_).exec(QStringLiteral("BEGIN"));
  }
  ~OrigemSqlite() {
    if (bd_.isOpen()) bd_.close();
    bd_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome_);
  }
  OrigemSqlite(const OrigemSqlite&) = delete;
  OrigemSqlite& operator=(const OrigemSqlite&) = delete;

  // The rows of `sql`, one after the other.
  [[nodiscard]] QSqlQuery Ler(const QString& sql) {
    QSqlQuery q(bd_);
    q.setForwardOnly(true);
    if (!q.exec(sql)) Falhou(q);
    return q;
  }
  // After the last row: an error that ended the rows early.
  void Conferir(const QSqlQuery& q) const {
    if (q.lastError().isValid()) Falhou(q);
  }
  // The highest number ever given there, also of a row gone.
  [[nodiscard]] std::int64_t MaiorNumeroDado() {
    QSqlQuery seq(bd_);
    if (seq.exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'recibos'")) && seq.next()) {
      return seq.value(0).toLongLong();
    }
    return 0;
  }

 private:
  [[noreturn]] void Falhou(const QSqlQuery& q) const {
    throw ErroLivro(MensagemErroSqlite(q.lastError().nativeErrorCode().toInt(), false, arquivo_));
  }
  QString arquivo_;
  QString nome_;
  QSqlDatabase bd_;
};

// The receipts of `origem` into the server's book, a few hundred rows a
// statement: a book of years goes in minutes, not hours, over a network.
// Returns how many; `maior` takes the highest number.
std::int64_t CopiarRecibos(TConexao& bd, OrigemSqlite& origem, std::int64_t& maior) {
  QSqlQuery recibos = origem.Ler(QStringLiteral("SELECT %1, processo, %2 FROM recibos ORDER BY numero")
                                     .arg(QLatin1String(interno::kColunasV1), QLatin1String(interno::kColunasNovas)));
  // Each row: kColunasV1, processo, kColunasNovas, then its words.
  constexpr int kLote = 500, kColunasLidas = 25, kColunasLote = kColunasLidas + 1;
  const QString tupla = QStringLiteral("(") + QStringLiteral("?, ").repeated(kColunasLidas) +
                        QLatin1String(kBuscaDoTexto) + QLatin1Char(')');
  auto sqlLote = [&](int linhas) {
    QStringList tuplas;
    for (int i = 0; i < linhas; ++i) tuplas << tupla;
    return QStringLiteral("INSERT INTO recibos (%1, processo, %2, busca) VALUES ")
               .arg(QLatin1String(interno::kColunasV1), QLatin1String(interno::kColunasNovas)) +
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
  std::int64_t copiados = 0;
  while (recibos.next()) {
    for (int i = 0; i < kColunasLidas; ++i) valores << recibos.value(i);
    valores << PalavrasDoRecibo(Utf8(recibos.value(5).toString()), Utf8(recibos.value(8).toString()));
    maior = std::max<std::int64_t>(maior, recibos.value(0).toLongLong());
    ++copiados;
    if (valores.size() == kLote * kColunasLote) gravar(kLote);
  }
  gravar(static_cast<int>(valores.size() / kColunasLote));
  origem.Conferir(recibos);
  return copiados;
}

// The rows of `sql` in `origem` into the server by `insercao`, column for
// column; returns how many.
int CopiarLinhas(TConexao& bd, OrigemSqlite& origem, const QString& sql, const QString& insercao, int colunas) {
  QSqlQuery linhas = origem.Ler(sql);
  QSqlQuery inserir = bd.Preparar(insercao, true);
  int copiadas = 0;
  for (; linhas.next(); ++copiadas) {
    for (int i = 0; i < colunas; ++i) inserir.bindValue(i, linhas.value(i));
    bd.Rodar(inserir, true);
  }
  origem.Conferir(linhas);
  return copiadas;
}

// Within the copy's transaction: the server's book holds no receipt, no
// reprint and has given no number.
bool LivroVazio(TConexao& bd) {
  const std::int64_t ultimo =
      bd.Valor(QStringLiteral("SELECT ultimo_numero FROM livro_recibos WHERE id = 1 FOR UPDATE")).toLongLong();
  return ultimo == 0 && !bd.Valor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM recibos)")).toBool() &&
         !bd.Valor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM reimpressoes)")).toBool();
}

}  // namespace

std::int64_t TLivroPostgres::CopiarDe(const QString& arquivo) {
  // The SQLite book checked (and brought to this version) as the program
  // opens it; then read through a read-only connection of its own.
  { TLivroRecibos verificado(arquivo); }
  OrigemSqlite origem(arquivo);
  return Motor().Em(Uso::Escrita, [&](TConexao& bd) {
    return bd.Transacao([&] {
      if (!LivroVazio(bd)) throw ErroLivro(Formatar(msg::scopiardestinocheio.Texto(), {Utf8(servidor_)}));
      std::int64_t maior = 0;
      const std::int64_t copiados = CopiarRecibos(bd, origem, maior);
      // The items, in their order; the reprints with their ids.
      CopiarLinhas(bd, origem,
                   QStringLiteral("SELECT numero, ordem, descricao, centavos, pago_pelo_emitente FROM itens"
                                  " ORDER BY numero, ordem"),
                   // SQLite's 0 or 1 as the server's boolean.
                   QStringLiteral("INSERT INTO itens (numero, ordem, descricao, centavos, pago_pelo_emitente)"
                                  " VALUES (?, ?, ?, ?, CAST(? AS integer) <> 0)"),
                   5);
      const int reimpressoes = CopiarLinhas(
          bd, origem, QStringLiteral("SELECT id, numero, em, saida, situacao, processo FROM reimpressoes ORDER BY id"),
          QStringLiteral("INSERT INTO reimpressoes (id, numero, em, saida, situacao, processo)"
                         " VALUES (?, ?, ?, ?, ?, ?)"),
          6);
      if (reimpressoes > 0) {
        bd.Executar(QStringLiteral("SELECT setval(pg_get_serial_sequence('reimpressoes', 'id'),"
                                   " (SELECT max(id) FROM reimpressoes))"),
                    true);
      }
      maior = std::max(maior, origem.MaiorNumeroDado());
      QSqlQuery contador = bd.Preparar(QStringLiteral("UPDATE livro_recibos SET ultimo_numero = ? WHERE id = 1"), true);
      contador.addBindValue(static_cast<qlonglong>(maior));
      bd.Rodar(contador, true);
      // The planner's figures for the rows just come, before the first search.
      bd.Executar(QStringLiteral("ANALYZE recibos"), true);
      return copiados;
    });
  });
}

namespace {

// The tables of the book, which the desks' role reads.
constexpr const char* kTabelasDoLivro = "livro_recibos, recibos, reimpressoes, itens, totais_dia";
// The functions through which the desks write.
constexpr const char* kFuncoesDasMesas =
    "'recibo_registrar', 'recibo_saida', 'recibo_item', 'recibo_concluir', 'recibo_reimprimir',"
    " 'recibo_concluir_reimpressao', 'recibo_cancelar'";

// `sql` with the text bound, its one value.
QVariant ValorDe(TConexao& bd, const QString& sql, const QVariantList& valores = {}) {
  QSqlQuery consulta = bd.Preparar(sql, false);
  for (const QVariant& v : valores) consulta.addBindValue(v);
  bd.Rodar(consulta, false);
  return consulta.next() ? consulta.value(0) : QVariant();
}

// The desks' role `papel`, made when it is not there yet and this user may.
void CriarPapel(TConexao& bd, const QString& papel, const QString& servidor) {
  if (ValorDe(bd, QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = ?)"), {papel}).toBool()) return;
  if (!ValorDe(bd, QStringLiteral("SELECT rolcreaterole OR rolsuper FROM pg_roles WHERE rolname = current_user")).toBool()) {
    throw ErroLivro(Formatar(msg::sprepararpapel.Texto(), {Utf8(papel), Utf8(servidor), Utf8(papel)}));
  }
  bd.Executar(QStringLiteral("CREATE ROLE %1 NOLOGIN")
                  .arg(ValorDe(bd, QStringLiteral("SELECT quote_ident(?)"), {papel}).toString()),
              true);
}

// What the desks' role may do: read the tables and call the functions of
// the desks, nothing else; nobody else may do even that.
void DarDireitos(TConexao& bd, const QString& papel, const QString& esquema, const QString& servidor) {
  const QString p = ValorDe(bd, QStringLiteral("SELECT quote_ident(?)"), {papel}).toString();
  const QString e = ValorDe(bd, QStringLiteral("SELECT quote_ident(?)"), {esquema}).toString();
  const QString tabelas = QLatin1String(kTabelasDoLivro);
  bd.Executar(QStringLiteral("REVOKE ALL ON TABLE %1 FROM PUBLIC, %2").arg(tabelas, p), true);
  bd.Executar(QStringLiteral("GRANT SELECT ON TABLE %1 TO %2").arg(tabelas, p), true);
  bd.Executar(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(e, p), true);
  QStringList funcoes;
  Percorrer(bd,
            {QStringLiteral("SELECT oid::regprocedure::text FROM pg_proc WHERE pronamespace = CAST(? AS regnamespace)"
                            " AND proname IN (%1)")
                 .arg(QLatin1String(kFuncoesDasMesas)),
             {e}},
            [&funcoes](const QSqlQuery& q) { funcoes << q.value(0).toString(); });
  for (const QString& f : funcoes) bd.Executar(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(f, p), true);
  // A desk that could put a table or a function of its own in the book's
  // schema could slip it under the owner's functions.
  if (ValorDe(bd, QStringLiteral("SELECT pg_has_role(nspowner, 'USAGE') FROM pg_namespace WHERE nspname = ?"), {esquema})
          .toBool()) {
    bd.Executar(QStringLiteral("REVOKE CREATE ON SCHEMA %1 FROM PUBLIC").arg(e), true);
  }
  if (ValorDe(bd, QStringLiteral("SELECT has_schema_privilege(?, ?, 'CREATE')"), {papel, esquema}).toBool()) {
    throw ErroLivro(Formatar(msg::sprepararesquema.Texto(), {Utf8(servidor), Utf8(esquema), Utf8(e)}));
  }
}

}  // namespace

std::string TLivroPostgres::PrepararMesas() {
  const QString papel = Motor().Em(Uso::Escrita, [&](TConexao& bd) {
    return bd.Transacao([&] {
      const QString dono = ValorDe(bd, QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class"
                                                      " WHERE oid = CAST('livro_recibos' AS regclass)"))
                               .toString();
      if (!ValorDe(bd, QStringLiteral("SELECT pg_has_role(?, 'USAGE')"), {dono}).toBool()) {
        throw ErroLivro(Formatar(msg::sprepararsodono.Texto(), {Utf8(dono), Utf8(servidor_)}));
      }
      const QString nome = ValorDe(bd, QStringLiteral("SELECT current_database() || '_balcao'")).toString();
      CriarPapel(bd, nome, servidor_);
      DarDireitos(bd, nome, ValorDe(bd, QStringLiteral("SELECT current_schema()")).toString(), servidor_);
      return nome;
    });
  });
  return Formatar(msg::sservidorpreparado.Texto(), {Utf8(servidor_), Utf8(papel), Utf8(papel)});
}

namespace {

std::string Preparar(const QString& conexao) {
  if (!LivroNoServidor(conexao)) throw ErroLivro(Texto(msg::scopiarsemservidor));
  // Its tables made, or brought to this version, by their owner.
  TLivroPostgres livro(conexao);
  return livro.PrepararMesas();
}

std::unique_ptr<TLivroSql> Abrir(const QString& conexao, int esperaMs) {
  return std::make_unique<TLivroPostgres>(conexao, esperaMs);
}

// Linked into a program, the engine is used where it is.
[[maybe_unused]] const bool registrado = (interno::moduloPgLigado = &interno::TabelaPg(), true);

}  // namespace

const interno::TModuloPg& interno::TabelaPg() {
  static const TModuloPg tabela{{kVersaoModuloPg, RECIBO_VERSAO_MODULO, &modulos::AdotarTextos}, &Abrir, &Testar,
                                &CopiarParaServidor, &Preparar, &ParametrosPg};
  return tabela;
}

}  // namespace livro
