// The print command: print dialog, job title, one page with one receipt.
#pragma once

#include <functional>

#include "impressao/recibo.h"

class QPrinter;
class QWidget;

namespace impressao {

// The job title under which the print queue lists every receipt.
inline constexpr const char* TituloTrabalho = "Quarvel Recibo";

// The program's one printer (high resolution), created on first use and kept
// until the application object goes, so that the printer, paper and copies
// chosen in the dialog stay chosen for the next receipt.
[[nodiscard]] QPrinter& Impressora();

// Shows the system print dialog over `pai`; on acceptance prints one page
// under the job title "Quarvel Recibo", drawing from `lerDados()` read after
// the dialog, with the origin at the top-left corner of the printable area.
// Returns false, having printed nothing, when the user cancels.
// The document is ended also when drawing fails; the error then propagates.
// A printer that cannot start or finish the job raises std::runtime_error.
bool ExecutarImpressao(QWidget* pai, const std::function<DadosRecibo()>& lerDados);

}  // namespace impressao
