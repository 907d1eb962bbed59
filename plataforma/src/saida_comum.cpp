// Where an output may go, and the output written beside its destination and
// renamed over it: the same on every system, over each system's calls.
#include <cerrno>
#include <utility>

#include "plataforma/plataforma.h"
#include "saida_interno.h"

namespace plataforma {

namespace {

constexpr int kSaltosMaximos = 40;

TDestinoSaida Recusa(RecusaSaida recusa, std::size_t protegido = 0) {
  TDestinoSaida d;
  d.recusa = recusa;
  d.protegido = protegido;
  return d;
}

// The name an output at `caminho` takes: links followed only while they are
// the caller's. Refused on a link that is not.
TDestinoSaida SeguirLinksDoUsuario(const std::string& caminho, bool& seguiu) {
  TDestinoSaida d;
  d.caminho = caminho;
  seguiu = false;
  for (int saltos = 0;; ++saltos) {
    std::optional<TInfoArquivo> info = InfoArquivo(d.caminho, false);
    if (!info) {
      // A new name (or the missing target of a link of the caller's).
      if (errno == ENOENT) return d;
      return Recusa(RecusaSaida::Sistema);
    }
    if (info->tipo != TipoArquivo::Link) {
      d.atual = info;
      return d;
    }
    if (info->dono != UsuarioAtual()) return Recusa(RecusaSaida::LinkAlheio);
    if (saltos == kSaltosMaximos) {
      errno = ELOOP;
      return Recusa(RecusaSaida::Sistema);
    }
    std::optional<std::string> alvo = interno::AlvoDoLink(d.caminho);
    if (!alvo) return Recusa(RecusaSaida::LinkAlheio);
    d.caminho = std::move(*alvo);
    seguiu = true;
  }
}

// The index of the protected file that `d` is, by name or by identity.
std::optional<std::size_t> Protegido(const TDestinoSaida& d, const std::vector<std::string>& protegidos) {
  const std::string nome = interno::NomeComparavel(d.caminho);
  for (std::size_t i = 0; i < protegidos.size(); ++i) {
    if (interno::NomeComparavel(protegidos[i]) == nome) return i;
    if (!d.atual) continue;
    const std::optional<TInfoArquivo> p = InfoArquivo(protegidos[i]);
    if (p && MesmoArquivo(*p, *d.atual)) return i;
  }
  return std::nullopt;
}

}  // namespace

TDestinoSaida DestinoSaida(const std::string& caminho, const std::vector<std::string>& protegidos) {
  bool seguiu = false;
  TDestinoSaida d = SeguirLinksDoUsuario(caminho, seguiu);
  if (d.recusa != RecusaSaida::Nenhuma) return d;
  if (const auto i = Protegido(d, protegidos)) return Recusa(RecusaSaida::Protegido, *i);
  if (d.atual && d.atual->tipo != TipoArquivo::Regular) {
    d.recusa = RecusaSaida::NaoRegular;  // what it is stays told
    return d;
  }
  if (seguiu && d.atual && d.atual->dono != UsuarioAtual()) return Recusa(RecusaSaida::LinkAlheio);
  return d;
}

TSaida::TSaida(const std::string& caminho, const std::vector<std::string>& protegidos, std::uint32_t permissoes)
    : caminho_(caminho), protegidos_(protegidos), destino_(DestinoSaida(caminho, protegidos)) {
  if (destino_.recusa != RecusaSaida::Nenhuma) {
    erro_ = errno;
    return;
  }
  for (int tentativa = 0;; ++tentativa) {
    const std::string nome =
        destino_.caminho + "." + std::to_string(IdProcesso()) + "-" + std::to_string(tentativa) + ".tmp";
    arquivo_ = Abrir(nome, {Acesso::Escrita, true, true, true, false, permissoes});
    if (arquivo_.Aberto()) {
      temporario_ = nome;
      break;
    }
    if (errno != EEXIST || tentativa == 100) {
      Falhar(RecusaSaida::Sistema, errno);
      return;
    }
  }
  // Root writing for a user leaves the user's file.
  if (!Superusuario()) return;
  const std::optional<TInfoArquivo> dono =
      destino_.atual ? destino_.atual : InfoArquivo(interno::PastaDe(destino_.caminho));
  if (dono && !arquivo_.DefinirDono(dono->dono, dono->grupo)) {
    // Root's file still serves root.
  }
}

TSaida::~TSaida() {
  if (concluida_ || temporario_.empty()) return;
  (void)arquivo_.Fechar();
  (void)Remover(temporario_);
}

void TSaida::Falhar(RecusaSaida recusa, int erro) {
  destino_.recusa = recusa;
  erro_ = erro;
  if (!temporario_.empty()) {
    (void)arquivo_.Fechar();
    (void)Remover(std::exchange(temporario_, {}));
  }
  errno = erro;
}

bool TSaida::Concluir() {
  if (destino_.recusa != RecusaSaida::Nenhuma || temporario_.empty()) return false;
  const bool escrito = arquivo_.Aberto() ? arquivo_.Sincronizar() && arquivo_.Fechar()
                                         : SincronizarArquivo(temporario_);
  if (!escrito) {
    Falhar(RecusaSaida::Sistema, errno);
    return false;
  }
  // What the name is now, not what it was when the output began.
  const TDestinoSaida agora = DestinoSaida(caminho_, protegidos_);
  if (agora.recusa != RecusaSaida::Nenhuma || agora.caminho != destino_.caminho) {
    destino_.protegido = agora.protegido;
    Falhar(agora.recusa == RecusaSaida::Nenhuma ? RecusaSaida::LinkAlheio : agora.recusa, errno);
    return false;
  }
  if (!Substituir(temporario_, destino_.caminho)) {
    Falhar(RecusaSaida::Sistema, errno);
    return false;
  }
  concluida_ = true;
  // The rename itself reaches the disk with the folder.
  (void)SincronizarPasta(interno::PastaDe(destino_.caminho));
  return true;
}

}  // namespace plataforma
