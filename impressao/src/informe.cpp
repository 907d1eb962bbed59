#include "impressao/informe.h"

#include <QPageLayout>
#include <algorithm>
#include <utility>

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

// A page's heading: the statement's title (and where the issuer's
// letterhead goes, above it).
void Cabecalho(Pagina& p, const std::string& titulo) {
  p.Fonte(16, true);
  p.mm().DesenharTexto(titulo, AlinharCentro, kMargem, p.y(), kLargura, 9);
  p.Avancar(12);
}

// "Janeiro", the month's name as the statement shows it.
std::string NomeMes(std::size_t mes) {
  static const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
  std::string nome = brasileira.NomesMeses[mes];
  if (!nome.empty()) nome[0] = static_cast<char>(nome[0] - 'a' + 'A');
  return nome;
}

// The months' table: a row a month, the month's total, and beside it each
// kind's (at most kEspeciesPorTabela kinds side by side; more go in a table
// below), with a row for each kind's year. One kind alone is the month's
// total itself: its column is named after it. A kind with nothing in a
// month leaves its cell blank.
constexpr std::size_t kEspeciesPorTabela = 4;
constexpr double kColunaMes = 30;
constexpr double kColunaValor = (kLargura - kColunaMes) / (kEspeciesPorTabela + 1);

struct TColunaMeses {
  std::string titulo;
  const std::array<std::int64_t, 12>* meses;
  std::int64_t ano;
  bool emBranco;  // a month of nothing blank
};

void TabelaDeMeses(Pagina& p, const std::vector<TColunaMeses>& colunas, bool linhaAno) {
  p.Reservar(15 * kLinha);
  p.Fonte(9, true);
  p.mm().DesenharTexto(textos::sinformemes, AlinharEsquerda, kMargem, p.y(), kColunaMes, kLinha);
  for (std::size_t c = 0; c < colunas.size(); ++c) {
    const double x = kMargem + kColunaMes + static_cast<double>(c) * kColunaValor;
    p.mm().DesenharTextoAjustado(colunas[c].titulo, AlinharDireita, x, p.y(), kColunaValor, kLinha, 9);
  }
  p.mm().DesenharLinhaHorizontal(kMargem, p.y() + kLinha, kLargura);
  p.Avancar(kLinha + 1);
  for (std::size_t linha = 0; linha < (linhaAno ? 13u : 12u); ++linha) {
    const bool ano = linha == 12;
    p.Fonte(9, ano);
    p.mm().DesenharTexto(ano ? std::string(textos::sinformeano.Texto()) : NomeMes(linha), AlinharEsquerda, kMargem,
                         p.y(), kColunaMes, kLinha);
    for (std::size_t c = 0; c < colunas.size(); ++c) {
      const std::int64_t total = ano ? colunas[c].ano : (*colunas[c].meses)[linha];
      if (total == 0 && colunas[c].emBranco) continue;
      const double x = kMargem + kColunaMes + static_cast<double>(c) * kColunaValor;
      p.mm().DesenharTextoAjustado(Valor(total), AlinharDireita, x, p.y(), kColunaValor, kLinha, 9);
    }
    p.Avancar(kLinha);
  }
  p.Avancar(1);
  p.mm().DesenharLinhaHorizontal(kMargem, p.y(), kLargura);
  p.Avancar(1);
}

void TotaisDosMeses(Pagina& p, const std::array<std::int64_t, 12>& totalMes, std::int64_t totalAno,
                    const std::vector<TTotalEspecie>& especies) {
  p.Reservar(16 * kLinha);
  p.Fonte(10, true);
  p.mm().DesenharTexto(especies.size() > 1 ? textos::sinformeespecies : textos::sinformetotalmes, AlinharEsquerda,
                       kMargem, p.y(), kLargura, kLinha);
  p.Avancar(kLinha);
  const std::string total = especies.size() == 1 ? especies.front().nome : std::string(textos::sinformetotal.Texto());
  std::vector<TColunaMeses> colunas{{total, &totalMes, totalAno, false}};
  if (especies.size() <= 1) {
    TabelaDeMeses(p, colunas, false);
    return;
  }
  for (const TTotalEspecie& e : especies) {
    if (colunas.size() == kEspeciesPorTabela + 1) {
      TabelaDeMeses(p, colunas, true);
      colunas.clear();
    }
    colunas.push_back({e.nome, &e.totalMes, e.totalAno, true});
  }
  TabelaDeMeses(p, colunas, true);
}

