#include "impressao/recibo.h"

#include "brtext/formato.h"
#include "brtext/texto.h"
#include "impressao/canvas.h"
#include "impressao/milimetros.h"
#include "impressao/textos.h"
#include "impressao/timbre.h"
#include "recibo_nome.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace impressao {

namespace {

using enum Alinhamento;

void Fonte(Canvas& canvas, int pontos, bool negrito) {
  canvas.DefinirTamanhoFonte(pontos);
  canvas.DefinirNegrito(negrito);
}

}  // namespace

std::string TextoRodape() {
  // The bare host reads better on paper than the campaign address.
  return i18n::Formatar(textos::srodape, {RECIBO_HOST});
}

std::string TextoLocalData(const recibo::TRecibo& dados) {
  std::string data;
  int ano = 0, mes = 0, dia = 0;
  if (recibo::LerDataIso(dados.data, ano, mes, dia)) {
    data = brtext::FormatarData("dddddd", ano, mes, dia, brtext::FormatoPadrao());
  }
  return brtext::MaiusculasUTF8(dados.local) + ", " + brtext::MaiusculasUTF8(data);
}

std::string TextoPagamento(const recibo::TRecibo& dados) {
  if (dados.formaPagamento.empty()) return {};
  const std::string& forma = dados.formaPagamento;
  const std::string& referencia = dados.referenciaPagamento;
  if (referencia.empty()) return i18n::Formatar(textos::spagoem, {forma});
  // The forms are the book's own values, not texts of the paper.
  const i18n::RecursoTexto& modelo = forma == "PIX"      ? textos::spagoeme2e
                                     : forma == "Cheque" ? textos::spagoemcheque
                                                         : textos::spagoemreferencia;
  return i18n::Formatar(modelo, {forma, referencia});
}

std::string TextoDadosPagador(const recibo::TRecibo& dados) {
  std::string texto;
  if (!dados.cpfCnpjPagador.empty()) texto = i18n::Formatar(textos::scpfpagador, {dados.cpfCnpjPagador});
  if (!dados.emailPagador.empty()) {
    if (!texto.empty()) texto += "   ";
    texto += i18n::Formatar(textos::semailpagador, {dados.emailPagador});
  }
  return texto;
}

