// The core of the program: everything that neither shows nor collects.
// Issuing a receipt (where it goes, booking it, drawing it, checking what
// went out, recording how it went), the settings and where every file of
// the user lives, the files that go out and their checks, the command-line
// jobs. It links Qt Core, Qt GUI (drawing, PDF) and Qt SQL, never Qt
// Widgets: the windows ask the user and show the messages, the core decides.
//
// One error convention for the whole library:
//  - What the user decides comes back as a TResultado: done, refused with
//    the reason to show, or a question to put to the user (then the same
//    operation is called again with the answer).
//  - A failure throws: ErroExecucao (or a type derived from it, such as the
//    settings file's TErroArquivo) with the user's message in Portuguese,
//    or livro::ErroLivro, the book's own, passed on as the book raised it.
//    Both are std::runtime_error, and what() is the text for the user.
//  - Nothing here opens a dialog or a message box.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace nucleo {

// An error of the run time, shown by the program's error handler with its text.
class ErroExecucao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What became of an operation the user may have a say in.
struct TResultado {
  enum class Tipo {
    Feito,     // done; `numero` the receipt's number (0 when it went out unbooked)
    Recusado,  // not done, nothing changed; `texto` says why
    Pergunta,  // not done yet; `texto` is the question for the user
  };
  Tipo tipo = Tipo::Feito;
  std::int64_t numero = 0;
  std::string texto;

  [[nodiscard]] static TResultado Feito(std::int64_t numero) { return {Tipo::Feito, numero, {}}; }
  [[nodiscard]] static TResultado Recusado(std::string motivo) { return {Tipo::Recusado, 0, std::move(motivo)}; }
  [[nodiscard]] static TResultado Pergunta(std::string pergunta) { return {Tipo::Pergunta, 0, std::move(pergunta)}; }
};

}  // namespace nucleo
