// The SVG reader of a build without Qt Svg: an SVG is refused with its reason.
#include <QByteArray>

#include "impressao/textosimpressora.h"
#include "impressao/timbre.h"

namespace impressao {

bool LerSvg(const QByteArray& dados, QSizeF& /*tamanho*/, TTimbre::Desenho& /*desenho*/, std::string& erro) {
  erro.clear();
  if (dados.trimmed().startsWith('<')) erro = textos::stimbresemsvg.Texto();
  return false;
}

}  // namespace impressao
