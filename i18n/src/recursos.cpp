#include "i18n/recursos.h"

#include <deque>
#include <unordered_map>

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

struct TabelaRecursos::Dados {
  std::deque<EntradaRecurso> entradas;  // deque: addresses stay valid
  std::unordered_map<std::string_view, EntradaRecurso*, HashSemCaixa, IgualSemCaixa> indice;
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
  if (auto it = d.indice.find(chave); it != d.indice.end()) return *it->second;
  auto& e = d.entradas.emplace_back(
      EntradaRecurso{MinusculasASCII(chave), std::string(padrao), std::string(padrao)});
  d.indice.emplace(e.chave, &e);
  return e;
}

EntradaRecurso* TabelaRecursos::Procurar(std::string_view chave) {
  auto& d = *dados_;
  auto it = d.indice.find(chave);
  return it == d.indice.end() ? nullptr : it->second;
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
