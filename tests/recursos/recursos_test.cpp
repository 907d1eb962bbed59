// The pictures built into the program: their file formats as the window
// expects them, and the icons made from them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <string>

#include "recursos/imagens.h"

namespace {

constexpr QRgb kOliva = 0xFF808000;

QByteArray LerRecurso(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly)) return {};
  return arquivo.readAll();
}

std::uint32_t U32(const QByteArray& b, int pos) {
  return qFromLittleEndian<quint32>(b.constData() + pos);
}
std::int32_t I32(const QByteArray& b, int pos) {
  return qFromLittleEndian<qint32>(b.constData() + pos);
}
std::uint16_t U16(const QByteArray& b, int pos) {
  return qFromLittleEndian<quint16>(b.constData() + pos);
}

bool Cinza(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }

std::string Hex(QRgb c) { return QString::number(c, 16).toStdString(); }

// --- the bitmaps, byte by byte -------------------------------------------

struct Bitmap {
  const char* caminho;
  int largura, altura, bits;
};

void PrintTo(const Bitmap& b, std::ostream* os) { *os << b.caminho; }

class FormatoBitmap : public ::testing::TestWithParam<Bitmap> {};

TEST_P(FormatoBitmap, CabecalhoPaletaEDados) {
  const Bitmap& esperado = GetParam();
  const QByteArray b = LerRecurso(QString::fromLatin1(esperado.caminho));
  ASSERT_GE(b.size(), 54) << "missing from the resources";

  const int cores = 1 << esperado.bits;
  const int porLinha = ((esperado.largura * esperado.bits + 31) / 32) * 4;
  const int deslocamento = 14 + 40 + 4 * cores;

  EXPECT_EQ(b.left(2), QByteArray("BM"));
  EXPECT_EQ(U32(b, 2), static_cast<std::uint32_t>(b.size()));
  EXPECT_EQ(U32(b, 10), static_cast<std::uint32_t>(deslocamento));
  EXPECT_EQ(U32(b, 14), 40u) << "BITMAPINFOHEADER";
  EXPECT_EQ(I32(b, 18), esperado.largura);
  EXPECT_EQ(I32(b, 22), esperado.altura) << "positive height: stored bottom-up";
  EXPECT_EQ(U16(b, 26), 1);
  EXPECT_EQ(U16(b, 28), esperado.bits);
  EXPECT_EQ(U32(b, 30), 0u) << "BI_RGB, uncompressed";
  const std::uint32_t usadas = U32(b, 46);
  EXPECT_TRUE(usadas == static_cast<std::uint32_t>(cores) || usadas == 0u) << usadas;
  EXPECT_EQ(b.size(), deslocamento + porLinha * esperado.altura);

  const QImage imagem = QImage::fromData(b, "BMP");
  ASSERT_FALSE(imagem.isNull());
  EXPECT_EQ(imagem.size(), QSize(esperado.largura, esperado.altura));
  EXPECT_EQ(imagem.colorCount(), cores);

  const QPixmap pixmap(QString::fromLatin1(esperado.caminho));
  EXPECT_EQ(pixmap.size(), QSize(esperado.largura, esperado.altura));
}

INSTANTIATE_TEST_SUITE_P(Imagens, FormatoBitmap,
                         ::testing::Values(Bitmap{":/imagens/banner.bmp", 600, 70, 8},
                                           Bitmap{":/imagens/imprimir.bmp", 32, 16, 4},
                                           Bitmap{":/imagens/sair.bmp", 32, 16, 4}));

// --- the glyphs ------------------------------------------------------------

class Glifo : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    imagem = QImage(QString::fromLatin1(GetParam())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(imagem.size(), QSize(32, 16));
  }
  QImage imagem;
};

// Both halves stand on olive, have the same outline, and the right one is
// in greys only: the disabled look of the left one.
TEST_P(Glifo, DuasImagensSobreOliva) {
  for (const QPoint canto : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)}) {
    EXPECT_EQ(imagem.pixel(canto), kOliva) << "normal, corner " << canto.x() << "," << canto.y();
    EXPECT_EQ(imagem.pixel(canto + QPoint(16, 0)), kOliva)
        << "disabled, corner " << canto.x() << "," << canto.y();
  }
  int coloridos = 0, desenho = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb normal = imagem.pixel(x, y);
      const QRgb desabilitado = imagem.pixel(x + 16, y);
      EXPECT_EQ(normal == kOliva, desabilitado == kOliva) << "outline differs at " << x << "," << y;
      if (desabilitado != kOliva) {
        ++desenho;
        EXPECT_TRUE(Cinza(desabilitado)) << Hex(desabilitado) << " at " << x << "," << y;
      }
      if (normal != kOliva && !Cinza(normal)) ++coloridos;
    }
  }
  EXPECT_GT(desenho, 64) << "hardly anything drawn";
  EXPECT_GT(coloridos, 0) << "the normal image has no colour";
}

