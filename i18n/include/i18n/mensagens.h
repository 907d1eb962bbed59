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

// Why a file could not be opened or written, for the line under the message.
extern const RecursoTexto seacces;        // "Permission denied"
extern const RecursoTexto senoent;        // "No such file or directory"
extern const RecursoTexto senotdir;       // "Not a directory"
extern const RecursoTexto seisdir;        // "Is a directory"
extern const RecursoTexto serofs;         // "Read-only file system"
extern const RecursoTexto senospc;        // "No space left on device"
extern const RecursoTexto sedquot;        // "Disk quota exceeded"
extern const RecursoTexto sefbig;         // "File too large"
extern const RecursoTexto seloop;         // "Too many levels of symbolic links"
extern const RecursoTexto seio;           // "Input/output error"
extern const RecursoTexto sunknownerror;  // "System error %s"
extern const RecursoTexto snotregular;    // "Not a regular file"
extern const RecursoTexto stoolarge;      // "Larger than %s"

// The choices when the settings cannot be saved as the window closes.
extern const RecursoTexto stryagain;           // "Try again"
extern const RecursoTexto sclosewithoutsaving;  // "Close without saving"

}  // namespace i18n::mensagens

namespace i18n {

// The text for an error number of the system (errno), from the texts above.
[[nodiscard]] std::string MensagemErroSistema(int codigo);

// An error of the run time, shown by the program's error handler with its text.
class ErroExecucao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace i18n
