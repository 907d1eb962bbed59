#include "impressao/informe.h"

#include <QPageLayout>
#include <algorithm>

#include "brtext/formato.h"
#include "brtext/texto.h"
#include "impressao/canvas.h"
#include "impressao/milimetros.h"
#include "impressao/pagina.h"
#include "impressao/recibo.h"
#include "impressao/textos.h"
#include "impressao/timbre.h"
#include "recibo_nome.h"

namespace impressao {

namespace {

using enum Alinhamento;

// The page: A4, margins of 15 mm; the lines of the tables 5 mm apart.
constexpr double kMargem = 15;
constexpr double kLargura = 180;
constexpr double kLinha = 5;

// The columns of a table of receipts: number, date, what it refers to, amount.
struct Coluna {
  double x, largura;
  Alinhamento alinhamento;
  const i18n::RecursoTexto* titulo;
};
constexpr Coluna kColunas[] = {
    {kMargem, 18, AlinharEsquerda, &textos::sinformenumero},
    {kMargem + 20, 22, AlinharEsquerda, &textos::sinformedata},
    {kMargem + 44, 106, AlinharEsquerda, &textos::sreferente},
    {kMargem + 152, 28, AlinharDireita, &textos::svalor},
};

std::string Valor(std::int64_t centavos) { return brtext::FormatarCentavos(centavos, brtext::FormatoPadrao()); }

// What a receipt refers to in the statement: its items when it has them.
std::string Referente(const recibo::TRecibo& r) {
  return brtext::MaiusculasUTF8(r.itens.empty() ? r.referente : TextoItensRecibo(r.itens));
}

// Writes down the page, starting a new one when a line no longer fits.
class Pagina {
 public:
  Pagina(Canvas& canvas, double alturaMm, const TTimbre* timbre)
      : canvas_(canvas), mm_(canvas), fim_(alturaMm - kMargem), timbre_(timbre) {
    DesenharTimbreInforme(canvas_, timbre_);
  }
  CanvasMilimetrado& mm() { return mm_; }
  Canvas& canvas() { return canvas_; }
  double y() const { return y_; }
  void Avancar(double altura) { y_ += altura; }
  // Room for `altura` more on this page; a new page otherwise. False when
  // the device has no more pages (then it goes on over the last one).
  bool Reservar(double altura) {
    if (y_ + altura <= fim_) return true;
    return Nova();
  }
  bool Nova() {
    if (!canvas_.NovaPagina()) return false;
    DesenharTimbreInforme(canvas_, timbre_);
    y_ = kMargem;
    return true;
  }
  void Fonte(int pontos, bool negrito) {
    canvas_.DefinirTamanhoFonte(pontos);
    canvas_.DefinirNegrito(negrito);
  }

