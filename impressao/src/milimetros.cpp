#include "impressao/milimetros.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace impressao {

namespace {

// Pixels per inch over 25.4, worked out in double and kept in single precision.
float FatorPorMm(int pixelsPorPolegada) {
  return static_cast<float>(static_cast<double>(pixelsPorPolegada) / 25.4);
}

// 3,000,000,000 comes back as 2,147,483,647.
std::int32_t Saturar(long long valor) {
  constexpr long long menor = std::numeric_limits<std::int32_t>::min();
  constexpr long long maior = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(valor < menor ? menor : (valor > maior ? maior : valor));
}

std::int32_t Saturar(long double valor) {
  // NaN would fail both comparisons below and reach the cast, which is undefined for it.
  if (std::isnan(valor)) return 0;
  constexpr long double menor = std::numeric_limits<std::int32_t>::min();
  constexpr long double maior = std::numeric_limits<std::int32_t>::max();
  // Checked before the cast, which is undefined out of range; infinities end here too.
  if (valor <= menor) return std::numeric_limits<std::int32_t>::min();
  if (valor >= maior) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(valor);
}

}  // namespace

std::int32_t MmParaPixels(float fator, double mm) {
  // In double first: the product is off by at most 2^-53 of itself (the
  // float factor is exact in double), so farther than 2^-50 of itself from
  // a half it rounds as the extended product does, and many times faster.
  const double produto = static_cast<double>(fator) * mm;
  const double inteiro = std::rint(produto);
  const double folga = std::abs(std::abs(produto - inteiro) - 0.5);
  if (std::abs(produto) < 2e9 && folga > std::abs(produto) * 0x1p-50) return static_cast<std::int32_t>(inteiro);
  // Near a half (and for NaN, infinities, the very large), the extended
  // product decides; the default rounding mode takes halves to the even
  // neighbour.
  const long double estendido = static_cast<long double>(fator) * static_cast<long double>(mm);
  return Saturar(std::nearbyintl(estendido));
}

// The resolution is read once, so the factors hold for the life of this object.
CanvasMilimetrado::CanvasMilimetrado(Canvas& canvas)
    : canvas_(canvas),
      pixelsPorMmX_(FatorPorMm(canvas.PixelsPorPolegadaX())),
      pixelsPorMmY_(FatorPorMm(canvas.PixelsPorPolegadaY())) {}

RetanguloPixels CanvasMilimetrado::RetanguloEmPixels(double x, double y, double largura,
                                                     double altura) const {
  RetanguloPixels r;
  r.esquerda = MmParaPixels(pixelsPorMmX_, x);
  r.topo = MmParaPixels(pixelsPorMmY_, y);
  // The width is rounded alone and added to the rounded left edge, so equal widths give equal
  // pixels wherever they start. With 10 pixels per mm, x 0.25 and width 0.25 end at 2 + 2 = 4, not
  // at the 5 that 0.5 mm would give.
  r.direita = Saturar(static_cast<long long>(r.esquerda) + MmParaPixels(pixelsPorMmX_, largura));
  r.base = Saturar(static_cast<long long>(r.topo) + MmParaPixels(pixelsPorMmY_, altura));
  return r;
}

void CanvasMilimetrado::DesenharRetangulo(const RetanguloPixels& retangulo,
                                          std::uint8_t larguraCaneta) {
  canvas_.DefinirLarguraCaneta(larguraCaneta);
  canvas_.Retangulo(retangulo);
}

void CanvasMilimetrado::DesenharCaixa(std::uint8_t larguraCaneta, double x, double y,
                                      double largura, double altura) {
  DesenharRetangulo(RetanguloEmPixels(x, y, largura, altura), larguraCaneta);
}

void CanvasMilimetrado::DesenharTexto(std::string_view texto, Alinhamento alinhamento, double x,
                                      double y, double largura, double altura) {
  if (texto.empty()) return;  // nothing to show, nothing to measure
  // Written as a negation so that NaN, like zero or a negative size, falls back to the text's own
  // size.
  if (!(largura > 0) || !(altura > 0)) {
    const TamanhoTexto proprio = canvas_.MedirTexto(texto);
    if (!(largura > 0)) largura = static_cast<double>(proprio.largura) / pixelsPorMmX_;
    if (!(altura > 0)) altura = static_cast<double>(proprio.altura) / pixelsPorMmY_;
  }
  const RetanguloPixels r = RetanguloEmPixels(x, y, largura, altura);
  const TamanhoTexto t = canvas_.MedirTexto(texto);

  // Slack may be negative (text larger than its rectangle); the halvings
  // truncate toward zero, as C++ integer division does.
  long long inicioX;
  switch (alinhamento) {
    case Alinhamento::AlinharEsquerda:
      inicioX = r.esquerda;
      break;
    case Alinhamento::AlinharDireita:
      inicioX = static_cast<long long>(r.direita) - t.largura;
      break;
    default:
      // A text of 131 pixels in a width of 100 starts at -31 / 2 = -15 from the left edge, so it
      // sticks out about equally on both sides.
      inicioX = r.esquerda + (static_cast<long long>(r.direita) - r.esquerda - t.largura) / 2;
      break;
  }
  // The alignment concerns the width only; in height the text is centred.
  const long long inicioY = r.topo + (static_cast<long long>(r.base) - r.topo - t.altura) / 2;
  canvas_.Texto(r, Saturar(inicioX), Saturar(inicioY), texto);
}