// The icon of the button: olive becomes transparent, everything else keeps
// its colour, and each state has its own image.
TEST_P(Glifo, IconeDoBotao) {
  const QIcon icone = recursos::GlifoBotao(QString::fromLatin1(GetParam()));
  ASSERT_FALSE(icone.isNull());
  EXPECT_TRUE(icone.availableSizes(QIcon::Normal).contains(QSize(16, 16)));
  EXPECT_TRUE(icone.availableSizes(QIcon::Disabled).contains(QSize(16, 16)));

  const QImage normal =
      icone.pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage desabilitado =
      icone.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(normal.size(), QSize(16, 16));
  ASSERT_EQ(desabilitado.size(), QSize(16, 16));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      for (const auto& [parte, deslocamento] : {std::pair{&normal, 0}, std::pair{&desabilitado, 16}}) {
        const QRgb origem = imagem.pixel(x + deslocamento, y);
        const QRgb obtido = parte->pixel(x, y);
        if (origem == kOliva) {
          EXPECT_EQ(qAlpha(obtido), 0) << "olive not transparent at " << x + deslocamento << "," << y;
        } else {
          EXPECT_EQ(obtido, origem) << "at " << x + deslocamento << "," << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Botoes, Glifo, ::testing::Values(":/imagens/imprimir.bmp", ":/imagens/sair.bmp"));

TEST(GlifoBotao, ArquivoAusenteOuInvalidoDaIconeNulo) {
  EXPECT_TRUE(recursos::GlifoBotao(QStringLiteral(":/imagens/nao-existe.bmp")).isNull());

  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString lixo = pasta.filePath(QStringLiteral("lixo.bmp"));
  QFile arquivo(lixo);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write("BM\x10\0\0\0not a bitmap at all", 26);
  arquivo.close();
  EXPECT_TRUE(recursos::GlifoBotao(lixo).isNull());
}

TEST(GlifoBotao, ImagemQuadradaSoTemONormal) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  QImage quadrada(16, 16, QImage::Format_RGB32);
  quadrada.fill(QColor(0x80, 0x80, 0x00));
  quadrada.setPixel(5, 7, qRgb(10, 20, 30));
  const QString caminho = pasta.filePath(QStringLiteral("quadrada.bmp"));
  ASSERT_TRUE(quadrada.save(caminho, "BMP"));

  const QIcon icone = recursos::GlifoBotao(caminho);
  ASSERT_FALSE(icone.isNull());
  EXPECT_TRUE(icone.availableSizes(QIcon::Disabled).isEmpty());
  const QImage normal = icone.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0);
  EXPECT_EQ(normal.pixel(5, 7), qRgb(10, 20, 30));
}

// --- the application icon --------------------------------------------------

constexpr int kTamanhos[] = {16, 24, 32, 48, 64, 96, 128};

TEST(IconeAplicacao, SeteTamanhosComFundoTransparente) {
  for (const int n : kTamanhos) {
    SCOPED_TRACE(n);
    const QString caminho = QStringLiteral(":/icones/recibo-%1.png").arg(n);
    const QImage imagem(caminho);
    ASSERT_FALSE(imagem.isNull()) << caminho.toStdString();
    EXPECT_EQ(imagem.size(), QSize(n, n));
    EXPECT_TRUE(imagem.hasAlphaChannel());
    EXPECT_EQ(imagem.depth(), 32);
    const QImage argb = imagem.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(argb.pixel(0, 0)), 0) << "corner";
    EXPECT_EQ(qAlpha(argb.pixel(n / 2, n / 2)), 255) << "centre";
  }
}

TEST(IconeAplicacao, ReuneOsSeteTamanhos) {
  const QIcon icone = recursos::IconeAplicacao();
  ASSERT_FALSE(icone.isNull());
  const QList<QSize> tamanhos = icone.availableSizes();
  for (const int n : kTamanhos) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(tamanhos.contains(QSize(n, n)));
    // Each size is its own drawing, not another one scaled.
    // (Compared premultiplied, as the pixmap holds it.)
    const QImage obtido =
        icone.pixmap(QSize(n, n), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage arquivo = QImage(QStringLiteral(":/icones/recibo-%1.png").arg(n))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(obtido == arquivo) << "the pixmap of size " << n << " is not the file's image";
  }
}

}  // namespace
