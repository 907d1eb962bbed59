#include "i18n/tabelarecursos.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "brtext/texto.h"

#include "semcaixa.h"

namespace i18n {
namespace {

using detalhe::HashSemCaixa;
using detalhe::IgualSemCaixa;

constexpr std::size_t kEntradasPorBloco = 256;
constexpr std::size_t kBytesPorBloco = 8192;

// A block of entries is left uninitialised until used: a page of memory
// costs more to touch the first time than what goes into it.
struct LiberarBloco {
  void operator()(EntradaRecurso* p) const { ::operator delete(p); }
};
using Bloco = std::unique_ptr<EntradaRecurso, LiberarBloco>;

// Whether a text holds an ASCII capital, eight bytes at a time: every key of
// Qt's texts is checked at every start.
bool TemMaiuscula(std::string_view s) {
  constexpr std::uint64_t kUns = 0x0101010101010101ull;
  constexpr std::uint64_t kAltos = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t v;
    std::memcpy(&v, s.data() + i, 8);
    // High bit of a byte b < 0x80: set in (b + 0x3F) when b >= 'A', and in
    // (b + 0x25) when b > 'Z'.
    const std::uint64_t ascii = ~v & kAltos;
    const std::uint64_t b = v & ~kAltos;
    if (((b + kUns * 0x3F) & ~(b + kUns * 0x25) & ascii) != 0) return true;
  }
  for (; i < s.size(); ++i) {
    if (s[i] >= 'A' && s[i] <= 'Z') return true;
  }
  return false;
}

}  // namespace

// Entries live in blocks that never move, so their addresses hold; texts
// the table owns live in blocks of bytes that never move either. The index
// by key (the program's one; every lookup of a text goes through it): open
// addressing over a power-of-two table, at most half full, a slot holding
// the entry's number + 1.
struct TabelaRecursos::Dados {
  std::vector<Bloco> blocos;
  std::size_t quantidade = 0;
  std::vector<std::unique_ptr<char[]>> textos;
  char* livre = nullptr;
  std::size_t restante = 0;
  std::vector<std::uint32_t> casas = std::vector<std::uint32_t>(64, 0);

  EntradaRecurso& Entrada(std::size_t i) {
    return blocos[i / kEntradasPorBloco].get()[i % kEntradasPorBloco];
  }

  // The slot of a key: its own, or the empty one where it would go.
  std::size_t Casa(std::string_view chave, std::size_t hash) {
    const std::size_t mascara = casas.size() - 1;
    for (std::size_t i = hash & mascara;; i = (i + 1) & mascara) {
      const std::uint32_t c = casas[i];
      if (c == 0 || IgualSemCaixa()(Entrada(c - 1).chave, chave)) return i;
    }
  }

  void Crescer(std::size_t capacidade) {
    std::size_t n = casas.size();
    while (n < 2 * capacidade) n *= 2;
    if (n == casas.size()) return;
    casas.assign(n, 0);
    for (std::size_t e = 0; e < quantidade; ++e) {
      for (std::size_t i = HashSemCaixa()(Entrada(e).chave) & (n - 1);; i = (i + 1) & (n - 1)) {
        if (casas[i] == 0) {
          casas[i] = static_cast<std::uint32_t>(e + 1);
          break;
        }
      }
    }
  }

  std::string_view Guardar(std::string_view texto) {
    if (texto.empty()) return {};
    if (texto.size() > restante) {
      const std::size_t tamanho = std::max(texto.size(), kBytesPorBloco);
      textos.push_back(std::make_unique_for_overwrite<char[]>(tamanho));
      livre = textos.back().get();
      restante = tamanho;
    }
    char* inicio = livre;
    std::memcpy(inicio, texto.data(), texto.size());
    livre += texto.size();
    restante -= texto.size();
    return {inicio, texto.size()};
  }

  EntradaRecurso& Registrar(std::string_view chave, std::string_view padrao, bool fixos) {
    const std::size_t hash = HashSemCaixa()(chave);
    std::size_t casa = Casa(chave, hash);
    if (casas[casa] != 0) return Entrada(casas[casa] - 1);
    if (2 * (quantidade + 1) > casas.size()) {
      Crescer(quantidade + 1);
      casa = Casa(chave, hash);
    }
    if (!fixos || TemMaiuscula(chave)) {
      const std::string_view copia = Guardar(chave);
      char* c = const_cast<char*>(copia.data());  // our own bytes
      for (std::size_t i = 0; i < copia.size(); ++i) c[i] = brtext::MinusculaASCII(c[i]);
      chave = copia;
    }
    if (!fixos) padrao = Guardar(padrao);
    if (quantidade % kEntradasPorBloco == 0) {
      blocos.emplace_back(static_cast<EntradaRecurso*>(::operator new(kEntradasPorBloco * sizeof(EntradaRecurso))));
    }
    EntradaRecurso& e = *std::construct_at(&blocos.back().get()[quantidade % kEntradasPorBloco],
                                           EntradaRecurso{chave, padrao, padrao});
    ++quantidade;
    casas[casa] = static_cast<std::uint32_t>(quantidade);
    return e;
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
  return dados_->Registrar(chave, padrao, false);
}

EntradaRecurso& TabelaRecursos::RegistrarFixo(std::string_view chave, std::string_view padrao) {
  return dados_->Registrar(chave, padrao, true);
}

std::string_view TabelaRecursos::Guardar(std::string_view texto) { return dados_->Guardar(texto); }

void TabelaRecursos::Reservar(std::size_t quantidade) {
  dados_->Crescer(quantidade);
  dados_->blocos.reserve((quantidade + kEntradasPorBloco - 1) / kEntradasPorBloco);
}

EntradaRecurso* TabelaRecursos::Procurar(std::string_view chave) {
  std::size_t numero = 0;
  return Procurar(chave, numero);
}

EntradaRecurso* TabelaRecursos::Procurar(std::string_view chave, std::size_t& numero) {
  auto& d = *dados_;
  const std::uint32_t c = d.casas[d.Casa(chave, HashSemCaixa()(chave))];
  if (c == 0) return nullptr;
  numero = c - 1;
  return &d.Entrada(numero);
}

void TabelaRecursos::ParaCada(const std::function<void(EntradaRecurso&)>& funcao) {
  for (std::size_t i = 0; i < dados_->quantidade; ++i) funcao(dados_->Entrada(i));
}

std::size_t TabelaRecursos::Quantidade() const { return dados_->quantidade; }

void TabelaRecursos::RestaurarPadroes() {
  for (std::size_t i = 0; i < dados_->quantidade; ++i) {
    auto& e = dados_->Entrada(i);
    e.atual = e.padrao;
  }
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
