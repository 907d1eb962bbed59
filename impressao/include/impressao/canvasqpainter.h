// The canvas over a QPainter on any paint device: printer, image, PDF.
#pragma once

#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRawFont>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "impressao/canvas.h"

class QPainter;

namespace impressao {

// At the program's start, before anything is drawn: Qt's raster engine
// keeps glyphs of up to 128 px in its cache (its default is 64 px), so that
// a receipt drawn at 600 ppi, where 10 pt is 83 px, takes its glyphs from
// the cache instead of filling each one as a path (28.7 ms a receipt
// against 1.4 ms, measured by bench_impressao). A size set in the
// environment (QT_MAX_CACHED_GLYPH_SIZE) is kept.
void GuardarGlifosGrandes();

// Pixels per inch are the device's logical resolution, so font sizes in points
// come out at their nominal size on it. Rectangle outlines are drawn on the
// mathematical rectangle (esquerda, topo)-(direita, base) without
// antialiasing, which puts a one-pixel line on the columns esquerda and
// direita and the rows topo and base. The painter is borrowed and must be
// active while the canvas is used.
class CanvasQPainter final : public Canvas {
 public:
  explicit CanvasQPainter(QPainter& painter);

  [[nodiscard]] int PixelsPorPolegadaX() const override;
  [[nodiscard]] int PixelsPorPolegadaY() const override;
  void DefinirNomeFonte(std::string_view nome) override;
  void DefinirTamanhoFonte(int pontos) override;
  void DefinirNegrito(bool negrito) override;
  void DefinirEsticamentoFonte(int percentual) override;
  void DefinirCanetaSolida() override;
  void DefinirPincelTransparente() override;
  void DefinirLarguraCaneta(std::uint8_t pixels) override;
  void DefinirCor(std::uint32_t rgb) override;
  void Retangulo(const RetanguloPixels& retangulo) override;
  [[nodiscard]] TamanhoTexto MedirTexto(std::string_view texto) override;
  void Texto(const RetanguloPixels& recorte, int x, int y, std::string_view texto) override;
  void TextoGirado(int x, int y, int graus, std::string_view texto) override;
  void MoverPara(int x, int y) override;
  void LinhaPara(int x, int y) override;
  bool NovaPagina() override;
  void Timbre(const RetanguloPixels& caixa, const TTimbre& timbre) override;

 private:
  void AplicarFonte();
  void AplicarCaneta();

  // A character's glyph as the shaper gives it alone, and its advance.
  struct TGlifo {
    quint32 indice = 0;
    qreal avanco = 0;
    int fonte = -2;  // which of fontesGlifos_; -1: not one glyph of its own; -2: not seen yet
  };
  // How the shaper moves the second of two characters from where the first's
  // advance ends (kerning): 0 not seen yet, 1 placed so, 2 joined or changed.
  struct TPar {
    std::int8_t estado = 0;
    float ajuste = 0;  // a multiple of 1/64 px, exact in float
  };
  // What the painter's font measures, kept per font: a long statement
  // draws the same months, amounts and headings on every page, and Qt
  // lays a text out again for each measure.
  struct TMedidasFonte {
    int ascendente = 0;
    int altura = 0;
    int medidos = 0;  // texts measured anew in it
    // Of the characters and pairs met so far: texts made of characters that
    // shape alone to one glyph each, and whose pairs the shaper only moves,
    // are placed from these, in a font that has measured kMedidosAteCompor
    // texts (a size tried once to fit a text would cost more than it gives).
    // Latin-1 pairs go to a table once there are kParesAteATabela of them.
    std::vector<TGlifo> glifosLatinos = std::vector<TGlifo>(256);
    std::vector<TPar> paresLatinos;  // 256 × 256, or none
    std::unordered_map<char16_t, TGlifo> glifos;
    std::unordered_map<std::uint32_t, TPar> pares;
    // Looked up by the text as given, without a copy of it.
    struct THash {
      using is_transparent = void;
      std::size_t operator()(std::string_view texto) const { return std::hash<std::string_view>{}(texto); }
    };
    std::unordered_map<std::string, TamanhoTexto, THash, std::equal_to<>> textos;
  };
  static constexpr std::size_t kTextosMedidos = 4096;  // per font, then begun again
  static constexpr int kMedidosAteCompor = 16;
  static constexpr std::size_t kParesAteATabela = 256;
  TMedidasFonte* medidas_ = nullptr;
  const TGlifo& Glifo(char16_t c);
  const TPar& Par(char16_t a, char16_t b);
  bool Compor(const QString& texto, QList<quint32>* indices, QList<QPointF>* posicoes, qreal& avanco, int& fonte);
  bool TextoComposto(QPoint base, const QString& texto);
  std::string nomeFonte_, nomeAplicado_;
  std::array<int, 3> partesFonte_{};  // size, bold, stretch of the font the painter has
  std::unordered_map<std::string, TMedidasFonte> medidasPorFonte_;

  QPainter& painter_;
  QFont fonte_;
  int esticamentoInicial_;
  QPen caneta_;
  QPoint posicao_;
  bool composto_ = false;  // texts drawn from the glyphs above (on a PDF)
  std::vector<QRawFont> fontesGlifos_;
};

}  // namespace impressao
