// Windows: no CUPS, and Qt says nothing of a job once the spooler has it.
#include "moduloimpressora.h"

namespace impressao {

std::vector<TTrabalho> interno::TrabalhosDoServidor(const std::string&, const std::string&) { return {}; }

}  // namespace impressao
