// The jobs the program does from the command line, without a window and
// without a display: the year's statement as a PDF, the CSV of the book, a
// backup copy of the book, the copy of the book onto a PostgreSQL server and
// the set-up of an office's server book (its desks' role).
// The book is the one the window would use. One parser reads every option.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

#include "nucleo/localconfiguracao.h"
#include "nucleo/pedido.h"

namespace nucleo {

// Does the job the arguments (the program's name left out) ask for, on the
// book of the settings at `local`: help and reports on `saida`, a message in
// Portuguese on `erros` when it fails. Returns the exit status: 0 on
// success, 1 otherwise, 2 when "--copiar-livro-para" has no URI (its usage
// names `programa`). Every job but the copy reads the settings first (the
// setting Livro= names the server's book); the backup copy is SQLite's, a
// server's book is backed up on the server.
int ExecutarLinhaDeComando(const QString& programa, const QStringList& argumentos, const TLocalConfiguracao& local,
                           std::FILE* saida, std::FILE* erros);

// The command line's run of the program: the application object a job
// needs (no window, no display), then ExecutarLinhaDeComando on the running
// program's settings, standard output and standard error.
int RodarLinhaDeComando(int argc, char* argv[]);

}  // namespace nucleo
