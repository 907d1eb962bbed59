// The issuer's letterhead: a PNG, JPEG or SVG picture read once from its
// file and drawn as often as wanted, on both copies and on the statement's
// pages. A raster picture is kept at its own pixels (a PDF gets them all,
// not a copy cut down to the screen); an SVG stays vectors to the device.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "impressao/canvas.h"

class QByteArray;
class QPainter;
class QRectF;

namespace impressao {

class TTimbre {
 public:
  // What was read: the picture, or why there is none ("" when it was read).
  struct Leitura {
    std::shared_ptr<const TTimbre> timbre;
    std::string erro;
  };

  // Reads `arquivo` whole, once. A file that is missing, empty, larger than
  // kMaximoBytes, of another kind, truncated or of no size gives no picture
  // and a Portuguese sentence naming the file and why.
  [[nodiscard]] static Leitura Carregar(const QString& arquivo);
  // The same from bytes already read; `nome` names them in the sentence.
  [[nodiscard]] static Leitura DeDados(const QByteArray& dados, const QString& nome);

  static constexpr qint64 kMaximoBytes = 32 * 1024 * 1024;

  // The picture's own width and height (pixels, or the SVG's own units):
  // only their proportion matters to the paper.
  [[nodiscard]] QSizeF Tamanho() const { return tamanho_; }
  [[nodiscard]] bool Vetorial() const { return imagem_.isNull(); }

  // Draws the whole picture stretched to `destino` (the caller keeps the
  // proportion). Safe from any thread: one drawing at a time.
  void Desenhar(QPainter& painter, const QRectF& destino) const;

  // For the loaders only.
  using Desenho = std::function<void(QPainter&, const QRectF&)>;
  TTimbre(QImage imagem, Desenho vetorial, QSizeF tamanho);

 private:
  QImage imagem_;
  Desenho vetorial_;
  QSizeF tamanho_;
  mutable std::mutex desenhando_;
};

// The SVG reader of this build: true with the picture's size and its
// drawing where `dados` is an SVG it can draw; `erro` says why not.
bool LerSvg(const QByteArray& dados, QSizeF& tamanho, TTimbre::Desenho& desenho, std::string& erro);

// The letterhead's box on the receipt, in millimetres from the receipt's
// origin: the frame's free corner right of "RECIBO", clear of the title,
// of "Valor" (155 mm) and of the first label (15 mm down).
inline constexpr double kTimbreX = 118, kTimbreY = 4, kTimbreLargura = 34, kTimbreAltura = 10;
// On the statement's pages: the top margin's right corner, above the
// first line (15 mm down) and inside the right margin (195 mm).
inline constexpr double kTimbreInformeX = 150, kTimbreInformeY = 3, kTimbreInformeLargura = 45,
                        kTimbreInformeAltura = 10;

// The largest rectangle of the picture's proportion (`largura` by
// `altura`, any unit) inside `caixa`, centred in it; the box itself for a
// picture of no size.
[[nodiscard]] RetanguloPixels Encaixar(const RetanguloPixels& caixa, double largura, double altura);

// DesenharTimbre in the statement page's box.
void DesenharTimbreInforme(Canvas& canvas, const TTimbre* timbre);

// Draws `timbre` fitted (Encaixar) into the box of `x`, `y`, `largura` by
// `altura` mm from the canvas origin; nothing without a letterhead.
void DesenharTimbre(Canvas& canvas, const TTimbre* timbre, double x, double y, double largura, double altura);

// The letterhead every sheet and statement of this run carries, set by
// whoever read the settings (at start, and when the user picks another);
// none until then. Shared, so that a drawing under way keeps its picture.
void UsarTimbre(std::shared_ptr<const TTimbre> timbre);
[[nodiscard]] std::shared_ptr<const TTimbre> TimbreEmUso();

}  // namespace impressao
