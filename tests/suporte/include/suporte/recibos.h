// The receipts the tests and benchmarks draw and book.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "recibo/recibo.h"

namespace suporte {

// The fields of the form that every sample receipt fills, in the form's
// order.
struct TCamposRecibo {
  std::int64_t valorCentavos = 0;
  std::string pagador;
  std::string enderecoPagador;
  std::string valorExtenso;
  std::string referente;
  std::string emitente;
  std::string cpfCnpj;
  std::string enderecoEmitente;
  std::string local;
  std::string data;
};

// A receipt of those fields, the rest as a new receipt has it.
[[nodiscard]] inline recibo::TRecibo ReciboCom(TCamposRecibo c) {
  recibo::TRecibo r;
  r.valorCentavos = c.valorCentavos;
  r.pagador = std::move(c.pagador);
  r.enderecoPagador = std::move(c.enderecoPagador);
  r.valorExtenso = std::move(c.valorExtenso);
  r.referente = std::move(c.referente);
  r.emitente = std::move(c.emitente);
  r.cpfCnpj = std::move(c.cpfCnpj);
  r.enderecoEmitente = std::move(c.enderecoEmitente);
  r.local = std::move(c.local);
  r.data = std::move(c.data);
  return r;
}

// The data the real drawings are made from; its words are all different but
// for the two "Endereço" labels.
[[nodiscard]] inline recibo::TRecibo DadosDaPagina() {
  return ReciboCom({123450 /* "1.234,50" */, "joão da silva", "rua das flores, 10",
                    "MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS", "aluguel de março", "maria & filhos",
                    "123.456.789-09", "av. brasil, 500", "são paulo", "2024-03-05"});
}

// A receipt with every field filled, as the book's tests book it.
[[nodiscard]] inline recibo::TRecibo ReciboDoLivro(std::string pagador, std::int64_t centavos = 10000,
                                                   std::string data = "2026-12-16") {
  recibo::TRecibo r = ReciboCom({centavos, std::move(pagador), "RUA DAS FLORES, 10", "CEM REAIS", "ALUGUEL DE MARÇO",
                                 "MARIA & FILHOS", "111.444.777-35", "AV. BRASIL, 500", "SÃO PAULO", std::move(data)});
  r.saida = "PDF";
  return r;
}

// The fullest receipts the window takes, by name: ten items in the table
// beside a long place and date, a PIX payment, a reprint's and a
// correction's marks; the longest texts; a few items, none, four; the
// payer's CPF/CNPJ and e-mail.
[[nodiscard]] inline std::vector<std::pair<std::string, recibo::TRecibo>> RecibosMaisCheios() {
  recibo::TRecibo cheio = suporte::DadosDaPagina();
  cheio.numero = 16;
  cheio.reimpressao = true;
  cheio.substitui = 15;
  cheio.local = "São José dos Campos - SP";
  cheio.data = "2026-12-16";
  cheio.formaPagamento = "PIX";
  cheio.referenciaPagamento = "E00000000202612161200123456789AB";
  cheio.itens = {{"Aluguel dezembro/2026", 150000}, {"Condomínio", 45000}, {"IPTU", 12000},
                 {"Água", 8530},  {"Luz", 14217}, {"Gás", 6000}, {"Taxa de lixo", 2500},
                 {"Fundo de reserva", 4500}, {"Multa atraso 2%", 5800}, {"Juros", 1200}};
  cheio.valorCentavos = recibo::SomaItens(cheio.itens);
  recibo::TRecibo longos = cheio;
  longos.local = std::string(50, 'W');
  // The items' dialog takes 26 characters and 999.999.999,99 an item.
  for (recibo::TItem& item : longos.itens) {
    item.descricao = std::string(26, 'W');
    item.centavos = 99'999'999'999;
  }
  longos.valorCentavos = recibo::SomaItens(longos.itens);
  for (std::string* campo : {&longos.pagador, &longos.enderecoPagador, &longos.referente, &longos.enderecoEmitente}) {
    *campo = std::string(80, 'W');
  }
  longos.emitente = std::string(40, 'W');
  recibo::TRecibo poucosItens = cheio;
  poucosItens.itens.resize(3);
  poucosItens.valorCentavos = recibo::SomaItens(poucosItens.itens);
  recibo::TRecibo semItens = longos;
  semItens.itens.clear();
  semItens.referente = std::string(80, 'W');
  recibo::TRecibo quatroItens = longos;
  quatroItens.itens.resize(4);
  quatroItens.valorCentavos = recibo::SomaItens(quatroItens.itens);
  // The payer's CPF/CNPJ and e-mail beside "Recebi(emos) de": as typed, and
  // at their longest (an alphanumeric CNPJ, an address of 80 characters).
  recibo::TRecibo comPagador = cheio;
  comPagador.cpfCnpjPagador = "123.456.789-09";
  comPagador.emailPagador = "maria.souza@provedor.com.br";
  recibo::TRecibo longosComPagador = longos;
  longosComPagador.cpfCnpjPagador = "12.ABC.345/01DE-35";
  longosComPagador.emailPagador = std::string(60, 'w') + "@" + std::string(15, 'w') + ".com";
  return {{"cheio", cheio},
          {"longos", longos},
          {"poucos itens", poucosItens},
          {"sem itens", semItens},
          {"quatro itens", quatroItens},
          {"com dados do pagador", comPagador},
          {"longos com dados do pagador", longosComPagador}};
}

}  // namespace suporte
