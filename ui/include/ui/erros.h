// The program's error handler: an error that reaches the edge of an event
// handler is shown in a message box, and the program goes on.
#pragma once

#include <QApplication>
#include <exception>
#include <stdexcept>

namespace ui {

void MostrarErro(const std::exception& erro);

// What the error handler says of an error.
[[nodiscard]] QString TextoDoErro(const std::exception& erro);

// Runs `funcao`, showing whatever it throws. True when it ran to the end.
template <typename F>
bool Protegido(F&& funcao) {
  try {
    funcao();
    return true;
  } catch (const std::exception& erro) {
    MostrarErro(erro);
  } catch (...) {
    MostrarErro(std::runtime_error("?"));
  }
  return false;
}

// Qt does not let exceptions cross its event loop: the application object
// catches them at the edge of every event.
class TAplicacao : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* destino, QEvent* evento) override;
};

}  // namespace ui
