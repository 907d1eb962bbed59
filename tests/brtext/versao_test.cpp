#include "brtext/versao.h"

#include "versao_interno.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace brtext;
namespace fs = std::filesystem;

namespace {

TVersaoArquivo Ler(const std::string& arquivo) {
  TVersaoArquivo v{0xDEAD, 0xBEEF};  // must be overwritten, also on failure
  LerVersaoArquivo(arquivo, v);
  return v;
}

bool Zeros(const TVersaoArquivo& v) { return v.ParteAlta == 0 && v.ParteBaixa == 0; }

std::vector<unsigned char> Conteudo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Gravar(const fs::path& p, const std::vector<unsigned char>& b, std::size_t n) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(n));
}

// A file in memory, named through /proc: the loops below write thousands of
// variants, and a disk makes that slow.
class ArquivoMemoria {
 public:
  ArquivoMemoria() : fd_(memfd_create("brtext-elf", MFD_CLOEXEC)) {}
  ~ArquivoMemoria() {
    if (fd_ >= 0) close(fd_);
  }
  ArquivoMemoria(const ArquivoMemoria&) = delete;
  ArquivoMemoria& operator=(const ArquivoMemoria&) = delete;

  // The file's name after writing the first `n` bytes of `b` into it.
  std::string Gravar(const std::vector<unsigned char>& b, std::size_t n) {
    EXPECT_EQ(ftruncate(fd_, 0), 0);
    EXPECT_EQ(pwrite(fd_, b.data(), n, 0), static_cast<ssize_t>(n));
    return "/proc/self/fd/" + std::to_string(fd_);
  }
  std::string Gravar(const std::vector<unsigned char>& b) { return Gravar(b, b.size()); }

 private:
  int fd_;
};

class Pasta : public testing::Test {
 protected:
  void SetUp() override {
    char modelo[] = "/tmp/brtext-versao-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    pasta_ = modelo;
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(pasta_, e);
  }
  fs::path pasta_;
};

// A minimal ELF file with one note section and one PT_NOTE segment over a
// foreign note followed by ours; every field can be spoilt afterwards.
struct ELF {
  bool elf64 = true;
  bool grande = false;  // big endian
  bool comSecoes = true;
  bool comSegmentos = true;
  std::uint32_t alta = 0x00010002;
  std::uint32_t baixa = 0x00000001;

  std::vector<unsigned char> b;
  std::size_t notas = 0, tamanhoNotas = 0, shoff = 0, phoff = 0, descritor = 0;

  void Por(std::size_t pos, std::uint64_t v, std::size_t n) {
    if (b.size() < pos + n) b.resize(pos + n);
    for (std::size_t i = 0; i < n; ++i) {
      const auto byte = static_cast<unsigned char>(v >> (8 * i));
      b[grande ? pos + n - 1 - i : pos + i] = byte;
    }
  }
  void Texto(std::size_t pos, std::string_view s) {
    if (b.size() < pos + s.size()) b.resize(pos + s.size());
    for (std::size_t i = 0; i < s.size(); ++i) b[pos + i] = static_cast<unsigned char>(s[i]);
  }