namespace {

std::string Maiusculas(const std::string& texto) { return brtext::MaiusculasUTF8(texto); }

// The frame, the footer under it and the title.
void DesenharMoldura(Canvas& canvas, CanvasMilimetrado& mm) {
  mm.DesenharCaixa(1, 8, 3, 185, 120);
  mm.DesenharTexto(TextoRodape(), AlinharDireita, 8, 123, 185, 0);
  Fonte(canvas, 20, true);
  mm.DesenharTexto(textos::srecibo, AlinharCentro, 8, 5, 185, 0);
}

// A framed value too long for its box is condensed, then made smaller,
// rather than cut: the amount and its words above all must print whole.
void DesenharValor(Canvas& canvas, CanvasMilimetrado& mm, std::int64_t centavos) {
  Fonte(canvas, 10, true);
  mm.DesenharTextoAjustadoEmCaixa(brtext::FormatarCentavos(centavos, brtext::FormatoPadrao()),
                                  AlinharDireita, 165, 5, 25, 6, 10);
  Fonte(canvas, 10, false);
  mm.DesenharTexto(textos::svalor, AlinharEsquerda, 155, 6, 0, 0);
}

// What "Referente a" says. Itemised: the items as one text, fitted as any
// value is; where they cannot print whole even so, `tabela` is set and the
// table under the receipt has them.
std::string Referente(Canvas& canvas, CanvasMilimetrado& mm, const recibo::TRecibo& dados, bool& tabela) {
  tabela = false;
  if (dados.itens.empty()) return Maiusculas(dados.referente);
  std::string referente = Maiusculas(TextoItensRecibo(dados.itens));
  Fonte(canvas, 10, true);  // as the box prints it
  if (mm.CabeAjustado(referente, 180, 10)) return referente;
  tabela = true;
  return std::string(textos::sreferentetabela);
}

// Each value in its box first, then its label 4 mm above the box. The
// words field holds capitals already; only a..z are raised there.
void DesenharCaixas(Canvas& canvas, CanvasMilimetrado& mm, const recibo::TRecibo& dados,
                    const std::string& referente) {
  struct Caixa {
    std::string valor;
    double x, y, largura;
    const i18n::RecursoTexto& rotulo;
    double xRotulo;
  };
  const Caixa caixas[] = {
      {Maiusculas(dados.pagador), 10, 19, 180, textos::srecebide, 10},
      {Maiusculas(dados.enderecoPagador), 10, 34, 180, textos::sendereco, 10},
      {brtext::MaiusculasASCII(dados.valorExtenso) + "***", 10, 49, 180, textos::simportancia, 10},
      {referente, 10, 64, 180, textos::sreferente, 10},
      {Maiusculas(dados.emitente), 10, 79, 125, textos::semitente, 10},
      {Maiusculas(dados.cpfCnpj), 140, 79, 50, textos::scpfcnpj, 140},
      {Maiusculas(dados.enderecoEmitente), 10, 94, 180, textos::sendereco, 11},
  };
  for (const Caixa& c : caixas) {
    Fonte(canvas, 10, true);
    mm.DesenharTextoAjustadoEmCaixa(c.valor, AlinharEsquerda, c.x, c.y, c.largura, 6, 10);
    Fonte(canvas, 10, false);
    mm.DesenharTexto(c.rotulo, AlinharEsquerda, c.xRotulo, c.y - 4, 0, 0);
  }
}

// The payer's CPF/CNPJ and e-mail beside the label of the payer's box.
// The e-mail as typed: an address is not upper-cased.
void DesenharDadosPagador(Canvas& canvas, CanvasMilimetrado& mm, const recibo::TRecibo& dados) {
  const std::string texto = TextoDadosPagador(dados);
  if (texto.empty()) return;
  Fonte(canvas, kPontosDadosPagador, false);
  mm.DesenharTextoAjustado(texto, AlinharDireita, kDadosPagadorX, kDadosPagadorY, kDadosPagadorLargura,
                           kDadosPagadorAltura, kPontosDadosPagador);
}

// "Local, data" right-aligned at 190 mm from `x`: on one line as it
// stands where it fits; else, beside the table, the place and the date on
// a line each; each line fitted to the band, never over what is left of it.
void DesenharLocalData(Canvas& canvas, CanvasMilimetrado& mm, const recibo::TRecibo& dados, double x) {
  constexpr double kTopo = 101, kDireita = 190, kAlturaLinha = 4.5;
  const double largura = kDireita - x;
  Fonte(canvas, 10, true);
  const std::string texto = TextoLocalData(dados);
  const auto larguraMm = [&](const std::string& t) {
    return static_cast<float>(canvas.MedirTexto(t).largura) / mm.PixelsPorMmX();
  };
  if (larguraMm(texto) <= largura) {
    mm.DesenharTexto(texto, AlinharDireita, x, kTopo, largura, 0);
    return;
  }
  const std::size_t virgula = brtext::MaiusculasUTF8(dados.local).size() + 1;  // "PLACE," then " DATE"
  const bool duasLinhas = x > 10 && !dados.local.empty() && virgula + 1 < texto.size();
  if (!duasLinhas) {
    mm.DesenharTextoAjustado(texto, AlinharDireita, x, kTopo, largura, kAlturaLinha, 10);
    return;
  }
  mm.DesenharTextoAjustado(texto.substr(0, virgula), AlinharDireita, x, kTopo, largura, kAlturaLinha, 10);
  mm.DesenharTextoAjustado(texto.substr(virgula + 1), AlinharDireita, x, kTopo + kAlturaLinha, largura,
                           kAlturaLinha, 10);
}

// Place and date, the signature line and, in the free band left of it,
// how it was paid.
void DesenharAssinatura(Canvas& canvas, CanvasMilimetrado& mm, const recibo::TRecibo& dados, bool tabela) {
  DesenharLocalData(canvas, mm, dados, tabela ? kLocalDataComTabelaX : 10);
  Fonte(canvas, 10, true);
  // The pen is still the one of width 1 left by the last box.
  mm.DesenharLinhaHorizontal(110, 115, 80);
  mm.DesenharTexto(textos::sassinatura, AlinharCentro, 110, 116, 80, 0);
  if (const std::string pagamento = TextoPagamento(dados); !pagamento.empty()) {
    // Inside the frame, level with "Assinatura".
    Fonte(canvas, 8, false);
    mm.DesenharTexto(pagamento, AlinharEsquerda, 10, 116, 95, 4);
    Fonte(canvas, 10, true);
  }
}

}  // namespace

