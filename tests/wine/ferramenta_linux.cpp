// A Linux tool (pdftotext, msgcat, ...) run for a Windows test under Wine, on
// the Linux paths of the files it is given. Built once per tool, with
// RECIBO_FERRAMENTA naming it; the tests start it as they start the tool.
//
// Wine starts a Linux program from a Windows one, but gives back no handle to
// wait on, and the Linux program cannot read "C:/users/...". So the tool runs
// in a shell, in a scratch folder where each of Wine's drives is a link of
// that name ("C:", "Z:") to its Linux folder: a Windows path with forward
// slashes, as Qt writes them, names the same file there, and the tool's
// output still names the files as the test named them. The shell leaves the
// output, the errors and at last the exit status in that folder, which this
// program waits for and hands on as its own.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using ParaUnix = char*(__cdecl*)(const wchar_t*);

std::string Utf8(const std::wstring& texto) {
  if (texto.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string saida(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), saida.data(), n, nullptr,
                      nullptr);
  return saida;
}

std::wstring Largo(const std::string& texto) {
  if (texto.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  std::wstring saida(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), saida.data(), n);
  return saida;
}

std::string Unix(ParaUnix paraUnix, const std::wstring& caminho) {
  char* unix = paraUnix(caminho.c_str());
  if (unix == nullptr) return Utf8(caminho);
  std::string saida(unix);
  HeapFree(GetProcessHeap(), 0, unix);
  return saida;
}

std::string Ler(const std::wstring& arquivo) {
  std::ifstream f(arquivo.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A scratch folder of this run under the Windows temporary folder.
std::wstring PastaNova() {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  std::wstring pasta = std::wstring(temp) + L"ferramenta-linux-" + std::to_wstring(GetCurrentProcessId()) +
                       L"-" + std::to_wstring(GetTickCount64());
  CreateDirectoryW(pasta.c_str(), nullptr);
  return pasta;
}

// The tool and its arguments, NUL-separated, read back by the shell whole
// (no quoting to get wrong), and the shell's script, in `pasta`.
void EscreverScript(const std::wstring& pasta, int n, wchar_t** argv) {
  std::string argumentos = std::string(RECIBO_FERRAMENTA) + '\0';
  for (int i = 1; i < n; ++i) argumentos += Utf8(argv[i]) + '\0';
  std::ofstream((pasta + L"\\argumentos").c_str(), std::ios::binary) << argumentos;
  std::ofstream((pasta + L"\\executar.sh").c_str(), std::ios::binary)
      << "cd \"$(dirname \"$0\")\"\n"
         "for d in \"${WINEPREFIX:-$HOME/.wine}\"/dosdevices/?:; do\n"
         "  u=$(readlink -f \"$d\"); l=${d##*/}; ln -s \"$u\" \"$l\"; ln -s \"$u\" \"${l^^}\"\n"
         "done\n"
         "mapfile -d '' a < argumentos\n"
         "\"${a[@]}\" > saida 2> erros < /dev/null\n"
         "s=$?; rm -f ./?:; echo $s > fim.tmp && mv fim.tmp fim\n";
}

// The tool's exit status, once the shell has left it in `fim`; empty after
// two minutes. The status is written before the file takes its name; should
// Wine show the name first, the status follows at once.
std::string EsperarStatus(const std::wstring& fim) {
  for (int espera = 0; GetFileAttributesW(fim.c_str()) == INVALID_FILE_ATTRIBUTES; ++espera) {
    if (espera > 6000) return {};
    Sleep(20);
  }
  std::string status = Ler(fim);
  for (int i = 0; status.empty() && i < 50; ++i) {
    Sleep(20);
    status = Ler(fim);
  }
  return status;
}

}  // namespace

int main() {
  const auto paraUnix = reinterpret_cast<ParaUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (paraUnix == nullptr) {
    std::fputs("ferramenta_linux: runs only under Wine\n", stderr);
    return 127;
  }
  int n = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &n);
  const std::wstring pasta = PastaNova();
  EscreverScript(pasta, n, argv);

  // Wine hands the Linux program its arguments as they are: a Linux path.
  const std::string script = Unix(paraUnix, pasta) + "/executar.sh";
  std::wstring linha = L"Z:\\bin\\bash \"" + Largo(script) + L"\"";
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION processo{};
  if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio, &processo)) {
    std::fputs("ferramenta_linux: bash did not start\n", stderr);
    return 127;
  }
  const std::string status = EsperarStatus(pasta + L"\\fim");
  if (status.empty()) {
    std::fputs("ferramenta_linux: the tool did not end\n", stderr);
    return 124;
  }
  // The tool's bytes as they are, not with CR LF for LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const std::string saida = Ler(pasta + L"\\saida");
  const std::string erros = Ler(pasta + L"\\erros");
  std::fwrite(saida.data(), 1, saida.size(), stdout);
  std::fwrite(erros.data(), 1, erros.size(), stderr);
  const int codigo = std::atoi(status.c_str());
  if (codigo != 0 && erros.empty()) {
    std::fprintf(stderr, "ferramenta_linux: %s ended with status %s", RECIBO_FERRAMENTA, status.c_str());
  }
  for (const wchar_t* nome : {L"\\argumentos", L"\\executar.sh", L"\\saida", L"\\erros", L"\\fim"}) {
    DeleteFileW((pasta + nome).c_str());
  }
  RemoveDirectoryW(pasta.c_str());
  return codigo;
}
