// Qt's texts that the program's catalogs translate: the table that the
// catalog generator writes at build time from Qt's own Portuguese.
#pragma once

#include <cstddef>

namespace i18n::detalhe {

struct TextoQt {
  const char* contexto;       // Qt's context, as Qt passes it
  const char* fonte;          // Qt's English source text
  const char* desambiguacao;  // "" when there is none
  const char* chave;          // our key, "module.identifier"
  bool numerus;               // has a plural form under chave + "[1]"
};

extern const TextoQt kTextosQt[];
extern const std::size_t kQuantidadeTextosQt;

}  // namespace i18n::detalhe
