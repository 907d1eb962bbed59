#include "nucleo/mes.h"

#include <QDate>
#include <exception>
#include <map>
#include <new>
#include <set>
#include <utility>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "impressao/recibo.h"
#include "nucleo/arquivos.h"
#include "nucleo/emissao.h"

namespace nucleo {

TMes MesAnterior(TMes mes) { return mes.mes <= 1 ? TMes{mes.ano - 1, 12} : TMes{mes.ano, mes.mes - 1}; }

bool DataNoMes(std::string_view dataIso, TMes mes) {
  int ano = 0, m = 0, dia = 0;
  return recibo::LerDataIso(dataIso, ano, m, dia) && ano == mes.ano && m == mes.mes;
}

std::vector<std::int64_t> BasesDoMes(const std::vector<livro::LinhaHistorico>& linhas, TMes mes) {
  // Each payer's newest valid receipt: the latest date, and on one date the
  // latest number. ISO dates compare as texts.
  std::map<std::string, const livro::LinhaHistorico*> ultimo;
  for (const livro::LinhaHistorico& l : linhas) {
    if (l.situacao == recibo::Situacao::Cancelado) continue;
    const livro::LinhaHistorico*& atual = ultimo[l.pagador];
    if (atual == nullptr || std::pair(l.data, l.numero) > std::pair(atual->data, atual->numero)) atual = &l;
  }
  const TMes anterior = MesAnterior(mes);
  std::vector<std::int64_t> bases;
  for (const auto& [pagador, linha] : ultimo) {
    if (DataNoMes(linha->data, anterior)) bases.push_back(linha->numero);
  }
  return bases;
}

recibo::TRecibo ReciboDeNovo(const recibo::TRecibo& recibo, const std::string& hoje) {
  recibo::TRecibo novo;
  novo.valorCentavos = recibo.valorCentavos;
  novo.valorExtenso = recibo.valorExtenso;
  novo.local = recibo.local;
  novo.data = hoje;
  novo.pagador = recibo.pagador;
  novo.enderecoPagador = recibo.enderecoPagador;
  novo.cpfCnpjPagador = recibo.cpfCnpjPagador;
  novo.emailPagador = recibo.emailPagador;
  novo.referente = brtext::AvancarMes(recibo.referente);
  novo.emitente = recibo.emitente;
  novo.cpfCnpj = recibo.cpfCnpj;
  novo.enderecoEmitente = recibo.enderecoEmitente;
  // Paid as the receipt it copies; the reference was that payment's.
  novo.formaPagamento = recibo.formaPagamento;
  novo.itens = recibo.itens;
  for (recibo::TItem& item : novo.itens) item.descricao = brtext::AvancarMes(item.descricao);
  // An itemised receipt refers to its items and adds them up, as the window
  // shows them.
  if (!novo.itens.empty()) {
    novo.referente = impressao::TextoItensRecibo(novo.itens);
    novo.valorCentavos = recibo::SomaItens(novo.itens);
  }
  return novo;
}

std::vector<recibo::TRecibo> RecibosDoMes(const livro::TLivro& livro, TMes mes, const std::string& hoje) {
  const TMes anterior = MesAnterior(mes);
  livro::FiltroHistorico filtro;
  filtro.de = QDate(anterior.ano, anterior.mes, 1);
  // Page by page, as the history reads it: each page one short call.
  constexpr int kPagina = 500;
  std::vector<livro::LinhaHistorico> linhas;
  for (;;) {
    const std::vector<livro::LinhaHistorico> pagina =
        livro.PaginaHistorico(filtro, linhas.empty() ? nullptr : &linhas.back(), kPagina);
    linhas.insert(linhas.end(), pagina.begin(), pagina.end());
    if (static_cast<int>(pagina.size()) < kPagina) break;
  }
  std::vector<recibo::TRecibo> recibos;
  for (const std::int64_t numero : BasesDoMes(linhas, mes)) {
    // Gone meanwhile (another desk's book is only read here): left out.
    if (const std::optional<recibo::TRecibo> base = livro.Ler(numero)) recibos.push_back(ReciboDeNovo(*base, hoje));
  }
  return recibos;
}

std::optional<recibo::TRecibo> ReciboEmVigor(
    std::int64_t numero, const std::function<std::optional<recibo::TRecibo>(std::int64_t)>& ler) {
  std::set<std::int64_t> vistos;  // a broken book could link two receipts to each other
  for (;;) {
    std::optional<recibo::TRecibo> recibo = ler(numero);
    if (!recibo) {
      throw livro::ErroLivro(
          i18n::Formatar(i18n::mensagens::slivrosemrecibo.Texto(), {recibo::NumeroSeisDigitos(numero)}));
    }
    if (recibo->situacao != recibo::Situacao::Cancelado) return recibo;
    if (recibo->substituidoPor == 0 || !vistos.insert(numero).second) return std::nullopt;
    numero = recibo->substituidoPor;
  }
}

TLote EmitirLista(const std::vector<recibo::TRecibo>& recibos,
                  const std::function<TResultado(const recibo::TRecibo&)>& emitir, const TProgressoLote& progresso) {
  TLote lote;
  for (std::size_t i = 0; i < recibos.size(); ++i) {
    if (progresso && !progresso(static_cast<int>(i))) {
      lote.interrompido = true;
      break;
    }
    std::string motivo;
    try {
      const TResultado r = emitir(recibos[i]);
      if (r.tipo == TResultado::Tipo::Feito) {
        lote.emitidos.push_back(r.numero);
        continue;
      }
      motivo = r.texto;
    } catch (const std::bad_alloc&) {
      motivo = i18n::mensagens::soutofmemory.Texto();
    } catch (const std::exception& erro) {
      motivo = erro.what();
    }
    lote.falhas.push_back({recibos[i], std::move(motivo)});
  }
  return lote;
}

TLote EmitirPdfs(TEmissao& emissao, const std::vector<recibo::TRecibo>& recibos, const QString& pasta,
                 const QPageLayout& pagina, const TProgressoLote& progresso) {
  return EmitirLista(
      recibos,
      [&](const recibo::TRecibo& r) {
        // The name "Salvar PDF" suggests, kept: the number goes into it.
        const QString sugerido = NomeSugeridoPdf(QString::fromStdString(r.pagador));
        const TPdfEscolhido pdf{pasta + QLatin1Char('/') + sugerido, sugerido, pagina, false};
        return emissao.EmitirPdf(r, pdf, TSemLivro::Recusar);
      },
      progresso);
}

TLote ImprimirLista(TEmissao& emissao, const std::vector<recibo::TRecibo>& recibos,
                    const TImpressoraEscolhida& impressora, const TProgressoLote& progresso) {
  std::vector<TResultado> resultados;
  try {
    resultados = emissao.EmitirNaImpressora(recibos, impressora, progresso);
  } catch (const std::exception& erro) {
    // Said of every receipt: the book says which of them were booked.
    TLote lote;
    for (const recibo::TRecibo& r : recibos) lote.falhas.push_back({r, erro.what()});
    return lote;
  }
  std::size_t i = 0;
  TLote lote = EmitirLista(
      std::vector<recibo::TRecibo>(recibos.begin(), recibos.begin() + static_cast<std::ptrdiff_t>(resultados.size())),
      [&](const recibo::TRecibo&) { return resultados[i++]; });
  lote.interrompido = resultados.size() < recibos.size();
  return lote;
}

}  // namespace nucleo
