// The receipt the tests and benchmarks draw.
#pragma once

#include "recibo/recibo.h"

namespace impressao::teste {

// The data the real drawings are made from; its words are all different but
// for the two "Endereço" labels.
inline recibo::TRecibo DadosDaPagina() {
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

}  // namespace impressao::teste
