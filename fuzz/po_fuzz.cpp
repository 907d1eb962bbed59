// The PO reader and the catalogs' rules on any text. The reader hands out
// views that stay inside what it was given; the start-up's one-pass
// translation of the text cut in two gives every resource string the answer
// that the reference catalogue of the whole text gives it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comum.h"
#include "catalogoreferencia.h"
#include "i18n/catalogo.h"
#include "i18n/po.h"
#include "i18n/tabelarecursos.h"

namespace {

// Keys the table holds in every run, beside those the text names.
constexpr std::string_view kChaves[] = {"modulo.schave", "uformprincipal.smoedasingular",
                                        "menu", "qfiledialog.open", "a"};

bool Dentro(std::string_view v, std::string_view texto) {
  return v.empty() ||
         (v.data() >= texto.data() && v.data() + v.size() <= texto.data() + texto.size());
}

void Registrar(i18n::TabelaRecursos& tabela, const std::vector<std::string>& chaves) {
  for (const auto c : kChaves) tabela.Registrar(c, "padrão");
  for (const auto& c : chaves) tabela.Registrar(c, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho < 2) return 0;
  const std::size_t corte = dados[0] * (tamanho - 1) / 255;
  const std::string_view texto(reinterpret_cast<const char*>(dados + 1), tamanho - 1);

  // The reader: every view is of the input or of the reader's own texts.
  std::vector<std::string> chaves;
  {
    i18n::LeitorPO leitor(texto);
    i18n::EntradaPO entrada;
    while (leitor.Proxima(entrada)) {
      for (const std::string_view v : {entrada.contexto, entrada.id, entrada.idPlural}) {
        FUZZ_EXIGIR(!leitor.DaEntrada(v) || Dentro(v, texto), "view outside the input");
      }
      for (const auto v : entrada.traducoes) {
        FUZZ_EXIGIR(!leitor.DaEntrada(v) || Dentro(v, texto), "view outside the input");
      }
      for (const auto r : entrada.referencias) {
        FUZZ_EXIGIR(Dentro(r, texto), "reference outside the input");
        if (chaves.size() < 16) chaves.emplace_back(r);
      }
      if (entrada.temContexto && chaves.size() < 16) chaves.emplace_back(entrada.contexto);
      (void)entrada.TemMarca("fuzzy");
    }
  }

  // The reference catalogue of the whole text.
  const i18n::CatalogoReferencia comIndice{texto};
  for (const auto& c : chaves) (void)comIndice.Traduzir("chave.ausente", c);
  const i18n::CatalogoReferencia catalogo{texto,
                                          i18n::CatalogoReferencia::Opcoes{.indiceIngles = false}};
  (void)catalogo.Cabecalho();
  for (const auto& c : chaves) {
    i18n::CatalogoReferencia::Visao visao;
    (void)catalogo.Procurar(c, visao);
    (void)catalogo.Traduzir(c, c);
  }
  i18n::TabelaRecursos inteira;
  Registrar(inteira, chaves);
  catalogo.TraduzirRecursos(inteira);

  // The same text read in two pieces, in one pass, with no catalogue built.
  const std::string_view partes[] = {texto.substr(0, corte), texto.substr(corte)};
  i18n::TabelaRecursos emPartes;
  Registrar(emPartes, chaves);
  i18n::TraduzirRecursos(std::span<const std::string_view>(partes), false, emPartes);

  std::vector<std::string> atuais;
  inteira.ParaCada([&](i18n::EntradaRecurso& e) { atuais.emplace_back(e.atual); });
  std::size_t i = 0;
  emPartes.ParaCada([&](i18n::EntradaRecurso& e) {
    FUZZ_EXIGIR(i < atuais.size() && atuais[i] == e.atual, e.chave);
    ++i;
  });
  FUZZ_EXIGIR(i == atuais.size(), "tables of different sizes");

  (void)i18n::MesmosMarcadores(texto.substr(0, corte), texto.substr(corte));
  return 0;
}
