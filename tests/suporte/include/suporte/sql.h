// A raw connection of the test's own to the book's SQLite file or the
// server's database, for what the book's interface does not show.
#pragma once

#include <QString>
#include <QVariant>

namespace suporte {

// A connection of its own, beside the book's: the SQLite file at `onde`, or
// the server of a URI of the form postgresql://user@/database?host=DIR.
class ConexaoCrua {
 public:
  ConexaoCrua(bool servidor, const QString& onde);
  ~ConexaoCrua();
  ConexaoCrua(const ConexaoCrua&) = delete;
  ConexaoCrua& operator=(const ConexaoCrua&) = delete;

  [[nodiscard]] bool Aberta() const { return aberta_; }
  // Runs the statement; a test failure with the database's message when it fails.
  bool Exec(const QString& sql);
  // Runs the statement, which may fail: "" when it ran, else the
  // database's code for the failure (a PostgreSQL SQLSTATE).
  [[nodiscard]] QString Erro(const QString& sql);
  // The first column of the first row; null when there is none.
  [[nodiscard]] QVariant Valor(const QString& sql);
  // Closed before its end, as another copy of the program that lets the
  // book go (its locks with it).
  void Fechar();

 private:
  QString nome_;
  bool aberta_ = false;
};

// A SQLite book at `caminho` as version `versao` (1 to the one before this
// program's) of the program left it on disk, marked as ours: receipts 1
// (issued) and 2 (failed), receipt 3 gone from the end (its number is never
// given again) and, from version 2 on, a reprint of receipt 1.
void CriarLivroAntigo(const QString& caminho, int versao);

}  // namespace suporte
