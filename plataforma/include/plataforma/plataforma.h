// What the program asks of the operating system: files, their modes and
// owners, the identity of processes, the program's own path and arguments,
// its console, the local time and its version resource. One contract per
// call, kept by a POSIX implementation (Linux) and a Win32 one (Windows);
// nothing above this unit needs to know which one it runs on.
//
// Paths are UTF-8 `std::string`s on both systems (on Windows they become
// UTF-16 for the wide-character calls, so "C:\Users\João\recibo.ini" works).
// A path holding a NUL byte, or bytes that are not UTF-8 on Windows, is
// refused with EINVAL.
//
// Errors: a call that can fail says so by its result (false, an empty
// optional, a TArquivo that is not open) and leaves the POSIX error number of
// the failure in `errno` (on Windows translated from the Win32 error), ready
// for i18n::MensagemErroSistema(errno). A call that succeeds may change errno.
//
// Modes are the POSIX permission bits (07777). Windows has no such bits: a
// file reads as 0666, or 0444 when read-only, folders adding 0111; setting a
// mode without the owner's write bit (0200) makes the file read-only. Owners
// are POSIX user and group numbers; on Windows they read as 0, the caller's
// number too, and setting them does nothing and succeeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

enum class TipoArquivo { Regular, Pasta, Link, Outro };

struct TInfoArquivo {
  TipoArquivo tipo = TipoArquivo::Outro;
  std::uint64_t tamanho = 0;      // bytes
  std::uint32_t permissoes = 0;   // POSIX bits, 07777
  std::uint32_t dono = 0;         // user number of the owner
  std::uint32_t grupo = 0;        // group number
  // Which file it is, however it is named (by a hard link too): its device
  // and inode (POSIX), its volume's serial and file index (Windows).
  std::uint64_t dispositivo = 0;
  std::uint64_t numero = 0;
};

// Whether `a` and `b` describe the same file.
[[nodiscard]] inline bool MesmoArquivo(const TInfoArquivo& a, const TInfoArquivo& b) {
  return a.dispositivo == b.dispositivo && a.numero == b.numero;
}

enum class Acesso { Leitura, Escrita, LeituraEscrita };

// How Abrir opens. Every descriptor is closed on exec (no child inherits it).
struct TAbertura {
  Acesso acesso = Acesso::Leitura;
  bool criar = false;          // creates the file when it does not exist
  bool exclusivo = false;      // with `criar`: fails with EEXIST when the name exists, even as a link
  bool semSeguirLink = false;  // fails with ELOOP when the last part of the path is a link
  bool semBloquear = false;    // a FIFO or a device does not hold the open up (POSIX)
  std::uint32_t permissoes = 0666;  // of a file it creates, less the umask
};

// An open file, closed when it goes. Move-only.
class TArquivo {
 public:
  TArquivo() = default;
  ~TArquivo();
  TArquivo(TArquivo&& outro) noexcept;
  TArquivo& operator=(TArquivo&& outro) noexcept;
  TArquivo(const TArquivo&) = delete;
  TArquivo& operator=(const TArquivo&) = delete;

  [[nodiscard]] bool Aberto() const { return alca_ != kFechado; }

  // Closes now, reporting an error the close brings (NFS, quotas). True when
  // it was not open.
  bool Fechar();

  // Up to `n` bytes at `posicao`: how many were read (0 at the end), or -1.
  // Interrupted reads are resumed.
  [[nodiscard]] std::int64_t LerEm(std::uint64_t posicao, void* destino, std::size_t n) const;

  // Exactly `n` bytes at `posicao`, or false (EIO when the file ends first).
  [[nodiscard]] bool LerTudoEm(std::uint64_t posicao, void* destino, std::size_t n) const;

  // All of `dados` at `posicao`, or false.
  [[nodiscard]] bool EscreverEm(std::uint64_t posicao, std::string_view dados);

  // The file cut (or grown with zeros) to `tamanho` bytes.
  [[nodiscard]] bool Truncar(std::uint64_t tamanho);

  // The file's data and size on the disk (fsync; FlushFileBuffers). On
  // Windows the file must be open for writing.
  [[nodiscard]] bool Sincronizar();

  // Type, size, mode and owner of the open file (fstat).
  [[nodiscard]] std::optional<TInfoArquivo> Info() const;

  // Its mode bits (fchmod). On Windows the file must be open for writing.
  [[nodiscard]] bool DefinirPermissoes(std::uint32_t permissoes);

  // Its owner and group (fchown; only root may give a file away).
  [[nodiscard]] bool DefinirDono(std::uint32_t dono, std::uint32_t grupo);

 private:
  friend TArquivo Abrir(const std::string& caminho, const TAbertura& como);
  static constexpr std::intptr_t kFechado = -1;
  explicit TArquivo(std::intptr_t alca) : alca_(alca) {}
  std::intptr_t alca_ = kFechado;  // a descriptor (POSIX) or a HANDLE (Windows)
};

// The file at `caminho` opened as `como` says; not open on failure.
[[nodiscard]] TArquivo Abrir(const std::string& caminho, const TAbertura& como);

