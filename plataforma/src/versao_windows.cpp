// The file version on Windows: the fixed part of the VERSIONINFO resource
// that the build writes (cmake/NotaVersao.cmake), as Explorer shows it.
#include "plataforma/plataforma.h"

#include "windows_comum.h"

#include <vector>

namespace plataforma {

TVersaoRecurso LerVersaoRecurso(std::string_view arquivo) {
  if (arquivo.empty()) return {};
  const auto nome = windows::Utf16(arquivo);
  if (!nome) return {};
  DWORD alca = 0;
  const DWORD tamanho = ::GetFileVersionInfoSizeW(nome->c_str(), &alca);
  if (tamanho == 0) return {};
  std::vector<unsigned char> dados(tamanho);
  if (!::GetFileVersionInfoW(nome->c_str(), 0, tamanho, dados.data())) return {};
  void* fixa = nullptr;
  UINT n = 0;
  if (!::VerQueryValueW(dados.data(), L"\\", &fixa, &n) || fixa == nullptr || n < sizeof(VS_FIXEDFILEINFO)) {
    return {};
  }
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixa);
  if (info->dwSignature != 0xFEEF04BD) return {};
  return {info->dwFileVersionMS, info->dwFileVersionLS};
}

TVersaoRecurso LerVersaoRecursoPrograma() { return LerVersaoRecurso(CaminhoPrograma()); }

}  // namespace plataforma
