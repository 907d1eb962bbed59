#include "i18n/catalogo.h"

#include <QDebug>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "i18n/po.h"
#include "i18n/tabelarecursos.h"
#include "semcaixa.h"

namespace i18n {
namespace {

// A text of the catalogue: a stretch of the joined text, or of the arena
// where unescaped and made-up texts live. Offsets, not pointers: the arena
// grows while the catalogue is read. 32 bits each keep an entry small; the
// constructor refuses texts that could overflow them.
struct Trecho {
  std::uint32_t inicio = 0;
  std::uint32_t tamanho = 0;
  bool arena = false;
};

struct Entrada {
  Trecho chave;
  Trecho id;
  std::uint32_t primeiraForma = 0;
  std::uint16_t formas = 0;
  bool fuzzy = false;
  bool badformat = false;
};

// Where a key leads: an entry and which of its translations.
struct Alvo {
  Trecho chave;
  std::uint32_t entrada;
  std::uint32_t forma;
};

constexpr std::size_t kMaiorTexto = std::size_t{1} << 29;

bool Digito(char c) { return c >= '0' && c <= '9'; }

bool LetraDeTipo(char c) {
  switch (c | 0x20) {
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
      saida.push_back((argumento << 8) | (t[p] | 0x20));
      i = p;
    }
  }
}

// One trailing line break goes; "\r\n" alone and a single byte stay.
std::string_view SemQuebraFinal(std::string_view r) {
  if (r.size() > 2 && r.ends_with("\r\n")) {
    r.remove_suffix(2);
  } else if (r.size() >= 2 && !r.ends_with("\r\n") && (r.back() == '\r' || r.back() == '\n')) {
    r.remove_suffix(1);
  }
  return r;
}

// The key of an entry: its first reference, else its msgctxt; empty when it
// has neither.
std::string_view ChaveDaEntrada(const EntradaPO& e) {
  if (!e.referencias.empty()) return e.referencias.front();
  return e.temContexto ? e.contexto : std::string_view();
}

// Whether one of the entry's translations disagrees with its English text
// in its placeholders.
bool MarcadoresErrados(const EntradaPO& e) {
  for (std::size_t k = 0; k < e.traducoes.size(); ++k) {
    const auto t = e.traducoes[k];
    const auto original = (k == 0 || !e.temPlural) ? e.id : e.idPlural;
    if (!t.empty() && !MesmosMarcadores(original, t)) return true;
  }
  return false;
}

bool Dentro(std::string_view parte, std::string_view todo) {
  return std::greater_equal<const char*>()(parte.data(), todo.data()) &&
         std::less_equal<const char*>()(parte.data() + parte.size(), todo.data() + todo.size());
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

struct Catalogo::Dados {
  std::string texto;
  std::string arena;
  std::vector<Entrada> entradas;
  std::vector<Trecho> formas;
  std::vector<Alvo> chavesPlurais;  // "chave[k]" of plural forms, in entry order
  Trecho cabecalho;
  bool temCabecalho = false;
  std::size_t erros = 0;

  // The index by key: open addressing over a power-of-two table; a slot
  // holds the key's hash (high half) and its target's number + 1 (low half).
  std::vector<Alvo> alvos;
  std::vector<std::uint64_t> casas;
  std::unordered_map<std::string_view, std::size_t> porIngles;

  [[nodiscard]] std::string_view Ver(const Trecho& t) const {
    return std::string_view(t.arena ? arena : texto).substr(t.inicio, t.tamanho);
  }

  // A view of the joined text is kept as its offset; anything else (the
  // reader's scratch space) is copied into the arena.
  Trecho Guardar(std::string_view v) {
    if (v.empty()) return {};
    const char* base = texto.data();
    if (std::greater_equal<const char*>()(v.data(), base) &&
        std::less_equal<const char*>()(v.data() + v.size(), base + texto.size())) {
      return {static_cast<std::uint32_t>(v.data() - base), static_cast<std::uint32_t>(v.size()), false};
    }
    Trecho t{static_cast<std::uint32_t>(arena.size()), static_cast<std::uint32_t>(v.size()), true};
    arena.append(v);
    return t;
  }

  void PrepararIndice(std::size_t chaves) {
    std::size_t n = 16;
    while (n < 2 * chaves) n *= 2;
    casas.assign(n, 0);
    alvos.reserve(chaves);
  }

  // The slot of a key: its own, or the empty one where it would go.
  std::size_t Slot(std::string_view chave, std::uint32_t hash) const {
    const std::size_t mascara = casas.size() - 1;
    for (std::size_t i = hash & mascara;; i = (i + 1) & mascara) {
      const std::uint64_t s = casas[i];
      if (s == 0) return i;
      if (static_cast<std::uint32_t>(s >> 32) == hash &&
          detalhe::IgualSemCaixa()(Ver(alvos[(s & 0xFFFFFFFFu) - 1].chave), chave)) {
        return i;
      }
    }
  }

  static std::uint32_t Hash(std::string_view chave) {
    return static_cast<std::uint32_t>(detalhe::HashSemCaixa()(chave));
  }

  // The later of two entries with one key wins.
  void Indexar(const Alvo& alvo) {
    const auto chave = Ver(alvo.chave);
    const std::uint32_t hash = Hash(chave);
    const std::size_t i = Slot(chave, hash);
    if (casas[i] != 0) {
      alvos[(casas[i] & 0xFFFFFFFFu) - 1] = alvo;
      return;
    }
    alvos.push_back(alvo);
    casas[i] = (std::uint64_t{hash} << 32) | alvos.size();
  }

  [[nodiscard]] const Alvo* Buscar(std::string_view chave) const {
    if (casas.empty()) return nullptr;
    const std::size_t i = Slot(chave, Hash(chave));
    return casas[i] == 0 ? nullptr : &alvos[(casas[i] & 0xFFFFFFFFu) - 1];
  }
};

Catalogo::Catalogo(std::string texto) : Catalogo(std::move(texto), Opcoes{}) {}

Catalogo::Catalogo(std::string texto, Opcoes opcoes) : d_(std::make_unique<Dados>()) {
  auto& d = *d_;
  if (texto.size() >= kMaiorTexto) throw std::length_error("PO text too large");
  d.texto = std::move(texto);  // first moved in, then read: views point into d.texto
  d.entradas.reserve(d.texto.size() / 100 + 1);
  d.formas.reserve(d.texto.size() / 100 + 1);

  LeitorPO leitor(d.texto);
  EntradaPO e;
  std::vector<long> marcadores;
  while (leitor.Proxima(e)) {
    if (e.Cabecalho()) {
      if (!d.temCabecalho) {
        d.temCabecalho = true;
        d.cabecalho = d.Guardar(e.traducoes.empty() ? std::string_view() : e.traducoes[0]);
      }
      continue;
    }
    const bool traduzida = std::any_of(e.traducoes.begin(), e.traducoes.end(),
                                       [](std::string_view t) { return !t.empty(); });
    if (!traduzida) continue;

    Entrada x;
    x.chave = d.Guardar(ChaveDaEntrada(e));
    x.id = d.Guardar(e.id);
    x.primeiraForma = static_cast<std::uint32_t>(d.formas.size());
    x.formas = static_cast<std::uint16_t>(e.traducoes.size());  // the reader allows 64
    for (const auto t : e.traducoes) d.formas.push_back(d.Guardar(t));
    x.badformat = MarcadoresErrados(e);
    x.fuzzy = x.badformat || e.TemMarca("fuzzy");

    const auto indice = static_cast<std::uint32_t>(d.entradas.size());
    if (x.chave.tamanho > 0) {
      for (std::size_t k = 1; k < e.traducoes.size(); ++k) {
        if (e.traducoes[k].empty()) continue;
        const auto inicio = d.arena.size();
        const auto chave = d.Ver(x.chave);  // may be in the arena: copied before it grows
        const std::string feita = std::string(chave) + '[' + std::to_string(k) + ']';
        d.arena += feita;
        d.chavesPlurais.push_back(
            {Trecho{static_cast<std::uint32_t>(inicio), static_cast<std::uint32_t>(feita.size()), true},
             indice, static_cast<std::uint32_t>(k)});
      }
    }
    d.entradas.push_back(x);
  }
  d.erros = leitor.Erros();

  // The indexes come last: only now is the arena done growing.
  d.PrepararIndice(d.entradas.size() + d.chavesPlurais.size());
  auto plural = d.chavesPlurais.begin();
  for (std::uint32_t i = 0; i < d.entradas.size(); ++i) {
    const auto& x = d.entradas[i];
    if (x.chave.tamanho > 0 && !d.Ver(d.formas[x.primeiraForma]).empty()) {
      d.Indexar(Alvo{x.chave, i, 0});
    }
    for (; plural != d.chavesPlurais.end() && plural->entrada == i; ++plural) d.Indexar(*plural);
    if (opcoes.indiceIngles && !d.Ver(d.formas[x.primeiraForma]).empty()) {
      d.porIngles.insert_or_assign(d.Ver(x.id), i);
    }
  }
}

Catalogo::~Catalogo() = default;

std::string_view Catalogo::Traduzir(std::string_view chave, std::string_view padrao) const {
  const auto& d = *d_;
  const Entrada* entrada = nullptr;
  std::size_t forma = 0;
  if (const Alvo* alvo = d.Buscar(chave)) {
    entrada = &d.entradas[alvo->entrada];
    forma = alvo->forma;
  } else if (!d.porIngles.empty()) {
    if (auto jt = d.porIngles.find(padrao); jt != d.porIngles.end()) entrada = &d.entradas[jt->second];
  }
  std::string_view r = padrao;
  if (entrada != nullptr && !entrada->fuzzy && !entrada->badformat) {
    r = d.Ver(d.formas[entrada->primeiraForma + forma]);
  }
  return SemQuebraFinal(r);
}

bool Catalogo::Procurar(std::string_view chave, Visao& visao) const {
  const auto& d = *d_;
  const Alvo* alvo = d.Buscar(chave);
  if (alvo == nullptr) return false;
  const auto& x = d.entradas[alvo->entrada];
  visao.chave = d.Ver(x.chave);
  visao.id = d.Ver(x.id);
  visao.traducao = d.Ver(d.formas[x.primeiraForma + alvo->forma]);
  visao.fuzzy = x.fuzzy;
  visao.badformat = x.badformat;
  return true;
}

void Catalogo::TraduzirRecursos(TabelaRecursos& tabela) const {
  try {
    tabela.ParaCada([this, &tabela](EntradaRecurso& e) {
      const auto r = Traduzir(e.chave, e.padrao);  // a view of the catalogue or of e.padrao
      if (r.empty() || r == e.atual) return;
      // The catalogue goes before the table does.
      e.atual = Dentro(r, e.padrao) ? r : tabela.Guardar(r);
    });
  } catch (const std::exception& erro) {
    qDebug().noquote() << "Exception while translating:" << erro.what();
  }
}

void TraduzirRecursos(std::span<const std::string_view> textos, bool textosPermanentes,
                      TabelaRecursos& tabela) {
  // Texts the reader cannot go on from are joined with what follows them.
  std::vector<std::string_view> partes;
  partes.reserve(textos.size());
  std::deque<std::string> juntos;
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
  textosPermanentes = textosPermanentes && juntos.empty();

  // The catalogs' entries in order: the later of two with one key wins, as
  // it does in a Catalogo. An answer equal to the current text leaves it as
  // it is, so that loading again copies nothing again.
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

std::string_view Catalogo::Cabecalho() const { return d_->Ver(d_->cabecalho); }

std::size_t Catalogo::Quantidade() const { return d_->entradas.size(); }

std::size_t Catalogo::ErrosDeLeitura() const { return d_->erros; }

}  // namespace i18n
