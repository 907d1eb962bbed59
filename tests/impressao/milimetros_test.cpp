// The millimetre primitives, on the recording canvas: exact pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "canvasgravador.h"
#include "impressao/milimetros.h"

namespace impressao {
namespace {

using teste::CanvasGravador;
using teste::EstadoFonte;
using teste::Operacao;
using enum Alinhamento;

struct CasoRetangulo {
  const char* nome;
  int ppi;
  double x, y, largura, altura;
  RetanguloPixels esperado;
  friend void PrintTo(const CasoRetangulo& c, std::ostream* os) { *os << c.nome; }
};

class RetanguloEmPixels : public ::testing::TestWithParam<CasoRetangulo> {};

TEST_P(RetanguloEmPixels, ArredondaComoODispositivo) {
  const CasoRetangulo& c = GetParam();
  CanvasGravador canvas(c.ppi, c.ppi);
  const CanvasMilimetrado mm(canvas);
  const RetanguloPixels r = mm.RetanguloEmPixels(c.x, c.y, c.largura, c.altura);
  EXPECT_EQ(r, c.esperado) << c.nome << ": " << c.x << ", " << c.y << ", " << c.largura << ", "
                           << c.altura << " a " << c.ppi << " ppi";
}

// 10 px/mm at 254 ppi; 11.811024 (single precision) at 300 ppi.
INSTANTIATE_TEST_SUITE_P(
    Casos, RetanguloEmPixels,
    ::testing::ValuesIn(std::vector<CasoRetangulo>{
        {"moldura_254ppi", 254, 8, 3, 185, 120, {80, 30, 1930, 1230}},
        {"caixa_do_valor_300ppi", 300, 165, 5, 25, 6, {1949, 59, 2244, 130}},
        // Far edge = near edge + rounded size: 1654 + 591, one pixel beyond the
        // 2244 that rounding 190 mm itself would give.
        {"direita_pela_soma_dos_tamanhos", 300, 140, 79, 50, 6, {1654, 933, 2245, 1004}},
        {"meio_exato_vai_ao_par", 254, 0.25, 0.75, 0.25, 0.75, {2, 8, 4, 16}},
        // 0.45 is a little above 0.45 in binary: 4.5000000000000001 at extended
        // precision (5), exactly 4.5 in double (which would give 4).
        {"precisao_estendida_acima_do_meio", 254, 0.45, 0.15, 0, 0, {5, 1, 5, 1}},
        {"precisao_estendida_abaixo_do_meio", 254, 0.35, 1.05, 0, 0, {3, 11, 3, 11}},
        {"coordenadas_negativas", 254, -0.25, -1.26, 1, 1, {-2, -13, 8, -3}},
    }),
    [](const auto& info) { return std::string(info.param.nome); });

// The product rounded at extended precision, as every position has always been
// placed: the reference the faster rounding must match to the pixel.
std::int32_t PixelsEstendidos(float fator, double mm) {
  const long double produto = std::nearbyintl(static_cast<long double>(fator) * static_cast<long double>(mm));
  if (std::isnan(produto)) return 0;
  if (produto <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (produto >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(produto);
}

// Every resolution a screen, a printer or the PDF gives, over the millimetres
// the layouts use (a page and beyond, both signs, in hundredths and in
// thousandths), and the halves of a pixel at each resolution.
TEST(MmParaPixels, IgualAoArredondamentoEstendidoEmTodaAFaixa) {
  int diferentes = 0;
  for (const int ppi : {72, 96, 120, 144, 150, 200, 254, 300, 360, 600, 720, 1200, 2400}) {
    const float fator = static_cast<float>(static_cast<double>(ppi) / 25.4);
    std::vector<double> valores;
    for (int centesimos = -50000; centesimos <= 50000; ++centesimos) valores.push_back(centesimos / 100.0);
    for (int milesimos = -20000; milesimos <= 400000; milesimos += 7) valores.push_back(milesimos / 1000.0);
    for (int pixel = -10000; pixel <= 20000; ++pixel) valores.push_back((pixel + 0.5) / static_cast<double>(fator));
    for (const double mm : valores) {
      if (MmParaPixels(fator, mm) != PixelsEstendidos(fator, mm) && ++diferentes <= 10) {
        ADD_FAILURE() << mm << " mm a " << ppi << " ppi: " << MmParaPixels(fator, mm) << " em vez de "
                      << PixelsEstendidos(fator, mm);
      }
    }
  }
  EXPECT_EQ(diferentes, 0);
  // The near-half cases where double alone would round the other way.
  EXPECT_EQ(MmParaPixels(10.0f, 0.45), 5);
  EXPECT_EQ(MmParaPixels(10.0f, 0.35), 3);
  EXPECT_EQ(MmParaPixels(10.0f, -0.45), -5);
  EXPECT_EQ(MmParaPixels(10.0f, 0.25), 2);
  EXPECT_EQ(MmParaPixels(10.0f, 0.75), 8);
  EXPECT_EQ(MmParaPixels(10.0f, 2.2e8), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(MmParaPixels(10.0f, -2.2e8), std::numeric_limits<std::int32_t>::min());
}

TEST(CanvasMilimetrado, FatoresEmPrecisaoSimplesLidosUmaVez) {
  CanvasGravador canvas(300, 600);
  const CanvasMilimetrado mm(canvas);
  EXPECT_EQ(mm.PixelsPorMmX(), static_cast<float>(300 / 25.4));
  EXPECT_EQ(mm.PixelsPorMmY(), static_cast<float>(600 / 25.4));
  const int consultas = canvas.consultasResolucao;
  canvas.ppiX = canvas.ppiY = 72;  // a later change of the device is not seen
  EXPECT_EQ(mm.RetanguloEmPixels(10, 10, 10, 10), (RetanguloPixels{118, 236, 236, 472}));
  EXPECT_EQ(canvas.consultasResolucao, consultas);
}

TEST(CanvasMilimetrado, ValoresAbsurdosSaturamSemQuebrar) {
  CanvasGravador canvas(1200, 1200);
  canvas.DefinirTamanhoFonte(10);  // a character 20 px wide, 40 px high
  CanvasMilimetrado mm(canvas);
  constexpr auto maior = std::numeric_limits<std::int32_t>::max();
  constexpr auto menor = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(mm.RetanguloEmPixels(1e300, -1e300, 1e300, 1e300),
            (RetanguloPixels{maior, menor, maior, -1}));
  EXPECT_EQ(MmParaPixels(10.0f, std::nan("")), 0);
  EXPECT_EQ(MmParaPixels(10.0f, std::numeric_limits<double>::infinity()), maior);
  // Text placement on such rectangles stays within int as well.
  mm.DesenharTexto("X", AlinharCentro, 1e300, 1e300, -1e300, std::nan(""));
  mm.DesenharTexto("X", AlinharDireita, -1e300, 0, 1e300, 1);
  ASSERT_EQ(canvas.operacoes.size(), 2u);
  EXPECT_EQ(canvas.operacoes[0].x, maior - 10);  // 20 px wide in a rectangle clamped to 0 px
  EXPECT_EQ(canvas.operacoes[0].y, maior - 20);  // a NaN height takes the text's 40 px
  EXPECT_EQ(canvas.operacoes[1].x, -1 - 20);
}

// A text measured by the fixed rule: 10 pt regular is 20 px a character, 40 px high.
class DesenharTexto : public ::testing::Test {
 protected:
  DesenharTexto() : canvas(254, 254), mm(canvas) {
    canvas.DefinirNomeFonte("Arial");
    canvas.DefinirTamanhoFonte(10);
  }
  const Operacao& UnicaOperacao() {
    EXPECT_EQ(canvas.operacoes.size(), 1u);
    if (canvas.operacoes.empty()) canvas.operacoes.emplace_back();
    return canvas.operacoes.back();
  }
  CanvasGravador canvas;
  CanvasMilimetrado mm;
};

TEST_F(DesenharTexto, SemTamanhoComecaEmXYQualquerQueSejaOAlinhamento) {
  // 12.34 mm -> 123.4 -> 123; 5.67 mm -> 56.7 -> 57.
  for (int alinhamento : {0, 1, 2, 7}) {
    for (double tamanho : {0.0, -3.0}) {
      canvas.operacoes.clear();
      mm.DesenharTexto("ABC", static_cast<Alinhamento>(alinhamento), 12.34, 5.67, tamanho, tamanho);
      const Operacao& o = UnicaOperacao();
      EXPECT_EQ(o.x, 123) << "alinhamento " << alinhamento << ", tamanho " << tamanho;
      EXPECT_EQ(o.y, 57) << "alinhamento " << alinhamento << ", tamanho " << tamanho;
      EXPECT_EQ(o.retangulo, (RetanguloPixels{123, 57, 183, 97}))
          << "alinhamento " << alinhamento << ", tamanho " << tamanho;
    }
  }
}

TEST_F(DesenharTexto, AlinhaNoRetanguloECentraNaVertical) {
  struct Caso {
    int alinhamento;
    int x;
  };
  // Rectangle 10..30 mm -> 100..300 px, 1..2.5 mm -> 10..25 px; "ABC" is 60x40.
  // Vertical slack 15 - 40 = -25 -> -12 (toward zero, not -13).
  for (const Caso c : {Caso{0, 100}, Caso{1, 240}, Caso{2, 170}, Caso{3, 170}, Caso{-1, 170}}) {
    canvas.operacoes.clear();
    mm.DesenharTexto("ABC", static_cast<Alinhamento>(c.alinhamento), 10, 1, 20, 1.5);
    const Operacao& o = UnicaOperacao();
    EXPECT_EQ(o.x, c.x) << "alinhamento " << c.alinhamento;
    EXPECT_EQ(o.y, 10 - 12) << "alinhamento " << c.alinhamento;
    EXPECT_EQ(o.retangulo, (RetanguloPixels{100, 10, 300, 25})) << "alinhamento " << c.alinhamento;
  }
}

TEST_F(DesenharTexto, LarguraDadaEAlturaZeroPoeOTopoEmY) {
  mm.DesenharTexto("ABC", AlinharCentro, 10, 7.5, 20, 0);
  const Operacao& o = UnicaOperacao();
  EXPECT_EQ(o.y, 75);
  EXPECT_EQ(o.retangulo, (RetanguloPixels{100, 75, 300, 115}));
}

TEST_F(DesenharTexto, FolgaNegativaImparTruncaParaZero) {
  // 9 characters of 20 px = 180 px in a rectangle of 175 px: slack -5 -> -2.
  mm.DesenharTexto("123456789", AlinharCentro, 1, 1, 17.5, 4);
  const Operacao& o = UnicaOperacao();
  EXPECT_EQ(o.x, 10 - 2);
  EXPECT_EQ(o.y, 10);
}

TEST_F(DesenharTexto, DireitaMaiorQueORetanguloComecaAEsquerdaERecortaNaBorda) {
  mm.DesenharTexto("ABCDEFGHIJ", AlinharDireita, 10, 10, 5, 4);  // 200 px in 50 px
  const Operacao& o = UnicaOperacao();
  EXPECT_EQ(o.x, 150 - 200);
  EXPECT_LT(o.x, o.retangulo.esquerda);
  EXPECT_EQ(o.retangulo, (RetanguloPixels{100, 100, 150, 140}));
}

TEST_F(DesenharTexto, TextoVazioNaoDesenhaMasACaixaSim) {
  mm.DesenharTexto("", AlinharEsquerda, 10, 10, 0, 0);
  EXPECT_TRUE(canvas.operacoes.empty());
  mm.DesenharTextoEmCaixa("", AlinharEsquerda, 10, 10, 30, 6);
  EXPECT_EQ(canvas.operacoes, (std::vector{Operacao::Ret({100, 100, 400, 160}, 1)}));
}

TEST_F(DesenharTexto, TextoEmCaixaRecuaUmMilimetroEDeixaACanetaEmUm) {
  canvas.DefinirNegrito(true);  // 25 px a character, 41 px high
  mm.DesenharRetangulo({0, 0, 1, 1}, 3);
  canvas.operacoes.clear();
  mm.DesenharTextoEmCaixa("AB", AlinharDireita, 165, 5, 25, 6);
  EXPECT_EQ(canvas.operacoes,
            (std::vector{Operacao::Ret({1650, 50, 1900, 110}, 1),
                         Operacao::Txt("AB", 1890 - 50, 60 + 0, {1660, 60, 1890, 100},
                                       EstadoFonte{"Arial", 10, true})}));
  EXPECT_EQ(canvas.larguraCaneta, 1);
}

// A framed value in bold 10 pt in the box 10, 49, 180, 6 mm: 1780 px between
// the inner edges 110 and 1890, band 500..540 (see the fixed measure: bold is
// 25 px a character at 10 pt, 22 at 9, 15 at 6, times the stretch).
struct CasoAjuste {
  const char* nome;
  int caracteres;
  Alinhamento alinhamento;
  int pontos, esticamento;  // the font the text is drawn in
  int x, y;
};

TEST_F(DesenharTexto, TextoLongoCondensadoDepoisMenorSoEntaoCortado) {
  const CasoAjuste casos[] = {
      // 71 x 25 = 1775 fits: drawn exactly as DesenharTextoEmCaixa draws it.
      {"cabe", 71, AlinharEsquerda, 10, 100, 110, 500},
      {"cabe_a_direita", 71, AlinharDireita, 10, 100, 1890 - 1775, 500},
      // 72 x 25 = 1800: 98 % gives 1764, 99 % 1782.
      {"um_pouco_longo", 72, AlinharEsquerda, 10, 98, 110, 500},
      {"um_pouco_longo_a_direita", 72, AlinharDireita, 10, 98, 1890 - 1764, 500},
      // 118 x 25 x 60 % = 1770 still fits at 10 pt.
      {"no_limite_do_esticamento", 118, AlinharEsquerda, 10, 60, 110, 500},
      // 119 x 25 x 60 % = 1785 does not: 9 pt (22 px, 37 high) at the widest
      // stretch that fits, 119 x 22 x 68 % = 1780 (69 % gives 1806).
      {"menor_e_mais_largo", 119, AlinharEsquerda, 9, 68, 110, 501},
      // 197 x 15 x 60 % = 1773 at 6 pt (25 high), the last that fits.
      {"no_limite_do_tamanho", 197, AlinharEsquerda, 6, 60, 110, 507},
      // Beyond both limits: 6 pt at 60 %, cut at the inner edge.
      {"alem_dos_limites", 250, AlinharEsquerda, 6, 60, 110, 507},
      {"alem_dos_limites_a_direita", 250, AlinharDireita, 6, 60, 1890 - 2250, 507},
  };
  canvas.DefinirNegrito(true);
  for (const CasoAjuste& c : casos) {
    canvas.operacoes.clear();
    const std::string texto(static_cast<std::size_t>(c.caracteres), 'W');
    mm.DesenharTextoAjustadoEmCaixa(texto, c.alinhamento, 10, 49, 180, 6, 10);
    EXPECT_EQ(canvas.operacoes,
              (std::vector{Operacao::Ret({100, 490, 1900, 550}, 1),
                           Operacao::Txt(texto, c.x, c.y, {110, 500, 1890, 540},
                                         EstadoFonte{"Arial", c.pontos, true, c.esticamento})}))
        << c.nome;
    // Whatever was drawn, the canvas is back at the size it was given.
    EXPECT_EQ(canvas.fonte, (EstadoFonte{"Arial", 10, true, 100})) << c.nome;
  }
}

TEST_F(DesenharTexto, TextoAjustadoQueCabeEhOTextoEmCaixa) {
  canvas.DefinirNegrito(true);
  // The amount box has 230 px inside: "1.234.567,89" (300 px) would not fit.
  for (const char* texto : {"", "AB", "1.234,50"}) {
    canvas.operacoes.clear();
    mm.DesenharTextoEmCaixa(texto, AlinharDireita, 165, 5, 25, 6);
    const std::vector<Operacao> emCaixa = canvas.operacoes;
    canvas.operacoes.clear();
    mm.DesenharTextoAjustadoEmCaixa(texto, AlinharDireita, 165, 5, 25, 6, 10);
    EXPECT_EQ(canvas.operacoes, emCaixa) << texto;
  }
}

TEST_F(DesenharTexto, LinhaHorizontalTerminaNaSomaEmMilimetrosComACanetaDoUltimoRetangulo) {
  mm.DesenharCaixa(4, 0, 0, 1, 1);
  canvas.operacoes.clear();
  // 0.25 -> 2 and 0.25 -> 2, but the end is 0.5 mm -> 5, not 2 + 2.
  mm.DesenharLinhaHorizontal(0.25, 11.5, 0.25);
  mm.DesenharLinhaHorizontal(110, 115, 80);
  EXPECT_EQ(canvas.operacoes, (std::vector{Operacao::Lin(2, 115, 5, 115, 4),
                                           Operacao::Lin(1100, 1150, 1900, 1150, 4)}));
}

TEST_F(DesenharTexto, NaoMexeNaFonteNemNoPincel) {
  canvas.DefinirNegrito(true);
  mm.DesenharTextoEmCaixa("X", AlinharCentro, 0, 0, 10, 6);
  mm.DesenharLinhaHorizontal(0, 0, 10);
  EXPECT_EQ(canvas.fonte, (EstadoFonte{"Arial", 10, true}));
  EXPECT_FALSE(canvas.canetaSolida);
  EXPECT_FALSE(canvas.pincelTransparente);
}

}  // namespace
}  // namespace impressao
