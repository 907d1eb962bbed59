// The print command: print dialog, job title, one page with one receipt.
#pragma once

#include <functional>
#include <optional>

#include "impressao/folha.h"
#include "impressao/recibo.h"

class QIODevice;
class QPageLayout;
class QPrinter;
class QWidget;

namespace impressao {

// The job title under which the print queue lists every receipt: the
// program's name, "Quarvel Recibo".
extern const char TituloTrabalho[];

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

// A receipt of the book going out through the print dialog.
struct Emissao {
  std::function<DadosRecibo()> lerDados;
  // Once the dialog is accepted, before the page starts, with the printer
  // chosen: books the receipt and gives the marks to print, or nothing to
  // abandon the job (nothing is printed).
  std::function<std::optional<MarcasRecibo>(const QPrinter&)> aoAceitar;
  // After the job: true when the page went to the printer; false when it
  // could not start, be drawn or be finished (the error then propagates).
  std::function<void(bool)> aoConcluir;
  // The "Duas vias por folha" check box on the dialog's extra tab "Recibo":
  // shown with this state, and the user's choice once the dialog is accepted.
  bool duasVias = false;
};

// The print command of a receipt of the book: ExecutarImpressao's dialog,
// job title and page, with the extra tab, the booking between the dialog and
// the page, and the sheet of ImprimirFolha. Returns false when the user
// cancels the dialog or aoAceitar abandons the job.
bool ExecutarEmissao(QWidget* pai, Emissao& emissao);

// The page of a PDF of the receipt: the paper of the program's printer once
// a print dialog has chosen one, A4 before; the origin at the page's corner.
[[nodiscard]] QPageLayout PaginaPdf();

// Writes the sheet of ImprimirFolha as a one-page PDF on `PaginaPdf()`.
// Throws std::runtime_error when the PDF cannot be drawn.
void GravarPdf(QIODevice& destino, const DadosRecibo& dados, const MarcasRecibo& marcas,
               bool duasVias);

}  // namespace impressao
