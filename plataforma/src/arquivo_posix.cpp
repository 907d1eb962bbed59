// Files on POSIX: the calls themselves, with EINTR resumed where a signal
// can cut them short.
#include "plataforma/plataforma.h"

#include "saida_interno.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace plataforma {

namespace {

int Descritor(std::intptr_t alca) { return static_cast<int>(alca); }

// A path the calls can take: no NUL inside it.
bool CaminhoValido(const std::string& caminho) {
  if (caminho.find('\0') == std::string::npos) return true;
  errno = EINVAL;
  return false;
}

TInfoArquivo InfoDe(const struct stat& st) {
  TInfoArquivo info;
  if (S_ISREG(st.st_mode)) {
    info.tipo = TipoArquivo::Regular;
  } else if (S_ISDIR(st.st_mode)) {
    info.tipo = TipoArquivo::Pasta;
  } else if (S_ISLNK(st.st_mode)) {
    info.tipo = TipoArquivo::Link;
  }
  info.tamanho = st.st_size < 0 ? 0 : static_cast<std::uint64_t>(st.st_size);
  info.permissoes = static_cast<std::uint32_t>(st.st_mode & 07777);
  info.dono = st.st_uid;
  info.grupo = st.st_gid;
  info.dispositivo = static_cast<std::uint64_t>(st.st_dev);
  info.numero = static_cast<std::uint64_t>(st.st_ino);
  return info;
}

int Bandeiras(const TAbertura& como) {
  int bandeiras = O_CLOEXEC | O_NOCTTY;
  switch (como.acesso) {
    case Acesso::Leitura: bandeiras |= O_RDONLY; break;
    case Acesso::Escrita: bandeiras |= O_WRONLY; break;
    case Acesso::LeituraEscrita: bandeiras |= O_RDWR; break;
  }
  if (como.criar) bandeiras |= O_CREAT;
  if (como.criar && como.exclusivo) bandeiras |= O_EXCL;
  if (como.semSeguirLink) bandeiras |= O_NOFOLLOW;
  if (como.semBloquear) bandeiras |= O_NONBLOCK;
  return bandeiras;
}

}  // namespace

TArquivo::~TArquivo() {
  if (Aberto()) ::close(Descritor(alca_));
}

bool TArquivo::Fechar() {
  if (!Aberto()) return true;
  // Not retried on EINTR: Linux has closed the descriptor already.
  return ::close(Descritor(std::exchange(alca_, kFechado))) == 0;
}

std::int64_t TArquivo::LerEm(std::uint64_t posicao, void* destino, std::size_t n) const {
  if (posicao > static_cast<std::uint64_t>(INT64_MAX)) {
    errno = EINVAL;
    return -1;
  }
  for (;;) {
    const ssize_t lidos = ::pread(Descritor(alca_), destino, n, static_cast<off_t>(posicao));
    if (lidos >= 0 || errno != EINTR) return lidos;
  }
}

