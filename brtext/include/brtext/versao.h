// File version of an executable, and its dotted text.
//
// Linux has no version resources: the build writes the project version into
// an ELF note of the executable (see versao.cpp for its layout), and
// LerVersaoArquivo reads that note from whatever file it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brtext {

struct TVersaoArquivo {
  std::uint32_t ParteAlta = 0;   // major << 16 | minor
  std::uint32_t ParteBaixa = 0;  // release << 16 | build
};

// Zeros for a missing file, an empty name or a file without the note.
void LerVersaoArquivo(std::string_view arquivo, TVersaoArquivo& versao);

// LerVersaoArquivo of the running executable.
void LerVersaoPrograma(TVersaoArquivo& versao);

// "major.minor.release", with ".build" when `IncluirBuild`.
[[nodiscard]] std::string VersaoTexto(const TVersaoArquivo& versao, bool IncluirBuild);

}  // namespace brtext
