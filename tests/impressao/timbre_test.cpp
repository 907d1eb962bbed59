// The issuer's letterhead: its box on the recording canvas (both copies, its
// own proportions, clear of every other element), the pixels it takes for
// real, what a PDF keeps of it, and the files it cannot be read from.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "canvasgravador.h"
#include "impressao/canvasqpainter.h"
#include "impressao/comando.h"
#include "impressao/folha.h"
#include "impressao/informe.h"
#include "impressao/timbre.h"
#include "suporte/formato.h"
#include "suporte/recibos.h"

namespace impressao {
namespace {

using teste::CanvasGravador;
using teste::Operacao;

// Height of the sheet in millimetres. Half of it, 148.5, is how far down the second copy starts,
// here and in the PDF tests.
constexpr double kAlturaA4 = 297;
// At 254 ppi, 10 px/mm: the box is 1180..1520 across, 40..140 down, and
// the second copy starts 148.5 mm (1485 px) lower.
constexpr RetanguloPixels kCaixa254{1180, 40, 1520, 140};
constexpr int kSegundaVia254 = 1485;

// The logical size passed along equals the pixel size, so the picture's proportion is exactly
// largura:altura. One flat opaque colour lets the pixel tests recognise it by value.
std::shared_ptr<const TTimbre> Figura(int largura, int altura, QRgb cor = 0xFFFF0000) {
  QImage imagem(largura, altura, QImage::Format_RGB32);
  imagem.fill(cor);
  return std::make_shared<const TTimbre>(imagem, nullptr, QSizeF(largura, altura));
}

// Moves only the top and the base, so width and height stay as they were: kCaixa254 moved by 1485
// becomes 1180..1520 across and 1525..1625 down.
RetanguloPixels Abaixo(RetanguloPixels r, int dy) { return {r.esquerda, r.topo + dy, r.direita, r.base + dy}; }

// Keeps the drawing order, so comparing the result with an expected list checks the number of
// letterheads and which copy comes first, as well as their places.
std::vector<RetanguloPixels> Caixas(const std::vector<Operacao>& operacoes) {
  std::vector<RetanguloPixels> caixas;
  for (const Operacao& o : operacoes) {
    if (o.tipo == Operacao::Tipo::Timbre) caixas.push_back(o.retangulo);
  }
  return caixas;
}

// The fullest receipt the window takes (suporte::RecibosMaisCheios).
recibo::TRecibo ReciboCheio() { return suporte::RecibosMaisCheios().front().second; }

// Adds nothing to the base fixture. The tests that draw a receipt or a statement run under it,
// while those of Encaixar and of file reading need no fixture.
class Timbre : public suporte::FormatoBrasileiroTeste {};

// The expected rectangle is the first copy's; the test derives the second copy's from it with
// Abaixo.
struct CasoCaixa {
  const char* nome;
  int largura, altura;
  RetanguloPixels esperado;
};

TEST_F(Timbre, NaCaixaDoCantoNasSuasProporcoesNasDuasVias) {
  // The box is 340 by 100 pixels. A 200x100 picture is limited by the height and leaves 140
  // pixels, 70 a side: 1250..1450. A 1000x10 one is limited by the width: its height of 3.4
  // becomes 3, and the 48.5 left above becomes 48, hence 88..91. A 10x1000 one ends a single pixel
  // wide, starting at 1180 + 169.
  const CasoCaixa casos[] = {
      {"da proporção da caixa", 340, 100, kCaixa254},
      {"maior que a caixa, reduzido", 3400, 1000, kCaixa254},
      {"2:1, pela altura, centrado", 200, 100, {1250, 40, 1450, 140}},
      {"quadrado", 50, 50, {1300, 40, 1400, 140}},
      {"faixa larga, pela largura", 1000, 10, {1180, 88, 1520, 91}},
      {"coluna estreita, um pixel de largura", 10, 1000, {1349, 40, 1350, 140}},
  };
  for (const CasoCaixa& c : casos) {
    CanvasGravador canvas(254, 254);
    const auto figura = Figura(c.largura, c.altura);
    // The result is 2 when both copies are asked for.
    EXPECT_EQ(ImprimirFolha(canvas, suporte::DadosDaPagina(), true, kAlturaA4, figura.get()), 2) << c.nome;
    const std::vector<RetanguloPixels> esperadas{c.esperado, Abaixo(c.esperado, kSegundaVia254)};
    EXPECT_EQ(Caixas(canvas.operacoes), esperadas) << c.nome;
  }
}

TEST_F(Timbre, NumaViaSoUmaVezEDepoisDaMoldura) {
  CanvasGravador canvas(254, 254);
  const auto figura = Figura(340, 100);
  ImprimirFolha(canvas, suporte::DadosDaPagina(), false, kAlturaA4, figura.get());
  ASSERT_EQ(Caixas(canvas.operacoes), std::vector<RetanguloPixels>{kCaixa254});
  // The frame, the footer and the title come first, so that a picture with
  // a background of its own never hides a text.
  const auto timbre = std::find_if(canvas.operacoes.begin(), canvas.operacoes.end(),
                                   [](const Operacao& o) { return o.tipo == Operacao::Tipo::Timbre; });
  // At least three operations before the letterhead also makes the step back to the previous one
  // valid. The find cannot have ended at end(), since the assertion above found exactly one
  // letterhead.
  ASSERT_GE(timbre - canvas.operacoes.begin(), 3);
  EXPECT_EQ((timbre - 1)->texto, "RECIBO");
}

TEST_F(Timbre, SemTimbreOReciboDeSempre) {
  // The layout's exact table (recibo_test.cpp) draws without one; a sheet
  // given none draws the same operations as the sheet of before.
  CanvasGravador sem(254, 254), nulo(254, 254);
  // One call leaves the letterhead argument out and the other passes null. Comparing the whole
  // operation lists pins the default to the same drawing as null, down to the order.
  ImprimirFolha(sem, ReciboCheio(), true, kAlturaA4);
  ImprimirFolha(nulo, ReciboCheio(), true, kAlturaA4, nullptr);
  EXPECT_TRUE(Caixas(sem.operacoes).empty());
  EXPECT_EQ(sem.operacoes, nulo.operacoes);
}

// What an operation covers, in pixels (half-open on the right and bottom).
RetanguloPixels Extensao(const Operacao& o) {
  switch (o.tipo) {
    case Operacao::Tipo::Texto: {
      // A text covers its measured size cut to its clipping rectangle, so a long text that is
      // clipped before the letterhead does not count as touching it.
      const TamanhoTexto t = teste::MedidaFixa(o.texto, o.fonte);
      return {std::max(o.x, o.retangulo.esquerda), std::max(o.y, o.retangulo.topo),
              std::min(o.x + t.largura, o.retangulo.direita), std::min(o.y + t.altura, o.retangulo.base)};
    }
    case Operacao::Tipo::Linha:
      // The ends may come in either order and both are drawn, hence the min, the max and the extra
      // pixel: a vertical line at x 100 from y 50 to 10 covers 100..101 by 10..51.
      return {std::min(o.x, o.x2), std::min(o.y, o.y2), std::max(o.x, o.x2) + 1, std::max(o.y, o.y2) + 1};
    default:
      // An outline's right and bottom coordinates are pixels it draws, so one is added to reach
      // the half-open form Cruzam expects.
      return {o.retangulo.esquerda, o.retangulo.topo, o.retangulo.direita + 1, o.retangulo.base + 1};
  }
}

bool Cruzam(const RetanguloPixels& a, const RetanguloPixels& b) {
  // The comparisons are strict because the rectangles are half-open: 0..10 and 10..20 share an
  // edge but no pixel, and do not cross.
  return a.esquerda < b.direita && b.esquerda < a.direita && a.topo < b.base && b.topo < a.base;
}

bool DentroDaMoldura(const RetanguloPixels& caixa, const RetanguloPixels& moldura) {
  // The two sides differ on purpose. The frame draws on its own left and top pixels, so the box
  // must start after them. The box's right and base are already one past its last pixel, so they
  // may equal the frame's.
  return moldura.esquerda < caixa.esquerda && caixa.direita <= moldura.direita && moldura.topo < caixa.topo &&
         caixa.base <= moldura.base;
}

TEST_F(Timbre, NaoTocaNenhumOutroElementoDeNenhumaVia) {
  for (const auto& [nome, recibo] : suporte::RecibosMaisCheios()) {
    // Millimetres round to different pixels at each resolution, so a clearance that holds at 254
    // ppi is checked again at 300 and 600.
    for (const int ppi : {254, 300, 600}) {
      SCOPED_TRACE(nome + " a " + std::to_string(ppi) + " ppi");
      CanvasGravador canvas(ppi, ppi);
      const auto figura = Figura(340, 100);
      ImprimirFolha(canvas, recibo, true, kAlturaA4, figura.get());
      const std::vector<RetanguloPixels> caixas = Caixas(canvas.operacoes);
      // Without this the loop below would pass with nothing checked if no letterhead were drawn.
      ASSERT_EQ(caixas.size(), 2u);
      for (const RetanguloPixels& caixa : caixas) {
        int molduras = 0;
        for (const Operacao& o : canvas.operacoes) {
          // A letterhead would cross itself.
          if (o.tipo == Operacao::Tipo::Timbre) continue;
          // The frame's outline around it holds it; every other element stays clear.
          if (o.tipo == Operacao::Tipo::Retangulo && DentroDaMoldura(caixa, o.retangulo)) {
            ++molduras;
            continue;
          }
          EXPECT_FALSE(Cruzam(caixa, Extensao(o))) << caixa << " e " << o;
        }
        // Exactly one frame must hold each box. None would mean the letterhead lies outside its
        // copy, and two would mean that a second outline surrounds it, which the skip above would
        // otherwise hide.
        EXPECT_EQ(molduras, 1) << caixa;
      }
    }
  }
}

TEST(Encaixar, ProporcaoCentradaOuACaixaSemTamanho) {
  struct Caso {
    const char* nome;
    RetanguloPixels caixa;
    double largura, altura;
    RetanguloPixels esperado;
  };
  // Sizes that give no proportion (zero, negative, NaN, infinite) must return the box unchanged.
  // In the valid cases the spare space is halved and the half pixel dropped: a 2:1 picture in a
  // box of 101 by 50 is 100 wide and starts at 0, not 1.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Caso casos[] = {
      {"meio pixel arredondado", {0, 0, 101, 50}, 2, 1, {0, 0, 100, 50}},
      {"caixa deslocada", {-30, 20, 70, 70}, 1, 1, {-5, 20, 45, 70}},
      {"largura zero", {0, 0, 100, 50}, 0, 10, {0, 0, 100, 50}},
      {"altura negativa", {0, 0, 100, 50}, 10, -1, {0, 0, 100, 50}},
      {"NaN", {0, 0, 100, 50}, nan, 10, {0, 0, 100, 50}},
      {"infinita", {0, 0, 100, 50}, inf, 10, {0, 0, 100, 50}},
      {"caixa vazia", {10, 10, 10, 10}, 3, 2, {10, 10, 10, 10}},
      {"tamanho enorme", {0, 0, 100, 50}, 1e300, 1e300, {25, 0, 75, 50}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Encaixar(c.caixa, c.largura, c.altura), c.esperado) << c.nome;
}

// The real paper ------------------------------------------------------------

constexpr QRgb kSentinela = 0xFFFF00FF;  // never drawn by the receipt
// The same value as the default colour of Figura, so the pixel counts below find its pictures.
constexpr QRgb kVermelho = 0xFFFF0000;

QImage Folha254(const recibo::TRecibo& recibo, const TTimbre* timbre) {
  QImage imagem(2100, 2970, QImage::Format_ARGB32);
  // 10000 dots a metre is 10 pixels a millimetre, or 254 ppi, so 2100 by 2970 pixels is a full A4
  // sheet and kCaixa254 applies to it unchanged.
  imagem.setDotsPerMeterX(10000);
  imagem.setDotsPerMeterY(10000);
  // Not white, so that even a white pixel painted by the receipt shows up as something drawn.
  imagem.fill(kSentinela);
  QPainter painter(&imagem);
  CanvasQPainter canvas(painter);
  ImprimirFolha(canvas, recibo, true, kAlturaA4, timbre);
  return imagem;
}

// The pixels of `r` (or, with `fora`, of the whole image outside `r`
// grown by one pixel) that are not / are `cor`.
int Contar(const QImage& imagem, const RetanguloPixels& r, QRgb cor, bool fora) {
  int n = 0;
  for (int y = 0; y < imagem.height(); ++y) {
    for (int x = 0; x < imagem.width(); ++x) {
      // With `fora` false the result counts the pixels inside that differ from `cor`, so 0 means a
      // solid area. With `fora` true it counts those of `cor` far from `r`, so 0 means nothing
      // strayed.
      const bool dentro = x >= r.esquerda && x < r.direita && y >= r.topo && y < r.base;
      // The pixel just outside each edge belongs to neither count, which leaves room for rounding
      // at the border: for 1250..1450 the columns 1249 and 1450 are passed over.
      const bool perto = x >= r.esquerda - 1 && x <= r.direita && y >= r.topo - 1 && y <= r.base;
      if (!fora && dentro && imagem.pixel(x, y) != cor) ++n;
      if (fora && !perto && imagem.pixel(x, y) == cor) ++n;
    }
  }
  return n;
}

TEST_F(Timbre, ComAsFontesDeVerdadeACaixaEstaLivreEOTimbreFicaNela) {
  // Nothing of the fullest receipts, in their real fonts, falls in either box.
  for (const auto& [nome, recibo] : suporte::RecibosMaisCheios()) {
    const QImage sem = Folha254(recibo, nullptr);
    EXPECT_EQ(Contar(sem, kCaixa254, kSentinela, false), 0) << nome;
    EXPECT_EQ(Contar(sem, Abaixo(kCaixa254, kSegundaVia254), kSentinela, false), 0) << nome;
    // The empty rectangle leaves out only the pixel at 0,0, so this searches practically the whole
    // sheet.
    EXPECT_EQ(Contar(sem, {0, 0, 0, 0}, kVermelho, true), 0) << nome;  // red is the letterhead's alone
  }

  // A red 2:1 picture fills its fitted rectangle in both copies, and no more.
  const auto figura = Figura(400, 200);
  const QImage com = Folha254(ReciboCheio(), figura.get());
  const RetanguloPixels primeira{1250, 40, 1450, 140};
  for (const RetanguloPixels& r : {primeira, Abaixo(primeira, kSegundaVia254)}) {
    // Shrunk by a pixel on each side, so only the interior must be solid red.
    EXPECT_EQ(Contar(com, {r.esquerda + 1, r.topo + 1, r.direita - 1, r.base - 1}, kVermelho, false), 0) << r;
  }
  // Contar can leave out just one rectangle, so the second copy's picture is painted over on a
  // copy of the sheet before searching for stray red.
  QImage soUma = com;
  QPainter apagar(&soUma);
  // The second picture is 1250..1450 by 1525..1625. Grown by one pixel on each side it starts at
  // 1249, 1524 and measures 202 by 102.
  apagar.fillRect(QRect(1249, 1524, 202, 102), QColor::fromRgba(kSentinela));  // the second copy's
  // The painter must finish before the image's pixels are read.
  apagar.end();
  EXPECT_EQ(Contar(soUma, primeira, kVermelho, true), 0);
}

// Files -----------------------------------------------------------------------

QByteArray Png(int largura, int altura, QRgb cor = kVermelho) {
  // The format has no alpha channel, so the picture is opaque.
  QImage imagem(largura, altura, QImage::Format_RGB32);
  imagem.fill(cor);
  QByteArray dados;
  QBuffer buffer(&dados);
  buffer.open(QIODevice::WriteOnly);
  imagem.save(&buffer, "PNG");
  return dados;
}

QByteArray Jpeg(int largura, int altura) {
  QImage imagem(largura, altura, QImage::Format_RGB32);
  // JPEG does not keep exact colours, so the tests use this picture only for its size and its
  // kind.
  imagem.fill(Qt::blue);
  QByteArray dados;
  QBuffer buffer(&dados);
  buffer.open(QIODevice::WriteOnly);
  imagem.save(&buffer, "JPEG");
  return dados;
}

// Red over its whole view box, 340 by 100: the box's own proportion.
const QByteArray kSvg =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"340\" height=\"100\" "
    "viewBox=\"0 0 340 100\"><rect x=\"0\" y=\"0\" width=\"340\" height=\"100\" fill=\"#ff0000\"/>"
    "<circle cx=\"170\" cy=\"50\" r=\"30\" fill=\"#0000ff\"/></svg>\n";

QString Gravar(const QTemporaryDir& pasta, const QString& nome, const QByteArray& dados) {
  const QString caminho = pasta.filePath(nome);
  QFile arquivo(caminho);
  // An empty path reports a failed open or a short write. Empty data is no failure, as 0 bytes
  // written equal its size; the case of the empty file needs that. The file is closed on return,
  // so the caller can read it at once.
  if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size()) return {};
  return caminho;
}

TEST(LerTimbre, PngJpegESvgLidosPeloConteudo) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  struct Caso {
    const char* nome;
    QByteArray dados;
    QSizeF tamanho;
    bool vetorial;
  };
  const std::vector<Caso> casos = {
      {"logo.png", Png(1200, 400), {1200, 400}, false},
      {"logo.jpg", Jpeg(300, 150), {300, 150}, false},
      {"logo-sem-extensao", Png(64, 32), {64, 32}, false},
      {"logo.svg", kSvg, {340, 100}, true},
  };
  for (const Caso& c : casos) {
    const TTimbre::Leitura lida = TTimbre::Carregar(Gravar(pasta, QString::fromLatin1(c.nome), c.dados));
    // Stops here when there is no letterhead, since the checks below dereference it.
    ASSERT_TRUE(lida.timbre) << c.nome << ": " << lida.erro;
    EXPECT_EQ(lida.erro, "") << c.nome;
    EXPECT_EQ(lida.timbre->Tamanho(), c.tamanho) << c.nome;
    EXPECT_EQ(lida.timbre->Vetorial(), c.vetorial) << c.nome;
  }
}

