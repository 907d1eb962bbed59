#include "i18n/recursos.h"

#include <deque>
#include <unordered_map>

namespace i18n {
namespace {

std::string MinusculasASCII(std::string_view texto) {
  std::string r(texto);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

}  // namespace

struct TabelaRecursos::Dados {
  std::deque<EntradaRecurso> entradas;  // deque: addresses stay valid
  std::unordered_map<std::string, EntradaRecurso*> indice;
};

// Function-local static: modules register during static initialisation, in
// whatever order the linker chose.
TabelaRecursos::Dados& TabelaRecursos::dados() const {
  static Dados d;
  return d;
}

TabelaRecursos& TabelaRecursos::Global() {
  static TabelaRecursos tabela;
  return tabela;
}

EntradaRecurso& TabelaRecursos::Registrar(std::string_view chave, std::string_view padrao) {
  auto& d = dados();
  std::string k = MinusculasASCII(chave);
  if (auto it = d.indice.find(k); it != d.indice.end()) return *it->second;
  auto& e = d.entradas.emplace_back(EntradaRecurso{k, std::string(padrao), std::string(padrao)});
  d.indice.emplace(std::move(k), &e);
  return e;
}

EntradaRecurso* TabelaRecursos::Procurar(std::string_view chave) {
  auto& d = dados();
  auto it = d.indice.find(MinusculasASCII(chave));
  return it == d.indice.end() ? nullptr : it->second;
}

void TabelaRecursos::ParaCada(const std::function<void(EntradaRecurso&)>& funcao) {
  for (auto& e : dados().entradas) funcao(e);
}

std::size_t TabelaRecursos::Quantidade() const { return dados().entradas.size(); }

void TabelaRecursos::RestaurarPadroes() {
  for (auto& e : dados().entradas) e.atual = e.padrao;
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
