// Windows: no CUPS, and Qt says nothing of a job once the spooler has it.
#include "impressao/trabalhos.h"

namespace impressao {

std::vector<TTrabalho> TrabalhosNaFila(const std::string&, const std::string&) { return {}; }

}  // namespace impressao
