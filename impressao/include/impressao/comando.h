// Printing a receipt: the program's one printer, choosing it (the system
// print dialog with the receipt's own tab) and the print preview; the sheet
// is drawn on it by impressao/pagina.h. Qt Print Support and Qt Widgets are
// needed by the printing module only, loaded on first use.
#pragma once

#include <QString>
#include <functional>

#include "impressao/folha.h"
#include "impressao/pagina.h"
#include "recibo/recibo.h"

class QIODevice;
class QPageLayout;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace impressao {

// The program's one printer (high resolution), created on first use and kept
// until the application object goes, so that the printer, paper and copies
// chosen in the dialog stay chosen for the next receipt. It lives in the
// printing module, loaded on the first call of any function here but
// PaginaPdf and GravarPdf; where the module cannot be loaded, these raise
// std::runtime_error saying so.
[[nodiscard]] QPrinter& Impressora();

// `Impressora()` as a device to draw on, its job title set; its queue's name
// and the file it prints to ("Imprimir para arquivo"; empty otherwise).
[[nodiscard]] QPagedPaintDevice& DispositivoImpressora();
[[nodiscard]] QString NomeImpressora();
[[nodiscard]] QString ArquivoDaImpressora();

// Shows the system print dialog of `Impressora()` over `pai`, with the extra
// tab "Recibo" and its check box "Duas vias por folha", shown as `duasVias`
// and giving back the user's choice once the dialog is accepted. The dialog
// is gone when this returns. False, with nothing changed, when the user
// cancels.
bool EscolherImpressora(QWidget* pai, bool& duasVias);

// The name the book records for where the chosen printer prints: its output
// file when it prints to a file, the queue's name otherwise.
[[nodiscard]] QString SaidaDaImpressora();

// Prints one page on `Impressora()` as one job under the job title, drawn by
// `desenhar` on a canvas whose origin is the top-left corner of the
// printable area, given the height of that area in millimetres. The document
// is ended also when drawing fails; the error then propagates. A printer
// that cannot start or finish the job raises std::runtime_error.
void ImprimirPagina(const std::function<void(Canvas&, double alturaMm)>& desenhar);

// ImprimirPagina of the sheet of ImprimirFolha.
void ImprimirNaImpressora(const recibo::TRecibo& recibo, bool duasVias);

// The page of a PDF of the receipt: the paper of the program's printer once
// a print dialog has chosen one, A4 before; the origin at the page's corner.
[[nodiscard]] QPageLayout PaginaPdf();

// What the user chose in the preview window.
enum class EscolhaPrevia { Fechar, Imprimir, SalvarPdf };

// Shows the sheet of ImprimirFolha as `Impressora()` would print it now (its
// paper, its margins, two copies when `duasVias`) in a print preview window
// over `pai`, with the number "Nº (a emitir)": nothing is printed or booked
// from it. Its "Imprimir" and "Salvar PDF" close it and say so; the caller
// then issues the receipt the normal way.
EscolhaPrevia Visualizar(QWidget* pai, const recibo::TRecibo& recibo, bool duasVias);

// GravarPdf of impressao/pagina.h on `PaginaPdf()`.
void GravarPdf(QIODevice& destino, const recibo::TRecibo& recibo, bool duasVias);

}  // namespace impressao
