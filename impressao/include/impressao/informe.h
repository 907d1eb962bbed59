// The year's statement of payments ("Informe de pagamentos - 2026"): for
// each payer (with the payer's CPF/CNPJ) the receipts of the year (number,
// date, what it refers to, amount), the total of each month and of the
// year, and the totals of each kind of item (aluguel, condomínio, IPTU...)
// per month and for the year; cancelled receipts are left out of the
// totals and listed apart. The statement of every payer begins with a page
// of the months' totals across all of them. A4 portrait, drawn in
// millimetres, one payer's section starting on a page of its own.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "recibo/recibo.h"

class QIODevice;

namespace impressao {

class Canvas;
class TTimbre;

// The kind an item counts under: `chave` tells kinds apart, `nome` is shown.
struct TEspecie {
  std::string chave;
  std::string nome;
};
// The kind of an item from its description.
using EspecieDoTexto = std::function<TEspecie(std::string_view descricao)>;

// One kind's totals in centavos, January first.
struct TTotalEspecie {
  std::string chave;
  std::string nome;
  std::array<std::int64_t, 12> totalMes{};
  std::int64_t totalAno = 0;
};

// One payer's year.
struct TResumoPagador {
  std::string pagador;
  // Of the payer's newest receipt of the year that counts (of a cancelled
  // one only for a payer with none that counts): its issuer, the issuer's
  // CPF/CNPJ, and the payer's, of the newest such receipt that has one.
  std::string emitente;
  std::string cpfCnpj;
  std::string cpfCnpjPagador;
  std::vector<TTotalEspecie> especies;  // in the order first met
  std::vector<recibo::TRecibo> recibos;    // counted, in date order
  std::vector<recibo::TRecibo> cancelados;  // listed apart
  std::array<std::int64_t, 12> totalMes{};  // centavos, January first
  std::int64_t totalAno = 0;
};

// The receipts of one year, ordered by payer, date and number (as the book
// gives them), grouped per payer; `cancelado` tells a cancelled receipt.
// Receipts whose date is no calendar date count in no month but in the year.
// Each item counts under the kind `especie` gives its description (without
// it, its description in capitals); a receipt without items under what it
// refers to, or "Outros" when that is empty.
// The receipts are moved into their sections (hand them over with std::move
// where they are not needed after).
[[nodiscard]] std::vector<TResumoPagador> ResumirAno(std::vector<recibo::TRecibo> recibos,
                                                     const std::function<bool(const recibo::TRecibo&)>& cancelado,
                                                     const EspecieDoTexto& especie = {});

// The months' totals across every payer of `resumo`, and the year's; the
// payers and receipts counted (a payer of only cancelled receipts is none).
struct TTotaisGerais {
  std::array<std::int64_t, 12> totalMes{};
  std::int64_t totalAno = 0;
  std::size_t recibos = 0;
  std::size_t pagadores = 0;
};
[[nodiscard]] TTotaisGerais TotaisGerais(const std::vector<TResumoPagador>& resumo);

// How the statement is drawn: with the first page of every payer's totals
// (the statement of every payer), and `continuar`, asked after each
// payer's section with the sections drawn so far, stops it by returning
// false (DesenharInforme then throws InformeInterrompido).
struct TOpcoesInforme {
  bool paginaGeral = false;
  std::function<bool(std::size_t feitos)> continuar;
  const TTimbre* timbre = nullptr;  // the letterhead of every page; none when null
};
class InformeInterrompido : public std::runtime_error {
 public:
  InformeInterrompido() : std::runtime_error("informe interrompido") {}
};

// "Informe de pagamentos - 2026".
[[nodiscard]] std::string TituloInforme(int ano);

// Draws the statement from the canvas origin (a page's top-left corner) on
// pages `alturaMm` high, asking the canvas for new pages as it goes; each
// page carries `opcoes.timbre` in its top margin when there is one.
void DesenharInforme(Canvas& canvas, int ano, const std::vector<TResumoPagador>& resumo, double alturaMm,
                     const TOpcoesInforme& opcoes = {});

// The statement as a PDF of A4 pages, with the letterhead in use
// (TimbreEmUso). Throws std::runtime_error when the
// PDF cannot be drawn.
void GravarInformePdf(QIODevice& destino, int ano, const std::vector<TResumoPagador>& resumo,
                      const TOpcoesInforme& opcoes = {});

}  // namespace impressao