TEST(LerTimbre, OQueNaoSeLeDizPorQueENaoDaTimbre) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // Half of the file keeps a valid signature and header but not all the picture's data. The first
  // 16 bytes hold only the signature and the start of the header chunk, before the width and
  // height.
  const QByteArray png = Png(400, 200);
  struct Caso {
    const char* nome;
    QByteArray dados;
    const char* motivo;  // a word of the sentence
  };
  const std::vector<Caso> casos = {
      {"vazio.png", {}, "vazio"},
      {"texto.png", "isto não é uma imagem\n", "PNG, JPEG ou SVG"},
      {"cortado.png", png.left(png.size() / 2), "PNG, JPEG ou SVG"},
      {"so-o-cabecalho.png", png.left(16), "PNG, JPEG ou SVG"},
      {"pagina.svg", "<html><body>recibo</body></html>", "PNG, JPEG ou SVG"},
      {"cortado.svg", kSvg.left(kSvg.size() / 2), "PNG, JPEG ou SVG"},
      {"sem-tamanho.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>", "PNG, JPEG ou SVG"},
  };
  for (const Caso& c : casos) {
    const TTimbre::Leitura lida = TTimbre::Carregar(Gravar(pasta, QString::fromLatin1(c.nome), c.dados));
    EXPECT_FALSE(lida.timbre) << c.nome;
    // The sentence must name the file as well as the reason, so the user knows which one was
    // refused.
    EXPECT_NE(lida.erro.find(c.nome), std::string::npos) << c.nome << ": " << lida.erro;
    EXPECT_NE(lida.erro.find(c.motivo), std::string::npos) << c.nome << ": " << lida.erro;
  }
  // For a file that does not exist the whole path must appear in the message, not just its name.
  const QString ausente = pasta.filePath(QStringLiteral("nao-existe.png"));
  const TTimbre::Leitura lida = TTimbre::Carregar(ausente);
  EXPECT_FALSE(lida.timbre);
  EXPECT_NE(lida.erro.find(ausente.toStdString()), std::string::npos) << lida.erro;
}

