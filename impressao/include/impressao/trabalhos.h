// The print jobs the system's print server keeps, for telling after a kill
// whether a receipt's job reached the printer's queue: QPrinter hands a job
// over and says nothing more of it. On Linux the server is CUPS, asked
// through its own library; Windows builds this without CUPS, and there the
// list is always empty: all there is of a job is what QPrinter said while
// the program ran, so a print cut short there stays interrupted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace impressao {

// How a job stands: waiting, held or printing; printed; cancelled or aborted.
enum class EstadoTrabalho { NaFila, Concluido, Falhou };

struct TTrabalho {
  int id = 0;
  EstadoTrabalho estado = EstadoTrabalho::NaFila;
  std::int64_t criadoEm = 0;  // seconds since 1970, UTC
};

// The jobs the calling user sent to the queue `fila` under the title
// `titulo`, finished or not, oldest first; none when the server cannot be
// asked (not running, no such queue) or there is no such server.
[[nodiscard]] std::vector<TTrabalho> TrabalhosNaFila(const std::string& fila, const std::string& titulo);

}  // namespace impressao
