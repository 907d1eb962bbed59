// The drawing surface the receipt is laid out on: the few operations of a
// device canvas that the millimetre primitives need, in device pixels.
#pragma once

#include <cstdint>
#include <string_view>

namespace impressao {

class TTimbre;

// A rectangle in device pixels. Its outline and its clip cover the pixels
// from esquerda to direita and from topo to base (see Canvas::Retangulo).
struct RetanguloPixels {
  std::int32_t esquerda = 0;
  std::int32_t topo = 0;
  std::int32_t direita = 0;
  std::int32_t base = 0;
  friend bool operator==(const RetanguloPixels&, const RetanguloPixels&) = default;
};

// Width and height in pixels of one line of text in the current font.
struct TamanhoTexto {
  int largura = 0;
  int altura = 0;
  friend bool operator==(const TamanhoTexto&, const TamanhoTexto&) = default;
};

// A canvas of known resolution, borrowed by whoever draws on it. Texts are
// UTF-8. Font, pen and brush are canvas state: they last until changed.
class Canvas {
 public:
  virtual ~Canvas() = default;

  [[nodiscard]] virtual int PixelsPorPolegadaX() const = 0;
  [[nodiscard]] virtual int PixelsPorPolegadaY() const = 0;

  virtual void DefinirNomeFonte(std::string_view nome) = 0;
  // Points, turned into pixels at the canvas's own resolution.
  virtual void DefinirTamanhoFonte(int pontos) = 0;
  virtual void DefinirNegrito(bool negrito) = 0;
  // Horizontal stretch of the font in percent of its normal width (100).
  virtual void DefinirEsticamentoFonte(int percentual) = 0;
  virtual void DefinirCanetaSolida() = 0;
  // Rectangles become outlines: their inside is left as it was.
  virtual void DefinirPincelTransparente() = 0;
  virtual void DefinirLarguraCaneta(std::uint8_t pixels) = 0;
  // Colour of the pen and of texts, 0xRRGGBB; black (0) until changed.
  virtual void DefinirCor(std::uint32_t rgb) = 0;

  // Outline with the current pen, its line on the pixel columns esquerda and
  // direita and the pixel rows topo and base (for a pen of one pixel).
  virtual void Retangulo(const RetanguloPixels& retangulo) = 0;
  [[nodiscard]] virtual TamanhoTexto MedirTexto(std::string_view texto) = 0;
  // One line, top-left corner at (x, y), on a transparent background, "&"
  // printed as it is, clipped to the pixels esquerda..direita-1 and
  // topo..base-1 of `recorte`.
  virtual void Texto(const RetanguloPixels& recorte, int x, int y, std::string_view texto) = 0;
  // One line whose centre is (x, y), turned `graus` degrees anticlockwise
  // about it, on a transparent background and not clipped.
  virtual void TextoGirado(int x, int y, int graus, std::string_view texto) = 0;
  virtual void MoverPara(int x, int y) = 0;
  // Line from the pen position to (x, y), both ends drawn; the pen moves there.
  virtual void LinhaPara(int x, int y) = 0;
  // Ends the page and goes on on a new one, state kept, on a device of
  // pages (a printer, a PDF). False where the device has one page only.
  virtual bool NovaPagina() { return false; }
  // The letterhead stretched over the pixels esquerda..direita-1 and
  // topo..base-1 of `caixa`. A canvas that draws no pictures leaves it out.
  virtual void Timbre(const RetanguloPixels& /*caixa*/, const TTimbre& /*timbre*/) {}
};

}  // namespace impressao
