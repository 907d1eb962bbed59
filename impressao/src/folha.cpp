#include "impressao/folha.h"

#include "impressao/milimetros.h"
#include "impressao/textos.h"

namespace impressao {

namespace {

// The cut line: dashes of 3 mm, 2 mm apart, across the frame's width.
constexpr double kTraco = 3.0;
constexpr double kVao = 2.0;
constexpr double kInicioCorte = 8.0;
constexpr double kFimCorte = 193.0;

void DesenharLinhaCorte(CanvasMilimetrado& mm, double y) {
  Canvas& canvas = mm.canvas();
  canvas.DefinirCanetaSolida();
  canvas.DefinirLarguraCaneta(1);
  const int py = MmParaPixels(mm.PixelsPorMmY(), y);
  for (double x = kInicioCorte; x < kFimCorte; x += kTraco + kVao) {
    const double fim = x + kTraco < kFimCorte ? x + kTraco : kFimCorte;
    canvas.MoverPara(MmParaPixels(mm.PixelsPorMmX(), x), py);
    canvas.LinhaPara(MmParaPixels(mm.PixelsPorMmX(), fim), py);
  }
}

}  // namespace

std::string TextoNumero(std::int64_t numero) {
  if (numero == kNumeroAEmitir) return "Nº (a emitir)";
  return "Nº " + recibo::NumeroSeisDigitos(numero);
}

void DesenharCancelado(Canvas& canvas) {
  CanvasMilimetrado mm(canvas);
  canvas.DefinirNomeFonte("Arial");
  canvas.DefinirTamanhoFonte(kPontosCancelado);
  canvas.DefinirNegrito(true);
  canvas.DefinirCor(kCorCancelado);
  // The centre of the frame (8..193 mm across, 3..123 mm down).
  canvas.TextoGirado(MmParaPixels(mm.PixelsPorMmX(), 100.5), MmParaPixels(mm.PixelsPorMmY(), 63),
                     kGrausCancelado, "CANCELADO");
  canvas.DefinirCor(0x000000);
}

bool CabemDuasVias(double alturaMm) { return alturaMm / 2 >= kAlturaReciboMm; }

void DesenharMarcas(Canvas& canvas, const recibo::TRecibo& marcas, std::string_view via) {
  CanvasMilimetrado mm(canvas);
  canvas.DefinirNomeFonte("Arial");
  canvas.DefinirTamanhoFonte(10);
  canvas.DefinirNegrito(true);
  double x = 10;
  auto marca = [&](std::string_view texto) {
    mm.DesenharTexto(texto, Alinhamento::AlinharEsquerda, x, 6, 0, 0);
    x += static_cast<float>(canvas.MedirTexto(texto).largura) / mm.PixelsPorMmX() + 4;
  };
  if (marcas.numero > 0 || marcas.numero == kNumeroAEmitir) marca(TextoNumero(marcas.numero));
  if (!via.empty()) marca(via);
  if (marcas.reimpressao) marca("REIMPRESSÃO");
  if (marcas.substitui > 0) {
    // Free space between the marks and the first label (15 mm).
    canvas.DefinirTamanhoFonte(8);
    canvas.DefinirNegrito(false);
    mm.DesenharTexto(i18n::Formatar(textos::ssubstitui, {recibo::NumeroSeisDigitos(marcas.substitui)}),
                     Alinhamento::AlinharEsquerda, 10, kTopoSubstitui, 0, 0);
  }
}

int ImprimirFolha(Canvas& canvas, const recibo::TRecibo& dados, bool duasVias, double alturaMm,
                  const TTimbre* timbre) {
  const bool cancelado = dados.situacao == recibo::Situacao::Cancelado;
  if (!duasVias || !CabemDuasVias(alturaMm)) {
    if (cancelado) DesenharCancelado(canvas);
    ImprimirRecibo(canvas, dados, timbre);
    DesenharMarcas(canvas, dados, {});
    return 1;
  }
  if (cancelado) DesenharCancelado(canvas);
  ImprimirRecibo(canvas, dados, timbre);
  DesenharMarcas(canvas, dados, "1ª VIA");
  CanvasMilimetrado mm(canvas);
  DesenharLinhaCorte(mm, alturaMm / 2);
  CanvasDeslocado abaixo(canvas, MmParaPixels(mm.PixelsPorMmY(), alturaMm / 2));
  if (cancelado) DesenharCancelado(abaixo);
  ImprimirRecibo(abaixo, dados, timbre);
  DesenharMarcas(abaixo, dados, "2ª VIA");
  return 2;
}

}  // namespace impressao
