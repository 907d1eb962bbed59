#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "plataforma/plataforma.h"

namespace plataforma {

bool PastaDeProgramaInstalado(const std::string& pasta) {
  // A package puts the program under /usr, a vendor's copy under /opt.
  for (const std::string raiz : {"/usr", "/opt"}) {
    if (pasta == raiz || pasta.starts_with(raiz + '/')) return true;
  }
  return false;
}

std::string PlataformaGraficaSemJanela() { return "offscreen"; }

std::string PastaConfiguracaoUsuario(const std::string& programa) {
  // The XDG base directories: an XDG_CONFIG_HOME that is not absolute is
  // ignored, as their rule says.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + '/' + programa;
  const char* casa = std::getenv("HOME");
  if (casa == nullptr || casa[0] == '\0') {
    const passwd* usuario = ::getpwuid(::geteuid());
    casa = usuario != nullptr ? usuario->pw_dir : nullptr;
  }
  if (casa == nullptr || casa[0] == '\0') return {};
  return std::string(casa) + "/.config/" + programa;
}

}  // namespace plataforma
