#include "recursos/imagens.h"

#include <QImage>
#include <QPixmap>
#include <QRgb>
#include <QSize>

namespace recursos {
namespace {

// The glyph with its olive pixels turned fully transparent. Compared on the
// colour alone, so that the palette's alpha byte (which is unused in BMPs)
// plays no part.
QPixmap Recortar(const QImage& origem, const QRect& area) {
  QImage parte = origem.copy(area).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < parte.height(); ++y) {
    auto* linha = reinterpret_cast<QRgb*>(parte.scanLine(y));
    for (int x = 0; x < parte.width(); ++x) {
      if ((linha[x] & 0xFFFFFFu) == kCorTransparente) linha[x] = qRgba(0, 0, 0, 0);
    }
  }
  return QPixmap::fromImage(parte);
}

}  // namespace

QIcon GlifoBotao(const QString& caminho) {
  const QImage imagem(caminho);
  if (imagem.isNull()) return {};
  const int lado = imagem.height();
  QIcon icone;
  if (imagem.width() >= 2 * lado) {
    icone.addPixmap(Recortar(imagem, QRect(0, 0, lado, lado)), QIcon::Normal);
    icone.addPixmap(Recortar(imagem, QRect(lado, 0, lado, lado)), QIcon::Disabled);
  } else {
    icone.addPixmap(Recortar(imagem, imagem.rect()), QIcon::Normal);
  }
  return icone;
}

QIcon IconeAplicacao() {
  QIcon icone;
  for (const int n : {16, 24, 32, 48, 64, 96, 128}) {
    icone.addFile(QStringLiteral(":/icones/recibo-%1.png").arg(n), QSize(n, n));
  }
  return icone;
}

}  // namespace recursos