// Type, size, mode and owner of what `caminho` names; of the link itself,
// not of its target, when `seguirLink` is false (stat; lstat).
[[nodiscard]] std::optional<TInfoArquivo> InfoArquivo(const std::string& caminho, bool seguirLink = true);

// Whether users other than its owner may change the file as its mode says:
// the group's or the others' write bit (POSIX). Never on Windows, whose
// modes are made up (a file's access list says who writes it).
[[nodiscard]] bool GravavelPorOutros(const TInfoArquivo& info);

// The mode bits of the file at `caminho` (chmod).
[[nodiscard]] bool DefinirPermissoes(const std::string& caminho, std::uint32_t permissoes);

// Gets the file at `caminho` to the disk: opens it and syncs it.
[[nodiscard]] bool SincronizarArquivo(const std::string& caminho);

// Gets a folder's entries (a rename, a new file) to the disk. Windows
// writes them with the file: there it does nothing and succeeds.
[[nodiscard]] bool SincronizarPasta(const std::string& pasta);

// `origem` takes the name `destino` in one step, replacing a file of that
// name: a reader sees the old file or the new one, never none (rename;
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). A
// read-only `destino` is replaced too, as POSIX does. On Windows a `destino`
// that some handle holds open is not replaced (EACCES); on POSIX its readers
// go on reading the old file.
[[nodiscard]] bool Substituir(const std::string& origem, const std::string& destino);

// The file's name removed, read-only or not (unlink; DeleteFileW). On
// Windows the name of a file still open elsewhere goes when its last handle
// closes.
[[nodiscard]] bool Remover(const std::string& caminho);

// The file a path names after following its links, as an editor writes
// through a link: the last target, even when it does not exist yet. A path
// that is no link comes back as it is; a loop of links ends after 40 steps.
// Windows: the path as it is (its links are an administrator's tool).
[[nodiscard]] std::string SeguirLinks(std::string caminho);

// Why an output may not be written where it was asked.
enum class RecusaSaida {
  Nenhuma,
  Protegido,   // it is one of the files it must never be: by name, through a link or a hard link
  LinkAlheio,  // a link, or a chain of them, not all the caller's, or leading to a file that is not
  NaoRegular,  // a folder, a device, a FIFO or a socket
  Sistema,     // errno says why
};

// Where an output asked at a path goes.
struct TDestinoSaida {
  RecusaSaida recusa = RecusaSaida::Nenhuma;
  std::size_t protegido = 0;          // with Protegido: its index in the list of protected files
  std::string caminho;                // the name the output takes (the target of a link it follows)
  std::optional<TInfoArquivo> atual;  // the file now at that name (also when NaoRegular); nothing for a new name
};

// Where an output asked at `caminho` may be written, decided before a byte
// is: the name itself when it is new or a regular file; the last target of
// a link only when every link on the way and that target are the caller's
// (a target that does not exist yet is created); never a folder, a device,
// a FIFO or a socket; never one of `protegidos` (the program's own files),
// told by name (folders' links resolved; on Windows case aside) and by
// device and inode. Windows follows no link.
[[nodiscard]] TDestinoSaida DestinoSaida(const std::string& caminho, const std::vector<std::string>& protegidos);

// An output written whole or not at all: a new file beside its destination
// (DestinoSaida), made by this call alone (exclusive, never through a link),
// that takes the destination's name once complete. Root writing in a
// user's folder gives the file to the owner of the file it replaces, else
// to the folder's owner. The new file is removed unless Concluir succeeds.
class TSaida {
 public:
  // `permissoes` of the new file, less the umask.
  TSaida(const std::string& caminho, const std::vector<std::string>& protegidos, std::uint32_t permissoes);
  ~TSaida();
  TSaida(const TSaida&) = delete;
  TSaida& operator=(const TSaida&) = delete;

  // Nenhuma when the new file is open; else why not (Sistema: errno then).
  [[nodiscard]] const TDestinoSaida& Destino() const { return destino_; }
  [[nodiscard]] int Erro() const { return erro_; }
  // The new file, open for writing; it may be closed and written by name.
  [[nodiscard]] TArquivo& Arquivo() { return arquivo_; }
  [[nodiscard]] const std::string& Temporario() const { return temporario_; }

  // The new file synced, closed and renamed over the destination, which is
  // decided again first (a name changed meanwhile is not written); then its
  // folder synced. False otherwise: Destino().recusa says why (Sistema:
  // Erro()), and the new file is gone.
  [[nodiscard]] bool Concluir();

 private:
  void Falhar(RecusaSaida recusa, int erro);
  std::string caminho_;
  std::vector<std::string> protegidos_;
  TDestinoSaida destino_;
  TArquivo arquivo_;
  std::string temporario_;
  int erro_ = 0;
  bool concluida_ = false;
};

// Whether the caller may create files in the folder `pasta`. Root may
// everywhere but on a read-only file system. False leaves errno saying why
// (EROFS: a read-only file system).
[[nodiscard]] bool PastaGravavel(const std::string& pasta);

// The caller's user number, as InfoArquivo gives it for the caller's files
// (geteuid; 0 on Windows).
[[nodiscard]] std::uint32_t UsuarioAtual();

