// The sheet around the receipt: the number, the copy and reprint marks, two
// copies with the cut line, on the recording canvas (exact pixels) and in a
// real PDF (word positions).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "brtext/formato.h"
#include "canvasgravador.h"
#include "pdflido.h"
#include "suporte/recibos.h"
#include "suporte/formato.h"
#include "impressao/comando.h"
#include "impressao/folha.h"
#include "suporte/palavraspdf.h"

namespace impressao {
namespace {

using teste::CanvasGravador;
using teste::EstadoFonte;
using teste::Operacao;

class Folha : public suporte::FormatoBrasileiroTeste {
 protected:
  // At 254 ppi: 10 pixels a millimetre.
  static std::vector<Operacao> SoORecibo() {
    CanvasGravador canvas(254, 254);
    ImprimirRecibo(canvas, suporte::DadosDaPagina());
    return canvas.operacoes;
  }
  // The number and the reprint mark of the receipt drawn.
  struct Marcas {
    std::int64_t numero = 0;
    bool reimpressao = false;
  };
  static std::vector<Operacao> Desenhar(const Marcas& marcas, bool duasVias, double altura,
                                        int* vias = nullptr) {
    recibo::TRecibo recibo = suporte::DadosDaPagina();
    recibo.numero = marcas.numero;
    recibo.reimpressao = marcas.reimpressao;
    CanvasGravador canvas(254, 254);
    const int n = ImprimirFolha(canvas, recibo, duasVias, altura);
    if (vias) *vias = n;
    return canvas.operacoes;
  }
  static Operacao Marca(const std::string& texto, int x) {
    // 10 pt bold: 25 pixels a character, 41 high (the recording canvas's rule).
    const int largura = teste::ContarCaracteres(texto) * 25;
    return Operacao::Txt(texto, x, 60, {x, 60, x + largura, 101}, EstadoFonte{"Arial", 10, true});
  }
};

TEST_F(Folha, NumeroNaFaixaDoTituloA10mmNivelComValorENadaMaisMuda) {
  const std::vector<Operacao> recibo = SoORecibo();
  const std::vector<Operacao> folha = Desenhar({123, false}, false, 287);
  ASSERT_EQ(folha.size(), recibo.size() + 1);
  EXPECT_TRUE(std::equal(recibo.begin(), recibo.end(), folha.begin()));
  EXPECT_EQ(folha.back(), Marca("Nº 000123", 100));
  // "Valor" stands at the same height, 10 pt.
  const auto valor = std::find_if(recibo.begin(), recibo.end(), [](const Operacao& o) { return o.texto == "Valor"; });
  ASSERT_NE(valor, recibo.end());
  EXPECT_EQ(valor->y, folha.back().y);
  EXPECT_EQ(valor->fonte.pontos, 10);
}

TEST_F(Folha, SemNumeroNemMarcasEOProprioRecibo) {
  EXPECT_EQ(Desenhar({0, false}, false, 287), SoORecibo());
}

TEST_F(Folha, ReimpressaoMarcadaDepoisDoNumero) {
  const std::vector<Operacao> folha = Desenhar({7, true}, false, 287);
  ASSERT_GE(folha.size(), 2u);
  // "Nº 000007" is 9 characters, 225 pixels; then 4 mm.
  EXPECT_EQ(folha[folha.size() - 2], Marca("Nº 000007", 100));
  EXPECT_EQ(folha.back(), Marca("REIMPRESSÃO", 100 + 225 + 40));
}

TEST_F(Folha, DuasViasMetadeAbaixoComLinhaDeCorte) {
  int vias = 0;
  const double altura = 287;  // A4's printable height on a usual printer
  const std::vector<Operacao> folha = Desenhar({2, false}, true, altura, &vias);
  EXPECT_EQ(vias, 2);
  const std::vector<Operacao> recibo = SoORecibo();
  const std::size_t n = recibo.size();
  ASSERT_GT(folha.size(), 2 * n + 2);
  // The first copy as it is, then its marks.
  EXPECT_TRUE(std::equal(recibo.begin(), recibo.end(), folha.begin()));
  EXPECT_EQ(folha[n], Marca("Nº 000002", 100));
  EXPECT_EQ(folha[n + 1], Marca("1ª VIA", 100 + 225 + 40));
  // Dashes of 3 mm every 5 mm across 8..193 mm at 143.5 mm, solid pen of 1.
  std::size_t i = n + 2;
  int x = 80;
  for (; i < folha.size() && folha[i].tipo == Operacao::Tipo::Linha; ++i, x += 50) {
    EXPECT_EQ(folha[i], Operacao::Lin(x, 1435, std::min(x + 30, 1930), 1435, 1)) << "traço " << i - n - 2;
  }
  EXPECT_EQ(i - n - 2, 37u);  // 185 mm / 5 mm
  // The second copy: every element 1435 pixels lower, then its marks.
  ASSERT_EQ(folha.size(), i + n + 2);
  for (std::size_t k = 0; k < n; ++k) {
    Operacao esperado = recibo[k];
    if (esperado.tipo == Operacao::Tipo::Linha) {
      esperado.y += 1435;
      esperado.y2 += 1435;
    } else {
      if (esperado.tipo == Operacao::Tipo::Texto) esperado.y += 1435;
      esperado.retangulo.topo += 1435;
      esperado.retangulo.base += 1435;
    }
    EXPECT_EQ(folha[i + k], esperado) << "elemento " << k;
  }
  Operacao numero2 = Marca("Nº 000002", 100);
  Operacao via2 = Marca("2ª VIA", 100 + 225 + 40);
  for (Operacao* o : {&numero2, &via2}) {
    o->y += 1435;
    o->retangulo.topo += 1435;
    o->retangulo.base += 1435;
  }
  EXPECT_EQ(folha[i + n], numero2);
  EXPECT_EQ(folha[i + n + 1], via2);
}

TEST_F(Folha, PapelCurtoDemaisImprimeUmaSo) {
  struct Caso {
    double altura;
    int vias;
  };
  // Two receipts need 2 x 128 mm; A5 (210 mm) takes one.
  for (const Caso c : {Caso{200, 1}, Caso{255.9, 1}, Caso{256, 2}, Caso{271, 2}}) {
    int vias = 0;
    const auto folha = Desenhar({1, false}, true, c.altura, &vias);
    EXPECT_EQ(vias, c.vias) << c.altura;
    if (c.vias == 1) {
      EXPECT_EQ(folha.back(), Marca("Nº 000001", 100)) << c.altura;  // no "1ª VIA"
    }
  }
}

// The PDF of "Salvar PDF": A4 with the origin at the page's corner.
TEST_F(Folha, PdfComNumeroEDuasViasNoLugar) {
  recibo::TRecibo recibo = suporte::DadosDaPagina();
  recibo.numero = 42;
  recibo.reimpressao = true;
  const teste::PdfLido pdf = teste::PdfDasDuasVias(recibo);
  ASSERT_TRUE(pdf.gravado);
  EXPECT_EQ(PaginaPdf().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(pdf.paginas, 1);
  ASSERT_EQ(pdf.erro, "");
  auto todas = [&](const std::string& texto) { return teste::PalavrasComTexto(pdf.palavras, texto); };
  const auto numeros = todas("000042");
  const auto recibos = todas("RECIBO");
  ASSERT_EQ(numeros.size(), 2u);
  ASSERT_EQ(recibos.size(), 2u);
  ASSERT_EQ(todas("REIMPRESSÃO").size(), 2u);
  ASSERT_EQ(todas("VIA").size(), 2u);
  // "Nº" starts at 10 mm; the word box of the number is to its right, at 6 mm down.
  const auto no = todas("Nº");
  ASSERT_EQ(no.size(), 2u);
  EXPECT_NEAR(no[0].xMin, 10.0, 0.5);
  EXPECT_NEAR(no[0].yMin, 6.0, 1.0);
  EXPECT_NEAR(numeros[0].yMin, todas("Valor")[0].yMin, 0.3);  // level with "Valor"
  // The second copy: half of A4's 297 mm lower.
  EXPECT_NEAR(recibos[1].yMin - recibos[0].yMin, 148.5, 0.2);
  EXPECT_NEAR(numeros[1].yMin - numeros[0].yMin, 148.5, 0.2);
}

// The words of `recibo` printed as a PDF of two copies.
std::vector<suporte::Palavra> PalavrasDasDuasVias(const recibo::TRecibo& recibo) {
  teste::PdfLido pdf = teste::PdfDasDuasVias(recibo);
  EXPECT_TRUE(pdf.gravado);
  EXPECT_EQ(pdf.erro, "");
  return std::move(pdf.palavras);
}

// A correction says on paper what it replaces, on both copies, in the free
// band under the marks and above the first label.
TEST_F(Folha, SubstituiEmCadaViaSobAsMarcas) {
  recibo::TRecibo recibo = suporte::DadosDaPagina();
  recibo.numero = 16;
  recibo.substitui = 15;
  const std::vector<suporte::Palavra> palavras = PalavrasDasDuasVias(recibo);
  std::vector<suporte::Palavra> substitui, numero, recebi;
  for (const suporte::Palavra& p : palavras) {
    if (p.texto == "Substitui") substitui.push_back(p);
    if (p.texto == "000016") numero.push_back(p);
    if (p.texto == "Recebi(emos)") recebi.push_back(p);
  }
  ASSERT_EQ(substitui.size(), 2u);
  ASSERT_EQ(numero.size(), 2u);
  ASSERT_EQ(recebi.size(), 2u);
  for (std::size_t via = 0; via < 2; ++via) {
    EXPECT_NEAR(substitui[via].xMin, numero[via].xMin - 6, 6);  // at the marks' left, 10 mm in
    EXPECT_GE(substitui[via].yMin, numero[via].yMax - 0.1);
    EXPECT_LE(substitui[via].yMax, recebi[via].yMin + 0.1);
  }
  int replaced = 0;
  for (const suporte::Palavra& p : palavras) replaced += p.texto == "000015" ? 1 : 0;
  EXPECT_EQ(replaced, 2);
  // "Substitui o recibo Nº 000015" reads as one line.
  std::string linha;
  for (const suporte::Palavra& p : palavras) {
    if (std::abs(p.yMin - substitui[0].yMin) < 0.2) linha += (linha.empty() ? "" : " ") + p.texto;
  }
  EXPECT_EQ(linha, "Substitui o recibo Nº 000015");
}

// The payer's CPF/CNPJ and e-mail on each copy, on the line of "Recebi(emos)
// de" and right of it, inside the frame (8 to 193 mm), above the payer's box
// (its top 4 mm below the label's).
TEST_F(Folha, DadosDoPagadorEmCadaViaAoLadoDoRotulo) {
  recibo::TRecibo recibo = suporte::DadosDaPagina();
  recibo.numero = 16;
  recibo.cpfCnpjPagador = "111.444.777-35";  // not the issuer's
  recibo.emailPagador = "ana@exemplo.com.br";
  const std::vector<suporte::Palavra> palavras = PalavrasDasDuasVias(recibo);
  std::vector<suporte::Palavra> cpf, email, recebi;
  for (const suporte::Palavra& p : palavras) {
    if (p.texto == "111.444.777-35") cpf.push_back(p);
    if (p.texto == "ana@exemplo.com.br") email.push_back(p);
    if (p.texto == "Recebi(emos)") recebi.push_back(p);
  }
  ASSERT_EQ(cpf.size(), 2u);
  ASSERT_EQ(email.size(), 2u);
  ASSERT_EQ(recebi.size(), 2u);
  for (std::size_t via = 0; via < 2; ++via) {
    for (const suporte::Palavra* p : {&cpf[via], &email[via]}) {
      EXPECT_GE(p->xMin, recebi[via].xMax + 10) << p->texto;
      EXPECT_LE(p->xMax, 190.2) << p->texto;
      EXPECT_GE(p->yMin, recebi[via].yMin - 0.5) << p->texto;
      EXPECT_LE(p->yMax, recebi[via].yMin + 4) << p->texto;  // the payer's box 4 mm below the label's top
    }
    EXPECT_LT(cpf[via].xMax, email[via].xMin);
  }
}

// No word of the paper stands over another, for the fullest receipts the
// window takes: ten items in the table beside a long place and date, a PIX
// payment, a reprint's and a correction's marks, the longest texts, two
// copies.
TEST_F(Folha, NenhumaPalavraSobreOutra) {
  for (const auto& [nome, recibo] : suporte::RecibosMaisCheios()) {
    SCOPED_TRACE(nome);
    const std::vector<suporte::Palavra> palavras = PalavrasDasDuasVias(recibo);
    ASSERT_GT(palavras.size(), 40u);
    constexpr double kFolga = 0.05;  // boxes that only touch
    for (std::size_t i = 0; i < palavras.size(); ++i) {
      for (std::size_t j = i + 1; j < palavras.size(); ++j) {
        const suporte::Palavra& a = palavras[i];
        const suporte::Palavra& b = palavras[j];
        const bool sobre = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > kFolga &&
                           std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > kFolga;
        EXPECT_FALSE(sobre) << a.texto << " (" << a.xMin << "," << a.yMin << "," << a.xMax << "," << a.yMax
                            << ") over " << b.texto << " (" << b.xMin << "," << b.yMin << "," << b.xMax << ","
                            << b.yMax << ")";
      }
    }
  }
}

}  // namespace
}  // namespace impressao