// The PDF -----------------------------------------------------------------------

std::string Rodar(const char* programa, const QStringList& argumentos) {
  QProcess processo;
  processo.start(QString::fromUtf8(programa), argumentos);
  // A program that does not start, takes over a minute or ends with an error gives this text in
  // place of its output.
  if (!processo.waitForFinished(60000) || processo.exitCode() != 0) return "falhou: " + std::string(programa);
  return processo.readAllStandardOutput().toStdString();
}

// The images pdfimages -list lists, as "WIDTHxHEIGHT" each.
std::vector<std::string> ImagensDoPdf(const QString& arquivo) {
  std::vector<std::string> imagens;
  const QString lista = QString::fromStdString(Rodar(RECIBO_PDFIMAGES, {QStringLiteral("-list"), arquivo}));
  // The first two lines of the listing are the column titles and a rule of dashes.
  for (const QString& linha : lista.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2)) {
    // The columns are padded with runs of spaces, so they are reduced to one before splitting.
    // Width and height are the fourth and fifth fields, hence the check for more than four.
    const QStringList c = linha.simplified().split(QLatin1Char(' '));
    if (c.size() > 4) imagens.push_back((c[3] + QLatin1Char('x') + c[4]).toStdString());
  }
  return imagens;
}

// The first page rendered at 100 dpi, as pdftoppm draws it.
QImage PaginaDoPdf(const QTemporaryDir& pasta, const QString& arquivo) {
  const QString prefixo = pasta.filePath(QStringLiteral("pagina"));
  Rodar(RECIBO_PDFTOPPM, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"),
                          QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                          QStringLiteral("-png"), arquivo, prefixo});
  // With -singlefile the page number is not added to the name, so the prefix plus .png is the
  // file. If it was not written the image is null, which the callers check.
  return QImage(prefixo + QStringLiteral(".png"));
}

