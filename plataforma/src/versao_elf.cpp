// The version note, as cmake/NotaVersao.cmake writes it into an executable:
// an ELF note (in a section of type SHT_NOTE, ".note.quarvel.versao") of name
// "Quarvel", type 1 and a descriptor of two 32-bit words in the file's byte
// order, ParteAlta then ParteBaixa.
//
// The file is read with bounds checks on every offset and size it gives, so a
// truncated or hostile file only ever yields zeros.
#include "plataforma/plataforma.h"
#include "versao_interno.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace plataforma {

namespace {

constexpr std::string_view NomeNota{"Quarvel\0", 8};
constexpr std::uint32_t TipoNota = 1;
constexpr std::uint32_t SHT_NOTE = 7;
constexpr std::uint32_t PT_NOTE = 4;
// Limits against hostile headers: no executable of ours comes near them.
constexpr std::uint64_t MaxSecoes = 1U << 16;
constexpr std::uint64_t MaxNotas = 1U << 20;  // bytes of one note section or segment

// The file to read, with its size taken once: every read is checked against it.
class Arquivo {
 public:
  explicit Arquivo(const std::string& nome)
      : arquivo_(Abrir(nome, TAbertura{.acesso = Acesso::Leitura, .semBloquear = true})) {
    if (!arquivo_.Aberto()) return;
    const auto info = arquivo_.Info();
    if (!info || info->tipo != TipoArquivo::Regular) {
      arquivo_ = {};
      return;
    }
    tamanho_ = info->tamanho;
  }

  [[nodiscard]] bool Aberto() const { return arquivo_.Aberto(); }
  [[nodiscard]] std::uint64_t Tamanho() const { return tamanho_; }

  // Exactly `n` bytes at `pos`, or false.
  bool Ler(std::uint64_t pos, void* destino, std::uint64_t n) const {
    if (!Aberto() || pos > tamanho_ || n > tamanho_ - pos) return false;
    return arquivo_.LerTudoEm(pos, destino, static_cast<std::size_t>(n));
  }

 private:
  TArquivo arquivo_;
  std::uint64_t tamanho_ = 0;
};

// Integers of the file's byte order out of a buffer; out-of-range reads give 0.
struct Ordem {
  bool grande = false;  // big endian

  [[nodiscard]] std::uint64_t Ler(const unsigned char* b, std::size_t tamanhoB, std::size_t pos,
                                  std::size_t n) const {
    if (pos > tamanhoB || n > tamanhoB - pos) return 0;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char byte = b[pos + (grande ? i : n - 1 - i)];
      v = (v << 8) | byte;
    }
    return v;
  }
};

std::uint64_t Alinhar(std::uint64_t v, std::uint64_t a) { return (v + (a - 1)) / a * a; }

thread_local std::uint64_t bytesExaminados = 0;

// Looks for our note among the notes of one section or segment. `orcamento`
// is what the pass over the headers may still read of notes: the sections
// (or segments) of a real file do not overlap, so all of them fit in the
// file's size; a file whose headers name one region again and again is
// read no more than once over.
bool ProcurarNota(const Arquivo& arq, const Ordem& ordem, std::uint64_t deslocamento,
                  std::uint64_t tamanho, std::uint64_t alinhamento, std::uint64_t& orcamento,
                  TVersaoRecurso& versao) {
  if (tamanho < 12 || tamanho > MaxNotas || tamanho > orcamento) return false;
  orcamento -= tamanho;
  bytesExaminados += tamanho;
  std::vector<unsigned char> b(static_cast<std::size_t>(tamanho));
  if (!arq.Ler(deslocamento, b.data(), tamanho)) return false;
  const std::uint64_t a = alinhamento == 8 ? 8 : 4;
  std::uint64_t pos = 0;
  while (tamanho - pos >= 12) {
    const std::uint64_t nome = ordem.Ler(b.data(), b.size(), pos, 4);
    const std::uint64_t desc = ordem.Ler(b.data(), b.size(), pos + 4, 4);
    const std::uint64_t tipo = ordem.Ler(b.data(), b.size(), pos + 8, 4);
    pos += 12;
    if (nome > tamanho - pos) return false;
    const std::string_view textoNome(reinterpret_cast<const char*>(b.data() + pos), nome);
    pos = Alinhar(pos + nome, a);
    if (pos > tamanho || desc > tamanho - pos) return false;
    // Exact sizes: a note that only resembles ours is skipped, not misread.
    if (textoNome == NomeNota && tipo == TipoNota && desc == 8) {
      versao.ParteAlta = static_cast<std::uint32_t>(ordem.Ler(b.data(), b.size(), pos, 4));
      versao.ParteBaixa = static_cast<std::uint32_t>(ordem.Ler(b.data(), b.size(), pos + 4, 4));
      return true;
    }
    pos = Alinhar(pos + desc, a);
    if (pos > tamanho) return false;
  }
  return false;
}

