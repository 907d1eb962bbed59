// The SVG reader, Qt Svg (on Windows, the port that scripts/windows builds): the picture stays vectors.
#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>
#include <memory>

#include "impressao/timbre.h"

namespace impressao {

bool LerSvg(const QByteArray& dados, QSizeF& tamanho, TTimbre::Desenho& desenho, std::string& erro) {
  erro.clear();
  // Only what starts as XML: the renderer would take other bytes for an empty picture.
  if (!dados.trimmed().startsWith('<')) return false;
  auto svg = std::make_shared<QSvgRenderer>();
  if (!svg->load(dados) || !svg->isValid()) return false;
  const QRectF vista = svg->viewBoxF();
  tamanho = vista.isEmpty() ? QSizeF(svg->defaultSize()) : vista.size();
  if (tamanho.isEmpty()) return false;
  svg->setAspectRatioMode(Qt::IgnoreAspectRatio);
  desenho = [svg](QPainter& painter, const QRectF& destino) { svg->render(&painter, destino); };
  return true;
}

}  // namespace impressao
