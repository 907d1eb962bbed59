// The month in one step: the receipts of every payer who paid last month,
// as they would be issued now, and the issuing of those the user ticks, as
// PDFs in one folder or in one print job. A receipt that fails is said with
// its reason and leaves the others issued. Booking goes through TEmissao
// like any other receipt; nothing here asks the user anything.
#pragma once

#include <QPageLayout>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "livro/livro.h"
#include "nucleo/nucleo.h"
#include "recibo/recibo.h"

namespace nucleo {

class TEmissao;
struct TImpressoraEscolhida;

// A calendar month.
struct TMes {
  int ano = 0;
  int mes = 0;  // 1-12
  friend bool operator==(const TMes&, const TMes&) = default;
};

// The month before `mes` (January's is the December before).
[[nodiscard]] TMes MesAnterior(TMes mes);
// Whether the ISO date "2026-03-05" falls in `mes`; false for a text that is
// no date.
[[nodiscard]] bool DataNoMes(std::string_view dataIso, TMes mes);

// The receipts the month `mes` starts from, among the history's `linhas`:
// for each payer (the name as the book keeps it) the newest receipt that
// is not cancelled (a replaced one is cancelled: its replacement counts),
// by date and, on one date, by number; its number when it is dated in the
// month before `mes`. A payer whose newest valid receipt is in `mes` or
// later has been issued already and is left out. In payers' order.
[[nodiscard]] std::vector<std::int64_t> BasesDoMes(const std::vector<livro::LinhaHistorico>& linhas, TMes mes);

// The booked `recibo` as it is issued again on `hoje` (ISO date), as
// "Emitir de novo" copies it: parties, place, payer's CPF/CNPJ and e-mail,
// items and payment form kept; the months in what it refers to and in the
// items moved on (brtext::AvancarMes); no number, output, reference of a
// payment, correction or cancellation of its own.
[[nodiscard]] recibo::TRecibo ReciboDeNovo(const recibo::TRecibo& recibo, const std::string& hoje);

// The receipts of the month `mes` as they would be issued on `hoje`: the
// copies (ReciboDeNovo) of BasesDoMes over the book's receipts dated from
// the first day of the month before `mes` on. Throws livro::ErroLivro.
[[nodiscard]] std::vector<recibo::TRecibo> RecibosDoMes(const livro::TLivro& livro, TMes mes, const std::string& hoje);

// The receipt that stands for the booked `numero`: itself while it is not
// cancelled; for a cancelled one, the receipt that replaced it (following
// the chain of corrections); nothing when the chain ends in a receipt
// cancelled and not replaced. `ler` reads a receipt of the book (nothing
// when the book has none of that number). Throws livro::ErroLivro naming the
// receipt the book lacks.
[[nodiscard]] std::optional<recibo::TRecibo> ReciboEmVigor(
    std::int64_t numero, const std::function<std::optional<recibo::TRecibo>(std::int64_t)>& ler);

// One receipt of a batch that did not go out: the receipt (its payer, what
// it refers to) and why, in the user's words.
struct TFalhaLote {
  recibo::TRecibo recibo;
  std::string motivo;
};
// What became of a batch: the numbers issued, in order, and the failures.
// `interrompido`: the user stopped it; the receipts not reached were not
// issued and are in neither list.
struct TLote {
  std::vector<std::int64_t> emitidos;
  std::vector<TFalhaLote> falhas;
  bool interrompido = false;
};

// Called before each receipt of a batch with how many are done; false stops
// the batch there.
using TProgressoLote = std::function<bool(int feitos)>;

// Issues `recibos` one by one through `emitir`: Feito is issued, a refusal
// (or a question, which a batch cannot put) and anything it throws are that
// receipt's failure, and the next one goes on.
[[nodiscard]] TLote EmitirLista(const std::vector<recibo::TRecibo>& recibos,
                                const std::function<TResultado(const recibo::TRecibo&)>& emitir,
                                const TProgressoLote& progresso = {});

// The receipts as PDFs in `pasta` on `pagina`, one copy each, every file
// named as "Salvar PDF" names a kept suggestion ("Recibo 000123 -
// PAGADOR.pdf"), booked, written and checked by TEmissao::EmitirPdf. A
// receipt the book cannot take fails: nothing goes out unbooked.
[[nodiscard]] TLote EmitirPdfs(TEmissao& emissao, const std::vector<recibo::TRecibo>& recibos, const QString& pasta,
                               const QPageLayout& pagina, const TProgressoLote& progresso = {});

// The receipts in one print job on the printer chosen, a sheet each
// (TEmissao::EmitirNaImpressora of a list).
[[nodiscard]] TLote ImprimirLista(TEmissao& emissao, const std::vector<recibo::TRecibo>& recibos,
                                  const TImpressoraEscolhida& impressora, const TProgressoLote& progresso = {});

}  // namespace nucleo
