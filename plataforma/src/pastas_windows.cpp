#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "plataforma/plataforma.h"
#include "windows_comum.h"

namespace plataforma {
namespace {

// A known folder's path, or empty when this system has none of that kind
// (a 32-bit Windows has no 64-bit Program Files).
std::wstring PastaConhecida(REFKNOWNFOLDERID id) {
  PWSTR caminho = nullptr;
  std::wstring r;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &caminho))) r = caminho;
  ::CoTaskMemFree(caminho);
  return r;
}

// Windows' names ignore case and take either slash.
std::wstring Comparavel(std::wstring caminho) {
  std::replace(caminho.begin(), caminho.end(), L'/', L'\\');
  while (caminho.size() > 3 && caminho.back() == L'\\') caminho.pop_back();
  for (wchar_t& c : caminho) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return caminho;
}

}  // namespace

bool PastaDeProgramaInstalado(const std::string& pasta) {
  const auto largo = windows::Utf16(pasta);
  if (!largo || largo->empty()) return false;
  const std::wstring p = Comparavel(*largo);
  // The installer's folder for 64-bit programs, the one for 32-bit ones,
  // and this process's own.
  for (REFKNOWNFOLDERID id : {FOLDERID_ProgramFilesX64, FOLDERID_ProgramFilesX86, FOLDERID_ProgramFiles}) {
    const std::wstring raiz = Comparavel(PastaConhecida(id));
    if (raiz.empty()) continue;
    if (p == raiz || (p.starts_with(raiz) && p[raiz.size()] == L'\\')) return true;
  }
  return false;
}

std::string PlataformaGraficaSemJanela() { return {}; }

std::string PastaConfiguracaoUsuario(const std::string& programa) {
  // The roaming one, which follows the user to other computers of a domain.
  const std::wstring pasta = PastaConhecida(FOLDERID_RoamingAppData);
  if (pasta.empty()) return {};
  return windows::Utf8(pasta) + '\\' + programa;
}

}  // namespace plataforma
