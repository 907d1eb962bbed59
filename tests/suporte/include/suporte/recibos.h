// The receipts the tests and benchmarks draw and book.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "recibo/recibo.h"

namespace suporte {

// The data the real drawings are made from; its words are all different but
// for the two "Endereço" labels.
[[nodiscard]] inline recibo::TRecibo DadosDaPagina() {
  recibo::TRecibo d;
  d.valorCentavos = 123450;  // "1.234,50"
  d.pagador = "joão da silva";
  d.enderecoPagador = "rua das flores, 10";
  d.valorExtenso = "MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS";
  d.referente = "aluguel de março";
  d.emitente = "maria & filhos";
  d.cpfCnpj = "123.456.789-09";
  d.enderecoEmitente = "av. brasil, 500";
  d.local = "são paulo";
  d.data = "2024-03-05";
  return d;
}

// A receipt with every field filled, as the book's tests book it.
[[nodiscard]] inline recibo::TRecibo ReciboDoLivro(std::string pagador, std::int64_t centavos = 10000,
                                                   std::string data = "2026-12-16") {
  recibo::TRecibo r;
  r.valorCentavos = centavos;
  r.local = "SÃO PAULO";
  r.data = std::move(data);
  r.pagador = std::move(pagador);
  r.enderecoPagador = "RUA DAS FLORES, 10";
  r.valorExtenso = "CEM REAIS";
  r.referente = "ALUGUEL DE MARÇO";
  r.emitente = "MARIA & FILHOS";
  r.cpfCnpj = "111.444.777-35";
  r.enderecoEmitente = "AV. BRASIL, 500";
  r.saida = "PDF";
  return r;
}

}  // namespace suporte
