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

namespace {

// One load of the catalogs' entries into the table, in order: the later of
// two with one key wins. An answer equal to the current text leaves it as it
// is, so that loading again copies nothing again.
class Carga {
 public:
  Carga(TabelaRecursos& tabela, const LeitorPO& leitor, bool textosPermanentes)
      : tabela_(tabela), leitor_(leitor), permanentes_(textosPermanentes),
        respondidas_(tabela.Quantidade()) {}

  // Gives the entry's translations to the table's entries of its key (and of
  // its plural keys); false when the table could not keep a text.
  bool Responder(const EntradaPO& e) {
    const std::string_view chave = ChaveDaEntrada(e);
    if (chave.empty()) return true;  // found by no key
    int usavel = -1;                 // worked out once, for the first key the table has
    for (std::size_t k = 0; k < e.traducoes.size(); ++k) {
      const std::string_view traducao = e.traducoes[k];
      if (traducao.empty()) continue;
      EntradaRecurso* r = Alvo(chave, k);
      if (r == nullptr) continue;
      if (usavel < 0) usavel = !MarcadoresErrados(e) && !e.TemMarca("fuzzy");
      if (usavel == 0) {
        Recusar(*r);
      } else if (!Aceitar(*r, SemQuebraFinal(traducao))) {
        return false;
      }
    }
    return true;
  }

  // The rest get the answer for a key no catalog holds: the default less a
  // trailing line break, when that is not empty.
  void PadroesDasOutras() {
    std::size_t numero = 0;
    tabela_.ParaCada([&](EntradaRecurso& r) {
      if (!respondidas_[numero++] && !r.padrao.empty()) r.atual = SemQuebraFinal(r.padrao);
    });
  }

 private:
  // The table's entry for form k of the key ("key[k]" for k > 0), marked as
  // answered; null when the table has none.
  EntradaRecurso* Alvo(std::string_view chave, std::size_t k) {
    std::string_view alvo = chave;
    if (k > 0) {
      chavePlural_.assign(chave).append(1, '[').append(std::to_string(k)).append(1, ']');
      alvo = chavePlural_;
    }
    std::size_t numero = 0;
    EntradaRecurso* r = tabela_.Procurar(alvo, numero);
    if (r != nullptr && !respondidas_[numero]) {
      respondidas_[numero] = true;
      if (r->padrao.empty()) anteriores_.emplace_back(r, r->atual);
    }
    return r;
  }

  // An unusable entry gives back the default, or for an entry with an empty
  // default the text it had before this load.
  void Recusar(EntradaRecurso& r) {
    const auto padrao = SemQuebraFinal(r.padrao);
    if (!padrao.empty()) {
      r.atual = padrao;
    } else {
      r.atual = std::find_if(anteriores_.begin(), anteriores_.end(),
                             [&r](const auto& p) { return p.first == &r; })->second;
    }
  }

  bool Aceitar(EntradaRecurso& r, std::string_view resposta) {
    if (resposta == r.atual) return true;
    if (permanentes_ && leitor_.DaEntrada(resposta)) {
      r.atual = resposta;
      return true;
    }
    try {
      r.atual = tabela_.Guardar(resposta);
    } catch (const std::exception& erro) {
      qDebug().noquote() << "Exception while translating:" << erro.what();
      return false;
    }
    return true;
  }

  TabelaRecursos& tabela_;
  const LeitorPO& leitor_;
  const bool permanentes_;
  std::vector<bool> respondidas_;
  // The texts before this load of the entries with an empty default that an
  // entry answered: a later unusable entry gives them back.
  std::vector<std::pair<const EntradaRecurso*, std::string_view>> anteriores_;
  std::string chavePlural_;
};

}  // namespace

namespace {

// The pass of both: false when it ended at a failure to copy.
bool Traduzir(std::span<const std::string_view> textos, bool textosPermanentes, TabelaRecursos& tabela,
              bool padroesDasOutras) {
  std::deque<std::string> juntos;
  const std::vector<std::string_view> partes = Partes(textos, juntos);
  LeitorPO leitor(partes);
  Carga carga(tabela, leitor, textosPermanentes && juntos.empty());
  EntradaPO e;
  while (leitor.Proxima(e)) {
    if (e.Cabecalho()) continue;
    if (!carga.Responder(e)) return false;  // what is translated so far stays
  }
  if (padroesDasOutras) carga.PadroesDasOutras();
  return true;
}

}  // namespace

void TraduzirRecursos(std::span<const std::string_view> textos, bool textosPermanentes,
                      TabelaRecursos& tabela) {
  Traduzir(textos, textosPermanentes, tabela, true);
}

void AcrescentarTraducoes(std::span<const std::string_view> textos, bool textosPermanentes,
                          TabelaRecursos& tabela) {
  Traduzir(textos, textosPermanentes, tabela, false);
}

}  // namespace i18n