void LerELF(const Arquivo& arq, TVersaoRecurso& versao) {
  std::array<unsigned char, 64> cab{};
  if (!arq.Ler(0, cab.data(), 52)) return;
  if (cab[0] != 0x7F || cab[1] != 'E' || cab[2] != 'L' || cab[3] != 'F') return;
  const bool elf64 = cab[4] == 2;
  if (cab[4] != 1 && !elf64) return;
  if (cab[5] != 1 && cab[5] != 2) return;
  if (elf64 && !arq.Ler(0, cab.data(), 64)) return;
  const Ordem ordem{cab[5] == 2};
  auto campo = [&](std::size_t pos, std::size_t n) { return ordem.Ler(cab.data(), cab.size(), pos, n); };

  const std::uint64_t phoff = elf64 ? campo(32, 8) : campo(28, 4);
  const std::uint64_t shoff = elf64 ? campo(40, 8) : campo(32, 4);
  const std::uint64_t phentsize = elf64 ? campo(54, 2) : campo(42, 2);
  std::uint64_t phnum = elf64 ? campo(56, 2) : campo(44, 2);
  const std::uint64_t shentsize = elf64 ? campo(58, 2) : campo(46, 2);
  std::uint64_t shnum = elf64 ? campo(60, 2) : campo(48, 2);
  const std::size_t tamSecao = elf64 ? 64 : 40;
  const std::size_t tamPrograma = elf64 ? 56 : 32;

  // Section headers: every SHT_NOTE section.
  if (shoff != 0 && shentsize >= tamSecao) {
    std::array<unsigned char, 64> sh{};
    auto cabecalho = [&](std::uint64_t i) {
      if (i > (UINT64_MAX - shoff) / shentsize) return false;
      return arq.Ler(shoff + i * shentsize, sh.data(), tamSecao);
    };
    auto s = [&](std::size_t pos, std::size_t n) { return ordem.Ler(sh.data(), sh.size(), pos, n); };
    // More than 0xff00 sections: the count is in the size of section 0.
    if (shnum == 0 && cabecalho(0)) shnum = elf64 ? s(32, 8) : s(20, 4);
    if (shnum > MaxSecoes) shnum = MaxSecoes;
    std::uint64_t orcamento = arq.Tamanho();
    for (std::uint64_t i = 0; i < shnum; ++i) {
      if (!cabecalho(i)) break;
      if (s(4, 4) != SHT_NOTE) continue;
      const std::uint64_t off = elf64 ? s(24, 8) : s(16, 4);
      const std::uint64_t tam = elf64 ? s(32, 8) : s(20, 4);
      const std::uint64_t alin = elf64 ? s(48, 8) : s(32, 4);
      if (ProcurarNota(arq, ordem, off, tam, alin, orcamento, versao)) return;
    }
  }

  // A file whose section headers were stripped still has its PT_NOTE segments.
  if (phoff != 0 && phentsize >= tamPrograma) {
    std::array<unsigned char, 56> ph{};
    auto p = [&](std::size_t pos, std::size_t n) { return ordem.Ler(ph.data(), ph.size(), pos, n); };
    if (phnum > MaxSecoes) phnum = MaxSecoes;
    std::uint64_t orcamento = arq.Tamanho();
    for (std::uint64_t i = 0; i < phnum; ++i) {
      if (i > (UINT64_MAX - phoff) / phentsize) break;
      if (!arq.Ler(phoff + i * phentsize, ph.data(), tamPrograma)) break;
      if (p(0, 4) != PT_NOTE) continue;
      const std::uint64_t off = elf64 ? p(8, 8) : p(4, 4);
      const std::uint64_t tam = elf64 ? p(32, 8) : p(16, 4);
      const std::uint64_t alin = elf64 ? p(48, 8) : p(28, 4);
      if (ProcurarNota(arq, ordem, off, tam, alin, orcamento, versao)) return;
    }
  }
}

}  // namespace

std::uint64_t interno::BytesDeNotasExaminados() { return bytesExaminados; }

TVersaoRecurso LerVersaoRecurso(std::string_view arquivo) {
  bytesExaminados = 0;
  if (arquivo.empty() || arquivo.find('\0') != std::string_view::npos) return {};
  const Arquivo arq{std::string(arquivo)};
  if (!arq.Aberto()) return {};
  TVersaoRecurso versao;
  LerELF(arq, versao);
  return versao;
}

// The running file itself, even when its name has been removed or replaced.
TVersaoRecurso LerVersaoRecursoPrograma() { return LerVersaoRecurso("/proc/self/exe"); }

}  // namespace plataforma
