#include "livro/livro.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <cmath>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"

namespace livro {

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;

// SQLite's primary result codes, as the Qt driver reports them.
constexpr int kOcupado = 5;        // SQLITE_BUSY
constexpr int kTravado = 6;        // SQLITE_LOCKED
constexpr int kSomenteLeitura = 8; // SQLITE_READONLY
constexpr int kCheio = 13;         // SQLITE_FULL

std::atomic<int> conexoes{0};

std::string Utf8(const QString& texto) { return texto.toStdString(); }
QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

const char* NomeSituacao(Situacao s) {
  switch (s) {
    case Situacao::Emitido: return "emitido";
    case Situacao::Falhou: return "falhou";
    case Situacao::Emitindo: break;
  }
  return "emitindo";
}

Situacao SituacaoDoNome(const QString& nome) {
  if (nome == QLatin1String("emitido")) return Situacao::Emitido;
  if (nome == QLatin1String("falhou")) return Situacao::Falhou;
  return Situacao::Emitindo;
}

// One step per schema version; step n brings the book from version n-1 to n.
// Version 1 held the receipts alone; version 2 added the reprints and the
// indexes behind the history's search, its date range and the payers'
// completions.
const char* const kPasso1[] = {
    "CREATE TABLE recibos ("
    " numero INTEGER PRIMARY KEY AUTOINCREMENT,"
    " emitido_em TEXT NOT NULL,"
    " valor_centavos INTEGER NOT NULL,"
    " local TEXT NOT NULL, data TEXT NOT NULL,"
    " pagador TEXT NOT NULL, endereco_pagador TEXT NOT NULL,"
    " valor_extenso TEXT NOT NULL, referente TEXT NOT NULL,"
    " emitente TEXT NOT NULL, cpf_cnpj TEXT NOT NULL, endereco_emitente TEXT NOT NULL,"
    " saida TEXT NOT NULL,"
    " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))",
};
const char* const kPasso2[] = {
    "CREATE TABLE reimpressoes ("
    " id INTEGER PRIMARY KEY,"
    " numero INTEGER NOT NULL REFERENCES recibos (numero),"
    " em TEXT NOT NULL, saida TEXT NOT NULL,"
    " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))",
    "CREATE INDEX reimpressoes_numero ON reimpressoes (numero)",
    "CREATE INDEX recibos_pagador ON recibos (pagador, numero)",
    "CREATE INDEX recibos_data ON recibos (data, numero)",
    // Words of the payer and of what the payment refers to, accents and case
    // aside; the rows stay in recibos.
    "CREATE VIRTUAL TABLE recibos_busca USING fts5 (pagador, referente, content = 'recibos',"
    " content_rowid = 'numero', tokenize = 'unicode61 remove_diacritics 2')",
    "INSERT INTO recibos_busca (recibos_busca) VALUES ('rebuild')",
    "CREATE TRIGGER recibos_busca_inclusao AFTER INSERT ON recibos BEGIN"
    " INSERT INTO recibos_busca (rowid, pagador, referente)"
    " VALUES (new.numero, new.pagador, new.referente); END",
    "CREATE TRIGGER recibos_busca_alteracao AFTER UPDATE OF pagador, referente ON recibos BEGIN"
    " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"
    " VALUES ('delete', old.numero, old.pagador, old.referente);"
    " INSERT INTO recibos_busca (rowid, pagador, referente)"
    " VALUES (new.numero, new.pagador, new.referente); END",
    "CREATE TRIGGER recibos_busca_exclusao AFTER DELETE ON recibos BEGIN"
    " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"
    " VALUES ('delete', old.numero, old.pagador, old.referente); END",
};

struct Passo {
  const char* const* comandos;
  std::size_t quantidade;
};
const Passo kPassos[] = {
    {kPasso1, std::size(kPasso1)},
    {kPasso2, std::size(kPasso2)},
};
static_assert(std::size(kPassos) == TLivroRecibos::kVersaoEsquema);

constexpr const char* kColunasHistorico =
    "r.numero, r.data, r.pagador, r.valor_centavos, r.referente, r.situacao";

// The words of a search as an FTS5 query: each the beginning of a word.
QString ConsultaDePalavras(const QString& texto) {
  static const QRegularExpression separador(QStringLiteral("[^\\p{L}\\p{N}]+"));
  QStringList termos;
  for (const QString& palavra : texto.split(separador, Qt::SkipEmptyParts)) {
    termos << QLatin1Char('"') + palavra + QStringLiteral("\"*");
  }
  return termos.join(QLatin1Char(' '));
}

// "1.234,56" from centavos, whatever the program's own settings.
QString ValorCsv(std::int64_t centavos) {
  const bool negativo = centavos < 0;
  const std::uint64_t c = negativo ? 0 - static_cast<std::uint64_t>(centavos)
                                   : static_cast<std::uint64_t>(centavos);
  QString reais = QString::number(c / 100);
  for (qsizetype i = reais.size() - 3; i > 0; i -= 3) reais.insert(i, QLatin1Char('.'));
  return (negativo ? QStringLiteral("-") : QString()) + reais + QLatin1Char(',') +
         QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

QString DataCsv(const QString& iso) {
  const QDate d = QDate::fromString(iso, Qt::ISODate);
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : iso;
}

QString MomentoCsv(const QString& iso) {
  QDateTime m = QDateTime::fromString(iso, Qt::ISODate);
  if (!m.isValid()) return iso;
  return m.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// A text field of the CSV: quoted when it holds the separator, a quote or a
// line break. A text that a spreadsheet would take for a formula gets a
// leading apostrophe, which the spreadsheet shows as text.
QByteArray CampoCsv(const QString& texto) {
  QString t = texto;
  if (!t.isEmpty() && QStringLiteral("=+-@\t\r").contains(t.front())) t.prepend(QLatin1Char('\''));
  if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) ||
      t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'))) {
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    t = QLatin1Char('"') + t + QLatin1Char('"');
  }
  return t.toUtf8();
}

}  // namespace

