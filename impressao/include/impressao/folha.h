// The sheet around the receipt: its number, the copy marks, a reprint's
// mark, and two copies on one sheet with a dashed cut line between them.
// The receipt itself is ImprimirRecibo's, drawn unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "impressao/canvas.h"
#include "impressao/recibo.h"

namespace impressao {

// Height of one receipt from the canvas origin: the frame (3 to 123 mm) and
// the footer line under it.
inline constexpr double kAlturaReciboMm = 128.0;

// The number of a receipt shown before it is issued (a preview): no number
// is taken yet, and the paper says "Nº (a emitir)".
inline constexpr std::int64_t kNumeroAEmitir = -1;

// "Nº 000123": the receipt's number as people read it; "Nº (a emitir)" for
// kNumeroAEmitir.
[[nodiscard]] std::string TextoNumero(std::int64_t numero);

// The mark across a cancelled receipt: "CANCELADO" in light grey, large and
// diagonal, centred on the frame; drawn under the receipt's texts so that
// they stay legible.
inline constexpr int kGrausCancelado = 30;
inline constexpr int kPontosCancelado = 60;
inline constexpr std::uint32_t kCorCancelado = 0xD0D0D0;
void DesenharCancelado(Canvas& canvas);

// True when a sheet whose printable area is `alturaMm` high takes two
// copies: the second one starts at half the height.
[[nodiscard]] bool CabemDuasVias(double alturaMm);

// In the title band, 10 pt bold, level with "Valor": the receipt's number
// left-aligned at 10 mm (none for number 0, a receipt not booked; "Nº (a
// emitir)" for kNumeroAEmitir), then
// `via` ("1ª VIA"), then "REIMPRESSÃO" for a reprint, 4 mm apart; what is
// empty or off is left out. Under them, 8 pt from 10.5 mm down, what a
// correction replaces: "Substitui o recibo Nº 000015".
inline constexpr double kTopoSubstitui = 10.5;
void DesenharMarcas(Canvas& canvas, const recibo::TRecibo& recibo, std::string_view via);

// One sheet: the receipt and its marks; with `duasVias` on a sheet tall
// enough (CabemDuasVias), the same receipt again moved down by half the
// height, marked "1ª VIA" and "2ª VIA", with a dashed line across the frame's
// width at half the height. A cancelled receipt carries DesenharCancelado
// under each copy. Each copy carries `timbre` when there is one. Returns
// the number of copies drawn.
int ImprimirFolha(Canvas& canvas, const recibo::TRecibo& recibo, bool duasVias, double alturaMm,
                  const TTimbre* timbre = nullptr);

// A canvas that passes everything on to another one moved down by `dy`
// device pixels.
class CanvasDeslocado final : public Canvas {
 public:
  CanvasDeslocado(Canvas& base, int dy) : base_(base), dy_(dy) {}
  [[nodiscard]] int PixelsPorPolegadaX() const override { return base_.PixelsPorPolegadaX(); }
  [[nodiscard]] int PixelsPorPolegadaY() const override { return base_.PixelsPorPolegadaY(); }
  void DefinirNomeFonte(std::string_view nome) override { base_.DefinirNomeFonte(nome); }
  void DefinirTamanhoFonte(int pontos) override { base_.DefinirTamanhoFonte(pontos); }
  void DefinirNegrito(bool negrito) override { base_.DefinirNegrito(negrito); }
  void DefinirEsticamentoFonte(int percentual) override { base_.DefinirEsticamentoFonte(percentual); }
  void DefinirCanetaSolida() override { base_.DefinirCanetaSolida(); }
  void DefinirPincelTransparente() override { base_.DefinirPincelTransparente(); }
  void DefinirLarguraCaneta(std::uint8_t pixels) override { base_.DefinirLarguraCaneta(pixels); }
  void DefinirCor(std::uint32_t rgb) override { base_.DefinirCor(rgb); }
  void Retangulo(const RetanguloPixels& r) override {
    base_.Retangulo({r.esquerda, r.topo + dy_, r.direita, r.base + dy_});
  }
  [[nodiscard]] TamanhoTexto MedirTexto(std::string_view texto) override {
    return base_.MedirTexto(texto);
  }
  void Texto(const RetanguloPixels& r, int x, int y, std::string_view texto) override {
    base_.Texto({r.esquerda, r.topo + dy_, r.direita, r.base + dy_}, x, y + dy_, texto);
  }
  void TextoGirado(int x, int y, int graus, std::string_view texto) override {
    base_.TextoGirado(x, y + dy_, graus, texto);
  }
  void MoverPara(int x, int y) override { base_.MoverPara(x, y + dy_); }
  void LinhaPara(int x, int y) override { base_.LinhaPara(x, y + dy_); }
  bool NovaPagina() override { return base_.NovaPagina(); }
  void Timbre(const RetanguloPixels& r, const TTimbre& timbre) override {
    base_.Timbre({r.esquerda, r.topo + dy_, r.direita, r.base + dy_}, timbre);
  }

 private:
  Canvas& base_;
  int dy_;
};

}  // namespace impressao
