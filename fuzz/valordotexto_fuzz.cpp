// The amount read out of free text, under the Brazilian settings and under
// settings with a dot as the decimal separator. It is never negative nor
// infinite, and the text the amount field is rewritten with on leaving it
// reads back as the same amount (leaving the field twice changes nothing);
// the same for the amount in centavos.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "brtext/formato.h"
#include "comum.h"

namespace {

const brtext::ConfiguracaoFormato& Configuracao(std::uint8_t escolha) {
  static const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
  static const brtext::ConfiguracaoFormato ponto = [] {
    auto c = brtext::ConfiguracaoFormato::Brasileira();
    c.SeparadorDecimal = ".";
    c.SeparadorMilhar = ",";
    return c;
  }();
  static const brtext::ConfiguracaoFormato semMilhar = [] {
    auto c = brtext::ConfiguracaoFormato::Brasileira();
    c.SeparadorMilhar = "";
    return c;
  }();
  switch (escolha % 3) {
    case 0: return brasileira;
    case 1: return ponto;
    default: return semMilhar;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  fuzz::Entrada e(dados, tamanho);
  const auto& cfg = Configuracao(e.Byte());
  const std::string_view texto = e.Resto();

  const double valor = brtext::ValorDoTexto(texto, cfg);
  FUZZ_EXIGIR(std::isfinite(valor) && valor >= 0, texto);

  const std::string saida = brtext::FormatarNumero("#,##0.00", valor, cfg);
  const double relido = brtext::ValorDoTexto(saida, cfg);
  // Past 255 kept characters the text reads as nothing at all.
  if (saida.size() < 255) {
    FUZZ_EXIGIR(brtext::FormatarNumero("#,##0.00", relido, cfg) == saida, saida);
  }

  // The amount in centavos: never negative, and its own formatting reads
  // back as the same amount.
  const auto centavos = brtext::CentavosDoTexto(texto, cfg);
  if (centavos) {
    FUZZ_EXIGIR(*centavos >= 0, texto);
    const std::string escrito = brtext::FormatarCentavos(*centavos, cfg);
    FUZZ_EXIGIR(brtext::CentavosDoTexto(escrito, cfg) == centavos, escrito);
  }
  return 0;
}
