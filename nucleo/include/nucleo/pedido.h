// What the program's arguments ask for, read before anything is loaded: the
// window or a command-line job, and which kind of job. Qt Core only, so that
// the program's launcher decides with it which of its modules to load.
#pragma once

#include <QStringList>

namespace nucleo {

// Whether the program's arguments (the program's name left out) ask for a
// command-line job rather than the window: "--copiar-livro-para" anywhere,
// or a first argument that begins with "--" (and is none of Qt's own
// options, which go to the window) or is "-h".
[[nodiscard]] bool PedeLinhaDeComando(const QStringList& argumentos);

// Whether the arguments hold "--copiar-livro-para", which is read apart
// from every other option.
[[nodiscard]] bool PedeCopia(const QStringList& argumentos);

// Whether the arguments ask for the statement, the one job that draws: its
// option with one dash or two, its value apart or after "=", as the parser
// takes it.
[[nodiscard]] bool DesenhaPdf(const QStringList& argumentos);

// Whether a command line asks for the help and for nothing else: every
// argument "-h" or "-help" with one dash or two, as the job's parser reads
// them (the first "-help" alone is Qt's, for the window); the help then is
// all the job writes.
[[nodiscard]] bool SoPedeAjuda(const QStringList& argumentos);

}  // namespace nucleo
