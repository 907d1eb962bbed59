// The application: the program's name and its application object.
#pragma once

#include <QApplication>

namespace ui {

// "Quarvel Recibo": the application's name (and with it the user's
// configuration folder), the window's title and the title of its message
// boxes. Given by the build (RECIBO_NOME in the top CMakeLists.txt).
extern const char NomePrograma[];

// Qt does not let exceptions cross its event loop: the application object
// catches them at the edge of every event and shows them (MostrarErro).
class TAplicacao : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* destino, QEvent* evento) override;
};

}  // namespace ui
