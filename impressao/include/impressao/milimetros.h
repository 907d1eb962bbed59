// Rectangles, horizontal lines and one-line texts placed in millimetres on a
// canvas, x to the right and y downwards from the canvas origin. The caller
// sets the font, the pen style and the brush style; these set only the pen
// width. Nothing here checks its input: the canvas's errors propagate.
#pragma once

#include <cstdint>
#include <string_view>

#include "impressao/canvas.h"

namespace impressao {

// Horizontal alignment of a text in its rectangle; any other value centres.
enum class Alinhamento : int { AlinharEsquerda = 0, AlinharDireita = 1, AlinharCentro = 2 };

// nearest(fator × mm): the product at extended precision, to the nearest
// integer with halves to even, saturated to 32 bits (NaN gives 0).
[[nodiscard]] std::int32_t MmParaPixels(float fator, double mm);

// The drawing context of one drawing: reads the canvas's resolution once and
// keeps its pixels per millimetre in single precision.
class CanvasMilimetrado {
 public:
  explicit CanvasMilimetrado(Canvas& canvas);

  [[nodiscard]] Canvas& canvas() const { return canvas_; }
  [[nodiscard]] float PixelsPorMmX() const { return pixelsPorMmX_; }
  [[nodiscard]] float PixelsPorMmY() const { return pixelsPorMmY_; }

  // Far edges are the near edge plus the rounded size, so equal millimetre
  // sizes give equal pixel sizes wherever they stand.
  [[nodiscard]] RetanguloPixels RetanguloEmPixels(double x, double y, double largura,
                                                  double altura) const;
  // Sets the pen width (it stays so afterwards) and outlines the rectangle.
  void DesenharRetangulo(const RetanguloPixels& retangulo, std::uint8_t larguraCaneta);
  void DesenharCaixa(std::uint8_t larguraCaneta, double x, double y, double largura,
                     double altura);
  // One line aligned in the rectangle and centred vertically, clipped to it.
  // A width or height not above zero takes the text's own extent.
  void DesenharTexto(std::string_view texto, Alinhamento alinhamento, double x, double y,
                     double largura, double altura);
  // The rectangle's outline with pen width 1, the text inset by 1 mm.
  void DesenharTextoEmCaixa(std::string_view texto, Alinhamento alinhamento, double x, double y,
                            double largura, double altura);
  // As DesenharTextoEmCaixa when the text fits between the box's inner edges
  // in the font as it stands at `pontos`. A longer text is condensed (font
  // stretch down to EsticamentoMinimo percent) and then, if still too long,
  // set in a smaller whole size (down to TamanhoMinimo points) at the widest
  // stretch that then fits: just enough to fit, on its one line, centred
  // vertically as before. Only beyond both limits is it cut. The canvas is
  // left at `pontos` and its normal stretch.
  void DesenharTextoAjustadoEmCaixa(std::string_view texto, Alinhamento alinhamento, double x,
                                    double y, double largura, double altura, int pontos);
  // Whether DesenharTextoAjustadoEmCaixa prints `texto` whole in a box of
  // `largura`: it fits at TamanhoMinimo points and EsticamentoMinimo. The
  // canvas is left at `pontos` and its normal stretch.
  [[nodiscard]] bool CabeAjustado(std::string_view texto, double largura, int pontos);
  // As DesenharTextoAjustadoEmCaixa without the box: the text fitted to the
  // whole rectangle.
  void DesenharTextoAjustado(std::string_view texto, Alinhamento alinhamento, double x, double y,
                             double largura, double altura, int pontos);
  static constexpr int EsticamentoMinimo = 60;
  static constexpr int TamanhoMinimo = 6;

  // From (x, y) to (x + comprimento, y), with the pen as it stands.
  void DesenharLinhaHorizontal(double x, double y, double comprimento);

 private:
  // The largest size down to TamanhoMinimo, and at it the widest stretch
  // down to EsticamentoMinimo, at which `texto` is at most `disponivel`
  // pixels wide; the canvas is left so (at the smallest when none fits).
  void AjustarFonte(std::string_view texto, long long disponivel, int pontos);
  Canvas& canvas_;
  const float pixelsPorMmX_;
  const float pixelsPorMmY_;
};

}  // namespace impressao