void LinhaDeDados(Pagina& p, const i18n::RecursoTexto& modelo, const std::string& valor, bool negrito) {
  p.Fonte(10, negrito);
  p.mm().DesenharTextoAjustado(i18n::Formatar(modelo, {valor}), AlinharEsquerda, kMargem, p.y(), kLargura, kLinha, 10);
  p.Avancar(kLinha);
}

void Secao(Pagina& p, int ano, const TResumoPagador& s) {
  Cabecalho(p, TituloInforme(ano));
  LinhaDeDados(p, textos::sinformeemitente, brtext::MaiusculasUTF8(s.emitente), false);
  LinhaDeDados(p, textos::sinformecpfcnpj, s.cpfCnpj, false);
  LinhaDeDados(p, textos::sinformepagador, brtext::MaiusculasUTF8(s.pagador), true);
  if (!s.cpfCnpjPagador.empty()) LinhaDeDados(p, textos::sinformecpfpagador, s.cpfCnpjPagador, true);
  p.Avancar(3);

  TabelaRecibos(p, s.recibos);
  p.Avancar(3);

  TotaisDosMeses(p, s.totalMes, s.totalAno, s.especies);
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

// The first page of every payer's statement: the months across them all.
void PaginaGeral(Pagina& p, int ano, const std::vector<TResumoPagador>& resumo) {
  const TTotaisGerais totais = TotaisGerais(resumo);
  Cabecalho(p, i18n::Formatar(textos::sinformegeral, {std::to_string(ano)}));
  p.Fonte(10, false);
  p.mm().DesenharTexto(
      i18n::Formatar(textos::sinformepagadores, {std::to_string(totais.pagadores), std::to_string(totais.recibos)}),
      AlinharEsquerda, kMargem, p.y(), kLargura, kLinha);
  p.Avancar(kLinha + 3);
  TotaisDosMeses(p, totais.totalMes, totais.totalAno, {});
  p.Fonte(10, true);
  p.mm().DesenharTexto(textos::sinformeano, AlinharEsquerda, kMargem, p.y(), 120, kLinha);
  p.mm().DesenharTexto(Valor(totais.totalAno), AlinharDireita, kMargem + 120, p.y(), 60, kLinha);
}

// Adds an item's amount (or a receipt's) to its kind's totals.
void SomarEspecie(TResumoPagador& s, const TEspecie& especie, int mes, std::int64_t centavos) {
  auto achada = std::find_if(s.especies.begin(), s.especies.end(),
                             [&especie](const TTotalEspecie& e) { return e.chave == especie.chave; });
  if (achada == s.especies.end()) achada = s.especies.insert(s.especies.end(), {especie.chave, especie.nome, {}, 0});
  achada->totalAno += centavos;
  if (mes >= 1 && mes <= 12) achada->totalMes[static_cast<std::size_t>(mes - 1)] += centavos;
}

void SomarEspecies(TResumoPagador& s, const recibo::TRecibo& r, int mes, const EspecieDoTexto& especie) {
  const auto deTexto = [&especie](const std::string& texto) {
    if (especie) return especie(texto);
    const std::string nome = brtext::MaiusculasUTF8(texto);
    return TEspecie{nome, nome};
  };
  if (r.itens.empty()) {
    const bool vazio = r.referente.find_first_not_of(' ') == std::string::npos;
    SomarEspecie(s, vazio ? TEspecie{std::string(), std::string(textos::sinformeoutros.Texto())} : deTexto(r.referente),
                 mes, r.valorCentavos);
    return;
  }
  for (const recibo::TItem& item : r.itens) SomarEspecie(s, deTexto(item.descricao), mes, item.centavos);
}

}  // namespace

