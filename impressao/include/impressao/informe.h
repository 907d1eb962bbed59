// The year's statement of payments ("Informe de pagamentos - 2026"): for
// each payer the receipts of the year (number, date, what it refers to,
// amount), the total of each month and of the year; cancelled receipts are
// left out of the totals and listed apart. A4 portrait, drawn in
// millimetres, one payer's section starting on a page of its own.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recibo/recibo.h"

class QIODevice;

namespace impressao {

class Canvas;
class TTimbre;

// One payer's year.
struct TResumoPagador {
  std::string pagador;
  std::string emitente;  // the issuer of the payer's newest receipt of the year
  std::string cpfCnpj;
  std::vector<recibo::TRecibo> recibos;    // counted, in date order
  std::vector<recibo::TRecibo> cancelados;  // listed apart
  std::array<std::int64_t, 12> totalMes{};  // centavos, January first
  std::int64_t totalAno = 0;
};

// The receipts of one year, ordered by payer, date and number (as the book
// gives them), grouped per payer; `cancelado` tells a cancelled receipt.
// Receipts whose date is no calendar date count in no month but in the year.
[[nodiscard]] std::vector<TResumoPagador> ResumirAno(const std::vector<recibo::TRecibo>& recibos,
                                                     const std::function<bool(const recibo::TRecibo&)>& cancelado);

// "Informe de pagamentos - 2026".
[[nodiscard]] std::string TituloInforme(int ano);

// Draws the statement from the canvas origin (a page's top-left corner) on
// pages `alturaMm` high, asking the canvas for new pages as it goes; each
// page carries `timbre` in its top margin when there is one.
void DesenharInforme(Canvas& canvas, int ano, const std::vector<TResumoPagador>& resumo, double alturaMm,
                     const TTimbre* timbre = nullptr);

// The statement as a PDF of A4 pages, with the letterhead in use
// (TimbreEmUso). Throws std::runtime_error when the
// PDF cannot be drawn.
void GravarInformePdf(QIODevice& destino, int ano, const std::vector<TResumoPagador>& resumo);

}  // namespace impressao
