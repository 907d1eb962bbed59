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

// Draws the whole receipt; the canvas is borrowed. The amount is written
// from its centavos under the program's format settings. It leaves the
// canvas with font "Arial" 10 bold, a solid pen of width 1 and a clear brush.
void ImprimirRecibo(Canvas& canvas, const recibo::TRecibo& recibo);

}  // namespace impressao
