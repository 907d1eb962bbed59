// File version of an executable, and its dotted text.
//
// The build writes the project version into the executable: on Linux, which
// has no version resources, as an ELF note (cmake/NotaVersao.cmake gives its
// layout); on Windows as the VERSIONINFO resource. LerVersaoArquivo reads it
// from whatever file it is given.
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
