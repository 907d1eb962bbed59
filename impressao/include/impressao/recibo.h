// The receipt layout: one receipt drawn in millimetres on any canvas.
#pragma once

#include <string>
#include <vector>

#include "recibo/recibo.h"

namespace impressao {

class Canvas;
class CanvasMilimetrado;
class TTimbre;

// The line under the frame: the caption and the maker's host.
[[nodiscard]] std::string TextoRodape();

// "PLACE, LONG DATE" in capitals under the program's format settings; a date
// that is not a calendar date leaves ", " alone after the place.
[[nodiscard]] std::string TextoLocalData(const recibo::TRecibo& recibo);

// How it was paid, as the paper says it: "Pago em PIX - E2E E0000...",
// "Pago em Cheque - Nº 123456", "Pago em Dinheiro"; empty when not stated.
[[nodiscard]] std::string TextoPagamento(const recibo::TRecibo& recibo);
// The payer's CPF/CNPJ and e-mail as the paper says them, "CPF/CNPJ:
// 123.456.789-09   E-mail: ana@exemplo.com.br"; empty when neither is stated.
[[nodiscard]] std::string TextoDadosPagador(const recibo::TRecibo& recibo);
// Where it prints: on the line of the label "Recebi(emos) de", right-aligned
// in the free band from here to 190 mm, above the payer's box (19 mm), in
// 8 pt (fitted as a box's value where it is long).
inline constexpr double kDadosPagadorX = 60, kDadosPagadorY = 15, kDadosPagadorLargura = 130,
                        kDadosPagadorAltura = 4;
inline constexpr int kPontosDadosPagador = 8;

// The items of a receipt as "Referente a" shows them, "ALUGUEL 1.500,00;
// IPTU 120,00", amounts under the program's format settings.
[[nodiscard]] std::string TextoItensRecibo(const std::vector<recibo::TItem>& itens);

// Where the items print when their text cannot fit "Referente a" even
// condensed and smaller: a table inside the frame, under the last box and
// left of the signature line, in small print; one column of up to
// kLinhasTabelaItens lines, two columns beyond that, and after the last
// item, in the last column, its total ("TOTAL 2.070,00", bold). "Referente
// a" then says textos::sreferentetabela ("CONFORME DISCRIMINAÇÃO ABAIXO"),
// and "Local, data" stands right of the table (kLocalDataComTabelaX).
inline constexpr double kTabelaItensX = 10, kTabelaItensY = 101;
inline constexpr double kTabelaItensLargura = 95, kTabelaItensAltura = 15;
inline constexpr double kTabelaItensIntervalo = 3;     // between the two columns
inline constexpr double kTabelaItensLarguraValor = 13;  // the amounts, right-aligned
inline constexpr double kTabelaItensLarguraTotal = 8;   // "TOTAL", its amount in the rest of the line
inline constexpr int kLinhasTabelaItens = 5;
inline constexpr double kAlturaLinhaTabelaItens = kTabelaItensAltura / (kLinhasTabelaItens + 1);
inline constexpr int kPontosTabelaItens = 6;
static_assert(2 * kLinhasTabelaItens >= recibo::kMaximoItens);
// "Local, data" beside the table: right-aligned in the band from here to
// 190 mm, on two lines (the place, then the date) where one is too long.
inline constexpr double kLocalDataComTabelaX = kTabelaItensX + kTabelaItensLargura + 2;
// The table of the items at that place, each text fitted to its cell.
void DesenharTabelaItens(CanvasMilimetrado& mm, const std::vector<recibo::TItem>& itens);

// Draws the whole receipt; the canvas is borrowed. The amount is written
// from its centavos under the program's format settings. It leaves the
// canvas with font "Arial" 10 bold, a solid pen of width 1 and a clear brush.
// The payer's CPF/CNPJ and e-mail, where stated, at kDadosPagadorX; without
// them nothing is drawn there.
// A stated payment form goes on one line, 8 pt, left of the signature line
// (x 10 to 105 mm, level with "Assinatura"); without one nothing is drawn
// there. A letterhead, when given, goes in its box right of "RECIBO"
// (kTimbreX.. of impressao/timbre.h) at its own proportions.
void ImprimirRecibo(Canvas& canvas, const recibo::TRecibo& recibo, const TTimbre* timbre = nullptr);

}  // namespace impressao
