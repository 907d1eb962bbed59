// The receipt layout: one receipt drawn in millimetres on any canvas.
#pragma once

#include <string>

namespace impressao {

class Canvas;

// The ten values the receipt is drawn from, as the window's fields hold them.
struct DadosRecibo {
  std::string valor;                 // text of edtValor (read by ValorDoTexto)
  std::string destinatario;          // edtDestinatario
  std::string enderecoDestinatario;  // edtEndDestinatario
  std::string valorExtenso;          // edtValorExtenso
  std::string referente;             // edtReferente
  std::string emitente;              // edtEmitente
  std::string cpfCnpj;               // edtCPF
  std::string enderecoEmitente;      // edtEnderecoEmitente
  std::string local;                 // edtLocal
  int ano = 2000, mes = 1, dia = 1;  // dtpData
};

// Draws the whole receipt; the canvas is borrowed.
void ImprimirRecibo(Canvas& canvas, const DadosRecibo& dados);

}  // namespace impressao