void CanvasMilimetrado::DesenharTextoEmCaixa(std::string_view texto, Alinhamento alinhamento,
                                             double x, double y, double largura, double altura) {
  DesenharCaixa(1, x, y, largura, altura);
  // Leaves 1 mm of air on each side: a box of 10 by 8 gives the text 8 by 6.
  DesenharTexto(texto, alinhamento, x + 1, y + 1, largura - 2, altura - 2);
}

void CanvasMilimetrado::DesenharTextoAjustadoEmCaixa(std::string_view texto,
                                                     Alinhamento alinhamento, double x, double y,
                                                     double largura, double altura, int pontos) {
  // The same inner rectangle as in DesenharTextoEmCaixa, so the width tested is the width drawn
  // in. pontos must be the size already set: when the text fits, the font is used as it stands.
  const RetanguloPixels dentro = RetanguloEmPixels(x + 1, y + 1, largura - 2, altura - 2);
  const long long disponivel = static_cast<long long>(dentro.direita) - dentro.esquerda;
  if (texto.empty() || canvas_.MedirTexto(texto).largura <= disponivel) {
    DesenharTextoEmCaixa(texto, alinhamento, x, y, largura, altura);
    return;
  }
  AjustarFonte(texto, disponivel, pontos);
  DesenharTextoEmCaixa(texto, alinhamento, x, y, largura, altura);
  // Put back so that the next text is not narrowed as well.
  canvas_.DefinirEsticamentoFonte(100);
  canvas_.DefinirTamanhoFonte(pontos);
}

// Leaves the chosen size and stretch set on the canvas; the caller undoes them after drawing.
void CanvasMilimetrado::AjustarFonte(std::string_view texto, long long disponivel, int pontos) {
  const auto cabe = [&](int tamanho, int esticamento) {
    canvas_.DefinirTamanhoFonte(tamanho);
    canvas_.DefinirEsticamentoFonte(esticamento);
    return canvas_.MedirTexto(texto).largura <= disponivel;
  };
  // The largest size first, and at it the widest stretch that fits; widths
  // grow with the stretch, so the widest is found by halving the interval.
  int tamanho = pontos;
  int esticamento = EsticamentoMinimo;
  for (; tamanho >= TamanhoMinimo; --tamanho) {
    // The narrowest stretch decides the size: if even that is too wide, no other would fit, so go
    // one size down.
    if (!cabe(tamanho, EsticamentoMinimo)) continue;
    int cabeAte = EsticamentoMinimo;  // fits
    int naoCabe = 101;                 // fits no more, or past the normal width
    // cabeAte is known to fit and naoCabe is ruled out, until they are neighbours. From 80 and
    // 101, say, 90 is tried first; an upper end of 101 lets 100 itself be reached.
    while (naoCabe - cabeAte > 1) {
      const int meio = (cabeAte + naoCabe) / 2;
      (cabe(tamanho, meio) ? cabeAte : naoCabe) = meio;
    }
    esticamento = cabeAte;
    break;
  }
  // When nothing fitted, the loop stopped one below TamanhoMinimo: go back to it, at the narrowest
  // stretch, and the text stays wider than its room. A pontos below the minimum skips the loop and
  // is kept.
  if (tamanho < std::min(pontos, TamanhoMinimo)) tamanho = std::min(pontos, TamanhoMinimo);
  // Set again, because the last pair tried may have been one that did not fit.
  canvas_.DefinirTamanhoFonte(tamanho);
  canvas_.DefinirEsticamentoFonte(esticamento);
}

bool CanvasMilimetrado::CabeAjustado(std::string_view texto, double largura, int pontos) {
  const RetanguloPixels dentro = RetanguloEmPixels(1, 0, largura - 2, 0);
  const long long disponivel = static_cast<long long>(dentro.direita) - dentro.esquerda;
  // Tries the tightest setting AjustarFonte can end at, so the answer tells whether the text can
  // fit a box of this width at all; nothing is drawn.
  canvas_.DefinirTamanhoFonte(std::min(pontos, TamanhoMinimo));
  canvas_.DefinirEsticamentoFonte(EsticamentoMinimo);
  const bool cabe = canvas_.MedirTexto(texto).largura <= disponivel;
  // Leaves normal stretch and pontos in force, whatever was set before the call.
  canvas_.DefinirEsticamentoFonte(100);
  canvas_.DefinirTamanhoFonte(pontos);
  return cabe;
}

void CanvasMilimetrado::DesenharTextoAjustado(std::string_view texto, Alinhamento alinhamento, double x,
                                              double y, double largura, double altura, int pontos) {
  const RetanguloPixels r = RetanguloEmPixels(x, y, largura, altura);
  const long long disponivel = static_cast<long long>(r.direita) - r.esquerda;
  // Sets the size itself, unlike the boxed version, so the measurement starts from pontos.
  canvas_.DefinirTamanhoFonte(pontos);
  if (!texto.empty() && canvas_.MedirTexto(texto).largura > disponivel) AjustarFonte(texto, disponivel, pontos);
  DesenharTexto(texto, alinhamento, x, y, largura, altura);
  canvas_.DefinirEsticamentoFonte(100);
  canvas_.DefinirTamanhoFonte(pontos);
}

void CanvasMilimetrado::DesenharLinhaHorizontal(double x, double y, double comprimento) {
  const std::int32_t linha = MmParaPixels(pixelsPorMmY_, y);
  // The end comes from the millimetre sum, not from the rounded length.
  canvas_.MoverPara(MmParaPixels(pixelsPorMmX_, x), linha);
  // With 10 pixels per mm, x 0.25 and length 0.25 end at 5, so a line that starts at 0.5 mm meets
  // this one on the same pixel.
  canvas_.LinhaPara(MmParaPixels(pixelsPorMmX_, x + comprimento), linha);
}

}  // namespace impressao
