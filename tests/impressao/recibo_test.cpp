// The receipt layout on the recording canvas: every rectangle, line and text
// origin in pixels, and the texts printed from the receipt's values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brtext/formato.h"
#include "canvasgravador.h"
#include "suporte/recibos.h"
#include "suporte/formato.h"
#include "impressao/recibo.h"
#include "recibo_nome.h"

namespace impressao {
namespace {

using teste::CanvasGravador;
using teste::EstadoFonte;
using teste::Operacao;

// Brazilian settings for every case, whatever the machine's locale.
class FormatoBrasileiro : public suporte::FormatoBrasileiroTeste {
 protected:
  static std::vector<Operacao> Desenhar(const recibo::TRecibo& dados, int ppi = 254) {
    CanvasGravador canvas(ppi, ppi);
    ImprimirRecibo(canvas, dados);
    return canvas.operacoes;
  }
  // The texts drawn, in drawing order.
  static std::vector<std::string> Textos(const recibo::TRecibo& dados) {
    std::vector<std::string> textos;
    for (const Operacao& o : Desenhar(dados)) {
      if (o.tipo == Operacao::Tipo::Texto) textos.push_back(o.texto);
    }
    return textos;
  }
};

const std::string valor = "1.234,50";
const std::string dest = "JOÃO DA SILVA";
const std::string end = "RUA DAS FLORES, 10";
const std::string ext = "MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS***";
const std::string ref = "ALUGUEL DE MARÇO";
const std::string emi = "MARIA & FILHOS";
const std::string cpf = "123.456.789-09";
const std::string ende = "AV. BRASIL, 500";
const std::string ld = "SÃO PAULO, TERÇA-FEIRA, 5 DE MARÇO DE 2024";
const std::string rodape = std::string("Programa GRÁTIS para automação comercial - ") + RECIBO_HOST;

Operacao R(RetanguloPixels r) { return Operacao::Ret(r, 1); }
Operacao L(int x, int y, int x2, int y2) { return Operacao::Lin(x, y, x2, y2, 1); }
Operacao T(const std::string& t, int x, int y, RetanguloPixels recorte, int pontos, bool negrito) {
  return Operacao::Txt(t, x, y, recorte, EstadoFonte{"Arial", pontos, negrito});
}

struct CasoLayout {
  int ppi;
  std::vector<Operacao> esperado;
  friend void PrintTo(const CasoLayout& c, std::ostream* os) { *os << c.ppi << " ppi"; }
};

class LayoutExato : public FormatoBrasileiro, public ::testing::WithParamInterface<CasoLayout> {};

TEST_P(LayoutExato, CadaElementoNoSeuPixel) {
  const std::vector<Operacao> feito = Desenhar(suporte::DadosDaPagina(), GetParam().ppi);
  const std::vector<Operacao>& esperado = GetParam().esperado;
  ASSERT_EQ(feito.size(), esperado.size());
  for (std::size_t i = 0; i < feito.size(); ++i) {
    EXPECT_EQ(feito[i], esperado[i]) << "elemento " << i << " a " << GetParam().ppi << " ppi";
  }
}

// Texts measured by the recording canvas's fixed rule (see canvasgravador.h).
INSTANTIATE_TEST_SUITE_P(
    Resolucoes, LayoutExato,
    ::testing::Values(
        CasoLayout{254, {
      R({80, 30, 1930, 1230}),
      T(rodape, 938, 1230, {80, 1230, 1930, 1262}, 8, false),
      T("RECIBO", 855, 50, {80, 50, 1930, 131}, 20, true),
      R({1650, 50, 1900, 110}),
      T(valor, 1690, 60, {1660, 60, 1890, 100}, 10, true),
      T("Valor", 1550, 60, {1550, 60, 1650, 100}, 10, false),
      R({100, 190, 1900, 250}),
      T(dest, 110, 200, {110, 200, 1890, 240}, 10, true),
      T("Recebi(emos) de", 100, 150, {100, 150, 400, 190}, 10, false),
      R({100, 340, 1900, 400}),
      T(end, 110, 350, {110, 350, 1890, 390}, 10, true),
      T("Endereço", 100, 300, {100, 300, 260, 340}, 10, false),
      R({100, 490, 1900, 550}),
      T(ext, 110, 500, {110, 500, 1890, 540}, 10, true),
      T("A importancia de", 100, 450, {100, 450, 420, 490}, 10, false),
      R({100, 640, 1900, 700}),
      T(ref, 110, 650, {110, 650, 1890, 690}, 10, true),
      T("Referente a", 100, 600, {100, 600, 320, 640}, 10, false),
      R({100, 790, 1350, 850}),
      T(emi, 110, 800, {110, 800, 1340, 840}, 10, true),
      T("Emitente", 100, 750, {100, 750, 260, 790}, 10, false),
      R({1400, 790, 1900, 850}),
      T(cpf, 1410, 800, {1410, 800, 1890, 840}, 10, true),
      T("CPF/CNPJ", 1400, 750, {1400, 750, 1560, 790}, 10, false),
      R({100, 940, 1900, 1000}),
      T(ende, 110, 950, {110, 950, 1890, 990}, 10, true),
      T("Endereço", 110, 900, {110, 900, 270, 940}, 10, false),
      T(ld, 850, 1010, {100, 1010, 1900, 1051}, 10, true),
      L(1100, 1150, 1900, 1150),
      T("Assinatura", 1375, 1160, {1100, 1160, 1900, 1201}, 10, true),
        }},
        CasoLayout{300, {
      R({94, 35, 2279, 1452}),
      T(rodape, 1287, 1453, {94, 1453, 2279, 1485}, 8, false),
      T("RECIBO", 1036, 59, {94, 59, 2279, 140}, 20, true),
      R({1949, 59, 2244, 130}),
      T(valor, 2033, 74, {1961, 71, 2233, 118}, 10, true),
      T("Valor", 1831, 71, {1831, 71, 1931, 111}, 10, false),
      R({118, 224, 2244, 295}),
      T(dest, 130, 239, {130, 236, 2232, 283}, 10, true),
      T("Recebi(emos) de", 118, 177, {118, 177, 418, 217}, 10, false),
      R({118, 402, 2244, 473}),
      T(end, 130, 416, {130, 413, 2232, 460}, 10, true),
      T("Endereço", 118, 354, {118, 354, 278, 394}, 10, false),
      R({118, 579, 2244, 650}),
      T(ext, 130, 594, {130, 591, 2232, 638}, 10, true),
      T("A importancia de", 118, 531, {118, 531, 438, 571}, 10, false),
      R({118, 756, 2244, 827}),
      T(ref, 130, 771, {130, 768, 2232, 815}, 10, true),
      T("Referente a", 118, 709, {118, 709, 338, 749}, 10, false),
      R({118, 933, 1594, 1004}),
      T(emi, 130, 948, {130, 945, 1583, 992}, 10, true),
      T("Emitente", 118, 886, {118, 886, 278, 926}, 10, false),
      R({1654, 933, 2245, 1004}),
      T(cpf, 1665, 948, {1665, 945, 2232, 992}, 10, true),
      T("CPF/CNPJ", 1654, 886, {1654, 886, 1814, 926}, 10, false),
      R({118, 1110, 2244, 1181}),
      T(ende, 130, 1125, {130, 1122, 2232, 1169}, 10, true),
      T("Endereço", 130, 1063, {130, 1063, 290, 1103}, 10, false),
      T(ld, 1194, 1193, {118, 1193, 2244, 1234}, 10, true),
      L(1299, 1358, 2244, 1358),
      T("Assinatura", 1646, 1370, {1299, 1370, 2244, 1411}, 10, true),
        }}),
    [](const auto& info) { return std::to_string(info.param.ppi) + "ppi"; });

// The payer's CPF/CNPJ and e-mail add one text and change nothing else of
// the drawing; the receipt without them is the one LayoutExato pins. The
// text stands in the frame, on the line of the label "Recebi(emos) de", over
// no other element.
TEST_F(FormatoBrasileiro, DadosDoPagadorUmTextoAMaisNumEspacoLivre) {
  const recibo::TRecibo semDados = suporte::DadosDaPagina();
  ASSERT_TRUE(semDados.cpfCnpjPagador.empty() && semDados.emailPagador.empty());
  const std::vector<Operacao> antes = Desenhar(semDados);
  struct Caso {
    const char* cpf;
    std::string email;
    std::string texto;  // as drawn
  };
  const std::string longo = std::string(60, 'w') + "@" + std::string(15, 'w') + ".com";
  const Caso casos[] = {
      {"123.456.789-09", "", "CPF/CNPJ: 123.456.789-09"},
      {"", "ana@exemplo.com.br", "E-mail: ana@exemplo.com.br"},  // as typed, never upper-cased
      {"12.ABC.345/01DE-35", "ana@exemplo.com.br", "CPF/CNPJ: 12.ABC.345/01DE-35   E-mail: ana@exemplo.com.br"},
      {"12.ABC.345/01DE-35", longo, "CPF/CNPJ: 12.ABC.345/01DE-35   E-mail: " + longo},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    recibo::TRecibo d = semDados;
    d.cpfCnpjPagador = c.cpf;
    d.emailPagador = c.email;
    EXPECT_EQ(TextoDadosPagador(d), c.texto);
    std::vector<Operacao> feito = Desenhar(d);
    ASSERT_EQ(feito.size(), antes.size() + 1);
    std::size_t novo = 0;
    while (novo < antes.size() && feito[novo] == antes[novo]) ++novo;
    const Operacao dados = feito[novo];
    feito.erase(feito.begin() + static_cast<std::ptrdiff_t>(novo));
    EXPECT_EQ(feito, antes);  // nothing else moved or changed
    ASSERT_EQ(dados.tipo, Operacao::Tipo::Texto);
    EXPECT_EQ(dados.texto, c.texto);
    EXPECT_EQ(dados.fonte.negrito, false);
    EXPECT_LE(dados.fonte.pontos, 8);
    // 10 pixels a millimetre: the band 60..190 mm, 15..19 mm.
    const RetanguloPixels& r = dados.retangulo;
    EXPECT_GE(r.esquerda, 600);
    EXPECT_LE(r.direita, 1900);
    EXPECT_GE(r.topo, 150);
    EXPECT_LE(r.base, 190);
    EXPECT_GE(dados.x, r.esquerda);
    for (const Operacao& o : antes) {
      if (o.tipo == Operacao::Tipo::Linha) continue;  // the signature line, far below
      const RetanguloPixels& e = o.retangulo;
      const bool sobre = r.esquerda < e.direita && e.esquerda < r.direita && r.topo < e.base && e.topo < r.base;
      // The frame holds everything; any other element is apart.
      const bool moldura = e.esquerda == 80 && e.topo == 30 && o.tipo == Operacao::Tipo::Retangulo;
      if (!moldura) {
        EXPECT_FALSE(sobre) << o;
      } else {
        EXPECT_TRUE(r.esquerda > e.esquerda && r.direita < e.direita && r.topo > e.topo && r.base < e.base);
      }
    }
  }
}

TEST_F(FormatoBrasileiro, PreparaOCanvasEODeixaComoDescrito) {
  CanvasGravador canvas(600, 600);
  canvas.larguraCaneta = 9;
  ImprimirRecibo(canvas, recibo::TRecibo{});
  EXPECT_TRUE(canvas.pincelTransparente);
  EXPECT_TRUE(canvas.canetaSolida);
  EXPECT_EQ(canvas.larguraCaneta, 1);
  EXPECT_EQ(canvas.fonte, (EstadoFonte{"Arial", 10, true}));
}

// The figure is written from the centavos the window reads out of its field.
TEST_F(FormatoBrasileiro, ValorComDuasCasasSemMaiusculas) {
  struct Caso {
    const char* campo;
    const char* impresso;
  };
  for (const Caso c : {Caso{"", "0,00"}, Caso{"2,5", "2,50"}, Caso{"abc", "0,00"},
                       Caso{"R$ 1234567,891", "1.234.567,89"}}) {
    recibo::TRecibo d;
    d.valorCentavos = brtext::CentavosDoTexto(c.campo).value();
    EXPECT_EQ(Textos(d).at(2), c.impresso) << "campo \"" << c.campo << "\"";
  }
}

TEST_F(FormatoBrasileiro, CamposEmMaiusculasRotulosComoEscritos) {
  recibo::TRecibo d = suporte::DadosDaPagina();
  d.valorExtenso = "CENTO E DEZ REAIS";
  const std::vector<std::string> textos = Textos(d);
  const std::vector<std::string> esperados = {
      rodape, "RECIBO", valor, "Valor", dest, "Recebi(emos) de", end, "Endereço",
      "CENTO E DEZ REAIS***", "A importancia de", ref, "Referente a", emi, "Emitente", cpf,
      "CPF/CNPJ", ende, "Endereço", ld, "Assinatura"};
  EXPECT_EQ(textos, esperados);
}

TEST_F(FormatoBrasileiro, MinusculasImprimemComoMaiusculas) {
  recibo::TRecibo maiusculas = suporte::DadosDaPagina();
  maiusculas.pagador = "JOÃO DA SILVA";
  maiusculas.referente = "ALUGUEL DE MARÇO";
  maiusculas.emitente = "MARIA & FILHOS";
  maiusculas.local = "SÃO PAULO";
  EXPECT_EQ(Desenhar(suporte::DadosDaPagina()), Desenhar(maiusculas));
}

TEST_F(FormatoBrasileiro, ExtensoSoGanhaMaiusculasASCIIEAsterisco) {
  struct Caso {
    const char* campo;
    const char* impresso;
  };
  for (const Caso c : {Caso{"", "***"}, Caso{"TRÊS REAIS", "TRÊS REAIS***"},
                       Caso{"três reais", "TRêS REAIS***"}}) {
    recibo::TRecibo d;
    d.valorExtenso = c.campo;
    const std::vector<Operacao> ops = Desenhar(d);
    // The words box is the 5th rectangle; its text follows it.
    std::size_t caixas = 0, i = 0;
    for (; i < ops.size() && caixas < 5; ++i) caixas += ops[i].tipo == Operacao::Tipo::Retangulo;
    ASSERT_LT(i, ops.size());
    EXPECT_EQ(ops[i - 1].retangulo, (RetanguloPixels{100, 490, 1900, 550}));
    EXPECT_EQ(ops[i].texto, c.impresso) << "campo \"" << c.campo << "\"";
  }
}

TEST_F(FormatoBrasileiro, ValoresLongosCondensadosOuMenoresRotulosNao) {
  recibo::TRecibo d = suporte::DadosDaPagina();
  d.valorCentavos = 99999999999999;
  d.pagador = std::string(80, 'w');
  const std::vector<Operacao> ops = Desenhar(d);
  ASSERT_GE(ops.size(), 9u);
  // 18 characters of 25 px in 230: not at 10 pt nor 9 pt condensed to 60 %;
  // at 8 pt (20 px, 33 high) 64 % gives 230 px, right against the inner edge.
  EXPECT_EQ(ops[4], Operacao::Txt("999.999.999.999,99", 1660, 63, {1660, 60, 1890, 100},
                                  EstadoFonte{"Arial", 8, true, 64}));
  EXPECT_EQ(ops[5], T("Valor", 1550, 60, {1550, 60, 1650, 100}, 10, false));
  // 80 characters of 25 px in 1780: 89 % at 10 pt.
  EXPECT_EQ(ops[7], Operacao::Txt(std::string(80, 'W'), 110, 200, {110, 200, 1890, 240},
                                  EstadoFonte{"Arial", 10, true, 89}));
  EXPECT_EQ(ops[8], T("Recebi(emos) de", 100, 150, {100, 150, 400, 190}, 10, false));
  // The rest of the page as before.
  const std::vector<Operacao> normal = Desenhar(suporte::DadosDaPagina());
  ASSERT_EQ(ops.size(), normal.size());
  for (std::size_t i = 9; i < ops.size(); ++i) EXPECT_EQ(ops[i], normal[i]) << "elemento " << i;
}

TEST_F(FormatoBrasileiro, CamposVaziosSaoCaixasVazias) {
  recibo::TRecibo d;  // everything empty, 2000-01-01
  d.data = "2000-01-01";
  const std::vector<Operacao> ops = Desenhar(d);
  int caixas = 0;
  std::vector<std::string> textos;
  for (const Operacao& o : ops) {
    if (o.tipo == Operacao::Tipo::Retangulo) ++caixas;
    if (o.tipo == Operacao::Tipo::Texto) textos.push_back(o.texto);
  }
  EXPECT_EQ(caixas, 9);  // the frame and eight boxes
  const std::vector<std::string> esperados = {
      rodape, "RECIBO", "0,00", "Valor", "Recebi(emos) de", "Endereço", "***",
      "A importancia de", "Referente a", "Emitente", "CPF/CNPJ", "Endereço",
      ", SÁBADO, 1 DE JANEIRO DE 2000", "Assinatura"};
  EXPECT_EQ(textos, esperados);
}

TEST_F(FormatoBrasileiro, DataForaDoCalendarioDeixaSoOLocal) {
  for (const char* data : {"2023-02-29", "0000-01-01", "10000-01-01", "2024-13-01",
                           "2024-00-00", "", "2024-3-5", "2024/03/05", "2024-03-05T00"}) {
    recibo::TRecibo d;
    d.local = "rio";
    d.data = data;
    EXPECT_EQ(TextoLocalData(d), "RIO, ") << data;
  }
  recibo::TRecibo bissexto;
  bissexto.local = "rio";
  bissexto.data = "2024-02-29";
  EXPECT_EQ(TextoLocalData(bissexto), "RIO, QUINTA-FEIRA, 29 DE FEVEREIRO DE 2024");
}

}  // namespace
}  // namespace impressao
