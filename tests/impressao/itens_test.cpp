// An itemised receipt on paper: the items as "Referente a", fitted as any
// value is, and the table under the receipt where they cannot fit even so;
// the year's statement grouped per payer with its totals.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "canvasgravador.h"
#include "impressao/textos.h"
#include "suporte/recibos.h"
#include "suporte/formato.h"
#include "impressao/canvasqpainter.h"
#include "impressao/informe.h"
#include "impressao/recibo.h"
#include "suporte/palavraspdf.h"

namespace impressao {
namespace {

using teste::CanvasGravador;
using teste::Operacao;

class Itens : public suporte::FormatoBrasileiroTeste {
 protected:
  static std::vector<Operacao> Desenhar(const recibo::TRecibo& dados) {
    CanvasGravador canvas(254, 254);  // 10 px/mm
    ImprimirRecibo(canvas, dados);
    return canvas.operacoes;
  }
  static recibo::TRecibo ComItens(std::vector<recibo::TItem> itens) {
    recibo::TRecibo d = suporte::DadosDaPagina();
    d.itens = std::move(itens);
    d.valorCentavos = recibo::SomaItens(d.itens);
    return d;
  }
};

const std::vector<recibo::TItem> kAluguel = {{"Aluguel", 150000}, {"Condomínio", 45000}, {"IPTU", 12000}};

TEST_F(Itens, TextoDosItensComoReferente) {
  EXPECT_EQ(TextoItensRecibo(kAluguel), "Aluguel 1.500,00; Condomínio 450,00; IPTU 120,00");
  EXPECT_EQ(recibo::SomaItens(kAluguel), 207000);
  // A discount is a negative line; it lowers the sum.
  const std::vector<recibo::TItem> comDesconto = {{"ALUGUEL", 150000}, {"DESCONTO", -5000}};
  EXPECT_EQ(TextoItensRecibo(comDesconto), "ALUGUEL 1.500,00; DESCONTO -50,00");
  EXPECT_EQ(recibo::SomaItens(comDesconto), 145000);
  EXPECT_EQ(TextoItensRecibo({}), "");
}

// Items that fit draw exactly what the same text typed in "Referente a"
// draws: the box, the amount of their sum, nothing more.
TEST_F(Itens, QueCabemImprimemComoReferenteDigitado) {
  const recibo::TRecibo itens = ComItens(kAluguel);
  recibo::TRecibo digitado = itens;
  digitado.itens.clear();
  digitado.referente = "ALUGUEL 1.500,00; CONDOMÍNIO 450,00; IPTU 120,00";
  const std::vector<Operacao> ops = Desenhar(itens);
  EXPECT_EQ(ops, Desenhar(digitado));
  std::vector<std::string> textos;
  for (const Operacao& o : ops) {
    if (o.tipo == Operacao::Tipo::Texto) textos.push_back(o.texto);
  }
  EXPECT_NE(std::find(textos.begin(), textos.end(), "2.070,00"), textos.end());
  EXPECT_NE(std::find(textos.begin(), textos.end(), digitado.referente), textos.end());
  EXPECT_EQ(std::find(textos.begin(), textos.end(), textos::sreferentetabela.Texto()), textos.end());
}

// Longer than the box at 10 pt, short enough condensed: fitted in the box,
// no table.
TEST_F(Itens, CondensadosAntesDaTabela) {
  std::vector<recibo::TItem> itens;
  for (int i = 0; i < 4; ++i) itens.push_back({"ALUGUEL DE DEZEMBRO/2026", 150000});
  const std::string texto = TextoItensRecibo(itens);
  bool achado = false;
  for (const Operacao& o : Desenhar(ComItens(itens))) {
    if (o.tipo != Operacao::Tipo::Texto) continue;
    EXPECT_NE(o.texto, textos::sreferentetabela.Texto());
    if (o.texto == texto) {
      achado = true;
      EXPECT_LT(o.fonte.esticamento * o.fonte.pontos, 100 * 10) << o;  // condensed or smaller
      EXPECT_LE(teste::MedidaFixa(o.texto, o.fonte).largura, o.retangulo.direita - o.retangulo.esquerda) << o;
    }
  }
  EXPECT_TRUE(achado);
}

// Too long for the box even condensed and at 6 pt: "Referente a" says so
// and every description and amount prints whole in its cell of the table,
// left of the signature line and under "Local, data".
TEST_F(Itens, LongosDemaisVaoParaATabelaInteiros) {
  for (const int quantos : {3, recibo::kMaximoItens}) {
    std::vector<recibo::TItem> itens;
    for (int i = 0; i < quantos; ++i) {
      itens.push_back({std::string(26, 'W') + std::to_string(i), i == 1 ? -99'999'999'999 : 99'999'999'999});
    }
    // Three such items are long enough only with longer descriptions.
    if (quantos == 3) {
      for (recibo::TItem& item : itens) item.descricao += std::string(60, 'M');
    }
    const std::vector<Operacao> ops = Desenhar(ComItens(itens));
    std::vector<std::string> naTabela;
    bool conforme = false;
    for (const Operacao& o : ops) {
      if (o.tipo != Operacao::Tipo::Texto) continue;
      if (o.texto == textos::sreferentetabela.Texto()) {
        conforme = true;
        EXPECT_EQ(o.retangulo.topo, 650) << o;  // in the box of "Referente a"
      }
      if (o.y < 1000) continue;
      if (o.texto == "Assinatura" || o.texto.find("Programa") == 0) continue;
      if (o.fonte.pontos != kPontosTabelaItens) continue;
      naTabela.push_back(o.texto);
      EXPECT_GE(o.retangulo.esquerda, 100) << o;
      EXPECT_LE(o.retangulo.direita, 1050) << o;
      EXPECT_GE(o.retangulo.topo, kTabelaItensY * 10) << o;
      EXPECT_LE(o.retangulo.base, (kTabelaItensY + kTabelaItensAltura) * 10) << o;
      // Whole: as wide as the measure at the font it was drawn in allows.
      EXPECT_LE(teste::MedidaFixa(o.texto, o.fonte).largura, o.retangulo.direita - o.retangulo.esquerda) << o;
    }
    EXPECT_TRUE(conforme) << quantos;
    std::vector<std::string> esperado;
    for (const recibo::TItem& item : itens) {
      esperado.push_back(item.descricao);
      esperado.push_back(brtext::FormatarCentavos(item.centavos));
    }
    // The table ends with its total.
    esperado.push_back(std::string(textos::stotalitens.Texto()));
    esperado.push_back(brtext::FormatarCentavos(recibo::SomaItens(itens)));
    EXPECT_EQ(naTabela, esperado) << quantos;
  }
}

// The same, for real: a PDF read back by pdftotext has every word of the
// table inside the table's place.
TEST_F(Itens, TabelaNoPdfDentroDoSeuLugar) {
  QTemporaryDir dir;
  const QString arquivo = dir.path() + "/itens.pdf";
  std::vector<recibo::TItem> itens;
  for (int i = 0; i < recibo::kMaximoItens; ++i) {
    itens.push_back({std::string(25, 'W') + static_cast<char>('A' + i), 99'999'999'999});
  }
  {
    QPdfWriter pdf(arquivo);
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    CanvasQPainter canvas(painter);
    ImprimirRecibo(canvas, ComItens(itens));
  }
  std::string erro;
  const std::vector<suporte::Palavra> palavras = suporte::PalavrasDoPdf(arquivo, erro);
  ASSERT_EQ(erro, "");
  constexpr double kFolga = 0.3;
  std::vector<std::string> descricoes;
  int valores = 0, total = 0;
  for (const suporte::Palavra& p : palavras) {
    const double meioY = (p.yMin + p.yMax) / 2;
    if (meioY < kTabelaItensY || meioY > kTabelaItensY + kTabelaItensAltura || p.xMin > 106) continue;
    EXPECT_GE(p.xMin, kTabelaItensX - kFolga) << p.texto;
    EXPECT_LE(p.xMax, kTabelaItensX + kTabelaItensLargura + kFolga) << p.texto;
    // Each text inside its own cell: a clipped text would run past it.
    const double largura = (kTabelaItensLargura - kTabelaItensIntervalo) / 2;
    const double coluna = p.xMin < kTabelaItensX + largura ? kTabelaItensX
                                                           : kTabelaItensX + largura + kTabelaItensIntervalo;
    if (p.texto == "9.999.999.999,90") {
      // The total in the last line, under the right column's last item,
      // right of its label.
      ++total;
      EXPECT_GT(meioY, kTabelaItensY + 5 * kAlturaLinhaTabelaItens) << p.texto;
      EXPECT_GE(p.xMin, coluna + kTabelaItensLarguraTotal + 1 - kFolga) << p.texto;
      EXPECT_LE(p.xMax, coluna + largura + kFolga) << p.texto;
    } else if (p.texto == "999.999.999,99") {
      ++valores;
      EXPECT_GE(p.xMin, coluna + largura - kTabelaItensLarguraValor - kFolga) << p.texto;
      EXPECT_LE(p.xMax, coluna + largura + kFolga) << p.texto;
    } else if (p.texto == textos::stotalitens.Texto()) {
      descricoes.push_back(p.texto);
      EXPECT_LE(p.xMax, coluna + kTabelaItensLarguraTotal + kFolga) << p.texto;
    } else {
      descricoes.push_back(p.texto);
      EXPECT_LE(p.xMax, coluna + largura - kTabelaItensLarguraValor - 1 + kFolga) << p.texto;
    }
  }
  std::vector<std::string> esperadas;
  for (const recibo::TItem& item : itens) esperadas.push_back(item.descricao);
  esperadas.push_back(std::string(textos::stotalitens.Texto()));
  std::sort(descricoes.begin(), descricoes.end());
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(descricoes, esperadas);
  EXPECT_EQ(valores, recibo::kMaximoItens);
  EXPECT_EQ(total, 1);
}

// The statement's grouping and totals: per payer, per month, the year;
// cancelled receipts apart and out of every total.
TEST(Informe, TotaisPorPagadorMesEAno) {
  auto r = [](std::int64_t numero, std::string pagador, std::string data, std::int64_t centavos) {
    recibo::TRecibo x;
    x.numero = numero;
    x.pagador = std::move(pagador);
    x.data = std::move(data);
    x.valorCentavos = centavos;
    x.emitente = "MARIA " + std::to_string(numero);
    return x;
  };
  const std::vector<recibo::TRecibo> recibos = {
      r(1, "ANA", "2026-01-05", 100000), r(4, "ANA", "2026-01-30", 5000), r(7, "ANA", "2026-03-05", 100000),
      r(9, "ANA", "2026-12-31", 100000), r(2, "BRUNO", "2026-02-01", 7000), r(3, "BRUNO", "2026-02-02", 999),
  };
  // Receipt 4 and 3 are cancelled.
  const std::vector<TResumoPagador> resumo =
      ResumirAno(recibos, [](const recibo::TRecibo& x) { return x.numero == 4 || x.numero == 3; });
  ASSERT_EQ(resumo.size(), 2u);
  EXPECT_EQ(resumo[0].pagador, "ANA");
  EXPECT_EQ(resumo[0].totalAno, 300000);
  EXPECT_EQ(resumo[0].totalMes[0], 100000);
  EXPECT_EQ(resumo[0].totalMes[1], 0);
  EXPECT_EQ(resumo[0].totalMes[2], 100000);
  EXPECT_EQ(resumo[0].totalMes[11], 100000);
  ASSERT_EQ(resumo[0].cancelados.size(), 1u);
  EXPECT_EQ(resumo[0].cancelados[0].numero, 4);
  EXPECT_EQ(resumo[0].recibos.size(), 3u);
  EXPECT_EQ(resumo[0].emitente, "MARIA 9");  // the newest receipt's issuer
  EXPECT_EQ(resumo[1].pagador, "BRUNO");
  EXPECT_EQ(resumo[1].totalAno, 7000);
  EXPECT_EQ(resumo[1].totalMes[1], 7000);
  ASSERT_EQ(resumo[1].cancelados.size(), 1u);
  EXPECT_TRUE(ResumirAno({}, {}).empty());
}

// A cancelled (or replaced) receipt says nothing of its payer's year: a
// payer whose receipts are all cancelled is no payer of the year on the
// first page, and a payer's issuer and CPFs are those of the newest receipt
// that counts, however new the cancelled one is. Only a payer with nothing
// else takes them from a cancelled one.
TEST(Informe, CanceladosNaoFazemPagadorNemDados) {
  auto r = [](std::int64_t numero, std::string pagador, std::string data, bool cancelado) {
    recibo::TRecibo x;
    x.numero = numero;
    x.pagador = std::move(pagador);
    x.data = std::move(data);
    x.valorCentavos = 1000 * numero;
    x.emitente = "EMITENTE " + std::to_string(numero);
    x.cpfCnpj = "CPF " + std::to_string(numero);
    x.cpfCnpjPagador = "PAGADOR " + std::to_string(numero);
    x.situacao = cancelado ? recibo::Situacao::Cancelado : recibo::Situacao::Emitido;
    return x;
  };
  const auto cancelado = [](const recibo::TRecibo& x) { return x.situacao == recibo::Situacao::Cancelado; };
  const struct {
    const char* caso;
    std::vector<recibo::TRecibo> recibos;
    std::size_t pagadores, recibosContados;
    std::int64_t totalAno;
    std::vector<std::string> dados;  // issuer, its CPF, the payer's CPF of each section
  } casos[] = {
      {"a payer of only a cancelled receipt",
       {r(1, "ANA", "2026-01-05", false), r(2, "BRUNO", "2026-02-01", true)},
       1, 1, 1000,
       {"EMITENTE 1", "CPF 1", "PAGADOR 1", "EMITENTE 2", "CPF 2", "PAGADOR 2"}},
      {"the newest receipt cancelled (a correction dated earlier)",
       {r(3, "ANA", "2026-03-01", false), r(4, "ANA", "2026-03-02", true)},
       1, 1, 3000,
       {"EMITENTE 3", "CPF 3", "PAGADOR 3"}},
      {"every payer's receipts cancelled",
       {r(5, "ANA", "2026-03-01", true), r(6, "BRUNO", "2026-03-02", true)},
       0, 0, 0,
       {"EMITENTE 5", "CPF 5", "PAGADOR 5", "EMITENTE 6", "CPF 6", "PAGADOR 6"}},
  };
  for (const auto& c : casos) {
    const std::vector<TResumoPagador> resumo = ResumirAno(c.recibos, cancelado);
    const TTotaisGerais totais = TotaisGerais(resumo);
    EXPECT_EQ(totais.pagadores, c.pagadores) << c.caso;
    EXPECT_EQ(totais.recibos, c.recibosContados) << c.caso;
    EXPECT_EQ(totais.totalAno, c.totalAno) << c.caso;
    std::vector<std::string> dados;
    for (const TResumoPagador& s : resumo) dados.insert(dados.end(), {s.emitente, s.cpfCnpj, s.cpfCnpjPagador});
    EXPECT_EQ(dados, c.dados) << c.caso;
  }
}

// The statement drawn on pages: a second payer and a long table ask for
// new pages, and nothing is drawn below the bottom margin.
TEST(Informe, PaginasNovasSemPassarDaMargem) {
  class CanvasDePaginas final : public Canvas {
   public:
    int PixelsPorPolegadaX() const override { return 254; }
    int PixelsPorPolegadaY() const override { return 254; }
    void DefinirNomeFonte(std::string_view) override {}
    void DefinirTamanhoFonte(int p) override { pontos = p; }
    void DefinirNegrito(bool) override {}
    void DefinirEsticamentoFonte(int e) override { esticamento = e; }
    void DefinirCanetaSolida() override {}
    void DefinirPincelTransparente() override {}
    void DefinirLarguraCaneta(std::uint8_t) override {}
    void DefinirCor(std::uint32_t) override {}
    void TextoGirado(int, int, int, std::string_view) override {}
    void Retangulo(const RetanguloPixels&) override {}
    TamanhoTexto MedirTexto(std::string_view t) override {
      return {static_cast<int>(t.size()) * pontos * 2 * esticamento / 100, pontos * 4};
    }
    void Texto(const RetanguloPixels& r, int, int, std::string_view t) override {
      baseMaxima = std::max(baseMaxima, r.base);
      // The receipts' column of what they refer to (15 + 44 mm at 10 px/mm);
      // the kinds' totals show the same texts elsewhere, as their names.
      const bool referente = r.esquerda == 590;
      if (referente && MedirTexto(t).largura > r.direita - r.esquerda) cortados.emplace_back(t);
      if (referente) naColunaReferente.emplace_back(t);
      textos.emplace_back(paginas, std::string(t));
    }
    void MoverPara(int, int) override {}
    void LinhaPara(int, int y) override { baseMaxima = std::max(baseMaxima, y); }
    bool NovaPagina() override {
      ++paginas;
      return true;
    }
    int pontos = 10, esticamento = 100, paginas = 1, baseMaxima = 0;
    std::vector<std::string> cortados, naColunaReferente;
    std::vector<std::pair<int, std::string>> textos;
  } canvas;
  std::vector<recibo::TRecibo> recibos;
  for (int i = 0; i < 80; ++i) {
    recibo::TRecibo x;
    x.numero = i + 1;
    x.pagador = i < 70 ? "ANA" : "BRUNO";
    x.data = "2026-05-10";
    x.valorCentavos = 1000;
    x.referente = "ALUGUEL";
    recibos.push_back(x);
  }
  // A long text of what one receipt refers to goes on as many lines as it
  // needs, each within its column (15 + 44 .. 15 + 150 mm), none cut.
  recibos[3].referente = std::string(300, 'A');
  for (int i = 0; i < 30; ++i) recibos[4].referente += "PALAVRA" + std::to_string(i) + " ";
  recibos[4].referente.pop_back();
  DesenharInforme(canvas, 2026, ResumirAno(recibos, {}), 297);
  std::vector<std::string> linhas;
  for (const std::string& texto : canvas.naColunaReferente) {
    if (texto.find("PALAVRA") != std::string::npos) linhas.push_back(texto);
  }
  EXPECT_GE(linhas.size(), 4u);
  std::string lido;
  for (const std::string& l : linhas) lido += (lido.empty() ? "" : " ") + l;
  EXPECT_EQ(lido, recibos[4].referente);
  // Nothing cut but the one word longer than its column, fitted alone.
  EXPECT_EQ(canvas.cortados, std::vector<std::string>{std::string(300, 'A')});
  EXPECT_GE(canvas.paginas, 3);  // ANA's 70 lines take two pages; BRUNO a third
  EXPECT_LE(canvas.baseMaxima, 2820);  // 297 - 15 mm
  int titulos = 0;
  for (const auto& [pagina, texto] : canvas.textos) titulos += texto == "Informe de pagamentos - 2026";
  EXPECT_EQ(titulos, 2);
  // BRUNO's section begins on a page of its own.
  int paginaAna = 0, paginaBruno = 0;
  for (const auto& [pagina, texto] : canvas.textos) {
    if (texto == "Pagador: ANA") paginaAna = pagina;
    if (texto == "Pagador: BRUNO") paginaBruno = pagina;
  }
  EXPECT_GT(paginaBruno, paginaAna + 1);
}

}  // namespace
}  // namespace impressao
