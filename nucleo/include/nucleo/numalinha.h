// The one rule that keeps a text on one line, for the edit fields (QString)
// and for the settings file (UTF-8 bytes) alike.
#pragma once

namespace nucleo {

// `texto` with each line break, CR LF, CR or LF, made one blank; with
// `nulEmBranco` each NUL too.
template <typename Saida, typename Entrada>
[[nodiscard]] Saida TextoNumaLinha(const Entrada& texto, bool nulEmBranco) {
  using Caractere = typename Saida::value_type;
  const Caractere cr(u'\r'), lf(u'\n'), nul(u'\0'), branco(u' ');
  Saida r;
  r.reserve(texto.size());
  for (decltype(texto.size()) i = 0; i < texto.size(); ++i) {
    const Caractere c = texto[i];
    if (c == cr && i + 1 < texto.size() && texto[i + 1] == lf) ++i;
    r += (c == cr || c == lf || (nulEmBranco && c == nul)) ? branco : c;
  }
  return r;
}

}  // namespace nucleo