  std::vector<unsigned char> Montar() {
    b.assign(elf64 ? 64 : 52, 0);
    Texto(0, "\x7F" "ELF");
    b[4] = elf64 ? 2 : 1;
    b[5] = grande ? 2 : 1;
    b[6] = 1;
    // notes: GNU build-id-like note, then ours
    notas = 128;
    std::size_t p = notas;
    Por(p, 4, 4), Por(p + 4, 4, 4), Por(p + 8, 3, 4), Texto(p + 12, std::string("GNU\0", 4));
    Por(p + 16, 0x12345678, 4);
    p += 20;
    Por(p, 8, 4), Por(p + 4, 8, 4), Por(p + 8, 1, 4), Texto(p + 12, std::string("Quarvel\0", 8));
    descritor = p + 20;
    Por(descritor, alta, 4), Por(descritor + 4, baixa, 4);
    tamanhoNotas = descritor + 8 - notas;
    // program headers
    phoff = 64 + 8;
    const std::size_t phsz = elf64 ? 56 : 32;
    if (comSegmentos) {
      Por(phoff, 4, 4);  // PT_NOTE
      if (elf64) {
        Por(phoff + 8, notas, 8), Por(phoff + 32, tamanhoNotas, 8), Por(phoff + 48, 4, 8);
      } else {
        Por(phoff + 4, notas, 4), Por(phoff + 16, tamanhoNotas, 4), Por(phoff + 28, 4, 4);
      }
    }
    // section headers: the null section and the notes
    shoff = 256;
    const std::size_t shsz = elf64 ? 64 : 40;
    if (comSecoes) {
      b.resize(shoff + 2 * shsz, 0);
      const std::size_t s = shoff + shsz;
      Por(s + 4, 7, 4);  // SHT_NOTE
      if (elf64) {
        Por(s + 24, notas, 8), Por(s + 32, tamanhoNotas, 8), Por(s + 48, 4, 8);
      } else {
        Por(s + 16, notas, 4), Por(s + 20, tamanhoNotas, 4), Por(s + 32, 4, 4);
      }
    }
    // header fields
    if (elf64) {
      Por(32, comSegmentos ? phoff : 0, 8), Por(40, comSecoes ? shoff : 0, 8);
      Por(54, phsz, 2), Por(56, comSegmentos ? 1 : 0, 2);
      Por(58, shsz, 2), Por(60, comSecoes ? 2 : 0, 2);
    } else {
      Por(28, comSegmentos ? phoff : 0, 4), Por(32, comSecoes ? shoff : 0, 4);
      Por(42, phsz, 2), Por(44, comSegmentos ? 1 : 0, 2);
      Por(46, shsz, 2), Por(48, comSecoes ? 2 : 0, 2);
    }
    return b;
  }
};

}  // namespace

// ---- the text ----

TEST(VersaoTexto, Tabela) {
  EXPECT_EQ(VersaoTexto({65538, 1}, true), "1.2.0.1");
  EXPECT_EQ(VersaoTexto({65538, 1}, false), "1.2.0");
  EXPECT_EQ(VersaoTexto({65538, 0x0003FFFF}, false), "1.2.3");
  EXPECT_EQ(VersaoTexto({0xFFFFFFFF, 0xFFFFFFFF}, true), "65535.65535.65535.65535");
  EXPECT_EQ(VersaoTexto({}, true), "0.0.0.0");
  EXPECT_EQ(VersaoTexto({}, false), "0.0.0");
  EXPECT_EQ(VersaoTexto({0x000A0000, 0x00640000}, true), "10.0.100.0");
}

// ---- executables built with and without the note ----

// The test program carries the project's version, as the program does.
TEST(LerVersao, OProprioPrograma) {
  std::uint32_t parte[4] = {0, 0, 0, 0};
  std::istringstream projeto(RECIBO_VERSAO_PROJETO);
  for (std::uint32_t& p : parte) {
    projeto >> p;
    if (projeto.get() != '.') break;
  }
  std::ostringstream esperado;
  esperado << parte[0] << '.' << parte[1] << '.' << parte[2] << '.' << parte[3];

  TVersaoArquivo v{7, 7};
  LerVersaoPrograma(v);
  EXPECT_EQ(VersaoTexto(v, true), esperado.str());
  EXPECT_EQ(v.ParteAlta, parte[0] << 16 | parte[1]);
  EXPECT_EQ(v.ParteBaixa, parte[2] << 16 | parte[3]);
}

TEST(LerVersao, ExecutaveisDeTeste) {
  EXPECT_EQ(VersaoTexto(Ler(RECIBO_VERSAO_MAXIMA), true), "65535.65535.65535.65535");
  EXPECT_TRUE(Zeros(Ler(RECIBO_VERSAO_AUSENTE)));
}

TEST(LerVersao, NomesSemArquivoDaoZeros) {
  for (const std::string& nome : {std::string(), std::string("/nao/existe/recibo"),
                                 std::string("/tmp"), std::string("/dev/null"),
                                 std::string("/proc/self/exe\0x", 16)}) {
    EXPECT_TRUE(Zeros(Ler(nome))) << '"' << nome << '"';
  }
}

TEST_F(Pasta, FifoNaoBloqueia) {
  const fs::path fifo = pasta_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(Zeros(Ler(fifo)));
}

