// The print command: print dialog, job title, one page with one receipt.
#pragma once

#include <functional>

#include "impressao/recibo.h"

class QWidget;

namespace impressao {

// Shows the system print dialog over `pai`; on acceptance prints one page
// under the job title "Quarvel Recibo", drawing from `lerDados()` read after
// the dialog. Returns false, having printed nothing, when the user cancels.
// The document is ended also when drawing fails; the error then propagates.
bool ExecutarImpressao(QWidget* pai, const std::function<DadosRecibo()>& lerDados);

}  // namespace impressao
