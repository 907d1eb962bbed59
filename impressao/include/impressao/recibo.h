// The receipt layout: one receipt drawn in millimetres on any canvas.
#pragma once

#include <string>

#include "recibo/recibo.h"

namespace impressao {

class Canvas;

// The line under the frame: the caption and the maker's host.
[[nodiscard]] std::string TextoRodape();

// "PLACE, LONG DATE" in capitals under the program's format settings; a date
// that is not a calendar date leaves ", " alone after the place.
[[nodiscard]] std::string TextoLocalData(const recibo::TRecibo& recibo);

// How it was paid, as the paper says it: "Pago em PIX - E2E E0000...",
// "Pago em Cheque - Nº 123456", "Pago em Dinheiro"; empty when not stated.
[[nodiscard]] std::string TextoPagamento(const recibo::TRecibo& recibo);

// Draws the whole receipt; the canvas is borrowed. The amount is written
// from its centavos under the program's format settings. It leaves the
// canvas with font "Arial" 10 bold, a solid pen of width 1 and a clear brush.
// A stated payment form goes on one line, 8 pt, left of the signature line
// (x 10 to 105 mm, level with "Assinatura"); without one nothing is drawn
// there.
void ImprimirRecibo(Canvas& canvas, const recibo::TRecibo& recibo);

}  // namespace impressao
