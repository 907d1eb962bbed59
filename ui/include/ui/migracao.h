// Long work on the book in view: an older SQLite book brought to this
// version, the book copied to the server. The work runs on a worker thread
// with connections of its own, a progress dialog over the window says what
// it does, and the window's thread keeps drawing meanwhile; the window's own
// book is opened after it.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace ui {

// Whether the SQLite book at `arquivo` is one of ours that an older version
// of the program made (so that opening it migrates it).
[[nodiscard]] bool MigracaoPendente(const QString& arquivo);

// The book at `arquivo` migrated, each step announced in the dialog
// "dlgMigracao" over `janela`; returns when it is done. Nothing when no step
// is due. Each step is a transaction of its own: a program killed meanwhile
// leaves the book at the last step done, to go on from at the next start.
// Returns the book's reason when it could not be migrated ("" when done):
// opening the book says it again where it is used.
std::string MigrarComProgresso(QWidget* janela, const QString& arquivo);

// `trabalho` run on a worker thread while the dialog `nome` over `janela`
// says `texto` (with no end known: the bar runs to and fro); returns what
// it returns, or rethrows on the window's thread what it threw.
std::string TrabalharComProgresso(QWidget* janela, const QString& nome, const QString& texto,
                                  const std::function<std::string()>& trabalho);

}  // namespace ui
