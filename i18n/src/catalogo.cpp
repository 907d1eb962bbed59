#include "i18n/catalogo.h"

#include <QDebug>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "i18n/po.h"
#include "i18n/recursos.h"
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
    x.chave = d.Guardar(!e.referencias.empty() ? e.referencias.front()
                        : e.temContexto        ? e.contexto
                                               : std::string_view());
    x.id = d.Guardar(e.id);
    x.primeiraForma = static_cast<std::uint32_t>(d.formas.size());
    x.formas = static_cast<std::uint16_t>(e.traducoes.size());  // the reader allows 64
    for (std::size_t k = 0; k < e.traducoes.size(); ++k) {
      const auto t = e.traducoes[k];
      d.formas.push_back(d.Guardar(t));
      const auto original = (k == 0 || !e.temPlural) ? e.id : e.idPlural;
      if (!t.empty() && !MesmosMarcadores(original, t)) x.badformat = true;
    }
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
  // One trailing line break goes; "\r\n" alone and a single byte stay.
  if (r.size() > 2 && r.ends_with("\r\n")) {
    r.remove_suffix(2);
  } else if (r.size() >= 2 && !r.ends_with("\r\n") && (r.back() == '\r' || r.back() == '\n')) {
    r.remove_suffix(1);
  }
  return r;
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
    tabela.ParaCada([this](EntradaRecurso& e) {
      const auto r = Traduzir(e.chave, e.padrao);  // a view of the catalogue or of e.padrao
      if (!r.empty()) e.atual.assign(r.data(), r.size());
    });
  } catch (const std::exception& erro) {
    qDebug().noquote() << "Exception while translating:" << erro.what();
  }
}

std::string_view Catalogo::Cabecalho() const { return d_->Ver(d_->cabecalho); }

std::size_t Catalogo::Quantidade() const { return d_->entradas.size(); }

std::size_t Catalogo::ErrosDeLeitura() const { return d_->erros; }

}  // namespace i18n
