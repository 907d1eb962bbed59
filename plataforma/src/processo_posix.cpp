// Processes, the program's own path and its arguments on Linux: what /proc
// tells.
#include "plataforma/plataforma.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>

namespace plataforma {

namespace {

// A small file of /proc whole (their sizes read as 0, so no stat first).
std::optional<std::string> LerPequeno(const std::string& caminho) {
  TArquivo arquivo = Abrir(caminho, {});
  if (!arquivo.Aberto()) return std::nullopt;
  std::string dados;
  char bloco[4096];
  for (;;) {
    const std::int64_t n = arquivo.LerEm(dados.size(), bloco, sizeof bloco);
    if (n < 0) return std::nullopt;
    if (n == 0) return dados;
    dados.append(bloco, static_cast<std::size_t>(n));
  }
}

std::string_view SemBrancoFinal(std::string_view s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::uint64_t IdProcesso() { return static_cast<std::uint64_t>(::getpid()); }

std::optional<std::uint64_t> InicioProcesso(std::uint64_t id) {
  if (id == 0 || id > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
  const auto stat = LerPequeno("/proc/" + std::to_string(id) + "/stat");
  if (!stat) return std::nullopt;
  // "pid (name) state ...": the name may hold blanks and parentheses, so
  // the fields are counted from the last ')'. The state is the 3rd field,
  // the start time (clock ticks after boot) the 22nd.
  const auto fim = stat->rfind(')');
  if (fim == std::string::npos) return std::nullopt;
  std::string_view campos = std::string_view(*stat).substr(fim + 1);
  std::string_view campo;
  for (int i = 3; i <= 22; ++i) {
    const auto inicio = campos.find_first_not_of(' ');
    if (inicio == std::string_view::npos) return std::nullopt;
    campos.remove_prefix(inicio);
    const auto espaco = campos.find(' ');
    campo = campos.substr(0, espaco);
    campos.remove_prefix(espaco == std::string_view::npos ? campos.size() : espaco);
    // A zombie has ended; only its parent's wait is missing.
    if (i == 3 && (campo == "Z" || campo == "X" || campo == "x")) return std::nullopt;
  }
  std::uint64_t inicio = 0;
  const auto [p, erro] = std::from_chars(campo.data(), campo.data() + campo.size(), inicio);
  if (erro != std::errc{} || p != campo.data() + campo.size()) return std::nullopt;
  return inicio;
}

bool ProcessoVivo(std::uint64_t id, std::uint64_t inicio) { return InicioProcesso(id) == inicio; }

std::string IdentidadeInicializacao() {
  return std::string(SemBrancoFinal(LerPequeno("/proc/sys/kernel/random/boot_id").value_or("")));
}

std::string NomeComputador() {
  char nome[256] = {};
  if (::gethostname(nome, sizeof nome - 1) != 0) return {};
  return nome;
}

std::string IdentidadeMaquina() {
  // 32 hexadecimal digits; an empty file (a system image not booted yet)
  // or "uninitialized" is no id.
  for (const char* arquivo : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    const std::string id(SemBrancoFinal(LerPequeno(arquivo).value_or("")));
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
  }
  return {};
}

std::string NomeUsuario() {
  std::vector<char> memoria(16384);
  passwd registro{};
  passwd* achado = nullptr;
  if (::getpwuid_r(::geteuid(), &registro, memoria.data(), memoria.size(), &achado) == 0 && achado != nullptr &&
      achado->pw_name != nullptr) {
    return achado->pw_name;
  }
  // A user without an entry (a container's) is still its number.
  return std::to_string(::geteuid());
}

std::string CaminhoPrograma() {
  char caminho[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof caminho) return {};
  return std::string(caminho, static_cast<std::size_t>(n));
}

std::vector<std::string> ArgumentosUTF8(int argc, char* argv[]) {
  std::vector<std::string> argumentos;
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) argumentos.emplace_back(argv[i]);
  return argumentos;
}

void LigarConsoleDoPai() {}

void AvisarSemConsole(const std::string& /*titulo*/, const std::string& /*texto*/) {}

}  // namespace plataforma
