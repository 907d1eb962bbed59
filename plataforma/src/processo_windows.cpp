// Processes, the program's own path, its arguments and its console on
// Windows.
#include "plataforma/plataforma.h"

#include "windows_comum.h"

#include <lmcons.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace plataforma {

using windows::Utf8;

std::uint64_t IdProcesso() { return ::GetCurrentProcessId(); }

std::optional<std::uint64_t> InicioProcesso(std::uint64_t id) {
  if (id == 0 || id > 0xFFFFFFFFu) return std::nullopt;
  const HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (h == nullptr) return std::nullopt;
  // A handle still held by someone keeps an ended process's id and times:
  // the wait tells whether it still runs.
  std::optional<std::uint64_t> inicio;
  FILETIME criacao{}, fim{}, sistema{}, usuario{};
  if (::WaitForSingleObject(h, 0) == WAIT_TIMEOUT && ::GetProcessTimes(h, &criacao, &fim, &sistema, &usuario)) {
    inicio = static_cast<std::uint64_t>(criacao.dwHighDateTime) << 32 | criacao.dwLowDateTime;
  }
  ::CloseHandle(h);
  return inicio;
}

bool ProcessoVivo(std::uint64_t id, std::uint64_t inicio) { return InicioProcesso(id) == inicio; }

std::string IdentidadeInicializacao() { return {}; }

std::string NomeComputador() {
  wchar_t nome[256];
  DWORD n = sizeof nome / sizeof nome[0];
  if (!::GetComputerNameExW(ComputerNameDnsHostname, nome, &n)) return {};
  return Utf8(std::wstring_view(nome, n));
}

std::string IdentidadeMaquina() {
  // The 64-bit registry's value also from a 32-bit process.
  wchar_t guid[64];
  DWORD bytes = sizeof guid;
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &bytes) != ERROR_SUCCESS) {
    return {};
  }
  const std::size_t n = bytes / sizeof(wchar_t);
  return Utf8(std::wstring_view(guid, n > 0 && guid[n - 1] == L'\0' ? n - 1 : n));
}

std::string NomeUsuario() {
  wchar_t nome[UNLEN + 1];
  DWORD n = sizeof nome / sizeof nome[0];
  if (!::GetUserNameW(nome, &n) || n == 0) return {};
  return Utf8(std::wstring_view(nome, n - 1));  // n counts the final NUL
}

std::string CaminhoPrograma() {
  // Long paths do not fit MAX_PATH: grow until the name does.
  for (DWORD tamanho = MAX_PATH; tamanho <= 32768 * 2; tamanho *= 2) {
    std::wstring nome(tamanho, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, nome.data(), tamanho);
    if (n == 0) return {};
    if (n < tamanho) return Utf8(std::wstring_view(nome.data(), n));
  }
  return {};
}

std::vector<std::string> ArgumentosUTF8(int argc, char* argv[]) {
  int n = 0;
  LPWSTR* argumentos = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (argumentos == nullptr) {
    // Without the Unicode line, the ANSI one is better than none.
    std::vector<std::string> ansi;
    for (int i = 0; i < argc && argv[i] != nullptr; ++i) ansi.emplace_back(argv[i]);
    return ansi;
  }
  std::vector<std::string> r;
  r.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) r.push_back(Utf8(argumentos[i]));
  ::LocalFree(argumentos);
  return r;
}

namespace {

UINT paginaAnterior = 0;

// A stream the parent did not redirect goes to the console's screen.
void NoConsole(DWORD qual, std::FILE* fluxo) {
  const HANDLE h = ::GetStdHandle(qual);
  if (h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN) return;
  if (std::freopen("CONOUT$", "w", fluxo) != nullptr) std::setvbuf(fluxo, nullptr, _IONBF, 0);
}

}  // namespace

void LigarConsoleDoPai() {
  if (::GetConsoleWindow() != nullptr) return;  // a console program has its own already
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  NoConsole(STD_OUTPUT_HANDLE, stdout);
  NoConsole(STD_ERROR_HANDLE, stderr);
  // The messages are UTF-8; the console's page is put back on the way out.
  paginaAnterior = ::GetConsoleOutputCP();
  if (paginaAnterior != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
    std::atexit([] { ::SetConsoleOutputCP(paginaAnterior); });
  }
}

void AvisarSemConsole(const std::string& titulo, const std::string& texto) {
  const HANDLE erro = ::GetStdHandle(STD_ERROR_HANDLE);
  if (erro != nullptr && erro != INVALID_HANDLE_VALUE && ::GetFileType(erro) != FILE_TYPE_UNKNOWN) return;
  const std::optional<std::wstring> t = windows::Utf16(titulo);
  const std::optional<std::wstring> m = windows::Utf16(texto);
  if (!t || !m) return;
  ::MessageBoxW(nullptr, m->c_str(), t->c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace plataforma
