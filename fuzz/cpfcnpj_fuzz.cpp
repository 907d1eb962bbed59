// CPF/CNPJ texts: validation and masks on any bytes. A valid text stays
// valid once masked, and its mask is kept by masking again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "brtext/cpfcnpj.h"
#include "brtext/texto.h"
#include "comum.h"

// Cuts the input into three parameter bytes and a text, then checks the validators and mask
// functions against one another, with no table of expected answers. What the validators say of the
// text decides which promises about its masks apply. An input under three bytes still runs, with
// zeros for the absent bytes and an empty text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  fuzz::Entrada e(dados, tamanho);
  const std::uint8_t inicio = e.Byte();
  const std::uint8_t fim = e.Byte();
  const std::uint8_t primeiro = e.Byte();
  const std::string_view texto = e.Resto();

  // The bounds are tied neither to the text's length nor to each other. The third byte's top bit
  // withholds the last argument: 0x85 passes no value, 0x05 passes 5.
  const char digito = brtext::DigitoModulo11(texto, inicio, fim,
                                             (primeiro & 0x80) ? std::optional<std::uint8_t>{}
                                                               : std::optional<std::uint8_t>{primeiro});
  FUZZ_EXIGIR(digito >= '0' && digito <= '9', texto);

  const bool cpf = brtext::CPFValido(texto);
  const bool cnpj = brtext::CNPJValido(texto);
  const bool algum = brtext::CPFOuCNPJValido(texto);
  FUZZ_EXIGIR(algum == (cpf || cnpj), texto);

  const std::string mascaraCPF = brtext::FormatarCPF(texto);
  const std::string mascaraCNPJ = brtext::FormatarCNPJ(texto);
  const std::string mascara = brtext::FormatarCPFOuCNPJ(texto);
  if (fuzz::UTF8Valido(texto)) {
    FUZZ_EXIGIR(fuzz::UTF8Valido(mascaraCPF), mascaraCPF);
    FUZZ_EXIGIR(fuzz::UTF8Valido(mascaraCNPJ), mascaraCNPJ);
    FUZZ_EXIGIR(fuzz::UTF8Valido(mascara), mascara);
  }
  if (algum) {
    FUZZ_EXIGIR(brtext::CPFOuCNPJValido(mascara), mascara);
    FUZZ_EXIGIR(brtext::FormatarCPFOuCNPJ(mascara) == mascara, mascara);
  }
  if (cpf) FUZZ_EXIGIR(brtext::CPFValido(mascaraCPF), mascaraCPF);
  if (cnpj) FUZZ_EXIGIR(brtext::CNPJValido(mascaraCNPJ), mascaraCNPJ);
  return 0;
}