QString NumeroFormatado(std::int64_t numero) {
  return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

std::int64_t CentavosDoValor(double valor) {
  // What the paper shows, read back: the mask rounds as the receipt does.
  const std::string texto = brtext::FormatarNumero("0.00", valor, brtext::ConfiguracaoFormato::Brasileira());
  std::int64_t centavos = 0;
  for (char c : texto) {
    if (c >= '0' && c <= '9') {
      if (centavos > (INT64_MAX - 9) / 10) return INT64_MAX;  // not an amount a receipt holds
      centavos = centavos * 10 + (c - '0');
    }
  }
  return centavos;
}

std::vector<QString> CamposCsv(const QString& linha) {
  std::vector<QString> campos;
  QString atual;
  bool aspas = false;
  for (qsizetype i = 0; i < linha.size(); ++i) {
    const QChar c = linha[i];
    if (aspas) {
      if (c == QLatin1Char('"') && i + 1 < linha.size() && linha[i + 1] == QLatin1Char('"')) {
        atual += QLatin1Char('"');
        ++i;
      } else if (c == QLatin1Char('"')) {
        aspas = false;
      } else {
        atual += c;
      }
    } else if (c == QLatin1Char('"')) {
      aspas = true;
    } else if (c == QLatin1Char(';')) {
      campos.push_back(atual);
      atual.clear();
    } else {
      atual += c;
    }
  }
  campos.push_back(atual);
  return campos;
}

TLivroRecibos::TLivroRecibos(QString caminho, Modo modo, int esperaMs)
    : caminho_(std::move(caminho)),
      conexao_(QStringLiteral("livro-recibos-%1").arg(++conexoes)),
      esperaMs_(esperaMs) {
  try {
    Abrir(modo);
  } catch (...) {
    QSqlDatabase::removeDatabase(conexao_);
    throw;
  }
}

TLivroRecibos::~TLivroRecibos() {
  {
    QSqlDatabase bd = QSqlDatabase::database(conexao_, false);
    if (bd.isOpen()) bd.close();
  }
  QSqlDatabase::removeDatabase(conexao_);
}

void TLivroRecibos::Abrir(Modo modo) {
  const QFileInfo arquivo(caminho_);
  if (!arquivo.exists()) {
    if (modo == Modo::SoLer) {
      throw ErroLivro(Formatar(msg::slivroabrir.Texto(),
                               {Utf8(caminho_), Utf8(QStringLiteral("arquivo inexistente"))}));
    }
    // It holds people's names and CPFs: the owner's alone, from the start.
    QDir().mkpath(arquivo.absolutePath());
    QFile novo(caminho_);
    if (novo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      novo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      novo.close();
    } else if (!QFileInfo::exists(caminho_)) {
      throw ErroLivro(Formatar(msg::slivroabrir.Texto(), {Utf8(caminho_), Utf8(novo.errorString())}));
    }
  }

  QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao_);
  bd.setDatabaseName(caminho_);
  bd.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperaMs_));
  if (!bd.open()) {
    throw ErroLivro(
        Formatar(msg::slivroabrir.Texto(), {Utf8(caminho_), Utf8(bd.lastError().text())}));
  }
  // Version first: a newer book is refused before anything could touch it.
  const int versao = VersaoEsquema();
  if (versao > kVersaoEsquema) {
    throw ErroLivro(
        Formatar(msg::slivromaisnovo.Texto(), {Utf8(caminho_), std::to_string(versao)}));
  }
  // A book that cannot be written keeps the journal it has; writing to it
  // then fails with its own message.
  QSqlQuery pragma(bd);
  pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
  pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
  pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
  if (versao < kVersaoEsquema) Migrar();
}