// Whether the caller may change any file's mode and owner (root; never on
// Windows, where owners are not set).
[[nodiscard]] bool Superusuario();

// The calling process's id.
[[nodiscard]] std::uint64_t IdProcesso();

// A mark of when the running process `id` started, which a later process
// given the same id does not share (Linux: the start time of
// /proc/<id>/stat; Windows: GetProcessTimes' creation time). Nothing when
// no such process runs or it cannot be told.
[[nodiscard]] std::optional<std::uint64_t> InicioProcesso(std::uint64_t id);

// Whether the process `id` that started at `inicio` (InicioProcesso) still runs.
[[nodiscard]] bool ProcessoVivo(std::uint64_t id, std::uint64_t inicio);

// A text that differs from one boot of this computer to the next (Linux's
// boot id); empty on Windows, where the start marks are dates and never repeat.
[[nodiscard]] std::string IdentidadeInicializacao();

// This computer's name; empty when it cannot be read.
[[nodiscard]] std::string NomeComputador();

// What tells this computer from any other, also from one of the same name:
// the machine id of /etc/machine-id (or D-Bus's copy of it) on Linux, the
// MachineGuid of HKLM\SOFTWARE\Microsoft\Cryptography on Windows; empty
// when there is none. It is meant to stay on the computer: store a keyed
// hash of it, not the id itself.
[[nodiscard]] std::string IdentidadeMaquina();

// The name of the user the program runs as (the effective user's login
// name; GetUserNameW); empty when it cannot be read.
[[nodiscard]] std::string NomeUsuario();

// Whether the folder `pasta` (absolute, its links followed) is one of an
// installed program, whose settings are the user's elsewhere: under /usr or
// /opt on POSIX; under Program Files (the 64-bit one, the 32-bit one) on
// Windows, in any case of letters.
[[nodiscard]] bool PastaDeProgramaInstalado(const std::string& pasta);

// The user's folder of settings for the program named `programa`:
// $XDG_CONFIG_HOME/<programa> (~/.config/<programa> without it) on POSIX,
// %APPDATA%\<programa> (the roaming one) on Windows; empty when it cannot
// be told.
[[nodiscard]] std::string PastaConfiguracaoUsuario(const std::string& programa);

// The full path of the running executable; empty when it cannot be read.
[[nodiscard]] std::string CaminhoPrograma();

// The program's arguments in UTF-8, the program's name first: argv as it is
// on Linux, the Unicode command line on Windows (not the ANSI code page).
[[nodiscard]] std::vector<std::string> ArgumentosUTF8(int argc, char* argv[]);

// A job of the command line writes to the console it was started from:
// Windows starts a windowed program without one, so standard output and
// error are tied to the parent's console when it has one. Does nothing on
// Linux, where they are the terminal's already.
void LigarConsoleDoPai();

// A message of a program that cannot start for someone with nowhere to read
// standard error: on Windows, a program started from the desktop has no
// console and no redirection, so the message is shown in the system's
// message box, titled `titulo`; with a console or a redirected standard
// error (where the caller has written it already), nothing. Nothing on
// Linux, where standard error is the terminal's or the session's log.
void AvisarSemConsole(const std::string& titulo, const std::string& texto);

// The Qt platform plugin for a job that draws without a window: "offscreen"
// on Linux, where there may be no display and it finds the fonts through
// fontconfig; empty on Windows, whose own plugin needs no display and has
// the fonts (offscreen there has none, and a PDF would come out without text).
[[nodiscard]] std::string PlataformaGraficaSemJanela();

// An instant as the system's time zone shows it: the civil date and time
// there, and how far that zone stood from UTC at that instant (seconds
// east: -10800 for Brasília).
struct THoraLocal {
  std::int64_t ano = 1970;
  unsigned mes = 1;      // 1 to 12
  unsigned dia = 1;      // 1 to 31
  unsigned hora = 0;     // 0 to 23
  unsigned minuto = 0;
  unsigned segundo = 0;  // 0 to 60
  std::int32_t deslocamento = 0;
};

// The local time of the instant `segundosUtc` seconds after 1970-01-01
// 00:00:00 UTC, in the zone the system (or TZ) names at the time of the
// call (tzset, localtime_r; _tzset, localtime_s). Nothing when the system
// cannot tell: an instant beyond its calendar (Windows: before 1970 or after
// the year 3000).
[[nodiscard]] std::optional<THoraLocal> HoraLocal(std::int64_t segundosUtc);

// The file version of an executable: major << 16 | minor, release << 16 | build.
struct TVersaoRecurso {
  std::uint32_t ParteAlta = 0;
  std::uint32_t ParteBaixa = 0;
};

// The version the build wrote into the executable `arquivo`: an ELF note on
// Linux, the VERSIONINFO resource on Windows. Zeros for an empty name, a
// missing file or a file without it.
[[nodiscard]] TVersaoRecurso LerVersaoRecurso(std::string_view arquivo);

// LerVersaoRecurso of the running executable.
[[nodiscard]] TVersaoRecurso LerVersaoRecursoPrograma();

}  // namespace plataforma
