// A canvas that records what it is asked to draw, with the canvas state at
// each step, and measures texts by a fixed rule, so that every pixel position
// of a drawing can be asserted exactly.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "impressao/canvas.h"

namespace impressao {

inline std::ostream& operator<<(std::ostream& os, const RetanguloPixels& r) {
  return os << "(" << r.esquerda << "," << r.topo << "," << r.direita << "," << r.base << ")";
}

inline std::ostream& operator<<(std::ostream& os, const TamanhoTexto& t) {
  return os << t.largura << "x" << t.altura;
}

namespace teste {

struct EstadoFonte {
  std::string nome;
  int pontos = 0;
  bool negrito = false;
  int esticamento = 100;  // percent of the normal width
  friend bool operator==(const EstadoFonte&, const EstadoFonte&) = default;
};

struct Operacao {
  enum class Tipo { Retangulo, Texto, Linha, TextoGirado, Timbre };
  Tipo tipo = Tipo::Retangulo;
  RetanguloPixels retangulo;  // the outline, or the clip of a text
  int x = 0, y = 0;           // text origin, or line start
  int x2 = 0, y2 = 0;         // line end
  std::string texto;
  EstadoFonte fonte;          // texts only
  int larguraCaneta = 0;      // outlines and lines only
  std::uint32_t cor = 0;      // the colour in force, 0xRRGGBB
  int graus = 0;              // turned texts only

  friend bool operator==(const Operacao&, const Operacao&) = default;

  static Operacao Ret(RetanguloPixels r, int caneta) {
    Operacao o;
    o.retangulo = r;
    o.larguraCaneta = caneta;
    return o;
  }
  static Operacao Txt(std::string t, int x, int y, RetanguloPixels recorte, EstadoFonte f) {
    Operacao o;
    o.tipo = Tipo::Texto;
    o.texto = std::move(t);
    o.x = x;
    o.y = y;
    o.retangulo = recorte;
    o.fonte = std::move(f);
    return o;
  }
  static Operacao Girado(std::string t, int x, int y, int graus, EstadoFonte f, std::uint32_t cor) {
    Operacao o;
    o.tipo = Tipo::TextoGirado;
    o.texto = std::move(t);
    o.x = x;
    o.y = y;
    o.graus = graus;
    o.fonte = std::move(f);
    o.cor = cor;
    return o;
  }
  static Operacao Fig(RetanguloPixels caixa) {
    Operacao o;
    o.tipo = Tipo::Timbre;
    o.retangulo = caixa;
    return o;
  }
  static Operacao Lin(int x, int y, int x2, int y2, int caneta) {
    Operacao o;
    o.tipo = Tipo::Linha;
    o.x = x;
    o.y = y;
    o.x2 = x2;
    o.y2 = y2;
    o.larguraCaneta = caneta;
    return o;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Operacao& o) {
  switch (o.tipo) {
    case Operacao::Tipo::Retangulo:
      return os << "Retangulo" << o.retangulo << " caneta " << o.larguraCaneta;
    case Operacao::Tipo::Texto:
      return os << "Texto \"" << o.texto << "\" em (" << o.x << "," << o.y << ") recorte "
                << o.retangulo << " fonte " << o.fonte.nome << " " << o.fonte.pontos
                << (o.fonte.negrito ? " negrito " : " normal ") << o.fonte.esticamento << "%";
    case Operacao::Tipo::Linha:
      return os << "Linha (" << o.x << "," << o.y << ")-(" << o.x2 << "," << o.y2 << ") caneta "
                << o.larguraCaneta << " cor " << std::hex << o.cor << std::dec;
    case Operacao::Tipo::Timbre:
      return os << "Timbre" << o.retangulo;
    case Operacao::Tipo::TextoGirado:
      return os << "TextoGirado \"" << o.texto << "\" centro (" << o.x << "," << o.y << ") " << o.graus
                << " graus fonte " << o.fonte.nome << " " << o.fonte.pontos
                << (o.fonte.negrito ? " negrito" : " normal") << " cor " << std::hex << o.cor << std::dec;
  }
  return os;
}

// Characters of a UTF-8 text, counted by their lead bytes.
inline int ContarCaracteres(std::string_view texto) {
  int n = 0;
  for (unsigned char c : texto) n += (c & 0xC0) != 0x80;
  return n;
}

// The fixed measure: per character 2 pixels per point, 2.5 in bold, times
// the stretch (the whole width truncated); height 4 pixels per point, one
// more in bold (odd, so that halvings truncate).
inline TamanhoTexto MedidaFixa(std::string_view texto, const EstadoFonte& fonte) {
  const int porCaractere = fonte.negrito ? fonte.pontos * 5 / 2 : fonte.pontos * 2;
  return {ContarCaracteres(texto) * porCaractere * fonte.esticamento / 100,
          fonte.pontos * 4 + (fonte.negrito ? 1 : 0)};
}

class CanvasGravador : public Canvas {
 public:
  CanvasGravador(int ppiX, int ppiY) : ppiX(ppiX), ppiY(ppiY) {}

  [[nodiscard]] int PixelsPorPolegadaX() const override { ++consultasResolucao; return ppiX; }
  [[nodiscard]] int PixelsPorPolegadaY() const override { ++consultasResolucao; return ppiY; }
  void DefinirNomeFonte(std::string_view nome) override { fonte.nome = nome; }
  void DefinirTamanhoFonte(int pontos) override { fonte.pontos = pontos; }
  void DefinirNegrito(bool negrito) override { fonte.negrito = negrito; }
  void DefinirEsticamentoFonte(int percentual) override { fonte.esticamento = percentual; }
  void DefinirCanetaSolida() override { canetaSolida = true; }
  void DefinirPincelTransparente() override { pincelTransparente = true; }
  void DefinirLarguraCaneta(std::uint8_t pixels) override { larguraCaneta = pixels; }
  void DefinirCor(std::uint32_t rgb) override { cor = rgb; }
  void Retangulo(const RetanguloPixels& r) override {
    operacoes.push_back(Operacao::Ret(r, larguraCaneta));
    operacoes.back().cor = cor;
  }
  [[nodiscard]] TamanhoTexto MedirTexto(std::string_view texto) override {
    return medida(texto, fonte);
  }
  void Texto(const RetanguloPixels& recorte, int x, int y, std::string_view texto) override {
    operacoes.push_back(Operacao::Txt(std::string(texto), x, y, recorte, fonte));
    operacoes.back().cor = cor;
  }
  void TextoGirado(int x, int y, int graus, std::string_view texto) override {
    operacoes.push_back(Operacao::Girado(std::string(texto), x, y, graus, fonte, cor));
  }
  void Timbre(const RetanguloPixels& caixa, const TTimbre& /*timbre*/) override {
    operacoes.push_back(Operacao::Fig(caixa));
  }
  void MoverPara(int x, int y) override {
    posX = x;
    posY = y;
  }
  void LinhaPara(int x, int y) override {
    operacoes.push_back(Operacao::Lin(posX, posY, x, y, larguraCaneta));
    operacoes.back().cor = cor;
    posX = x;
    posY = y;
  }

  int ppiX, ppiY;
  mutable int consultasResolucao = 0;
  EstadoFonte fonte;
  bool canetaSolida = false;
  bool pincelTransparente = false;
  int larguraCaneta = 0;
  std::uint32_t cor = 0;
  int posX = 0, posY = 0;
  std::function<TamanhoTexto(std::string_view, const EstadoFonte&)> medida = MedidaFixa;
  std::vector<Operacao> operacoes;
};

}  // namespace teste
}  // namespace impressao
