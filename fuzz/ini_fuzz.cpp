// The settings file on any bytes. A file read and written unchanged keeps
// its bytes; a value set reads back, before and after the file is written
// and read again.
//
// The class keeps lines without their line ends and writes LF after each
// one, so the bytes are compared only for files of LF lines (each ended);
// values are checked wherever the file can hold them as they are: UTF-8
// without line breaks or NULs (blanks at the ends and quotes are written
// quoted, so they come back).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QFile>

#include "comum.h"
#include "i18n/mensagens.h"
#include "nucleo/arquivoini.h"

namespace {

constexpr const char* kChaves[] = {"Local", "Emitente", "CPF/CNPJ", "Endereço"};

// A folder of its own for the run, removed at exit (the name is never
// destroyed, so the exit handler can still read it).
const std::string& Pasta() {
  static const std::string* const pasta = [] {
    auto* modelo = new std::string(std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp");
    *modelo += "/fuzz-ini-XXXXXX";
    if (mkdtemp(modelo->data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return modelo;
  }();
  static const bool limpeza = [] {
    std::atexit([] {
      std::error_code erro;
      std::filesystem::remove_all(*pasta, erro);
    });
    return true;
  }();
  (void)limpeza;
  return *pasta;
}

void Escrever(const std::string& caminho, std::string_view bytes) {
  QFile f(QString::fromStdString(caminho));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
    std::abort();
}

std::string Ler(const std::string& caminho) {
  QFile f(QString::fromStdString(caminho));
  if (!f.open(QIODevice::ReadOnly)) std::abort();
  return f.readAll().toStdString();
}

bool SoLinhasLF(std::string_view s) {
  return s.find('\r') == std::string_view::npos && (s.empty() || s.back() == '\n');
}

// A value set reads back as it was unless it holds a line break or a NUL
// (the file is one line an entry: they become blanks) or is not UTF-8 (read
// back through the encoding guess).
bool Representavel(std::string_view v) {
  return fuzz::UTF8Valido(v) && v.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  fuzz::Entrada e(dados, tamanho);
  const std::uint8_t escolha = e.Byte();
  const std::string_view valor = e.Ate('\0');
  const std::string_view conteudo = e.Resto();
  const std::string caminho = Pasta() + "/recibo.ini";
  Escrever(caminho, conteudo);

  try {
    nucleo::TArquivoIni ini(caminho);
    const char* chave = kChaves[escolha % 4];
    const std::string antes = ini.LerTexto("Config", chave, "");
    (void)antes;

    ini.Gravar();
    if (SoLinhasLF(conteudo)) FUZZ_EXIGIR(Ler(caminho) == conteudo, "rewrite changed the bytes");

    ini.EscreverTexto("Config", chave, valor);
    const bool checar = Representavel(valor);
    if (checar) FUZZ_EXIGIR(ini.LerTexto("Config", chave, "?") == valor, valor);
    ini.Gravar();
    const nucleo::TArquivoIni relido(caminho);
    if (checar) FUZZ_EXIGIR(relido.LerTexto("Config", chave, "?") == valor, valor);
  } catch (const nucleo::ErroExecucao&) {
    // A file that cannot be read or written: the message is the behaviour.
  }
  return 0;
}
