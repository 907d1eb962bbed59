// The jobs the program does from the command line, without a window and
// without a display: the year's statement as a PDF, the CSV of the book and
// a backup copy of the book. The book is the one the window would use.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

namespace ui {

// Whether the program's arguments (the program's name left out) ask for a
// command-line job rather than the window: the first begins with "--" (and
// is none of Qt's own options, which go to the window) or is "-h".
[[nodiscard]] bool PedeLinhaDeComando(const QStringList& argumentos);

// Does the job the arguments ask for on the book at `arquivoLivro`, or on
// the server's book when `conexao` (the setting Livro=) names one: help and
// reports on `saida`, a message in Portuguese on `erros` when it fails.
// Returns the exit status: 0 on success, 1 otherwise. The backup copy is
// SQLite's; a server's book is backed up on the server.
int ExecutarLinhaDeComando(const QStringList& argumentos, const QString& arquivoLivro, std::FILE* saida,
                           std::FILE* erros, const QString& conexao = {});

// The book of the running program: "recibos.db" beside its settings.
[[nodiscard]] QString ArquivoLivroDoPrograma();
// The setting Livro= of the running program ("" for the file beside). A
// settings file that cannot be read throws ErroExecucao.
[[nodiscard]] QString ConexaoLivroDoPrograma();

}  // namespace ui
