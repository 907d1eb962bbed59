#include "impressao/canvasqpainter.h"

#include "impressao/timbre.h"

#include <QColor>
#include <QPagedPaintDevice>

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <limits>

namespace impressao {

namespace {

QString ParaQString(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// Sums and differences of pixel positions, kept inside int whatever the input.
int Limitar(qint64 valor) {
  return static_cast<int>(std::clamp<qint64>(valor, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

}  // namespace

CanvasQPainter::CanvasQPainter(QPainter& painter)
    : painter_(painter),
      fonte_(painter.font()),
      esticamentoInicial_(fonte_.stretch()),
      caneta_(painter.pen()) {
  // Square corners on wide outlines; a one-pixel line is not smoothed, so it
  // lies on whole pixels.
  caneta_.setJoinStyle(Qt::MiterJoin);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBackgroundMode(Qt::TransparentMode);
}

int CanvasQPainter::PixelsPorPolegadaX() const { return painter_.device()->logicalDpiX(); }

int CanvasQPainter::PixelsPorPolegadaY() const { return painter_.device()->logicalDpiY(); }

void CanvasQPainter::DefinirNomeFonte(std::string_view nome) {
  fonte_.setFamily(ParaQString(nome));
  AplicarFonte();
}

void CanvasQPainter::DefinirTamanhoFonte(int pontos) {
  if (pontos > 0) fonte_.setPointSize(pontos);  // Qt refuses sizes of zero or less
  AplicarFonte();
}

void CanvasQPainter::DefinirNegrito(bool negrito) {
  fonte_.setBold(negrito);
  AplicarFonte();
}

void CanvasQPainter::DefinirEsticamentoFonte(int percentual) {
  // 100 gives the font back as it was asked for, without a stretch of its own.
  fonte_.setStretch(percentual == 100 ? esticamentoInicial_ : std::clamp(percentual, 1, 4000));
  AplicarFonte();
}

void CanvasQPainter::DefinirCanetaSolida() {
  caneta_.setStyle(Qt::SolidLine);
  AplicarCaneta();
}

void CanvasQPainter::DefinirPincelTransparente() { painter_.setBrush(Qt::NoBrush); }

void CanvasQPainter::DefinirLarguraCaneta(std::uint8_t pixels) {
  caneta_.setWidth(pixels);
  AplicarCaneta();
}

void CanvasQPainter::DefinirCor(std::uint32_t rgb) {
  caneta_.setColor(QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFFu) | 0xFF000000u));
  AplicarCaneta();
}

void CanvasQPainter::Retangulo(const RetanguloPixels& r) {
  painter_.drawRect(QRectF(r.esquerda, r.topo, static_cast<double>(r.direita) - r.esquerda,
                           static_cast<double>(r.base) - r.topo));
}

TamanhoTexto CanvasQPainter::MedirTexto(std::string_view texto) {
  const QFontMetrics medidas(painter_.font(), painter_.device());
  return {medidas.horizontalAdvance(ParaQString(texto)), medidas.height()};
}

void CanvasQPainter::Texto(const RetanguloPixels& recorte, int x, int y, std::string_view texto) {
  const QFontMetrics medidas(painter_.font(), painter_.device());
  painter_.save();
  painter_.setClipRect(QRect(recorte.esquerda, recorte.topo,
                             Limitar(qint64{recorte.direita} - recorte.esquerda),
                             Limitar(qint64{recorte.base} - recorte.topo)));
  // Drawn at a point, not in a rectangle with flags: no "&" mnemonics, no wrap.
  painter_.drawText(QPoint(x, Limitar(qint64{y} + medidas.ascent())), ParaQString(texto));
  painter_.restore();
}

void CanvasQPainter::TextoGirado(int x, int y, int graus, std::string_view texto) {
  const QString t = ParaQString(texto);
  const QFontMetrics medidas(painter_.font(), painter_.device());
  painter_.save();
  painter_.translate(x, y);
  painter_.rotate(-graus);  // Qt turns clockwise on a y-down device
  painter_.drawText(QPoint(-medidas.horizontalAdvance(t) / 2, (medidas.ascent() - medidas.descent()) / 2), t);
  painter_.restore();
}

void CanvasQPainter::MoverPara(int x, int y) { posicao_ = QPoint(x, y); }

void CanvasQPainter::LinhaPara(int x, int y) {
  const QPoint fim(x, y);
  painter_.drawLine(posicao_, fim);
  posicao_ = fim;
}

void CanvasQPainter::AplicarFonte() { painter_.setFont(fonte_); }

void CanvasQPainter::AplicarCaneta() { painter_.setPen(caneta_); }

bool CanvasQPainter::NovaPagina() {
  auto* paginas = dynamic_cast<QPagedPaintDevice*>(painter_.device());
  return paginas != nullptr && paginas->newPage();
}

void CanvasQPainter::Timbre(const RetanguloPixels& r, const TTimbre& timbre) {
  painter_.save();
  // Smoothed, unlike the outlines: a picture scaled without it shows stairs.
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.setRenderHint(QPainter::Antialiasing, true);
  timbre.Desenhar(painter_, QRectF(r.esquerda, r.topo, static_cast<double>(r.direita) - r.esquerda,
                                   static_cast<double>(r.base) - r.topo));
  painter_.restore();
}

}  // namespace impressao
