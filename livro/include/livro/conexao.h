// The setting Livro= taken apart and put together again: the server's host
// (or the folder of its Unix socket), port, database, user, sslmode and
// service, as the settings dialog shows them; the whole setting as a libpq
// URI with each part escaped, or "service=NAME" when a service alone names
// the server. A password is never part of it: it belongs in ~/.pgpass or
// in a service file.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace livro {

struct TServidorLivro {
  QString host;     // a name, an address, or the folder of a Unix socket ("/run/postgresql")
  QString porta;    // digits; empty for the server's default
  QString banco;    // empty: the user's name, as libpq takes it
  QString usuario;
  QString sslmode;  // "disable" ... "verify-full"; empty for libpq's default
  QString servico;  // a section of pg_service.conf
  // The setting's other keywords (connect_timeout, sslrootcert, ...), kept
  // as they were. Never "password".
  std::vector<std::pair<QString, QString>> outros;
  friend bool operator==(const TServidorLivro&, const TServidorLivro&) = default;
};

// The keyword and value pairs libpq reads in `conexao` (a URI or a keyword
// string), in libpq's order; nullopt when libpq cannot read it.
[[nodiscard]] std::optional<std::vector<std::pair<std::string, std::string>>> ParametrosConexao(
    const QString& conexao);

// The parts of the setting; nullopt when libpq cannot read it. A password
// in it is dropped.
[[nodiscard]] std::optional<TServidorLivro> LerServidorLivro(const QString& conexao);

// The setting for `servidor`: "service=NAME" when the service is all it
// names, else "postgresql://USER@HOST:PORT/DB?..." with each part
// percent-encoded (a socket's folder as the host, an IPv6 address in
// brackets), so that libpq reads back exactly the parts given.
[[nodiscard]] QString ConexaoDoServidor(const TServidorLivro& servidor);

// What the window calls the server of `conexao`: "HOST/DB" ("escritorio/
// recibos"), the database being the user's name where the setting names
// none and the host "localhost" where it names none; "service=NAME" for a
// service alone; empty when `conexao` names no server.
[[nodiscard]] QString NomeDoServidor(const QString& conexao);

}  // namespace livro
