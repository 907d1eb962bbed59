#include "i18n/recursos.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "semcaixa.h"

namespace i18n {
namespace {

using detalhe::HashSemCaixa;
using detalhe::IgualSemCaixa;
using detalhe::MinusculaASCII;

std::string MinusculasASCII(std::string_view texto) {
  std::string r(texto);
  for (char& c : r) c = MinusculaASCII(c);
  return r;
}

}  // namespace

// The index: open addressing over a power-of-two table, at most half full; a
// slot holds the key's hash (high half) and the entry's number + 1 (low half).
struct TabelaRecursos::Dados {
  std::deque<EntradaRecurso> entradas;  // deque: addresses stay valid
  std::vector<std::uint64_t> casas = std::vector<std::uint64_t>(64, 0);

  static std::uint32_t Hash(std::string_view chave) {
    return static_cast<std::uint32_t>(HashSemCaixa()(chave));
  }

  // The slot of a key: its own, or the empty one where it would go.
  std::size_t Casa(std::string_view chave, std::uint32_t hash) const {
    const std::size_t mascara = casas.size() - 1;
    for (std::size_t i = hash & mascara;; i = (i + 1) & mascara) {
      const std::uint64_t c = casas[i];
      if (c == 0) return i;
      if (static_cast<std::uint32_t>(c >> 32) == hash &&
          IgualSemCaixa()(entradas[(c & 0xFFFFFFFFu) - 1].chave, chave)) {
        return i;
      }
    }
  }

  void Crescer(std::size_t capacidade) {
    std::size_t n = casas.size();
    while (n < 2 * capacidade) n *= 2;
    if (n == casas.size()) return;
    std::vector<std::uint64_t> antigas(n, 0);
    antigas.swap(casas);
    for (std::uint64_t c : antigas) {
      if (c == 0) continue;
      for (std::size_t i = (c >> 32) & (n - 1);; i = (i + 1) & (n - 1)) {
        if (casas[i] == 0) {
          casas[i] = c;
          break;
        }
      }
    }
  }
};

TabelaRecursos::TabelaRecursos() : dados_(std::make_unique<Dados>()) {}
TabelaRecursos::~TabelaRecursos() = default;

// Function-local static: modules register during static initialisation, in
// whatever order the linker chose.
TabelaRecursos& TabelaRecursos::Global() {
  static TabelaRecursos tabela;
  return tabela;
}

EntradaRecurso& TabelaRecursos::Registrar(std::string_view chave, std::string_view padrao) {
  auto& d = *dados_;
  const std::uint32_t hash = Dados::Hash(chave);
  std::size_t casa = d.Casa(chave, hash);
  if (d.casas[casa] != 0) return d.entradas[(d.casas[casa] & 0xFFFFFFFFu) - 1];
  if (2 * (d.entradas.size() + 1) > d.casas.size()) {
    d.Crescer(d.entradas.size() + 1);
    casa = d.Casa(chave, hash);
  }
  auto& e = d.entradas.emplace_back(EntradaRecurso{MinusculasASCII(chave), std::string(padrao), {}});
  // Room for a translation a good deal longer than the English, so that
  // giving it at start-up rarely allocates again.
  e.atual.reserve(padrao.size() + padrao.size() / 2 + 8);
  e.atual.assign(padrao);
  d.casas[casa] = (std::uint64_t{hash} << 32) | d.entradas.size();
  return e;
}

void TabelaRecursos::Reservar(std::size_t quantidade) { dados_->Crescer(quantidade); }

EntradaRecurso* TabelaRecursos::Procurar(std::string_view chave) {
  auto& d = *dados_;
  const std::size_t casa = d.Casa(chave, Dados::Hash(chave));
  return d.casas[casa] == 0 ? nullptr : &d.entradas[(d.casas[casa] & 0xFFFFFFFFu) - 1];
}

void TabelaRecursos::ParaCada(const std::function<void(EntradaRecurso&)>& funcao) {
  for (auto& e : dados_->entradas) funcao(e);
}

std::size_t TabelaRecursos::Quantidade() const { return dados_->entradas.size(); }

void TabelaRecursos::RestaurarPadroes() {
  for (auto& e : dados_->entradas) e.atual = e.padrao;
}

RecursoTexto::RecursoTexto(std::string_view chave, std::string_view padrao)
    : entrada_(&TabelaRecursos::Global().Registrar(chave, padrao)) {}

std::string Formatar(std::string_view modelo, std::initializer_list<std::string_view> argumentos) {
  std::string r;
  r.reserve(modelo.size() + 32);
  auto arg = argumentos.begin();
  for (std::size_t i = 0; i < modelo.size(); ++i) {
    if (modelo[i] == '%' && i + 1 < modelo.size()) {
      if (modelo[i + 1] == '%') {
        r += '%';
        ++i;
        continue;
      }
      if (modelo[i + 1] == 's') {
        if (arg != argumentos.end()) r += *arg++;
        ++i;
        continue;
      }
    }
    r += modelo[i];
  }
  return r;
}

}  // namespace i18n