QString PdfComTimbre(const QTemporaryDir& pasta, const QString& nome, const QByteArray& dados) {
  TTimbre::Leitura lida = TTimbre::Carregar(Gravar(pasta, nome, dados));
  if (!lida.timbre) return {};
  // GravarPdf takes no letterhead as an argument; it draws the one set here.
  UsarTimbre(std::move(lida.timbre));
  const QString arquivo = pasta.filePath(nome + QStringLiteral(".pdf"));
  QFile saida(arquivo);
  if (!saida.open(QIODevice::WriteOnly)) return {};
  GravarPdf(saida, ReciboCheio(), true);
  // Cleared again, because the setting outlives this function and would show on whatever is
  // printed next.
  UsarTimbre(nullptr);
  return arquivo;
}

// Near red: Qt's PDF writer keeps a picture's every pixel but may store
// them JPEG-compressed (quality 94), a level or two off.
bool Vermelho(QRgb cor) { return qRed(cor) >= 248 && qGreen(cor) <= 8 && qBlue(cor) <= 8; }

// The colour at the middle of the letterhead's box of each copy, at 100 dpi.
std::vector<QRgb> CentrosDasCaixas(const QImage& pagina) {
  const double pxPorMm = 100 / 25.4;
  // A quarter of the way across, not half, so that the point misses the blue circle in kSvg: of
  // 340 units the circle covers 140..200 and the point falls on 85. On paper that is 126.5 mm
  // across and 9 mm down, pixel 498, 35 at 100 dpi.
  const double cx = kTimbreX + kTimbreLargura / 4, cy = kTimbreY + kTimbreAltura / 2;
  return {pagina.pixel(qRound(cx * pxPorMm), qRound(cy * pxPorMm)),
          pagina.pixel(qRound(cx * pxPorMm), qRound((cy + kAlturaA4 / 2) * pxPorMm))};
}

