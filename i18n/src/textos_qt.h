// Qt's texts that the program's catalogs translate: the table that the
// catalog generator writes at build time from Qt's own Portuguese.
//
// The texts are offsets into one array of bytes rather than pointers: a
// table of pointers would be relocated, page by page, at every start of the
// program. They stay there for the whole run, so the resource-string table
// keeps views of them instead of copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace i18n::detalhe {

struct TrechoQt {
  std::uint32_t inicio;
  std::uint32_t tamanho;
};

struct TextoQt {
  TrechoQt contexto;       // Qt's context, as Qt passes it
  TrechoQt fonte;          // Qt's English source text
  TrechoQt desambiguacao;  // empty when there is none
  TrechoQt chave;          // our key, "module.identifier" (lower case)
  TrechoQt chavePlural;    // chave + "[1]" for a numerus text, else empty
};

// Sorted by (contexto, fonte), compared as bytes.
extern const char kDadosTextosQt[];
extern const TextoQt kTextosQt[];
extern const std::size_t kQuantidadeTextosQt;

[[nodiscard]] inline std::string_view Ver(TrechoQt t) {
  return {kDadosTextosQt + t.inicio, t.tamanho};
}

}  // namespace i18n::detalhe