TEST_F(Pasta, NaoELF) {
  const std::vector<unsigned char> texto = {'[', 'C', 'o', 'n', 'f', 'i', 'g', ']', '\n'};
  Gravar(pasta_ / "recibo.ini", texto, texto.size());
  EXPECT_TRUE(Zeros(Ler(pasta_ / "recibo.ini")));
  std::vector<unsigned char> quase(4096, 0);
  quase[0] = 0x7F, quase[1] = 'E', quase[2] = 'L', quase[3] = 'F', quase[4] = 3, quase[5] = 1;
  Gravar(pasta_ / "classe3", quase, quase.size());
  EXPECT_TRUE(Zeros(Ler(pasta_ / "classe3")));
}

// Cut short anywhere, the real executable gives either zeros or its whole
// version (the note lies before the section headers), never part of it.
TEST(LerVersao, CopiaTruncada) {
  const auto b = Conteudo(RECIBO_VERSAO_MAXIMA);
  ASSERT_GT(b.size(), 1000U);
  ArquivoMemoria arquivo;
  int comVersao = 0;
  for (std::size_t n = 0; n < b.size(); n += (n < 256 ? 1 : 13)) {
    const TVersaoArquivo v = Ler(arquivo.Gravar(b, n));
    const bool inteira = v.ParteAlta == 0xFFFFFFFF && v.ParteBaixa == 0xFFFFFFFF;
    ASSERT_TRUE(Zeros(v) || inteira) << n << " bytes: " << VersaoTexto(v, true);
    comVersao += inteira;
    if (n < 64) {
      ASSERT_TRUE(Zeros(v)) << n << " bytes";
    }
  }
  EXPECT_GT(comVersao, 0) << "the PT_NOTE segment should be found without section headers";
}

// ---- hand-made ELF files ----

struct LinhaELF {
  const char* nome;
  bool elf64, grande, secoes, segmentos;
};

class FormatosELF : public testing::TestWithParam<LinhaELF> {};

TEST_P(FormatosELF, LeAVersao) {
  const auto& l = GetParam();
  ELF e;
  e.elf64 = l.elf64, e.grande = l.grande, e.comSecoes = l.secoes, e.comSegmentos = l.segmentos;
  e.alta = 0x00030004, e.baixa = 0x00050006;
  ArquivoMemoria arquivo;
  EXPECT_EQ(VersaoTexto(Ler(arquivo.Gravar(e.Montar())), true), "3.4.5.6");
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, FormatosELF,
    testing::ValuesIn(std::vector<LinhaELF>{
        {"elf64_le", true, false, true, true},
        {"elf64_be", true, true, true, true},
        {"elf32_le", false, false, true, true},
        {"elf32_be", false, true, true, true},
        {"elf64_so_secoes", true, false, true, false},
        {"elf64_so_segmentos", true, false, false, true},
        {"elf32_be_so_segmentos", false, true, false, true},
    }),
    [](const auto& i) { return std::string(i.param.nome); });

// Hostile headers: each spoilt field leads nowhere, and the reading gives zeros.
TEST(LerVersao, CabecalhosMaliciosos) {
  ArquivoMemoria arquivo;
  struct Estrago {
    const char* nome;
    void (*aplicar)(ELF&);
  };
  const Estrago estragos[] = {
      {"shoff_no_fim", [](ELF& e) { e.Por(40, UINT64_MAX - 10, 8); }},
      {"shnum_enorme_e_shoff_fora", [](ELF& e) { e.Por(60, 0xFFFF, 2), e.Por(40, 1u << 30, 8); }},
      {"shentsize_pequeno", [](ELF& e) { e.Por(58, 8, 2); }},
      {"sh_offset_fora", [](ELF& e) { e.Por(e.shoff + 64 + 24, UINT64_MAX, 8); }},
      {"sh_size_enorme", [](ELF& e) { e.Por(e.shoff + 64 + 32, UINT64_MAX, 8); }},
      {"namesz_enorme", [](ELF& e) { e.Por(e.descritor - 20, 0xFFFFFFFF, 4); }},
      {"descsz_enorme", [](ELF& e) { e.Por(e.descritor - 16, 0xFFFFFFFF, 4); }},
      {"descsz_maior", [](ELF& e) { e.Por(e.descritor - 16, 12, 4); }},
      {"namesz_nove", [](ELF& e) { e.Por(e.descritor - 20, 9, 4); }},
      {"nome_outro", [](ELF& e) { e.Texto(e.descritor - 8, "Quarvex"); }},
      {"tipo_outro", [](ELF& e) { e.Por(e.descritor - 12, 2, 4); }},
      {"primeira_nota_enorme", [](ELF& e) { e.Por(e.notas + 4, 0xFFFFFFF0, 4); }},
      {"classe_zero", [](ELF& e) { e.b[4] = 0; }},
      {"ordem_tres", [](ELF& e) { e.b[5] = 3; }},
  };
  for (const auto& estrago : estragos) {
    ELF e;
    e.Montar();
    // Only the section headers lead to the note unless the segment is also spoilt.
    e.Por(32, 0, 8);
    estrago.aplicar(e);
    EXPECT_TRUE(Zeros(Ler(arquivo.Gravar(e.b)))) << estrago.nome;
  }
}

