// The run time's messages that the program itself raises, as resource
// strings of the module "mensagens" with English defaults; the catalog
// EXTRANSLATION_MENSAGENS gives their Portuguese.
#pragma once

#include <stdexcept>
#include <string>

#include "i18n/recursos.h"

namespace i18n::mensagens {

extern const RecursoTexto sfopenerror;    // "Unable to open file \"%s\""
extern const RecursoTexto sfcreateerror;  // "Unable to create file \"%s\""
extern const RecursoTexto sinvalidop;     // "Invalid floating point operation"
extern const RecursoTexto soutofmemory;   // "Out of memory"

}  // namespace i18n::mensagens

namespace i18n {

// An error of the run time, shown by the program's error handler with its text.
class ErroExecucao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace i18n