 private:
  Canvas& canvas_;
  CanvasMilimetrado mm_;
  double fim_;
  const TTimbre* timbre_;
  double y_ = kMargem;
};

void CabecalhoTabela(Pagina& p) {
  p.Fonte(9, true);
  for (const Coluna& c : kColunas) p.mm().DesenharTexto(*c.titulo, c.alinhamento, c.x, p.y(), c.largura, kLinha);
  p.mm().DesenharLinhaHorizontal(kMargem, p.y() + kLinha, kLargura);
  p.Avancar(kLinha + 1);
}

// What a receipt refers to in lines that each fit the column at 9 pt,
// broken between words; a word too long for a line is fitted on its own.
std::vector<std::string> LinhasDoReferente(Pagina& p, const std::string& texto, double largura) {
  const RetanguloPixels r = p.mm().RetanguloEmPixels(0, 0, largura, 0);
  const long long disponivel = static_cast<long long>(r.direita) - r.esquerda;
  std::vector<std::string> linhas;
  std::string atual;
  std::size_t inicio = 0;
  while (inicio <= texto.size()) {
    const std::size_t fim = std::min(texto.find(' ', inicio), texto.size());
    const std::string palavra = texto.substr(inicio, fim - inicio);
    const std::string junto = atual.empty() ? palavra : atual + ' ' + palavra;
    if (atual.empty() || p.canvas().MedirTexto(junto).largura <= disponivel) {
      atual = junto;
    } else {
      linhas.push_back(atual);
      atual = palavra;
    }
    inicio = fim + 1;
  }
  linhas.push_back(atual);
  return linhas;
}

void TabelaRecibos(Pagina& p, const std::vector<recibo::TRecibo>& recibos) {
  p.Reservar(3 * kLinha);
  CabecalhoTabela(p);
  const Coluna& referente = kColunas[2];
  for (const recibo::TRecibo& r : recibos) {
    p.Fonte(9, false);
    const std::vector<std::string> linhas = LinhasDoReferente(p, Referente(r), referente.largura);
    const double altura = kLinha * static_cast<double>(linhas.size());
    const double antes = p.y();
    p.Reservar(altura);
    if (p.y() < antes) CabecalhoTabela(p);  // on a new page
    p.Fonte(9, false);
    const std::string textos[] = {recibo::NumeroSeisDigitos(r.numero), recibo::DataDiaMesAno(r.data), std::string(),
                                  Valor(r.valorCentavos)};
    for (std::size_t i = 0; i < std::size(kColunas); ++i) {
      const Coluna& c = kColunas[i];
      if (i == 2) {
        for (std::size_t l = 0; l < linhas.size(); ++l) {
          p.mm().DesenharTextoAjustado(linhas[l], c.alinhamento, c.x, p.y() + kLinha * static_cast<double>(l),
                                       c.largura, kLinha, 9);
        }
      } else {
        p.mm().DesenharTextoAjustado(textos[i], c.alinhamento, c.x, p.y(), c.largura, kLinha, 9);
      }
    }
    p.Avancar(altura);
  }
}

void Secao(Pagina& p, int ano, const TResumoPagador& s) {
  p.Fonte(16, true);
  p.mm().DesenharTexto(TituloInforme(ano), AlinharCentro, kMargem, p.y(), kLargura, 9);
  p.Avancar(12);
  p.Fonte(10, false);
  const std::string emitente = i18n::Formatar(textos::sinformeemitente, {brtext::MaiusculasUTF8(s.emitente)});
  p.mm().DesenharTextoAjustado(emitente, AlinharEsquerda, kMargem, p.y(), kLargura, kLinha, 10);
  p.Avancar(kLinha);
  p.mm().DesenharTextoAjustado(i18n::Formatar(textos::sinformecpfcnpj, {s.cpfCnpj}), AlinharEsquerda, kMargem, p.y(), kLargura, kLinha, 10);
  p.Avancar(kLinha);
  p.Fonte(10, true);
  p.mm().DesenharTextoAjustado(i18n::Formatar(textos::sinformepagador, {brtext::MaiusculasUTF8(s.pagador)}),
                               AlinharEsquerda, kMargem, p.y(), kLargura, kLinha, 10);
  p.Avancar(kLinha + 3);

  TabelaRecibos(p, s.recibos);
  p.Avancar(3);

  // The months in two columns of six, then the year.
  p.Reservar(9 * kLinha);
  p.Fonte(10, true);
  p.mm().DesenharTexto(textos::sinformetotalmes, AlinharEsquerda, kMargem, p.y(), kLargura, kLinha);
  p.Avancar(kLinha);
  p.Fonte(9, false);
  const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
  for (int m = 0; m < 6; ++m) {
    for (int coluna = 0; coluna < 2; ++coluna) {
      const int mes = m + 6 * coluna;
      const double x = kMargem + coluna * 92;
      std::string nome = brasileira.NomesMeses[static_cast<std::size_t>(mes)];
      if (!nome.empty()) nome[0] = static_cast<char>(nome[0] - 'a' + 'A');
      p.mm().DesenharTexto(nome, AlinharEsquerda, x, p.y(), 40, kLinha);
      p.mm().DesenharTexto(Valor(s.totalMes[static_cast<std::size_t>(mes)]), AlinharDireita, x + 40, p.y(), 40,
                           kLinha);
    }
    p.Avancar(kLinha);
  }
  p.Avancar(1);
  p.mm().DesenharLinhaHorizontal(kMargem, p.y(), kLargura);
  p.Avancar(1);
  p.Fonte(10, true);
  const i18n::RecursoTexto& totalAno = s.recibos.size() == 1 ? textos::sinformetotalano1 : textos::sinformetotalano;
  p.mm().DesenharTexto(i18n::Formatar(totalAno, {std::to_string(s.recibos.size())}), AlinharEsquerda, kMargem,
                       p.y(), 120, kLinha);
  p.mm().DesenharTexto(Valor(s.totalAno), AlinharDireita, kMargem + 120, p.y(), 60, kLinha);
  p.Avancar(kLinha + 4);

  if (!s.cancelados.empty()) {
    p.Reservar(4 * kLinha);
    p.Fonte(10, true);
    p.mm().DesenharTexto(textos::sinformecancelados, AlinharEsquerda, kMargem, p.y(), kLargura, kLinha);
    p.Avancar(kLinha + 1);
    TabelaRecibos(p, s.cancelados);
  }
}

}  // namespace

std::vector<TResumoPagador> ResumirAno(const std::vector<recibo::TRecibo>& recibos,
                                       const std::function<bool(const recibo::TRecibo&)>& cancelado) {
  std::vector<TResumoPagador> resumo;
  for (const recibo::TRecibo& r : recibos) {
    if (resumo.empty() || resumo.back().pagador != r.pagador) {
      resumo.emplace_back();
      resumo.back().pagador = r.pagador;
    }
    TResumoPagador& s = resumo.back();
    // In date order: the last one seen is the newest.
    s.emitente = r.emitente;
    s.cpfCnpj = r.cpfCnpj;
    if (cancelado && cancelado(r)) {
      s.cancelados.push_back(r);
      continue;
    }
    s.recibos.push_back(r);
    s.totalAno += r.valorCentavos;
    int ano = 0, mes = 0, dia = 0;
    if (recibo::LerDataIso(r.data, ano, mes, dia)) s.totalMes[static_cast<std::size_t>(mes - 1)] += r.valorCentavos;
  }
  return resumo;
}

std::string TituloInforme(int ano) { return i18n::Formatar(textos::sinformetitulo, {std::to_string(ano)}); }

void DesenharInforme(Canvas& canvas, int ano, const std::vector<TResumoPagador>& resumo, double alturaMm,
                     const TTimbre* timbre) {
  canvas.DefinirPincelTransparente();
  canvas.DefinirCanetaSolida();
  canvas.DefinirNomeFonte("Arial");
  canvas.DefinirLarguraCaneta(1);
  canvas.DefinirEsticamentoFonte(100);
  Pagina p(canvas, alturaMm, timbre);
  if (resumo.empty()) {
    p.Fonte(16, true);
    p.mm().DesenharTexto(TituloInforme(ano), AlinharCentro, kMargem, p.y(), kLargura, 9);
    p.Avancar(12);
    p.Fonte(10, false);
    p.mm().DesenharTexto(i18n::Formatar(textos::sinformenenhum, {std::to_string(ano)}), AlinharEsquerda, kMargem,
                         p.y(), kLargura, kLinha);
    return;
  }
  for (std::size_t i = 0; i < resumo.size(); ++i) {
    if (i > 0) p.Nova();
    Secao(p, ano, resumo[i]);
  }
}

void GravarInformePdf(QIODevice& destino, int ano, const std::vector<TResumoPagador>& resumo) {
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  GravarPaginaPdf(destino, QString::fromStdString(TituloInforme(ano)), PaginaA4(), [&](Canvas& canvas, double alturaMm) {
    DesenharInforme(canvas, ano, resumo, alturaMm, timbre.get());
  });
}

}  // namespace impressao
