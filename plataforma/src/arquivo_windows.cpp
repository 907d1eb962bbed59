// Files on Windows through the wide-character Win32 calls. Every file is
// opened sharing read, write and delete, as POSIX files are: a reader never
// stops the settings from being replaced by a rename.
#include "plataforma/plataforma.h"

#include "saida_interno.h"
#include "windows_comum.h"

#include <cerrno>
#include <utility>

namespace plataforma {

using windows::Falhou;
using windows::Utf16;

namespace {

constexpr DWORD kCompartilhar = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A DWORD counts only 32 bits, so a larger request is cut to 1 GiB rather than refused: LerEm then
// returns short, while EscreverEm loops for the rest.
constexpr DWORD kBloco = 1U << 30;  // the most one ReadFile or WriteFile is given

HANDLE Alca(std::intptr_t alca) { return reinterpret_cast<HANDLE>(alca); }

// Splits a 64-bit offset into the two halves Win32 takes: 0x100000010 gives Offset 0x10 and
// OffsetHigh 1. Reads and writes passing it start there, wherever the handle's own file pointer
// stands.
OVERLAPPED Posicao(std::uint64_t posicao) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(posicao & 0xFFFFFFFFu);
  o.OffsetHigh = static_cast<DWORD>(posicao >> 32);
  return o;
}

// Only the read-only bit and the folder bit count: a plain file gives 0666, a read-only one 0444,
// a folder 0777.
std::uint32_t Permissoes(DWORD atributos) {
  std::uint32_t p = (atributos & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  if ((atributos & FILE_ATTRIBUTE_DIRECTORY) != 0) p |= 0111;
  return p;
}

// Of the permissions only the owner's write bit counts: 0644 clears read-only, 0444 sets it, and
// the other attributes are kept. FILE_ATTRIBUTE_NORMAL is valid only alone, so it is taken out
// first and returned only when nothing else is left. A plain 0 would not do: in FILE_BASIC_INFO it
// means "leave the attributes as they are".
DWORD AtributosCom(DWORD atributos, std::uint32_t permissoes) {
  atributos &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL);
  if ((permissoes & 0200) == 0) atributos |= FILE_ATTRIBUTE_READONLY;
  return atributos == 0 ? FILE_ATTRIBUTE_NORMAL : atributos;
}

// `link` says that the handle was opened on the reparse point itself; without it that bit is
// ignored.
std::optional<TInfoArquivo> InfoDaAlca(HANDLE h, bool link) {
  BY_HANDLE_FILE_INFORMATION dados{};
  if (!::GetFileInformationByHandle(h, &dados)) {
    if (::GetFileType(h) == FILE_TYPE_UNKNOWN) return Falhou(std::optional<TInfoArquivo>());
    TInfoArquivo outro;  // a pipe or a device
    outro.permissoes = 0666;
    return outro;
  }
  TInfoArquivo info;
  // Tested before the folder bit, since a link to a folder carries both.
  if (link && (dados.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    info.tipo = TipoArquivo::Link;
  } else if ((dados.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    info.tipo = TipoArquivo::Pasta;
  } else if (::GetFileType(h) == FILE_TYPE_DISK) {
    info.tipo = TipoArquivo::Regular;
  }
  // The cast must come before the shift, which would otherwise push a 32-bit value out whole. For
  // 5 GiB the high half is 1 and the low one 0x40000000.
  info.tamanho = static_cast<std::uint64_t>(dados.nFileSizeHigh) << 32 | dados.nFileSizeLow;
  info.permissoes = Permissoes(dados.dwFileAttributes);
  info.dispositivo = dados.dwVolumeSerialNumber;
  info.numero = static_cast<std::uint64_t>(dados.nFileIndexHigh) << 32 | dados.nFileIndexLow;
  return info;
}

// The name that failed to open was a folder: EISDIR, as POSIX says.
void ErroAoAbrir(const std::wstring& nome) {
  // Saved first: the attribute query below may replace the thread's last error.
  const DWORD erro = ::GetLastError();
  const DWORD atributos = ::GetFileAttributesW(nome.c_str());
  if (erro == ERROR_ACCESS_DENIED && atributos != INVALID_FILE_ATTRIBUTES &&
      (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return;
  }
  windows::DefinirErrno(erro);
}

// Does `operacao` on `nome`, and once more without the read-only bit when
// that bit is what refused it: POSIX renames over and removes a read-only
// file, its folder being writable.
template <typename Operacao>
bool ApesarDeSomenteLeitura(const std::wstring& nome, Operacao operacao) {
  // `operacao` must leave its reason in GetLastError when it returns false, and may run twice.
  if (operacao()) return true;
  const DWORD erro = ::GetLastError();
  const DWORD atributos = ::GetFileAttributesW(nome.c_str());
  // The retry needs all of this: access denied, a name that exists, its read-only bit set, and
  // that bit cleared with success. Otherwise the first error is the one reported, not one from
  // these attribute calls.
  if (erro != ERROR_ACCESS_DENIED || atributos == INVALID_FILE_ATTRIBUTES ||
      (atributos & FILE_ATTRIBUTE_READONLY) == 0 ||
      !::SetFileAttributesW(nome.c_str(), AtributosCom(atributos, 0666))) {
    windows::DefinirErrno(erro);
    return false;
  }
  if (operacao()) return true;
  // The file stays, so it gets its old attributes back; the error is taken before that call can
  // replace it.
  const DWORD segundo = ::GetLastError();
  ::SetFileAttributesW(nome.c_str(), atributos);
  windows::DefinirErrno(segundo);
  return false;
}

}  // namespace

// The result of this close is lost; a caller who must know of a failure calls Fechar first.
TArquivo::~TArquivo() {
  if (Aberto()) ::CloseHandle(Alca(alca_));
}

bool TArquivo::Fechar() {
  if (!Aberto()) return true;
  // The handle is forgotten before the result is known, so even after a failed close the
  // destructor does not close it again.
  return ::CloseHandle(Alca(std::exchange(alca_, kFechado))) != 0 || Falhou(false);
}

// May return fewer bytes than asked, at most one kBloco; 0 is the end and -1 a failure with errno
// set.
std::int64_t TArquivo::LerEm(std::uint64_t posicao, void* destino, std::size_t n) const {
  OVERLAPPED o = Posicao(posicao);
  DWORD lidos = 0;
  const DWORD pedido = n > kBloco ? kBloco : static_cast<DWORD>(n);
  if (::ReadFile(Alca(alca_), destino, pedido, &lidos, &o)) return lidos;
  const DWORD erro = ::GetLastError();
  // With an explicit offset, a read at the end of a file fails with ERROR_HANDLE_EOF instead of
  // giving zero bytes. A pipe whose writer has closed ends the same way.
  if (erro == ERROR_HANDLE_EOF || erro == ERROR_BROKEN_PIPE) return 0;
  windows::DefinirErrno(erro);
  return -1;
}

// Writes everything or fails: 3 GiB go as blocks at 0, 1 and 2 GiB if each is accepted whole.
// After a failure, blocks already written stay in the file. Empty data succeeds without a call.
bool TArquivo::EscreverEm(std::uint64_t posicao, std::string_view dados) {
  while (!dados.empty()) {
    OVERLAPPED o = Posicao(posicao);
    DWORD escritos = 0;
    const DWORD pedido = dados.size() > kBloco ? kBloco : static_cast<DWORD>(dados.size());
    if (!::WriteFile(Alca(alca_), dados.data(), pedido, &escritos, &o)) return Falhou(false);
    // A write that succeeds with no progress would repeat this loop forever.
    if (escritos == 0) {
      errno = EIO;
      return false;
    }
    dados.remove_prefix(escritos);
    posicao += escritos;
  }
  return true;
}

bool TArquivo::Truncar(std::uint64_t tamanho) {
  FILE_END_OF_FILE_INFO fim{};
  fim.EndOfFile.QuadPart = static_cast<LONGLONG>(tamanho);
  return ::SetFileInformationByHandle(Alca(alca_), FileEndOfFileInfo, &fim, sizeof fim) != 0 || Falhou(false);
}

bool TArquivo::Sincronizar() { return ::FlushFileBuffers(Alca(alca_)) != 0 || Falhou(false); }

std::optional<TInfoArquivo> TArquivo::Info() const { return InfoDaAlca(Alca(alca_), false); }

// The attributes are replaced as a whole, so they are read first; otherwise a hidden or system bit
// would be lost.
bool TArquivo::DefinirPermissoes(std::uint32_t permissoes) {
  FILE_BASIC_INFO basica{};
  if (!::GetFileInformationByHandleEx(Alca(alca_), FileBasicInfo, &basica, sizeof basica)) return Falhou(false);
  basica.FileAttributes = AtributosCom(basica.FileAttributes, permissoes);
  return ::SetFileInformationByHandle(Alca(alca_), FileBasicInfo, &basica, sizeof basica) != 0 || Falhou(false);
}

bool TArquivo::DefinirDono(std::uint32_t, std::uint32_t) { return true; }

TArquivo Abrir(const std::string& caminho, const TAbertura& como) {
  const auto nome = Utf16(caminho);
  if (!nome) return {};
  DWORD acesso = 0;
  if (como.acesso != Acesso::Escrita) acesso |= GENERIC_READ;
  if (como.acesso != Acesso::Leitura) acesso |= GENERIC_WRITE;
  // `exclusivo` counts only together with `criar`. CREATE_NEW refuses an existing name, which
  // TSaida relies on to move to its next temporary name.
  const DWORD criacao = !como.criar ? OPEN_EXISTING : como.exclusivo ? CREATE_NEW : OPEN_ALWAYS;
  // These attributes apply only to a file created here; an existing one keeps its own.
  DWORD bandeiras = AtributosCom(0, como.permissoes);
  if (como.semSeguirLink) bandeiras |= FILE_FLAG_OPEN_REPARSE_POINT;
  // No security attributes: the handle is not inherited by child processes.
  const HANDLE h = ::CreateFileW(nome->c_str(), acesso, kCompartilhar, nullptr, criacao, bandeiras, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    ErroAoAbrir(*nome);
    return {};
  }
  // Owns the handle from here on, so the early return below closes it.
  TArquivo arquivo(reinterpret_cast<std::intptr_t>(h));
  if (como.semSeguirLink) {
    const auto info = InfoDaAlca(h, true);
    if (info && info->tipo == TipoArquivo::Link) {
      errno = ELOOP;
      return {};
    }
  }
  return arquivo;
}

std::optional<TInfoArquivo> InfoArquivo(const std::string& caminho, bool seguirLink) {
  const auto nome = Utf16(caminho);
  if (!nome) return std::nullopt;
  // Attributes only; backup semantics open folders too.
  DWORD bandeiras = FILE_FLAG_BACKUP_SEMANTICS;
  if (!seguirLink) bandeiras |= FILE_FLAG_OPEN_REPARSE_POINT;
  const HANDLE h = ::CreateFileW(nome->c_str(), FILE_READ_ATTRIBUTES, kCompartilhar, nullptr, OPEN_EXISTING,
                                 bandeiras, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Falhou(std::optional<TInfoArquivo>());
  // Only a handle opened on the link itself may report Link; a followed one describes the target.
  const auto info = InfoDaAlca(h, !seguirLink);
  ::CloseHandle(h);
  return info;
}

// Permissoes gives 0666 to any writable file, so testing the bits for others would accuse them
// all.
bool GravavelPorOutros(const TInfoArquivo&) { return false; }

bool DefinirPermissoes(const std::string& caminho, std::uint32_t permissoes) {
  const auto nome = Utf16(caminho);
  if (!nome) return false;
  const DWORD atributos = ::GetFileAttributesW(nome->c_str());
  if (atributos == INVALID_FILE_ATTRIBUTES) return Falhou(false);
  return ::SetFileAttributesW(nome->c_str(), AtributosCom(atributos, permissoes)) != 0 || Falhou(false);
}

bool SincronizarArquivo(const std::string& caminho) {
  // FlushFileBuffers wants a handle that may write.
  TArquivo arquivo = Abrir(caminho, {.acesso = Acesso::Escrita});
  return arquivo.Aberto() && arquivo.Sincronizar() && arquivo.Fechar();
}

// Flushes nothing, only checks that the name converts; Substituir already asks for a write-through
// move.
bool SincronizarPasta(const std::string& pasta) { return Utf16(pasta).has_value(); }

// Without MOVEFILE_COPY_ALLOWED a file cannot move to another volume, so `origem` must be on the
// destination's, as TSaida's temporary is.
bool Substituir(const std::string& origem, const std::string& destino) {
  const auto de = Utf16(origem);
  const auto para = Utf16(destino);
  if (!de || !para) return false;
  return ApesarDeSomenteLeitura(*para, [&] {
    return ::MoveFileExW(de->c_str(), para->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
}

bool Remover(const std::string& caminho) {
  const auto nome = Utf16(caminho);
  if (!nome) return false;
  return ApesarDeSomenteLeitura(*nome, [&] { return ::DeleteFileW(nome->c_str()) != 0; });
}

std::string SeguirLinks(std::string caminho) { return caminho; }

namespace interno {

// With no target to follow, SeguirLinksDoUsuario refuses every link it meets as LinkAlheio.
std::optional<std::string> AlvoDoLink(const std::string&) {
  errno = EINVAL;
  return std::nullopt;
}

// Takes either slash: "a/b.txt" gives "a", "b.txt" gives ".", and "/b.txt" keeps its root, "/".
std::string PastaDe(const std::string& caminho) {
  const auto barra = caminho.find_last_of("/\\");
  if (barra == std::string::npos) return ".";
  return barra == 0 ? caminho.substr(0, 1) : caminho.substr(0, barra);
}

// A key for comparing names, not for showing them: absolute and in capitals. The file need not
// exist, and a name that cannot be resolved comes back as given.
std::string NomeComparavel(const std::string& caminho) {
  const auto nome = Utf16(caminho);
  if (!nome) return caminho;
  // Asked for the size, the call counts the final NUL; after filling the buffer it does not.
  // "C:\A" gives 5, then 4, so a second result of n or more means the path no longer fits.
  const DWORD n = ::GetFullPathNameW(nome->c_str(), 0, nullptr, nullptr);
  if (n == 0) return caminho;
  std::wstring completo(n, L'\0');
  const DWORD escritos = ::GetFullPathNameW(nome->c_str(), n, completo.data(), nullptr);
  if (escritos == 0 || escritos >= n) return caminho;
  completo.resize(escritos);
  // Windows tells no two names apart by case alone.
  ::CharUpperBuffW(completo.data(), escritos);
  return windows::Utf8(completo);
}

}  // namespace interno

bool PastaGravavel(const std::string& pasta) {
  // The read-only bit of a folder does not stop anyone: its access list
  // does, and only trying tells.
  const auto nome = Utf16(pasta + "\\.gravavel-" + std::to_string(::GetCurrentProcessId()) + "-" +
                          std::to_string(::GetTickCount64()));
  if (!nome) return false;
  // CREATE_NEW keeps the trial from touching an existing file, and delete-on-close makes the
  // CloseHandle below remove it.
  const HANDLE h = ::CreateFileW(nome->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                 nullptr);
  if (h == INVALID_HANDLE_VALUE) return Falhou(false);
  ::CloseHandle(h);
  return true;
}

std::uint32_t UsuarioAtual() { return 0; }

// Keeps TSaida from trying to hand its file to another owner.
bool Superusuario() { return false; }

}  // namespace plataforma