bool TArquivo::EscreverEm(std::uint64_t posicao, std::string_view dados) {
  while (!dados.empty()) {
    if (posicao > static_cast<std::uint64_t>(INT64_MAX)) {
      errno = EINVAL;
      return false;
    }
    const ssize_t n = ::pwrite(Descritor(alca_), dados.data(), dados.size(), static_cast<off_t>(posicao));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    dados.remove_prefix(static_cast<std::size_t>(n));
    posicao += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool TArquivo::Truncar(std::uint64_t tamanho) {
  if (tamanho > static_cast<std::uint64_t>(INT64_MAX)) {
    errno = EINVAL;
    return false;
  }
  for (;;) {
    if (::ftruncate(Descritor(alca_), static_cast<off_t>(tamanho)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool TArquivo::Sincronizar() { return ::fsync(Descritor(alca_)) == 0; }

std::optional<TInfoArquivo> TArquivo::Info() const {
  struct stat st {};
  if (::fstat(Descritor(alca_), &st) != 0) return std::nullopt;
  return InfoDe(st);
}

bool TArquivo::DefinirPermissoes(std::uint32_t permissoes) {
  return ::fchmod(Descritor(alca_), static_cast<mode_t>(permissoes & 07777)) == 0;
}

bool TArquivo::DefinirDono(std::uint32_t dono, std::uint32_t grupo) {
  return ::fchown(Descritor(alca_), static_cast<uid_t>(dono), static_cast<gid_t>(grupo)) == 0;
}

TArquivo Abrir(const std::string& caminho, const TAbertura& como) {
  if (!CaminhoValido(caminho)) return {};
  for (;;) {
    const int fd = ::open(caminho.c_str(), Bandeiras(como), static_cast<mode_t>(como.permissoes & 07777));
    if (fd >= 0) return TArquivo(fd);
    if (errno != EINTR) return {};
  }
}

std::optional<TInfoArquivo> InfoArquivo(const std::string& caminho, bool seguirLink) {
  if (!CaminhoValido(caminho)) return std::nullopt;
  struct stat st {};
  const int r = seguirLink ? ::stat(caminho.c_str(), &st) : ::lstat(caminho.c_str(), &st);
  if (r != 0) return std::nullopt;
  return InfoDe(st);
}

bool GravavelPorOutros(const TInfoArquivo& info) { return (info.permissoes & 022) != 0; }

bool DefinirPermissoes(const std::string& caminho, std::uint32_t permissoes) {
  return CaminhoValido(caminho) && ::chmod(caminho.c_str(), static_cast<mode_t>(permissoes & 07777)) == 0;
}

bool SincronizarArquivo(const std::string& caminho) {
  TArquivo arquivo = Abrir(caminho, {});
  return arquivo.Aberto() && arquivo.Sincronizar() && arquivo.Fechar();
}

bool SincronizarPasta(const std::string& pasta) {
  if (!CaminhoValido(pasta)) return false;
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int erro = errno;
  ::close(fd);
  errno = erro;
  return ok;
}

bool Substituir(const std::string& origem, const std::string& destino) {
  return CaminhoValido(origem) && CaminhoValido(destino) && ::rename(origem.c_str(), destino.c_str()) == 0;
}

bool Remover(const std::string& caminho) { return CaminhoValido(caminho) && ::unlink(caminho.c_str()) == 0; }

std::string SeguirLinks(std::string caminho) {
  if (caminho.find('\0') != std::string::npos) return caminho;
  for (int saltos = 0; saltos < 40; ++saltos) {
    std::optional<std::string> proximo = interno::AlvoDoLink(caminho);
    if (!proximo) return caminho;
    caminho = std::move(*proximo);
  }
  return caminho;  // a loop: whoever opens it is told
}

namespace interno {

std::optional<std::string> AlvoDoLink(const std::string& caminho) {
  if (!CaminhoValido(caminho)) return std::nullopt;
  char alvo[PATH_MAX];
  const ssize_t n = ::readlink(caminho.c_str(), alvo, sizeof alvo - 1);
  if (n < 0) return std::nullopt;
  std::string proximo(alvo, static_cast<std::size_t>(n));
  if (proximo.empty() || proximo.front() != '/') {
    const auto barra = caminho.rfind('/');
    proximo = (barra == std::string::npos ? std::string() : caminho.substr(0, barra + 1)) + proximo;
  }
  return proximo;
}

std::string PastaDe(const std::string& caminho) {
  const auto barra = caminho.rfind('/');
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : caminho.substr(0, barra);
}

std::string NomeComparavel(const std::string& caminho) {
  if (!CaminhoValido(caminho)) return caminho;
  const auto barra = caminho.rfind('/');
  const std::string nome = barra == std::string::npos ? caminho : caminho.substr(barra + 1);
  char real[PATH_MAX];
  if (::realpath(PastaDe(caminho).c_str(), real) == nullptr) return caminho;
  std::string r(real);
  if (r.back() != '/') r += '/';
  return r + nome;
}

}  // namespace interno

bool PastaGravavel(const std::string& pasta) {
  // Write and search: a file is created through both.
  return CaminhoValido(pasta) && ::access(pasta.c_str(), W_OK | X_OK) == 0;
}

std::uint32_t UsuarioAtual() { return ::geteuid(); }

bool Superusuario() { return ::geteuid() == 0; }

}  // namespace plataforma