int TLivroRecibos::VersaoEsquema() const {
  QSqlQuery consulta = Preparar(QStringLiteral("PRAGMA user_version"));
  ExecutarPreparada(consulta, false);
  return consulta.next() ? consulta.value(0).toInt() : 0;
}

void TLivroRecibos::Migrar() {
  QSqlDatabase bd = QSqlDatabase::database(conexao_, false);
  for (int alvo = 1; alvo <= kVersaoEsquema; ++alvo) {
    QSqlQuery consulta(bd);
    if (!consulta.exec(QStringLiteral("BEGIN IMMEDIATE"))) Falha(consulta, true);
    try {
      // Another copy of the program may have migrated meanwhile.
      const int versao = VersaoEsquema();
      if (versao > kVersaoEsquema) {
        throw ErroLivro(
            Formatar(msg::slivromaisnovo.Texto(), {Utf8(caminho_), std::to_string(versao)}));
      }
      if (versao < alvo) {
        const Passo& passo = kPassos[alvo - 1];
        for (std::size_t i = 0; i < passo.quantidade; ++i) {
          if (!consulta.exec(QString::fromLatin1(passo.comandos[i]))) Falha(consulta, true);
        }
        // PRAGMA takes no parameters; the version is our own constant.
        if (!consulta.exec(QStringLiteral("PRAGMA user_version = %1").arg(alvo))) {
          Falha(consulta, true);
        }
      }
      if (!consulta.exec(QStringLiteral("COMMIT"))) Falha(consulta, true);
    } catch (...) {
      QSqlQuery(bd).exec(QStringLiteral("ROLLBACK"));
      throw;
    }
  }
}

QSqlQuery TLivroRecibos::Preparar(const QString& sql) const {
  QSqlQuery consulta(QSqlDatabase::database(conexao_, false));
  if (!consulta.prepare(sql)) Falha(consulta, false);
  return consulta;
}

void TLivroRecibos::ExecutarPreparada(QSqlQuery& consulta, bool escrita) const {
  if (!consulta.exec()) Falha(consulta, escrita);
}

void TLivroRecibos::Falha(const QSqlQuery& consulta, bool escrita) const {
  const QSqlError erro = consulta.lastError();
  const int codigo = erro.nativeErrorCode().toInt() & 0xFF;
  const std::string caminho = Utf8(caminho_);
  switch (codigo) {
    case kOcupado:
    case kTravado:
      throw ErroLivro(Formatar(msg::slivroemuso.Texto(), {caminho}));
    case kSomenteLeitura:
      throw ErroLivro(Formatar(msg::slivrosomenteleitura.Texto(), {caminho}));
    case kCheio:
      throw ErroLivro(Formatar(msg::slivrocheio.Texto(), {caminho}));
    default:
      break;
  }
  QString detalhe = erro.databaseText();
  if (detalhe.isEmpty()) detalhe = erro.text();
  throw ErroLivro(Formatar((escrita ? msg::slivrogravar : msg::slivroler).Texto(),
                           {caminho, Utf8(detalhe)}));
}

