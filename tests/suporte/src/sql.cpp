#include "suporte/sql.h"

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

}  // namespace suporte