// Random bytes over the headers and notes (never the descriptor itself): the
// version read is the right one or zeros.
TEST(LerVersao, BytesAoAcaso) {
  ArquivoMemoria arquivo;
  for (const bool elf64 : {true, false}) {
    ELF e;
    e.elf64 = elf64;
    const auto original = e.Montar();
    std::mt19937 gerador(elf64 ? 17 : 23);
    std::uniform_int_distribution<std::size_t> pos(0, original.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> quantos(1, 6);
    for (int i = 0; i < 3000; ++i) {
      auto b = original;
      for (int k = quantos(gerador); k > 0; --k) {
        const std::size_t p = pos(gerador);
        if (p >= e.descritor && p < e.descritor + 8) continue;
        b[p] = static_cast<unsigned char>(byte(gerador));
      }
      const TVersaoArquivo v = Ler(arquivo.Gravar(b));
      ASSERT_TRUE(Zeros(v) || (v.ParteAlta == e.alta && v.ParteBaixa == e.baixa))
          << "round " << i << ": " << VersaoTexto(v, true);
    }
  }
}

// Headers that name one large note region again and again (65,535 of them
// would make a 5 MB file): each byte of the file is examined a bounded
// number of times, and our note after them is still found.
TEST(LerVersao, NotasRepetidasLidasUmaVez) {
  ArquivoMemoria arquivo;
  constexpr std::uint64_t kNotas = 1 << 20;  // foreign notes, all empty (zeros)
  constexpr std::uint64_t kRepeticoes = 2000;
  for (const bool secoes : {true, false}) {
    ELF e;
    e.comSecoes = secoes;
    e.comSegmentos = !secoes;
    e.Montar();
    // Ours, as Montar wrote it, at its own place; the large region after the file.
    const std::uint64_t nossa = e.descritor - 20;
    const std::uint64_t regiao = e.b.size();
    const std::uint64_t cabecalhos = regiao + kNotas;
    e.b.resize(cabecalhos, 0);
    const std::uint64_t tamanho = secoes ? 64 : 56;
    for (std::uint64_t i = 0; i <= kRepeticoes; ++i) {
      const std::uint64_t h = cabecalhos + i * tamanho;
      const bool ultima = i == kRepeticoes;
      e.Por(h + tamanho - 1, 0, 1);  // the rest of the header stays zero
      if (secoes) {
        e.Por(h + 4, 7, 4);  // SHT_NOTE
        e.Por(h + 24, ultima ? nossa : regiao, 8), e.Por(h + 32, ultima ? 28 : kNotas, 8);
        e.Por(h + 48, 4, 8);
      } else {
        e.Por(h, 4, 4);  // PT_NOTE
        e.Por(h + 8, ultima ? nossa : regiao, 8), e.Por(h + 32, ultima ? 28 : kNotas, 8);
        e.Por(h + 48, 4, 8);
      }
    }
    if (secoes) {
      e.Por(40, cabecalhos, 8), e.Por(60, kRepeticoes + 1, 2), e.Por(32, 0, 8);
    } else {
      e.Por(32, cabecalhos, 8), e.Por(56, kRepeticoes + 1, 2), e.Por(40, 0, 8);
    }
    const TVersaoArquivo v = Ler(arquivo.Gravar(e.b));
    EXPECT_EQ(v.ParteAlta, e.alta) << (secoes ? "sections" : "segments");
    EXPECT_EQ(v.ParteBaixa, e.baixa) << (secoes ? "sections" : "segments");
    EXPECT_LE(plataforma::interno::BytesDeNotasExaminados(), 2 * e.b.size())
        << (secoes ? "sections" : "segments");
  }
}