TEST_F(Timbre, PdfGuardaOPngComTodosOsSeusPixelsNasDuasVias) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // 1200 px across 34 mm: about 900 dpi, far above a screen's.
  const QString arquivo = PdfComTimbre(pasta, QStringLiteral("logo.png"), Png(1200, 353));
  ASSERT_FALSE(arquivo.isEmpty());
  const std::vector<std::string> imagens = ImagensDoPdf(arquivo);
  ASSERT_FALSE(imagens.empty());
  // The exact size shows that the picture was not resampled. The number of entries is left open,
  // since a PDF may store the picture once or once for each copy.
  for (const std::string& imagem : imagens) EXPECT_EQ(imagem, "1200x353");
  const QImage pagina = PaginaDoPdf(pasta, arquivo);
  ASSERT_FALSE(pagina.isNull());
  for (const QRgb cor : CentrosDasCaixas(pagina)) EXPECT_TRUE(Vermelho(cor)) << std::hex << cor;
}

TEST_F(Timbre, PdfDesenhaOSvgComoVetoresNasDuasVias) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString arquivo = PdfComTimbre(pasta, QStringLiteral("logo.svg"), kSvg);
  ASSERT_FALSE(arquivo.isEmpty());
  EXPECT_TRUE(ImagensDoPdf(arquivo).empty());  // paths, not a picture of them
  const QImage pagina = PaginaDoPdf(pasta, arquivo);
  ASSERT_FALSE(pagina.isNull());
  // A vector fill suffers no JPEG loss, so the red must match exactly, unlike in the PNG test. The
  // alpha is forced to opaque so that only the colour counts.
  for (const QRgb cor : CentrosDasCaixas(pagina)) EXPECT_EQ(cor | 0xFF000000, kVermelho) << std::hex << cor;
}

