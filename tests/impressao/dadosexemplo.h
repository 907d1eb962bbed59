// The receipt the tests and benchmarks draw.
#pragma once

#include "impressao/recibo.h"

namespace impressao::teste {

// The data the real drawings are made from; its words are all different but
// for the two "Endereço" labels.
inline DadosRecibo DadosDaPagina() {
  DadosRecibo d;
  d.valor = "1234,5";
  d.destinatario = "joão da silva";
  d.enderecoDestinatario = "rua das flores, 10";
  d.valorExtenso = "MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS";
  d.referente = "aluguel de março";
  d.emitente = "maria & filhos";
  d.cpfCnpj = "123.456.789-09";
  d.enderecoEmitente = "av. brasil, 500";
  d.local = "são paulo";
  d.ano = 2024;
  d.mes = 3;
  d.dia = 5;
  return d;
}

}  // namespace impressao::teste
