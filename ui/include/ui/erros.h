// The program's errors and its error handler: an error that reaches the edge
// of an event handler is shown in a message box, and the program goes on.
#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

#include "nucleo/nucleo.h"

namespace ui {

// The windows raise the core's one error type: the handler shows every
// std::exception alike.
using nucleo::ErroExecucao;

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

}  // namespace ui
