#include "livro/conexao.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "livro/livro.h"

namespace livro {

namespace {

QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

// A part of the URI: every byte but the unreserved ones percent-encoded, so
// that "@", "/", ":", "?", "&" and "=" in a value stay the value's.
QString Escapar(const QString& parte) { return QString::fromLatin1(parte.toUtf8().toPercentEncoding()); }

// The host as a URI writes it: an IPv6 address in brackets (libpq reads
// those as they are), anything else escaped.
QString HostDaUri(const QString& host) {
  if (!host.startsWith(QLatin1Char('/')) && host.contains(QLatin1Char(':'))) return QLatin1Char('[') + host + QLatin1Char(']');
  return Escapar(host);
}

}  // namespace

// The setting as a message may show it, whatever its form and however
// broken: a URI's "user:password@" loses all from the colon to the last
// "@" (a port's colon stays), and a keyword's or a URI parameter's
// "password=" its value (quoted or not, percent-encoded or not).
QString ConexaoParaMostrar(const QString& conexao) {
  QString mostrado = QUrl::fromPercentEncoding(conexao.trimmed().toUtf8());
  // A colon after the user that is not a port's.
  static const QRegularExpression senhaUri(QStringLiteral("(://[^/?#@:]*):(?!\\d*[/?#]|\\d*$).*@"));
  mostrado.replace(senhaUri, QStringLiteral("\\1@"));
  static const QRegularExpression senhaChave(
      QStringLiteral("(password\\s*=\\s*)('(?:\\\\.|[^'\\\\])*'?|(?:\\\\.|[^\\s&\\\\])*)"),
      QRegularExpression::CaseInsensitiveOption);
  mostrado.replace(senhaChave, QStringLiteral("\\1***"));
  return mostrado;
}

std::optional<TServidorLivro> LerServidorLivro(const QString& conexao) {
  std::optional<std::vector<std::pair<std::string, std::string>>> pares;
  try {
    pares = ParametrosConexao(conexao);
  } catch (const ErroLivro&) {
    // No server support installed: nothing to show; opening the book says why.
  }
  if (!pares) return std::nullopt;
  TServidorLivro s;
  const std::pair<const char*, QString*> campos[] = {{"host", &s.host},       {"port", &s.porta},
                                                     {"dbname", &s.banco},    {"user", &s.usuario},
                                                     {"sslmode", &s.sslmode}, {"service", &s.servico}};
  for (const auto& [chave, valor] : *pares) {
    if (chave == "password") continue;
    bool visto = false;
    for (const auto& [nome, campo] : campos) {
      if (chave == nome) {
        *campo = DeUtf8(valor);
        visto = true;
      }
    }
    if (!visto) s.outros.emplace_back(DeUtf8(chave), DeUtf8(valor));
  }
  return s;
}

QString ConexaoDoServidor(const TServidorLivro& s) {
  const bool soServico = s.host.isEmpty() && s.porta.isEmpty() && s.banco.isEmpty() && s.usuario.isEmpty() &&
                         s.sslmode.isEmpty() && s.outros.empty();
  if (!s.servico.isEmpty() && soServico) return QStringLiteral("service=") + s.servico;
  QString uri = QStringLiteral("postgresql://");
  if (!s.usuario.isEmpty()) uri += Escapar(s.usuario) + QLatin1Char('@');
  uri += HostDaUri(s.host);
  if (!s.porta.isEmpty()) uri += QLatin1Char(':') + Escapar(s.porta);
  if (!s.banco.isEmpty()) uri += QLatin1Char('/') + Escapar(s.banco);
  QStringList consulta;
  if (!s.sslmode.isEmpty()) consulta << QStringLiteral("sslmode=") + Escapar(s.sslmode);
  if (!s.servico.isEmpty()) consulta << QStringLiteral("service=") + Escapar(s.servico);
  for (const auto& [chave, valor] : s.outros) consulta << Escapar(chave) + QLatin1Char('=') + Escapar(valor);
  if (!consulta.isEmpty()) uri += QLatin1Char('?') + consulta.join(QLatin1Char('&'));
  return uri;
}

QString NomeDoServidor(const QString& conexao) {
  if (conexao.trimmed().isEmpty()) return {};
  const std::optional<TServidorLivro> s = LerServidorLivro(conexao);
  // Not a connection libpq reads (the book says why when it opens): not
  // shown, as it may hold a password.
  if (!s) return QStringLiteral("?");
  if (!s->servico.isEmpty() && s->host.isEmpty() && s->banco.isEmpty()) return QStringLiteral("service=") + s->servico;
  const QString host = s->host.isEmpty() ? QStringLiteral("localhost") : s->host;
  const QString banco = !s->banco.isEmpty() ? s->banco : s->usuario;
  return banco.isEmpty() ? host : host + QLatin1Char('/') + banco;
}

}  // namespace livro
