// Where the settings live, and with them the program's other files of the
// user (the receipt book): one decision, asked by the window and by whatever
// else keeps a file beside the settings.
//
// A copy unpacked anywhere keeps "recibo.ini" beside its executable; where
// that file does not exist and the folder cannot be written, the user's
// configuration folder takes its place. An installed copy (its executable
// under /usr or /opt) always uses the user's configuration folder, even run
// as root, and reads a "recibo.ini" installed beside it as the defaults
// while the user has none.
#pragma once

#include <QString>
#include <QStringList>

namespace nucleo {

struct TLocalConfiguracao {
  QString pasta;    // the folder of the settings
  QString arquivo;  // the settings file in it, read at start and written at every close
  QString padroes;  // read instead while `arquivo` does not exist; empty when there are none

  // The receipt book's file: "recibos.db" in the folder of the settings file.
  [[nodiscard]] QString ArquivoLivro() const;

  // The program's own files, which no output of it may ever be: the
  // settings, the installed defaults, and the book with the files SQLite
  // keeps beside it (beside the file a link to the book leads to, too).
  [[nodiscard]] QStringList ArquivosDoPrograma() const;
};

// The decision for an executable in `pastaExecutavel`, with `pastaUsuario`
// as the user's configuration folder for the program. Looks at the file
// system (whether the file beside exists, whether the folder can be written),
// nothing else.
[[nodiscard]] TLocalConfiguracao LocalConfiguracao(const QString& pastaExecutavel,
                                                   const QString& pastaUsuario);

// The same for the running program: its executable's folder, and the user's
// configuration folder of the application.
[[nodiscard]] TLocalConfiguracao LocalConfiguracaoDoPrograma();

// The settings in a given file, as the tests and the benchmarks open the
// window on one: its folder, no defaults.
[[nodiscard]] TLocalConfiguracao LocalConfiguracaoNoArquivo(const QString& arquivo);

}  // namespace nucleo
