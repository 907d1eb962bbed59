#include "brtext/extenso.h"

#include "utf8.h"

#include "brtext/texto.h"

#include <array>

namespace brtext {

namespace {

// Number words of Brazilian Portuguese, in UTF-8 from the start; indexed by
// the digit. Each table is one place of a group of three digits.
constexpr std::array<std::string_view, 10> Unidades{
    "", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
constexpr std::array<std::string_view, 10> DezADezenove{
    "dez",      "onze",      "doze",      "treze",   "quatorze",
    "quinze",   "dezesseis", "dezessete", "dezoito", "dezenove"};
constexpr std::array<std::string_view, 10> Dezenas{
    "", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
constexpr std::array<std::string_view, 10> Centenas{
    "",           "cento",      "duzentos",  "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

constexpr std::array<const std::array<std::string_view, 10>*, 4> Casas{&Unidades, &DezADezenove,
                                                                       &Dezenas, &Centenas};

constexpr std::string_view ErroDigito = "<Erro ExtensoDigito>";
constexpr std::string_view ErroExtenso = "<Erro Extenso1_999>";
constexpr std::string_view MuitoExtenso = "Valor muito extenso";
constexpr std::int64_t LimiteDezMilesimos = kLimiteExtensoDezMilesimos;

// The words of 0..999 appended to `s` (nothing for 0).
void AcrescentarGrupo(std::string& s, unsigned n) {
  if (n == 100) {
    s.append("Cem");
    return;
  }
  const unsigned c = n / 100;
  const unsigned d = n / 10 % 10;
  const unsigned u = n % 10;
  const std::size_t inicio = s.size();
  s.append(Centenas[c]);
  auto juntar = [&](std::string_view palavra) {
    if (palavra.empty()) return;
    if (s.size() > inicio) s.append(" e ");
    s.append(palavra);
  };
  if (d == 1) {
    juntar(DezADezenove[u]);
  } else {
    juntar(Dezenas[d]);
    juntar(Unidades[u]);
  }
}

// A group of three digits with its scale word, joined to the text by ", ";
// `virgula` keeps where the last such comma went.
void AcrescentarEscala(std::string& s, unsigned grupo, std::string_view singular,
                       std::string_view plural, std::size_t& virgula) {
  if (grupo == 0) return;
  if (!s.empty()) {
    virgula = s.size();
    s.append(", ");
  }
  AcrescentarGrupo(s, grupo);
  s.append(grupo == 1 ? singular : plural);
}

void AcrescentarMoeda(std::string& s, std::string_view nome) {
  if (interno::UTF8Valido(nome)) {
    s.append(nome);
  } else {
    s.append(GarantirUTF8(nome));
  }
}

bool Branco(char c) { return static_cast<unsigned char>(c) < 33; }

}  // namespace

std::string ExtensoDigito(char digito, std::uint8_t casa) {
  if (casa > 3 || digito < '0' || digito > '9') return std::string(ErroDigito);
  return std::string((*Casas[casa])[static_cast<std::size_t>(digito - '0')]);
}

std::string Extenso1_999(std::uint32_t numero) {
  if (numero > 999) return std::string(ErroExtenso);
  std::string s;
  AcrescentarGrupo(s, numero);
  return s;
}

std::string ValorPorExtenso(std::string_view singular, std::string_view plural,
                            std::int64_t dezMilesimos) {
  if (dezMilesimos > LimiteDezMilesimos) return std::string(MuitoExtenso);
  if (dezMilesimos < 50) return {};  // negative amounts too: nothing to write

  // Whole centavos, half a centavo going up, in integers so nothing is lost.
  const std::int64_t centavosTotal = (dezMilesimos + 50) / 100;
  const std::int64_t reais = centavosTotal / 100;
  const auto centavos = static_cast<unsigned>(centavosTotal % 100);

  std::string s;
  s.reserve(320);
  std::size_t virgula = std::string::npos;
  AcrescentarEscala(s, static_cast<unsigned>(reais / 1'000'000'000), " bilhão", " bilhões",
                    virgula);
  AcrescentarEscala(s, static_cast<unsigned>(reais / 1'000'000 % 1000), " milhão", " milhões",
                    virgula);
  AcrescentarEscala(s, static_cast<unsigned>(reais / 1000 % 1000), " mil", " mil", virgula);
  AcrescentarEscala(s, static_cast<unsigned>(reais % 1000), "", "", virgula);

  if (!s.empty()) {
    // The name agrees with the whole reais written, so 1,995 (two reais
    // once rounded) takes the plural like 2,00.
    if (reais == 1) {
      s.push_back(' ');
      AcrescentarMoeda(s, singular);
    } else {
      // "Um milhão de Reais": the words end in a scale of millions or billions.
      const std::string_view fim(s);
      if (fim.ends_with("ão") || fim.ends_with("ões")) s.append(" de");
      s.push_back(' ');
      AcrescentarMoeda(s, plural);
    }
  }
  AcrescentarEscala(s, centavos, " centavo", " centavos", virgula);

  // The last ", " between groups becomes " e "; a comma inside a currency
  // name is the name's own and stays.
  if (virgula != std::string::npos) s.replace(virgula, 1, " e");

  // Currency names may bring blanks or controls to either end.
  const std::string_view aparado = Aparar(s, Branco);
  if (aparado.size() < s.size()) {
    const auto de = static_cast<std::size_t>(aparado.data() - s.data());
    s.erase(de + aparado.size());
    s.erase(0, de);
  }

  // Every word that can open the text begins with an ASCII letter.
  if (!s.empty()) s[0] = MaiusculaASCII(s[0]);
  return s;
}

std::string Direita(std::string_view texto, std::int32_t deslocamento, std::int32_t quantidade) {
  const std::int64_t tamanho = interno::ContarCaracteres(texto);
  if (tamanho < deslocamento || quantidade <= 0) return {};
  const std::int64_t inicio =
      tamanho - static_cast<std::int64_t>(deslocamento) - quantidade + 2;
  return std::string(interno::Trecho(texto, inicio, quantidade));
}

std::string CompletarEsquerda(std::string_view texto, std::int32_t largura,
                              std::string_view preenchimento) {
  if (preenchimento.empty()) preenchimento = " ";
  if (largura <= 0) return {};
  const std::int64_t tamanho = interno::ContarCaracteres(texto);
  if (tamanho >= largura) return Direita(texto, 1, largura);
  // The fill is put in front whole, again and again, until the width is
  // reached; then the text is cut to its right-most `largura` characters.
  // A fill that is not UTF-8 is read as Windows-1252, as the currency names
  // are: its bytes could otherwise join with the next copy or the text into
  // fewer characters than were counted.
  std::string fillValido;
  if (!interno::UTF8Valido(preenchimento)) {
    fillValido = GarantirUTF8(preenchimento);
    preenchimento = fillValido;
  }
  const std::int64_t nFill = interno::ContarCaracteres(preenchimento);
  const std::int64_t falta = largura - tamanho;
  const std::int64_t vezes = (falta + nFill - 1) / nFill;
  std::string s;
  s.reserve(static_cast<std::size_t>(vezes) * preenchimento.size() + texto.size());
  for (std::int64_t i = 0; i < vezes; ++i) s.append(preenchimento);
  s.append(texto);
  return Direita(s, 1, largura);
}

}  // namespace brtext
