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

extern const char kDadosTextosQt[];
extern const TextoQt kTextosQt[];
extern const std::size_t kQuantidadeTextosQt;

// Open addressing by HashTextoQt(contexto, fonte), linear probing over a
// power-of-two number of slots; a slot holds a text's number + 1, 0 when free.
extern const std::uint16_t kIndiceTextosQt[];
extern const std::size_t kCasasIndiceTextosQt;

[[nodiscard]] inline std::string_view Ver(TrechoQt t) {
  return {kDadosTextosQt + t.inicio, t.tamanho};
}

// FNV-1a over the context, a zero byte and the source. The generator
// computes the same to lay out kIndiceTextosQt: change both or neither.
[[nodiscard]] constexpr std::uint32_t HashTextoQt(std::string_view contexto, std::string_view fonte) {
  std::uint32_t h = 2166136261u;
  for (const char c : contexto) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  h *= 16777619u;  // the zero byte between them
  for (const char c : fonte) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace i18n::detalhe
