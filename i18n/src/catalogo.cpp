#include "i18n/catalogo.h"

#include <QDebug>

#include <algorithm>
#include <deque>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "brtext/texto.h"
#include "i18n/po.h"
#include "i18n/tabelarecursos.h"

namespace i18n {
namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

bool LetraDeTipo(char c) {
  switch (brtext::MinusculaASCII(c)) {
    case 'd': case 'e': case 'f': case 'g': case 'm':
    case 'n': case 'p': case 's': case 'u': case 'x':
      return true;
    default:
      return false;
  }
}

// Digits or "*"; false when there is neither.
bool LerNumero(std::string_view t, std::size_t& p, long& valor) {
  if (p < t.size() && t[p] == '*') {
    ++p;
    valor = -1;
    return true;
  }
  const std::size_t inicio = p;
  valor = 0;
  while (p < t.size() && Digito(t[p])) {
    if (valor < 1000000) valor = valor * 10 + (t[p] - '0');
    ++p;
  }
  return p > inicio;
}

// Each placeholder as (argument number << 8 | type letter), in text order.
void Marcadores(std::string_view t, std::vector<long>& saida) {
  long proximo = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '%') continue;
    std::size_t p = i + 1;
    if (p < t.size() && t[p] == '%') {
      i = p;
      continue;
    }
    long indice = -1;
    long valor = 0;
    if (LerNumero(t, p, valor) && p < t.size() && t[p] == ':') {
      indice = valor;
      ++p;
    } else {
      p = i + 1;
    }
    if (p < t.size() && t[p] == '-') ++p;
    LerNumero(t, p, valor);
    if (p < t.size() && t[p] == '.') {
      ++p;
      LerNumero(t, p, valor);
    }
    if (p < t.size() && LetraDeTipo(t[p])) {
      const long argumento = indice >= 0 ? indice : proximo;
      proximo = argumento + 1;
      saida.push_back((argumento << 8) | brtext::MinusculaASCII(t[p]));
      i = p;
    }
  }
}

}  // namespace

bool MesmosMarcadores(std::string_view ingles, std::string_view traducao) {
  if (ingles.find('%') == std::string_view::npos && traducao.find('%') == std::string_view::npos) {
    return true;
  }
  std::vector<long> a;
  std::vector<long> b;
  Marcadores(ingles, a);
  Marcadores(traducao, b);
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

std::string_view SemQuebraFinal(std::string_view r) {
  if (r.size() > 2 && r.ends_with("\r\n")) {
    r.remove_suffix(2);
  } else if (r.size() >= 2 && !r.ends_with("\r\n") && (r.back() == '\r' || r.back() == '\n')) {
    r.remove_suffix(1);
  }
  return r;
}

std::string_view ChaveDaEntrada(const EntradaPO& e) {
  if (!e.referencias.empty()) return e.referencias.front();
  return e.temContexto ? e.contexto : std::string_view();
}

bool MarcadoresErrados(const EntradaPO& e) {
  for (std::size_t k = 0; k < e.traducoes.size(); ++k) {
    const auto t = e.traducoes[k];
    const auto original = (k == 0 || !e.temPlural) ? e.id : e.idPlural;
    if (!t.empty() && !MesmosMarcadores(original, t)) return true;
  }
  return false;
}

namespace {

// The texts as the reader takes them: a text the reader cannot go on from
// is joined (in `juntos`) with those that follow it, up to one it can.
std::vector<std::string_view> Partes(std::span<const std::string_view> textos,
                                     std::deque<std::string>& juntos) {
  std::vector<std::string_view> partes;
  partes.reserve(textos.size());
  std::string* juntando = nullptr;
  for (std::size_t i = 0; i < textos.size(); ++i) {
    const std::string_view t = textos[i];
    if (t.empty()) continue;
    if (juntando != nullptr) {
      juntando->append(t);
    } else if (SeguePorOutro(t) || i + 1 == textos.size()) {
      partes.push_back(t);
      continue;
    } else {
      juntando = &juntos.emplace_back(t);
    }
    if (SeguePorOutro(*juntando)) {
      partes.push_back(*juntando);
      juntando = nullptr;
    }
  }
  if (juntando != nullptr) partes.push_back(*juntando);
  return partes;
}

}  // namespace

void TraduzirRecursos(std::span<const std::string_view> textos, bool textosPermanentes,
                      TabelaRecursos& tabela) {
  std::deque<std::string> juntos;
  const std::vector<std::string_view> partes = Partes(textos, juntos);
  textosPermanentes = textosPermanentes && juntos.empty();

  // The catalogs' entries in order: the later of two with one key wins. An
  // answer equal to the current text leaves it as it is, so that loading
  // again copies nothing again.
  std::vector<bool> respondidas(tabela.Quantidade());
  // The texts before this load of the entries with an empty default that an
  // entry answered: a later unusable entry gives them back.
  std::vector<std::pair<const EntradaRecurso*, std::string_view>> anteriores;
  LeitorPO leitor(partes);
  EntradaPO e;
  std::string chavePlural;
  while (leitor.Proxima(e)) {
    if (e.Cabecalho()) continue;
    const std::string_view chave = ChaveDaEntrada(e);
    if (chave.empty()) continue;  // found by no key
    int usavel = -1;              // worked out once, for the first key the table has
    for (std::size_t k = 0; k < e.traducoes.size(); ++k) {
      const std::string_view traducao = e.traducoes[k];
      if (traducao.empty()) continue;
      std::string_view alvo = chave;
      if (k > 0) {
        chavePlural.assign(chave).append(1, '[').append(std::to_string(k)).append(1, ']');
        alvo = chavePlural;
      }
      std::size_t numero = 0;
      EntradaRecurso* r = tabela.Procurar(alvo, numero);
      if (r == nullptr) continue;
      if (!respondidas[numero]) {
        respondidas[numero] = true;
        if (r->padrao.empty()) anteriores.emplace_back(r, r->atual);
      }
      if (usavel < 0) usavel = !MarcadoresErrados(e) && !e.TemMarca("fuzzy");
      if (usavel == 0) {
        const auto padrao = SemQuebraFinal(r->padrao);
        if (!padrao.empty()) {
          r->atual = padrao;
        } else {
          r->atual = std::find_if(anteriores.begin(), anteriores.end(),
                                  [r](const auto& p) { return p.first == r; })->second;
        }
        continue;
      }
      const auto resposta = SemQuebraFinal(traducao);
      if (resposta == r->atual) continue;
      if (textosPermanentes && leitor.DaEntrada(resposta)) {
        r->atual = resposta;
        continue;
      }
      try {
        r->atual = tabela.Guardar(resposta);
      } catch (const std::exception& erro) {
        qDebug().noquote() << "Exception while translating:" << erro.what();
        return;
      }
    }
  }

  // The rest get the answer for a key no catalog holds: the default less a
  // trailing line break, when that is not empty.
  std::size_t numero = 0;
  tabela.ParaCada([&](EntradaRecurso& r) {
    if (!respondidas[numero++] && !r.padrao.empty()) r.atual = SemQuebraFinal(r.padrao);
  });
}

}  // namespace i18n
