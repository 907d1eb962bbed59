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

// The line under the frame: the caption and the maker's host.
[[nodiscard]] std::string TextoRodape();

// "PLACE, LONG DATE" in capitals under the program's format settings; a date
// that is not a calendar date leaves ", " alone after the place.
[[nodiscard]] std::string TextoLocalData(const DadosRecibo& dados);

// Draws the whole receipt; the canvas is borrowed. It leaves the canvas with
// font "Arial" 10 bold, a solid pen of width 1 and a clear brush.
void ImprimirRecibo(Canvas& canvas, const DadosRecibo& dados);

}  // namespace impressao