TEST_F(Timbre, InformeLevaOTimbreEmCadaPagina) {
  std::vector<recibo::TRecibo> recibos;
  for (const char* pagador : {"ANA", "BRUNO", "CARLA"}) recibos.push_back(suporte::ReciboDoLivro(pagador));
  const std::vector<TResumoPagador> resumo = ResumirAno(recibos, nullptr);
  // 450 by 100 has the proportion of the statement's box, 45 by 10 mm, so the picture must fill it
  // entirely.
  const auto figura = Figura(450, 100);
  struct Paginas final : CanvasGravador {
    using CanvasGravador::CanvasGravador;
    bool NovaPagina() override {
      // Operations of all the pages go into one list. The negative coordinates cannot be confused
      // with a drawn element, and the loop below uses them to skip the mark.
      operacoes.push_back(Operacao::Lin(-1, -1, -1, -1, 0));  // the page's end, marked
      return true;
    }
  } paginas(254, 254);
  impressao::TOpcoesInforme opcoes;
  // A plain pointer: `figura` has to live until the drawing is done.
  opcoes.timbre = figura.get();
  DesenharInforme(paginas, 2026, resumo, kAlturaA4, opcoes);
  // One payer a page; the box of the top margin (150..195 by 3..13 mm) on each.
  std::vector<RetanguloPixels> esperadas(3, RetanguloPixels{1500, 30, 1950, 130});
  EXPECT_EQ(Caixas(paginas.operacoes), esperadas);
  for (const Operacao& o : paginas.operacoes) {
    if (o.tipo == Operacao::Tipo::Timbre || o.x < 0) continue;
    // Each page has its own origin, so the box is at the same coordinates on all three and one
    // rectangle serves for checking every page's elements.
    EXPECT_FALSE(Cruzam(esperadas[0], Extensao(o))) << o;
  }
}

}  // namespace
}  // namespace impressao
