// The sheet onto a paged device that somebody else has chosen and set up (a
// printer, a PDF): drawing only, with Qt GUI and nothing of the print dialog,
// so that whatever issues a receipt without a window can draw it.
#pragma once

#include <QString>
#include <functional>

#include "impressao/folha.h"
#include "recibo/recibo.h"

class QIODevice;
class QPageLayout;
class QPagedPaintDevice;

namespace impressao {

// The page of a PDF while no printer has been chosen: A4 upright, no
// margins (the origin at the page's corner).
[[nodiscard]] QPageLayout PaginaA4();

// Draws one page on `dispositivo` as one document, by `desenhar` on a canvas
// whose origin is the top-left corner of the device's paint area, given the
// height of that area in millimetres. The document is ended also when
// drawing fails; the error then propagates. A device that cannot start or
// finish the document raises std::runtime_error naming it as `nome`.
void ImprimirPagina(QPagedPaintDevice& dispositivo, const QString& nome,
                    const std::function<void(Canvas&, double alturaMm)>& desenhar);

// ImprimirPagina of the sheet of ImprimirFolha.
void ImprimirFolhaEm(QPagedPaintDevice& dispositivo, const QString& nome, const recibo::TRecibo& recibo,
                     bool duasVias);

// Writes a one-page PDF on `pagina` titled `titulo`, drawn by `desenhar` as
// ImprimirPagina draws. Throws std::runtime_error when it cannot be drawn.
void GravarPaginaPdf(QIODevice& destino, const QString& titulo, const QPageLayout& pagina,
                     const std::function<void(Canvas&, double alturaMm)>& desenhar);

// Writes the sheet of ImprimirFolha as a one-page PDF on `pagina`. Throws
// std::runtime_error when the PDF cannot be drawn.
void GravarPdf(QIODevice& destino, const recibo::TRecibo& recibo, bool duasVias, const QPageLayout& pagina);

}  // namespace impressao
