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

void GuardarGlifosGrandes() {
  // Read once by Qt, at the first text drawn.
  if (qEnvironmentVariableIsEmpty("QT_MAX_CACHED_GLYPH_SIZE")) qputenv("QT_MAX_CACHED_GLYPH_SIZE", "128");
}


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
  nomeFonte_ = nome;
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
  if (medidas_ == nullptr) AplicarFonte();
  const auto achado = medidas_->textos.find(texto);
  if (achado != medidas_->textos.end()) return achado->second;
  const QFontMetrics medidas(painter_.font(), painter_.device());
  const TamanhoTexto tamanho{medidas.horizontalAdvance(ParaQString(texto)), medidas.height()};
  if (medidas_->textos.size() >= kTextosMedidos) medidas_->textos.clear();
  medidas_->textos.emplace(texto, tamanho);
  return tamanho;
}

void CanvasQPainter::Texto(const RetanguloPixels& recorte, int x, int y, std::string_view texto) {
  if (medidas_ == nullptr) AplicarFonte();
  const QPoint base(x, Limitar(qint64{y} + medidas_->ascendente));
  const TamanhoTexto t = MedirTexto(texto);
  if (x >= recorte.esquerda && qint64{x} + t.largura <= recorte.direita && y >= recorte.topo &&
      qint64{y} + t.altura <= recorte.base) {
    painter_.drawText(base, ParaQString(texto));
    return;
  }
  painter_.save();
  painter_.setClipRect(QRect(recorte.esquerda, recorte.topo,
                             Limitar(qint64{recorte.direita} - recorte.esquerda),
                             Limitar(qint64{recorte.base} - recorte.topo)));
  // Drawn at a point, not in a rectangle with flags: no "&" mnemonics, no wrap.
  painter_.drawText(QPoint(x, Limitar(qint64{y} + medidas_->ascendente)), ParaQString(texto));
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

void CanvasQPainter::AplicarFonte() {
  // The font's own parts name it: QFont::key() costs a text of every field.
  std::string chave = nomeFonte_;
  for (const int parte : {fonte_.pointSize(), int(fonte_.bold()), fonte_.stretch()}) {
    chave += '|';
    chave += std::to_string(parte);
  }
  if (medidas_ != nullptr && chave == chaveFonte_) return;  // the painter has it already
  chaveFonte_ = chave;
  painter_.setFont(fonte_);
  // The font as the painter resolved it, on this device.
  const auto [lugar, nova] = medidasPorFonte_.try_emplace(std::move(chave));
  medidas_ = &lugar->second;
  if (nova) medidas_->ascendente = QFontMetrics(painter_.font(), painter_.device()).ascent();
}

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
