/*
 * Reads a whole PO text into a list of entries and answers lookups from it, first by key and, if
 * the option asked for that index, by English text. The constructor does all the filling; the
 * lookups only read. Both indexes hold positions in the list, not pointers, so the list may grow
 * while it is filled. Answers are views of the catalogue's strings or of the caller's default, so
 * TraduzirRecursos stores a copy in the table where the text must outlive the catalogue.
 */
#include "catalogoreferencia.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <functional>

#include "brtext/texto.h"
#include "i18n/catalogo.h"
#include "i18n/po.h"
#include "i18n/tabelarecursos.h"

namespace i18n {
namespace {

// Applied both when a key is stored and when it is looked up; the two must fold alike or keys stop
// matching.
std::string EmMinusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = brtext::MinusculaASCII(c);
  return r;
}

// Compares through the library's function objects because the built-in operators give no
// dependable order for pointers into different strings.
bool Dentro(std::string_view parte, std::string_view todo) {
  return std::greater_equal<const char*>()(parte.data(), todo.data()) &&
         std::less_equal<const char*>()(parte.data() + parte.size(), todo.data() + todo.size());
}

}  // namespace

CatalogoReferencia::CatalogoReferencia(std::string_view texto, Opcoes opcoes) {
  LeitorPO leitor(texto);
  EntradaPO e;
  bool temCabecalho = false;
  while (leitor.Proxima(e)) {
    if (e.Cabecalho()) {
      if (!temCabecalho && !e.traducoes.empty()) cabecalho_ = e.traducoes[0];
      temCabecalho = true;
      continue;
    }
    // Also true when there are no translations at all, so past this point formas[0] exists.
    if (std::all_of(e.traducoes.begin(), e.traducoes.end(),
                    [](std::string_view t) { return t.empty(); })) {
      continue;
    }
    Entrada x;
    x.chave = ChaveDaEntrada(e);
    x.id = e.id;
    x.formas.assign(e.traducoes.begin(), e.traducoes.end());
    x.badformat = MarcadoresErrados(e);
    // Wrong markers count as fuzzy, which is enough to keep Traduzir from using the text.
    x.fuzzy = x.badformat || e.TemMarca("fuzzy");

    // The later of two entries with one key wins; an empty form answers
    // nothing, so it hides nothing.
    const std::size_t i = entradas_.size();
    if (!x.chave.empty()) {
      for (std::size_t k = 0; k < x.formas.size(); ++k) {
        if (x.formas[k].empty()) continue;
        std::string chave = EmMinusculas(x.chave);
        if (k > 0) chave += '[' + std::to_string(k) + ']';
        // Form 1 of "Ab.C" is stored as "ab.c[1]". If a later "ab.c" leaves that form empty,
        // "ab.c[1]" still leads to the earlier entry.
        porChave_.insert_or_assign(std::move(chave), Alvo{i, k});
      }
    }
    if (opcoes.indiceIngles && !x.formas[0].empty()) porIngles_.insert_or_assign(x.id, i);
    entradas_.push_back(std::move(x));
  }
  erros_ = leitor.Erros();
}

const CatalogoReferencia::Alvo* CatalogoReferencia::Buscar(std::string_view chave) const {
  const auto achado = porChave_.find(EmMinusculas(chave));
  return achado == porChave_.end() ? nullptr : &achado->second;
}

std::string_view CatalogoReferencia::Traduzir(std::string_view chave, std::string_view padrao) const {
  const Entrada* entrada = nullptr;
  std::size_t forma = 0;
  // A key that is found settles the matter: if its entry is fuzzy the default is returned, and the
  // English index is not tried.
  if (const Alvo* alvo = Buscar(chave)) {
    entrada = &entradas_[alvo->first];
    forma = alvo->second;
  } else if (const auto achado = porIngles_.find(std::string(padrao)); achado != porIngles_.end()) {
    entrada = &entradas_[achado->second];
  }
  std::string_view r = padrao;
  if (entrada != nullptr && !entrada->fuzzy) r = entrada->formas[forma];
  return SemQuebraFinal(r);
}

// Unlike Traduzir, this hands out fuzzy entries too, with their marks, and keeps the final line
// break.
bool CatalogoReferencia::Procurar(std::string_view chave, Visao& visao) const {
  const Alvo* alvo = Buscar(chave);
  if (alvo == nullptr) return false;
  const Entrada& x = entradas_[alvo->first];
  visao = {x.chave, x.id, x.formas[alvo->second], x.fuzzy, x.badformat};
  return true;
}

void CatalogoReferencia::TraduzirRecursos(TabelaRecursos& tabela) const {
  try {
    tabela.ParaCada([this, &tabela](EntradaRecurso& e) {
      const auto r = Traduzir(e.chave, e.padrao);  // a view of the catalogue or of e.padrao
      if (r.empty() || r == e.atual) return;
      // The catalogue goes before the table does.
      e.atual = Dentro(r, e.padrao) ? r : tabela.Guardar(r);
    });
  } catch (const std::exception& erro) {
    // Texts replaced before the exception stay replaced.
    qDebug().noquote() << "Exception while translating:" << erro.what();
  }
}

}  // namespace i18n