void ImprimirRecibo(Canvas& canvas, const recibo::TRecibo& dados, const TTimbre* timbre) {
  CanvasMilimetrado mm(canvas);
  canvas.DefinirPincelTransparente();
  canvas.DefinirCanetaSolida();
  canvas.DefinirNomeFonte("Arial");
  Fonte(canvas, 8, false);

  DesenharMoldura(canvas, mm);
  DesenharTimbre(canvas, timbre, kTimbreX, kTimbreY, kTimbreLargura, kTimbreAltura);
  DesenharValor(canvas, mm, dados.valorCentavos);
  bool tabela = false;
  const std::string referente = Referente(canvas, mm, dados, tabela);
  DesenharCaixas(canvas, mm, dados, referente);
  DesenharDadosPagador(canvas, mm, dados);
  DesenharAssinatura(canvas, mm, dados, tabela);
  if (tabela) DesenharTabelaItens(mm, dados.itens);
}

std::string TextoItensRecibo(const std::vector<recibo::TItem>& itens) {
  return recibo::TextoItens(itens, [](std::int64_t c) { return brtext::FormatarCentavos(c, brtext::FormatoPadrao()); });
}

void DesenharTabelaItens(CanvasMilimetrado& mm, const std::vector<recibo::TItem>& itens) {
  Canvas& canvas = mm.canvas();
  const int colunas = static_cast<int>(itens.size()) > kLinhasTabelaItens ? 2 : 1;
  const double largura = (kTabelaItensLargura - kTabelaItensIntervalo * (colunas - 1)) / colunas;
  const double altura = kAlturaLinhaTabelaItens;
  // One line of the table: its text, then its amount at the cell's right.
  const auto linha = [&](int coluna, int numero, const std::string& texto, std::int64_t centavos, bool total) {
    const double x = kTabelaItensX + coluna * (largura + kTabelaItensIntervalo);
    const double y = kTabelaItensY + numero * altura;
    // The total, bold and up to ten items' sum, takes what its short label leaves.
    const double larguraValor = total ? largura - kTabelaItensLarguraTotal - 1 : kTabelaItensLarguraValor;
    mm.DesenharTextoAjustado(texto, AlinharEsquerda, x, y, largura - larguraValor - 1, altura, kPontosTabelaItens);
    mm.DesenharTextoAjustado(brtext::FormatarCentavos(centavos, brtext::FormatoPadrao()), AlinharDireita,
                             x + largura - larguraValor, y, larguraValor, altura, kPontosTabelaItens);
  };
  Fonte(canvas, kPontosTabelaItens, false);
  const int quantos = std::min<int>(static_cast<int>(itens.size()), 2 * kLinhasTabelaItens);
  for (int i = 0; i < quantos; ++i) {
    linha(i / kLinhasTabelaItens, i % kLinhasTabelaItens, brtext::MaiusculasUTF8(itens[static_cast<std::size_t>(i)].descricao),
          itens[static_cast<std::size_t>(i)].centavos, false);
  }
  // The total under the last item, in its column: the sixth line at most.
  Fonte(canvas, kPontosTabelaItens, true);
  linha(colunas - 1, quantos - kLinhasTabelaItens * (colunas - 1), std::string(textos::stotalitens.Texto()),
        recibo::SomaItens(itens), true);
  Fonte(canvas, 10, true);
}

}  // namespace impressao