std::int64_t TLivroRecibos::Registrar(const Recibo& r) {
  QSqlDatabase bd = QSqlDatabase::database(conexao_, false);
  QSqlQuery inicio(bd);
  // The write lock first: the number is taken and stored in one step.
  if (!inicio.exec(QStringLiteral("BEGIN IMMEDIATE"))) Falha(inicio, true);
  try {
    QSqlQuery consulta = Preparar(QStringLiteral(
        "INSERT INTO recibos (emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
        " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'emitindo')"));
    consulta.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    consulta.addBindValue(static_cast<qlonglong>(r.valorCentavos));
    for (const std::string* texto :
         {&r.local, &r.data, &r.pagador, &r.enderecoPagador, &r.valorExtenso, &r.referente,
          &r.emitente, &r.cpfCnpj, &r.enderecoEmitente, &r.saida}) {
      consulta.addBindValue(DeUtf8(*texto));
    }
    ExecutarPreparada(consulta, true);
    const std::int64_t numero = consulta.lastInsertId().toLongLong();
    QSqlQuery fim(bd);
    if (!fim.exec(QStringLiteral("COMMIT"))) Falha(fim, true);
    return numero;
  } catch (...) {
    QSqlQuery(bd).exec(QStringLiteral("ROLLBACK"));
    throw;
  }
}

void TLivroRecibos::Concluir(std::int64_t numero, Situacao situacao) {
  QSqlQuery consulta = Preparar(QStringLiteral("UPDATE recibos SET situacao = ? WHERE numero = ?"));
  consulta.addBindValue(QString::fromLatin1(NomeSituacao(situacao)));
  consulta.addBindValue(static_cast<qlonglong>(numero));
  ExecutarPreparada(consulta, true);
}

std::int64_t TLivroRecibos::RegistrarReimpressao(std::int64_t numero, const std::string& saida) {
  if (!Ler(numero)) {
    throw ErroLivro(Formatar(msg::slivrosemrecibo.Texto(), {Utf8(NumeroFormatado(numero))}));
  }
  QSqlQuery consulta = Preparar(QStringLiteral(
      "INSERT INTO reimpressoes (numero, em, saida, situacao) VALUES (?, ?, ?, 'emitindo')"));
  consulta.addBindValue(static_cast<qlonglong>(numero));
  consulta.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
  consulta.addBindValue(DeUtf8(saida));
  ExecutarPreparada(consulta, true);
  return consulta.lastInsertId().toLongLong();
}

void TLivroRecibos::ConcluirReimpressao(std::int64_t id, Situacao situacao) {
  QSqlQuery consulta =
      Preparar(QStringLiteral("UPDATE reimpressoes SET situacao = ? WHERE id = ?"));
  consulta.addBindValue(QString::fromLatin1(NomeSituacao(situacao)));
  consulta.addBindValue(static_cast<qlonglong>(id));
  ExecutarPreparada(consulta, true);
}

std::optional<Recibo> TLivroRecibos::Ler(std::int64_t numero) const {
  QSqlQuery consulta = Preparar(QStringLiteral(
      "SELECT numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
      " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao"
      " FROM recibos WHERE numero = ?"));
  consulta.addBindValue(static_cast<qlonglong>(numero));
  ExecutarPreparada(consulta, false);
  if (!consulta.next()) return std::nullopt;
  Recibo r;
  r.numero = consulta.value(0).toLongLong();
  r.emitidoEm = Utf8(consulta.value(1).toString());
  r.valorCentavos = consulta.value(2).toLongLong();
  std::string* textos[] = {&r.local,        &r.data,      &r.pagador,
                           &r.enderecoPagador, &r.valorExtenso, &r.referente,
                           &r.emitente,     &r.cpfCnpj,   &r.enderecoEmitente,
                           &r.saida};
  for (int i = 0; i < static_cast<int>(std::size(textos)); ++i) {
    *textos[i] = Utf8(consulta.value(3 + i).toString());
  }
  r.situacao = SituacaoDoNome(consulta.value(13).toString());
  return r;
}

