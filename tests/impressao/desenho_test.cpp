// The receipt drawn for real through QPainter: on an image at 254 ppi
// (10 px/mm, colours compared exactly) and into a PDF read back by pdftotext.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <random>

#include "brtext/extenso.h"
#include "brtext/formato.h"
#include "brtext/texto.h"
#include "impressao/canvasqpainter.h"
#include "impressao/milimetros.h"
#include "impressao/recibo.h"
#include "suporte/formato.h"
#include "suporte/palavraspdf.h"
#include "suporte/recibos.h"

namespace impressao {
namespace {

constexpr QRgb kSentinela = 0xFFFF00FF;  // never drawn by the receipt
constexpr QRgb kPreto = 0xFF000000;

class DesenhoReal : public suporte::FormatoBrasileiroTeste {
 protected:
  // An image of `ppi` pixels per inch filled with the sentinel colour.
  static QImage Imagem(int largura, int altura, int ppi = 254) {
    QImage imagem(largura, altura, QImage::Format_ARGB32);
    imagem.setDotsPerMeterX(qRound(ppi / 0.0254));
    imagem.setDotsPerMeterY(qRound(ppi / 0.0254));
    imagem.fill(kSentinela);
    return imagem;
  }
};

// Pixels of one row or column that are not the expected colour, as text.
std::string Diferentes(const QImage& img, bool linha, int fixo, int de, int ate, QRgb cor) {
  std::string fora;
  int n = 0;
  for (int i = de; i <= ate; ++i) {
    const int x = linha ? i : fixo, y = linha ? fixo : i;
    if (img.pixel(x, y) != cor && n++ < 5) {
      fora += "(" + std::to_string(x) + "," + std::to_string(y) + ")=" +
              QString::number(img.pixel(x, y), 16).toStdString() + " ";
    }
  }
  return n ? std::to_string(n) + " pixels: " + fora : std::string();
}

TEST_F(DesenhoReal, ArialEhLiberationSansPeloFontconfig) {
  QImage imagem = Imagem(10, 10);
  QPainter painter(&imagem);
  CanvasQPainter canvas(painter);
  canvas.DefinirNomeFonte("Arial");
  for (bool negrito : {false, true}) {
    canvas.DefinirNegrito(negrito);
    const QFontInfo info(painter.font());
    EXPECT_EQ(info.family(), "Liberation Sans") << (negrito ? "negrito" : "normal");
    EXPECT_EQ(info.bold(), negrito);
  }
}

TEST_F(DesenhoReal, PontosViramPixelsNaResolucaoDoDispositivo) {
  // 10 pt = 10/72 in: 35.3 px of em at 254 ppi, 70.6 at 508; Liberation Sans
  // is 1.117 em high (ascent 0.905 + descent 0.212).
  TamanhoTexto medidas[2];
  int i = 0;
  for (int ppi : {254, 508}) {
    QImage imagem = Imagem(10, 10, ppi);
    QPainter painter(&imagem);
    CanvasQPainter canvas(painter);
    EXPECT_EQ(canvas.PixelsPorPolegadaX(), ppi);
    EXPECT_EQ(canvas.PixelsPorPolegadaY(), ppi);
    canvas.DefinirNomeFonte("Arial");
    canvas.DefinirTamanhoFonte(10);
    medidas[i++] = canvas.MedirTexto("RECIBO");
  }
  EXPECT_NEAR(medidas[0].altura, 1.117 * 10 / 72 * 254, 1.0);
  // Hinting moves glyph widths by a pixel or so at either size.
  EXPECT_NEAR(static_cast<double>(medidas[1].altura) / medidas[0].altura, 2.0, 0.05);
  EXPECT_NEAR(static_cast<double>(medidas[1].largura) / medidas[0].largura, 2.0, 0.03);
}

TEST_F(DesenhoReal, MolduraELinhasNosPixelsExatos) {
  QImage imagem = Imagem(2000, 1300);
  {
    QPainter painter(&imagem);
    CanvasQPainter canvas(painter);
    ImprimirRecibo(canvas, suporte::DadosDaPagina());
  }
  struct Faixa {
    const char* nome;
    bool linha;  // a row (true) or a column
    int fixo, de, ate;
    QRgb cor;
  };
  const Faixa faixas[] = {
      // The frame 8, 3, 185, 120 mm: one-pixel lines on 80 and 1930 across,
      // 30 and 1230 down, nothing beside them.
      {"moldura, topo", true, 30, 80, 1930, kPreto},
      {"moldura, base", true, 1230, 80, 1930, kPreto},
      {"moldura, esquerda", false, 80, 30, 1230, kPreto},
      {"moldura, direita", false, 1930, 30, 1230, kPreto},
      {"acima da moldura", true, 29, 79, 1931, kSentinela},
      {"a esquerda da moldura", false, 79, 29, 1231, kSentinela},
      {"a direita da moldura", false, 1931, 29, 1231, kSentinela},
      // The footer (right-aligned, top on 1230) may reach the row below with
      // the accent of "GRÁTIS"; its left part is clear of it.
      {"abaixo da moldura", true, 1231, 79, 900, kSentinela},
      {"dentro, rente ao topo", true, 31, 81, 1929, kSentinela},
      {"dentro, rente a esquerda", false, 81, 31, 1229, kSentinela},
      {"dentro, rente a direita", false, 1929, 31, 1229, kSentinela},
      {"dentro, rente a base", true, 1229, 81, 1929, kSentinela},
      // The amount box 165, 5, 25, 6 mm.
      {"caixa do valor, topo", true, 50, 1650, 1900, kPreto},
      {"caixa do valor, direita", false, 1900, 50, 110, kPreto},
      {"caixa do valor, base", true, 110, 1650, 1900, kPreto},
      {"caixa do valor, esquerda", false, 1650, 50, 110, kPreto},
      // The issuer box ends at 135 mm, the CPF/CNPJ box starts at 140 mm.
      {"entre emitente e CPF", false, 1375, 790, 850, kSentinela},
      {"caixa do emitente, direita", false, 1350, 790, 850, kPreto},
      {"caixa do CPF, esquerda", false, 1400, 790, 850, kPreto},
      // The signature line 110..190 mm at 115 mm, both ends drawn.
      {"linha de assinatura", true, 1150, 1100, 1900, kPreto},
      {"acima da assinatura", true, 1149, 1099, 1901, kSentinela},
      {"abaixo da assinatura", true, 1151, 1099, 1901, kSentinela},
  };
  for (const Faixa& f : faixas) {
    EXPECT_EQ(Diferentes(imagem, f.linha, f.fixo, f.de, f.ate, f.cor), "") << f.nome;
  }
  EXPECT_EQ(imagem.pixel(1099, 1150), kSentinela);
  EXPECT_EQ(imagem.pixel(1901, 1150), kSentinela);
}

// The bounding box of every pixel that is not the sentinel.
QRect Tinta(const QImage& imagem) {
  QRect caixa;
  for (int y = 0; y < imagem.height(); ++y) {
    for (int x = 0; x < imagem.width(); ++x) {
      if (imagem.pixel(x, y) != kSentinela) caixa |= QRect(x, y, 1, 1);
    }
  }
  return caixa;
}

TEST_F(DesenhoReal, TextoRecortadoNoRetangulo) {
  struct Caso {
    Alinhamento alinhamento;
    const char* nome;
  };
  for (const Caso c : {Caso{Alinhamento::AlinharEsquerda, "esquerda"},
                       Caso{Alinhamento::AlinharDireita, "direita"},
                       Caso{Alinhamento::AlinharCentro, "centro"}}) {
    QImage imagem = Imagem(400, 100);
    QPainter painter(&imagem);
    CanvasQPainter canvas(painter);
    canvas.DefinirNomeFonte("Arial");
    canvas.DefinirTamanhoFonte(10);
    CanvasMilimetrado mm(canvas);
    // About 60 mm of text in a rectangle of 20 x 6 mm at (10, 2) mm.
    mm.DesenharTexto("WWWWWWWWWWWWWWWWWWWWWWWWWW", c.alinhamento, 10, 2, 20, 6);
    painter.end();
    const QRect tinta = Tinta(imagem);
    // Clipped to pixels 100..299 across and 20..79 down, and filling the
    // rectangle's width: the text runs past both edges or one of them.
    EXPECT_EQ(tinta.left(), 100) << c.nome;
    EXPECT_EQ(tinta.right(), 299) << c.nome;
    EXPECT_GE(tinta.top(), 20) << c.nome;
    EXPECT_LE(tinta.bottom(), 79) << c.nome;
  }
}

TEST_F(DesenhoReal, EComercialImpressoETextoVazioNada) {
  QImage imagem = Imagem(200, 100);
  QPainter painter(&imagem);
  CanvasQPainter canvas(painter);
  canvas.DefinirNomeFonte("Arial");
  canvas.DefinirTamanhoFonte(10);
  CanvasMilimetrado mm(canvas);
  mm.DesenharTexto("", Alinhamento::AlinharEsquerda, 1, 1, 10, 5);
  const QImage antes = imagem.copy();
  EXPECT_EQ(antes, Imagem(200, 100));
  mm.DesenharTexto("&", Alinhamento::AlinharEsquerda, 1, 1, 10, 5);
  painter.end();
  // Read as a mnemonic prefix, a lone "&" would draw nothing.
  EXPECT_TRUE(Tinta(imagem).isValid());
  EXPECT_TRUE(QRect(10, 10, 100, 50).contains(Tinta(imagem)));
}

TEST_F(DesenhoReal, TextosInvalidosOuEnormesNaoQuebramNemSaemDaCaixa) {
  recibo::TRecibo d;
  d.valorCentavos = INT64_MAX;                   // the longest figure there is
  d.pagador = "\xff\xfe\xc3 invalido \xe2\x82";  // not UTF-8
  d.valorExtenso = std::string(20000, 'x');
  d.local = std::string(5000, '&');
  d.data = "2024-13-01";
  QImage imagem = Imagem(2000, 1300);
  {
    QPainter painter(&imagem);
    CanvasQPainter canvas(painter);
    ImprimirRecibo(canvas, d);
  }
  // The frame is whole and nothing spilled past it on the left or the right.
  EXPECT_EQ(Diferentes(imagem, true, 30, 80, 1930, kPreto), "");
  EXPECT_EQ(Diferentes(imagem, false, 79, 0, 1299, kSentinela), "");
  EXPECT_EQ(Diferentes(imagem, false, 1931, 0, 1299, kSentinela), "");
}

// A PDF page as the layout tests draw on: A4 at 600 dpi, the origin at the
// page's corner.
void PaginaA4SemMargens(QPdfWriter& pdf) {
  pdf.setResolution(600);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

TEST_F(DesenhoReal, PdfComCadaPalavraOndeOLayoutManda) {
  QTemporaryDir dir;
  const QString arquivo = dir.path() + "/recibo.pdf";
  {
    QPdfWriter pdf(arquivo);
    PaginaA4SemMargens(pdf);
    QPainter painter(&pdf);
    CanvasQPainter canvas(painter);
    ImprimirRecibo(canvas, suporte::DadosDaPagina());
  }
  std::string erro;
  const std::vector<suporte::Palavra> palavras = suporte::PalavrasDoPdf(arquivo, erro);
  ASSERT_EQ(erro, "");
  ASSERT_FALSE(palavras.empty());
  for (const suporte::Ancora& a : suporte::AncorasDaPagina()) {
    const suporte::Desvio d = suporte::DesvioDaAncora(palavras, a, 0, 0);
    EXPECT_LE(std::abs(d.dx), 0.5) << a.palavra << " em " << a.x << ", " << a.y;
    EXPECT_LE(std::abs(d.dy), 0.5) << a.palavra << " em " << a.x << ", " << a.y;
  }
}

// ---- values too long for their boxes ----

// The words of an amount as the receipt prints them: upper-cased by the
// window, then "***".
std::string PalavrasNoPapel(std::int64_t dezMilesimos) {
  return brtext::MaiusculasASCII(
             brtext::MaiusculasUTF8(brtext::ValorPorExtenso("Real", "Reais", dezMilesimos))) +
         "***";
}

struct ExtensoMaisLargo {
  std::int64_t dezMilesimos = 0;
  std::string palavras;  // as printed, with "***"
  double largura = 0;    // in the receipt's font, in device pixels
};

// The amount whose words print widest in the box's font, searched over the
// amounts: the words are written group by group of three digits (billions,
// millions, thousands, units) and centavos, so each group in turn is tried at
// every value with the others fixed, until no group makes the text wider,
// from a few different starts.
ExtensoMaisLargo BuscarExtensoMaisLargo(const QFontMetricsF& medida) {
  using Grupos = std::array<int, 5>;
  const auto dezMilesimos = [](const Grupos& g) {
    std::int64_t reais = 0;
    for (std::size_t i = 0; i < 4; ++i) reais = reais * 1000 + g[i];
    return (reais * 100 + g[4]) * 100;
  };
  const auto largura = [&](const Grupos& g) {
    return medida.horizontalAdvance(QString::fromStdString(PalavrasNoPapel(dezMilesimos(g))));
  };
  ExtensoMaisLargo melhor;
  for (const Grupos inicio : {Grupos{999, 999, 999, 999, 99}, Grupos{777, 777, 777, 777, 77},
                              Grupos{1, 1, 1, 1, 1}}) {
    Grupos g = inicio;
    double atual = largura(g);
    for (bool mudou = true; mudou;) {
      mudou = false;
      for (std::size_t i = 0; i < g.size(); ++i) {
        const int limite = i == 4 ? 99 : 999;
        for (int v = 0; v <= limite; ++v) {
          Grupos tentativa = g;
          tentativa[i] = v;
          const double l = largura(tentativa);
          if (l > atual) {
            atual = l;
            g = tentativa;
            mudou = true;
          }
        }
      }
    }
    if (atual > melhor.largura) {
      melhor = {dezMilesimos(g), PalavrasNoPapel(dezMilesimos(g)), atual};
    }
  }
  return melhor;
}

// The words of a PDF that reach into a box: their middle in the band y..y+6
// mm, some part of them between x and x + largura.
std::vector<suporte::Palavra> PalavrasNaCaixa(const std::vector<suporte::Palavra>& palavras,
                                            double x, double y, double largura) {
  std::vector<suporte::Palavra> dentro;
  for (const suporte::Palavra& p : palavras) {
    const double meioY = (p.yMin + p.yMax) / 2;
    if (meioY > y && meioY < y + 6 && p.xMax > x && p.xMin < x + largura) dentro.push_back(p);
  }
  return dentro;
}

std::string SemBrancos(std::string_view texto) {
  std::string s;
  for (const char c : texto) {
    if (c != ' ') s.push_back(c);
  }
  return s;
}

TEST_F(DesenhoReal, ValoresLongosImpressosInteirosDentroDasCaixas) {
  QTemporaryDir dir;
  const QString arquivo = dir.path() + "/recibo.pdf";
  QPdfWriter pdf(arquivo);
  PaginaA4SemMargens(pdf);
  QPainter painter(&pdf);

  QFont fonte(QStringLiteral("Arial"));
  fonte.setPointSize(10);
  fonte.setBold(true);
  const ExtensoMaisLargo maisLargo = BuscarExtensoMaisLargo(QFontMetricsF(fonte, &pdf));
  RecordProperty("extenso_mais_largo", std::to_string(maisLargo.dezMilesimos));
  // Far beyond its box of 178 mm at 10 pt: it needs both the stretch and a
  // smaller size.
  EXPECT_GT(maisLargo.largura / pdf.resolution() * 25.4, 178 / 0.6) << maisLargo.palavras;
  // No amount of a random sample is wider.
  {
    const QFontMetricsF medida(fonte, &pdf);
    std::mt19937_64 gerador(8);
    std::uniform_int_distribution<std::int64_t> centavos(1, 99'999'999'999'999);
    for (int i = 0; i < 2000; ++i) {
      const std::int64_t dm = centavos(gerador) * 100;
      ASSERT_LE(medida.horizontalAdvance(QString::fromStdString(PalavrasNoPapel(dm))),
                maisLargo.largura)
          << dm;
    }
  }

  // The fields at their longest: 80 characters of the widest capital (40 for
  // the issuer), and an amount of 18 characters in its box of 25 mm.
  recibo::TRecibo d = suporte::DadosDaPagina();
  d.valorCentavos = 99999999999999;  // "999.999.999.999,99"
  d.valorExtenso = maisLargo.palavras.substr(0, maisLargo.palavras.size() - 3);
  d.pagador = std::string(80, 'W');
  d.enderecoPagador = "RUA " + std::string(76, 'M');
  d.referente = std::string(80, 'W');
  d.emitente = std::string(40, 'W');
  d.cpfCnpj = "12.ABC.345/01DE-35";
  d.enderecoEmitente = std::string(80, 'W');
  {
    CanvasQPainter canvas(painter);
    ImprimirRecibo(canvas, d);
  }
  painter.end();

  std::string erro;
  const std::vector<suporte::Palavra> palavras = suporte::PalavrasDoPdf(arquivo, erro);
  ASSERT_EQ(erro, "");
  struct Caixa {
    const char* nome;
    std::string texto;
    double x, y, largura;
  };
  const Caixa caixas[] = {
      {"valor", "999.999.999.999,99", 165, 5, 25},
      {"destinatario", d.pagador, 10, 19, 180},
      {"endereco do destinatario", d.enderecoPagador, 10, 34, 180},
      {"extenso", maisLargo.palavras, 10, 49, 180},
      {"referente", d.referente, 10, 64, 180},
      {"emitente", d.emitente, 10, 79, 125},
      {"CPF/CNPJ", d.cpfCnpj, 140, 79, 50},
      {"endereco do emitente", d.enderecoEmitente, 10, 94, 180},
  };
  constexpr double kFolga = 0.2;  // mm: a glyph's box against the device pixels
  for (const Caixa& c : caixas) {
    const std::vector<suporte::Palavra> dentro = PalavrasNaCaixa(palavras, c.x, c.y, c.largura);
    std::string lido;
    for (const suporte::Palavra& p : dentro) {
      lido += p.texto;
      // Inside the box's inner edges, 1 mm in from its lines, and centred in
      // the band 1 to 5 mm below its top.
      EXPECT_GE(p.xMin, c.x + 1 - kFolga) << c.nome << ": " << p.texto;
      EXPECT_LE(p.xMax, c.x + c.largura - 1 + kFolga) << c.nome << ": " << p.texto;
      EXPECT_NEAR((p.yMin + p.yMax) / 2, c.y + 3, 0.5) << c.nome << ": " << p.texto;
    }
    EXPECT_EQ(lido, SemBrancos(c.texto)) << c.nome;
  }
}

// A text on the PDF as the canvas draws it and as the painter's own drawText
// puts it at the same baseline: the same file to the byte (but for the
// moment it was made), kerned pairs, ligatures, marks, tabs, characters from
// another font and a stretched font included.
struct CasoTextoPdf {
  const char* nome;
  const char* texto;
  int pontos;
  bool negrito;
  int esticamento;
  bool recortado;  // a clip narrower than the text
  friend void PrintTo(const CasoTextoPdf& c, std::ostream* os) { *os << c.nome; }
};

// The case's font, in use long enough (texts of its own measured) for the
// canvas to place texts from their glyphs.
void FonteDoCaso(CanvasQPainter& canvas, const CasoTextoPdf& c) {
  canvas.DefinirNomeFonte("Arial");
  canvas.DefinirTamanhoFonte(c.pontos);
  canvas.DefinirNegrito(c.negrito);
  canvas.DefinirEsticamentoFonte(c.esticamento);
  for (int i = 0; i < 40; ++i) (void)canvas.MedirTexto("texto " + std::to_string(i));
}

QByteArray PdfDeUmTexto(const CasoTextoPdf& c, bool peloCanvas) {
  QBuffer saida;
  saida.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&saida);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
  QPainter painter(&pdf);
  CanvasQPainter canvas(painter);
  FonteDoCaso(canvas, c);
  const RetanguloPixels recorte{500, 400, c.recortado ? 900 : 9000, 2000};
  for (const int x : {600, 1234}) {  // twice, the second from what the first kept
    if (peloCanvas) {
      canvas.Texto(recorte, x, 500, c.texto);
      continue;
    }
    painter.save();
    if (c.recortado) painter.setClipRect(QRect(500, 400, 400, 1600));
    painter.drawText(QPoint(x, 500 + QFontMetrics(painter.font(), &pdf).ascent()), QString::fromUtf8(c.texto));
    painter.restore();
  }
  painter.end();
  QByteArray bytes = saida.data();
  const qsizetype data = bytes.indexOf("/CreationDate (");
  if (data >= 0) bytes.remove(data, bytes.indexOf(')', data) + 1 - data);
  return bytes;
}

class TextoNoPdf : public ::testing::TestWithParam<CasoTextoPdf> {};

TEST_P(TextoNoPdf, ComoOPintorOPoe) {
  const CasoTextoPdf& c = GetParam();
  const QByteArray canvas = PdfDeUmTexto(c, true);
  const QByteArray pintor = PdfDeUmTexto(c, false);
  EXPECT_TRUE(canvas.contains("/FontFile2")) << c.nome << ": no glyph drawn";
  EXPECT_EQ(canvas.size(), pintor.size()) << c.nome;
  EXPECT_TRUE(canvas == pintor) << c.nome << ": the PDFs differ";
}

// Its measure on the PDF, before and after it was drawn, as QFontMetrics gives it.
TEST_P(TextoNoPdf, MedidoComoOPintorMede) {
  const CasoTextoPdf& c = GetParam();
  QBuffer saida;
  saida.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&saida);
  QPainter painter(&pdf);
  CanvasQPainter canvas(painter);
  FonteDoCaso(canvas, c);
  const QFontMetrics medidas(painter.font(), &pdf);
  const std::string texto = c.texto;
  // Its pieces too: each start of it, each word.
  std::vector<std::string> partes{texto};
  for (std::size_t n = 1; n < texto.size(); ++n) partes.push_back(texto.substr(0, n));
  for (std::size_t i = 0, fim; i < texto.size(); i = fim + 1) {
    fim = std::min(texto.find(' ', i), texto.size());
    partes.push_back(texto.substr(i, fim - i));
  }
  for (int vez = 0; vez < 2; ++vez) {
    for (const std::string& parte : partes) {
      const QString qt = QString::fromUtf8(parte.data(), static_cast<qsizetype>(parte.size()));
      if (qt.contains(QChar::ReplacementCharacter)) continue;  // a character cut in its middle
      const TamanhoTexto t = canvas.MedirTexto(parte);
      EXPECT_EQ(t.largura, medidas.horizontalAdvance(qt)) << c.nome << ": \"" << parte << "\"";
      EXPECT_EQ(t.altura, medidas.height()) << c.nome;
    }
    canvas.Texto({0, 0, 9000, 9000}, 100, 100, texto);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TextoNoPdf,
    ::testing::ValuesIn(std::vector<CasoTextoPdf>{
        {"numero_data_valor", "000123  01/02/2025  1.234,56", 9, false, 100, false},
        {"pares_com_kerning", "AVATAR To Ty LT 11 P. Wa", 10, false, 100, false},
        {"ligaduras", "fi fl ffi ffl", 10, false, 100, false},
        {"acentos_compostos", "JOÃO AÇÃO ÀÉÎÕÜ ç", 9, true, 100, false},
        {"marca_combinante", "cafe\xcc\x81 na\xcc\x83o", 10, false, 100, false},
        {"outra_fonte", "PAGO \xe6\xbc\xa2\xe5\xad\x97 \xe2\x82\xac 5", 10, false, 100, false},
        {"fora_do_plano_basico", "OK \xf0\x9f\x98\x80 OK", 10, false, 100, false},
        {"espacos_e_tabulacao", "  A\tB  C  ", 10, false, 100, false},
        {"negrito_titulo", "INFORME DE RENDIMENTOS 2025", 16, true, 100, false},
        {"esticado", "CONDOMÍNIO JANEIRO, ALUGUEL FEVEREIRO", 9, false, 73, false},
        {"recortado", "ALUGUEL DE MARÇO DE 2025", 9, false, 100, true},
        {"meio_pixel_de_avanco", "iiiiiiii llll ..,, 1111 WWW", 10, false, 100, false},
        {"controle", "A\xc2\x9c" "B\x01" "C", 10, false, 100, false},
        {"grego_e_cirilico", "ALFA \xce\x91\xce\x92\xce\x93 \xd0\x96\xd0\x98 1", 10, false, 100, false},
        {"sem_glifo_na_fonte", "A\xe2\x84\xb5" "B", 10, false, 100, false},
    }),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace impressao
