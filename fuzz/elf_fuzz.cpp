// The version note reader on any file: the input is the file, handed to
// LerVersaoArquivo through a memory file so that no disk is touched.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "brtext/versao.h"
#include "comum.h"

namespace {

int ArquivoEmMemoria() {
  static const int fd = [] {
    const int f = memfd_create("fuzz-elf", MFD_CLOEXEC);
    if (f < 0) {
      std::perror("memfd_create");
      std::abort();
    }
    return f;
  }();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const int fd = ArquivoEmMemoria();
  if (ftruncate(fd, 0) != 0) std::abort();
  std::size_t escritos = 0;
  while (escritos < tamanho) {
    const ssize_t n = pwrite(fd, dados + escritos, tamanho - escritos, static_cast<off_t>(escritos));
    if (n <= 0) std::abort();
    escritos += static_cast<std::size_t>(n);
  }
  static const std::string caminho = "/proc/self/fd/" + std::to_string(fd);

  brtext::TVersaoArquivo versao{1, 1};
  brtext::LerVersaoArquivo(caminho, versao);
  brtext::TVersaoArquivo denovo;
  brtext::LerVersaoArquivo(caminho, denovo);
  FUZZ_EXIGIR(versao.ParteAlta == denovo.ParteAlta && versao.ParteBaixa == denovo.ParteBaixa,
              "two readings of one file differ");
  // Too short for an ELF header: no version at all.
  if (tamanho < 52) FUZZ_EXIGIR(versao.ParteAlta == 0 && versao.ParteBaixa == 0, "short file");
  (void)brtext::VersaoTexto(versao, true);
  return 0;
}