std::vector<TLivroRecibos::Reimpressao> TLivroRecibos::Reimpressoes(std::int64_t numero) const {
  QSqlQuery consulta = Preparar(
      QStringLiteral("SELECT em, saida, situacao FROM reimpressoes WHERE numero = ? ORDER BY id"));
  consulta.addBindValue(static_cast<qlonglong>(numero));
  ExecutarPreparada(consulta, false);
  std::vector<Reimpressao> lista;
  while (consulta.next()) {
    lista.push_back({Utf8(consulta.value(0).toString()), Utf8(consulta.value(1).toString()),
                     SituacaoDoNome(consulta.value(2).toString())});
  }
  return lista;
}

std::int64_t TLivroRecibos::ProximoNumero() const {
  // AUTOINCREMENT keeps the highest number ever given, also of a row gone.
  QSqlQuery consulta = Preparar(QStringLiteral(
      "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'recibos'), 0),"
      " coalesce((SELECT max(numero) FROM recibos), 0)) + 1"));
  ExecutarPreparada(consulta, false);
  return consulta.next() ? consulta.value(0).toLongLong() : 1;
}

std::int64_t TLivroRecibos::Quantidade() const {
  QSqlQuery consulta = Preparar(QStringLiteral("SELECT count(*) FROM recibos"));
  ExecutarPreparada(consulta, false);
  return consulta.next() ? consulta.value(0).toLongLong() : 0;
}

std::vector<Pagador> TLivroRecibos::Pagadores(const QString& prefixo, int limite) const {
  std::vector<Pagador> lista;
  if (prefixo.isEmpty() || limite <= 0) return lista;
  // Each next name is one seek in the index (pagador, numero), however many
  // receipts a name has; the address is that of the newest.
  const QString fim = prefixo + QString::fromUcs4(U"\U0010FFFF", 1);
  QSqlQuery consulta = Preparar(QStringLiteral(
      "WITH RECURSIVE nomes (nome) AS ("
      " SELECT (SELECT min(pagador) FROM recibos WHERE pagador >= ? AND pagador < ?)"
      " UNION ALL"
      " SELECT (SELECT min(pagador) FROM recibos WHERE pagador > nomes.nome AND pagador < ?)"
      " FROM nomes WHERE nomes.nome IS NOT NULL LIMIT ?)"
      " SELECT nome, (SELECT endereco_pagador FROM recibos WHERE pagador = nomes.nome"
      " ORDER BY numero DESC LIMIT 1) FROM nomes WHERE nome IS NOT NULL"));
  consulta.addBindValue(prefixo);
  consulta.addBindValue(fim);
  consulta.addBindValue(fim);
  consulta.addBindValue(limite + 1);
  ExecutarPreparada(consulta, false);
  while (consulta.next() && static_cast<int>(lista.size()) < limite) {
    lista.push_back({Utf8(consulta.value(0).toString()), Utf8(consulta.value(1).toString())});
  }
  return lista;
}

QSqlQuery TLivroRecibos::ConsultarHistorico(const FiltroHistorico& filtro) const {
  return Historico(filtro, QString::fromLatin1(kColunasHistorico), false);
}

