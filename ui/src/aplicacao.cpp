/*
 * Routes the application's event delivery through Protegido.
 */
#include "ui/aplicacao.h"

#include "ui/erros.h"

namespace ui {

bool TAplicacao::notify(QObject* destino, QEvent* evento) {
  // Stays false when a handler throws before the assignment.
  bool resultado = false;
  Protegido([&] { resultado = QApplication::notify(destino, evento); });
  return resultado;
}

}  // namespace ui