std::vector<TResumoPagador> ResumirAno(std::vector<recibo::TRecibo> recibos,
                                       const std::function<bool(const recibo::TRecibo&)>& cancelado,
                                       const EspecieDoTexto& especie) {
  std::vector<TResumoPagador> resumo;
  for (recibo::TRecibo& r : recibos) {
    if (resumo.empty() || resumo.back().pagador != r.pagador) {
      resumo.emplace_back();
      resumo.back().pagador = r.pagador;
    }
    TResumoPagador& s = resumo.back();
    // In date order: the last one seen is the newest. A cancelled receipt
    // (a wrong CPF, one replaced) speaks for its payer only while none counts.
    const bool fora = cancelado && cancelado(r);
    if (!fora || s.recibos.empty()) {
      if (!fora && s.recibos.empty()) s.cpfCnpjPagador.clear();
      s.emitente = r.emitente;
      s.cpfCnpj = r.cpfCnpj;
      if (!r.cpfCnpjPagador.empty()) s.cpfCnpjPagador = r.cpfCnpjPagador;
    }
    if (fora) {
      s.cancelados.push_back(std::move(r));
      continue;
    }
    s.totalAno += r.valorCentavos;
    int ano = 0, mes = 0, dia = 0;
    if (!recibo::LerDataIso(r.data, ano, mes, dia)) mes = 0;
    if (mes >= 1) s.totalMes[static_cast<std::size_t>(mes - 1)] += r.valorCentavos;
    SomarEspecies(s, r, mes, especie);
    s.recibos.push_back(std::move(r));
  }
  return resumo;
}

TTotaisGerais TotaisGerais(const std::vector<TResumoPagador>& resumo) {
  TTotaisGerais totais;
  for (const TResumoPagador& s : resumo) {
    for (std::size_t m = 0; m < 12; ++m) totais.totalMes[m] += s.totalMes[m];
    totais.totalAno += s.totalAno;
    totais.recibos += s.recibos.size();
    if (!s.recibos.empty()) ++totais.pagadores;
  }
  return totais;
}

std::string TituloInforme(int ano) { return i18n::Formatar(textos::sinformetitulo, {std::to_string(ano)}); }

void DesenharInforme(Canvas& canvas, int ano, const std::vector<TResumoPagador>& resumo, double alturaMm,
                     const TOpcoesInforme& opcoes) {
  canvas.DefinirPincelTransparente();
  canvas.DefinirCanetaSolida();
  canvas.DefinirNomeFonte("Arial");
  canvas.DefinirLarguraCaneta(1);
  canvas.DefinirEsticamentoFonte(100);
  Pagina p(canvas, alturaMm, opcoes.timbre);
  if (resumo.empty()) {
    Cabecalho(p, TituloInforme(ano));
    p.Fonte(10, false);
    p.mm().DesenharTexto(i18n::Formatar(textos::sinformenenhum, {std::to_string(ano)}), AlinharEsquerda, kMargem,
                         p.y(), kLargura, kLinha);
    return;
  }
  if (opcoes.paginaGeral) {
    PaginaGeral(p, ano, resumo);
    p.Nova();
  }
  for (std::size_t i = 0; i < resumo.size(); ++i) {
    if (i > 0) p.Nova();
    Secao(p, ano, resumo[i]);
    if (opcoes.continuar && !opcoes.continuar(i + 1)) throw InformeInterrompido();
  }
}

void GravarInformePdf(QIODevice& destino, int ano, const std::vector<TResumoPagador>& resumo,
                      const TOpcoesInforme& opcoes) {
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  TOpcoesInforme comTimbre = opcoes;
  if (comTimbre.timbre == nullptr) comTimbre.timbre = timbre.get();
  GravarPaginaPdf(destino, QString::fromStdString(TituloInforme(ano)), PaginaA4(), [&](Canvas& canvas, double alturaMm) {
    DesenharInforme(canvas, ano, resumo, alturaMm, comTimbre);
  });
}

}  // namespace impressao