QSqlQuery TLivroRecibos::Historico(const FiltroHistorico& filtro, const QString& colunas,
                                   bool soAvante) const {
  const QString de = filtro.de ? filtro.de->toString(Qt::ISODate) : QStringLiteral("0000");
  const QString ate = filtro.ate ? filtro.ate->toString(Qt::ISODate) : QStringLiteral("9999-99-99");
  const bool comDatas = filtro.de.has_value() || filtro.ate.has_value();
  const QString texto = filtro.texto.trimmed();
  const QString palavras = ConsultaDePalavras(texto);

  QSqlQuery consulta(QSqlDatabase::database(conexao_, false));
  consulta.setForwardOnly(soAvante);
  QString sql;
  if (palavras.isEmpty() && !comDatas) {
    sql = QStringLiteral("SELECT %1 FROM recibos r ORDER BY r.numero DESC");
  } else if (palavras.isEmpty()) {
    // Walks the index (data, numero) backwards: the newest date first.
    sql = QStringLiteral("SELECT %1 FROM recibos r WHERE r.data >= ? AND r.data <= ?"
                         " ORDER BY r.data DESC, r.numero DESC");
  } else {
    // A number typed alone finds that receipt first; then the receipts whose
    // words begin so, newest first, read from the word index in its order.
    sql = QStringLiteral(
        "SELECT %1 FROM recibos r WHERE r.numero = ? AND r.data >= ? AND r.data <= ?"
        " UNION ALL SELECT * FROM (SELECT %1 FROM recibos_busca b JOIN recibos r"
        " ON r.numero = b.rowid WHERE recibos_busca MATCH ? AND r.data >= ? AND r.data <= ?"
        " AND r.numero <> ? ORDER BY b.rowid DESC)");
  }
  if (!consulta.prepare(sql.arg(colunas))) Falha(consulta, false);
  if (!palavras.isEmpty()) {
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,18}$"));
    const qlonglong numero = soDigitos.match(texto).hasMatch() ? texto.toLongLong() : 0;
    consulta.addBindValue(numero);
    consulta.addBindValue(de);
    consulta.addBindValue(ate);
    consulta.addBindValue(palavras);
    consulta.addBindValue(de);
    consulta.addBindValue(ate);
    consulta.addBindValue(numero);
  } else if (comDatas) {
    consulta.addBindValue(de);
    consulta.addBindValue(ate);
  }
  ExecutarPreparada(consulta, false);
  return consulta;
}

std::int64_t TLivroRecibos::ExportarCsv(QIODevice& saida, const FiltroHistorico& filtro) const {
  // Row by row from a forward-only query: memory stays the same for any book.
  QSqlQuery consulta = Historico(
      filtro,
      QStringLiteral("r.numero, r.data, r.emitido_em, r.pagador, r.endereco_pagador,"
                     " r.valor_centavos, r.valor_extenso, r.referente, r.emitente, r.cpf_cnpj,"
                     " r.endereco_emitente, r.local, r.saida, r.situacao"),
      true);
  auto escrever = [&saida](const QByteArray& bytes) {
    if (saida.write(bytes) != bytes.size()) {
      throw ErroLivro(Formatar(msg::sfcreateerror.Texto(), {Utf8(saida.errorString())}));
    }
  };
  escrever(QByteArrayLiteral("\xEF\xBB\xBF"));
  escrever(QStringLiteral("Número;Data;Emitido em;Pagador;Endereço do pagador;Valor;"
                          "Valor por extenso;Referente a;Emitente;CPF/CNPJ;"
                          "Endereço do emitente;Local;Saída;Situação\r\n")
               .toUtf8());
  std::int64_t linhas = 0;
  QByteArray linha;
  while (consulta.next()) {
    linha.clear();
    linha += QByteArray::number(consulta.value(0).toLongLong()) + ';';
    linha += DataCsv(consulta.value(1).toString()).toUtf8() + ';';
    linha += MomentoCsv(consulta.value(2).toString()).toUtf8() + ';';
    linha += CampoCsv(consulta.value(3).toString()) + ';';
    linha += CampoCsv(consulta.value(4).toString()) + ';';
    linha += ValorCsv(consulta.value(5).toLongLong()).toUtf8() + ';';
    for (int i = 6; i <= 12; ++i) linha += CampoCsv(consulta.value(i).toString()) + ';';
    linha += CampoCsv(consulta.value(13).toString()) + "\r\n";
    escrever(linha);
    ++linhas;
  }
  if (consulta.lastError().isValid()) Falha(consulta, false);
  return linhas;
}

void TLivroRecibos::Executar(const QString& sql) {
  QSqlQuery consulta(QSqlDatabase::database(conexao_, false));
  if (!consulta.exec(sql)) Falha(consulta, true);
}

}  // namespace livro
