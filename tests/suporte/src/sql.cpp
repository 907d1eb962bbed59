#include "suporte/sql.h"

#include "livro/livro.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

namespace suporte {

namespace {
std::atomic<int> conexoes{0};
}

ConexaoCrua::ConexaoCrua(bool servidor, const QString& onde)
    : nome_(QStringLiteral("cru-%1").arg(++conexoes)) {
  auto bd = QSqlDatabase::addDatabase(servidor ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), nome_);
  if (servidor) {
    const QUrl url(onde);
    bd.setUserName(url.userName());
    bd.setDatabaseName(url.path().mid(1));
    bd.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host")));
    if (url.port() > 0) bd.setPort(url.port());
  } else {
    bd.setDatabaseName(onde);
  }
  aberta_ = bd.open();
  if (aberta_ && servidor) QSqlQuery(bd).exec(QStringLiteral("SET client_min_messages = warning"));
}

ConexaoCrua::~ConexaoCrua() { Fechar(); }

void ConexaoCrua::Fechar() {
  if (!QSqlDatabase::contains(nome_)) return;
  { QSqlDatabase::database(nome_, false).close(); }
  QSqlDatabase::removeDatabase(nome_);
  aberta_ = false;
}

bool ConexaoCrua::Exec(const QString& sql) {
  QSqlQuery q(QSqlDatabase::database(nome_));
  const bool ok = q.exec(sql);
  if (!ok) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
  return ok;
}

QString ConexaoCrua::Erro(const QString& sql) {
  QSqlQuery q(QSqlDatabase::database(nome_));
  return q.exec(sql) ? QString() : q.lastError().nativeErrorCode();
}

QVariant ConexaoCrua::Valor(const QString& sql) {
  QSqlQuery q(QSqlDatabase::database(nome_));
  if (!q.exec(sql) || !q.next()) return {};
  return q.value(0);
}

void CriarLivroAntigo(const QString& caminho, int versao) {
  ConexaoCrua c(false, caminho);
  const QString colunas = QStringLiteral(
      "numero INTEGER PRIMARY KEY AUTOINCREMENT, emitido_em TEXT NOT NULL,"
      " valor_centavos INTEGER NOT NULL, local TEXT NOT NULL, data TEXT NOT NULL,"
      " pagador TEXT NOT NULL, endereco_pagador TEXT NOT NULL, valor_extenso TEXT NOT NULL,"
      " referente TEXT NOT NULL, emitente TEXT NOT NULL, cpf_cnpj TEXT NOT NULL,"
      " endereco_emitente TEXT NOT NULL, saida TEXT NOT NULL,");
  if (versao < 3) {
    c.Exec("CREATE TABLE recibos (" + colunas +
           " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))");
  } else {
    c.Exec("CREATE TABLE recibos (" + colunas +
           " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido')),"
           " processo TEXT NOT NULL DEFAULT '')");
  }
  if (versao >= 2) {
    c.Exec(QStringLiteral("CREATE TABLE reimpressoes (id INTEGER PRIMARY KEY,"
                          " numero INTEGER NOT NULL REFERENCES recibos (numero), em TEXT NOT NULL,"
                          " saida TEXT NOT NULL, situacao TEXT NOT NULL%1)")
               .arg(versao >= 3 ? QStringLiteral(", processo TEXT NOT NULL DEFAULT ''") : QString()));
    c.Exec("CREATE VIRTUAL TABLE recibos_busca USING fts5 (pagador, referente, content = 'recibos',"
           " content_rowid = 'numero', tokenize = 'unicode61 remove_diacritics 2')");
    c.Exec("CREATE INDEX recibos_pagador ON recibos (pagador, numero)");
    c.Exec("CREATE INDEX recibos_data ON recibos (data, numero)");
    c.Exec("CREATE TRIGGER recibos_busca_inclusao AFTER INSERT ON recibos BEGIN"
           " INSERT INTO recibos_busca (rowid, pagador, referente)"
           " VALUES (new.numero, new.pagador, new.referente); END");
    c.Exec("CREATE TRIGGER recibos_busca_exclusao AFTER DELETE ON recibos BEGIN"
           " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"
           " VALUES ('delete', old.numero, old.pagador, old.referente); END");
  }
  if (versao >= 4) c.Exec("CREATE INDEX recibos_valor ON recibos (valor_centavos, numero)");
  c.Exec("INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
         " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao) VALUES"
         " (1, '2025-01-02T10:00:00Z', 5000, 'RIO', '2025-01-02', 'JOÃO ANTIGO', 'RUA A', 'CINQUENTA REAIS',"
         " 'LUZ', 'EMITENTE ANTIGO', '111.444.777-35', 'RUA DO EMITENTE', 'PDF', 'emitido'),"
         " (2, '2025-01-03T10:00:00Z', 7000, 'RIO', '2025-01-03', 'MARIA ANTIGA', 'RUA B', 'SETENTA REAIS',"
         " 'ÁGUA', 'EMITENTE ANTIGO', '111.444.777-35', 'RUA DO EMITENTE', 'PDF', 'falhou'),"
         " (3, '2025-01-04T10:00:00Z', 9000, 'RIO', '2025-01-04', 'APAGADO', 'RUA C', 'NOVENTA REAIS',"
         " 'GÁS', 'EU', '', '', 'PDF', 'emitido')");
  c.Exec("DELETE FROM recibos WHERE numero = 3");
  if (versao >= 2) {
    c.Exec("INSERT INTO reimpressoes (numero, em, saida, situacao) VALUES (1, '2025-02-01T10:00:00Z', 'lp', 'emitido')");
  }
  c.Exec(QStringLiteral("PRAGMA application_id = %1").arg(livro::TLivroSql::kIdAplicacao));
  c.Exec(QStringLiteral("PRAGMA user_version = %1").arg(versao));
}

}  // namespace suporte
