// The application object.
#pragma once

#include <QApplication>

namespace ui {

// Qt does not let exceptions cross its event loop: the application object
// catches them at the edge of every event and shows them (MostrarErro).
class TAplicacao : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* destino, QEvent* evento) override;
};

}  // namespace ui
