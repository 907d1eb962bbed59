#include "brtext/formato.h"

#include "brtext/texto.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace brtext {

ConfiguracaoFormato ConfiguracaoFormato::Brasileira() {
  ConfiguracaoFormato c;  // its separators are the Brazilian ones: "," and "."
  c.SeparadorData = '/';
  c.FormatoDataCurta = "dd/mm/yyyy";
  // The quotes around " de " are needed: outside them its "d" would be read as a day token and
  // written as a number.
  c.FormatoDataLonga = "dddd, d' de 'mmmm' de 'yyyy";
  // As the pt_BR locale writes them: lower case, weekdays with "-feira".
  c.NomesMeses = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  c.NomesMesesCurtos = {"jan", "fev", "mar", "abr", "mai", "jun",
                        "jul", "ago", "set", "out", "nov", "dez"};
  // Indexed directly by the result of DiaDaSemana, where 0 is Sunday, so the order must not
  // change.
  c.NomesDias = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                 "quinta-feira", "sexta-feira",   "sábado"};
  c.NomesDiasCurtos = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  return c;
}

// Built on the first call, so it can be used while other static objects are still being
// initialised. That first construction is thread safe, but changes made later through the
// reference have no lock and must not overlap with readers.
ConfiguracaoFormato& FormatoPadrao() {
  static ConfiguracaoFormato padrao = ConfiguracaoFormato::Brasileira();
  return padrao;
}

namespace {

// ---- numbers under a mask ----

// The sections of a mask split at ';' outside quotes: positive, negative, zero.
std::array<std::string_view, 3> Secoes(std::string_view mascara, int& quantas) {
  std::array<std::string_view, 3> s{};
  quantas = 0;
  std::size_t inicio = 0;
  char aspa = '\0';
  for (std::size_t i = 0; i <= mascara.size(); ++i) {
    // A ';' is imagined past the end so that the last section is closed by the same code as the
    // others.
    const char c = i < mascara.size() ? mascara[i] : ';';
    if (aspa != '\0') {
      if (c == aspa) aspa = '\0';
      // Inside quotes a ';' is plain text. At the end of the mask the loop goes on to the split,
      // so a quote left open still yields its section.
      if (i < mascara.size()) continue;
    } else if (c == '"' || c == '\'') {
      aspa = c;
      continue;
    }
    if (c == ';') {
      if (quantas < 3) s[static_cast<std::size_t>(quantas++)] = mascara.substr(inicio, i - inicio);
      inicio = i + 1;
    }
  }
  return s;
}

// What one section asks for, counted before anything is written. "#,##0.0#" gives inteiros 4,
// minInteiros 1, decimais 2, minDecimais 1, with agrupar and temPonto set.
struct Layout {
  int inteiros = 0;       // integer placeholders
  int minInteiros = 0;    // from the first '0' of the integer part
  int decimais = 0;       // decimal placeholders
  int minDecimais = 0;    // up to the last '0' of the decimal part
  bool agrupar = false;
  bool temPonto = false;
};

// Skips quoted text by the same rule as Escrever; the two walks must agree on which characters are
// placeholders, or digits would land in the wrong places.
Layout Analisar(std::string_view secao) {
  Layout l;
  bool vistoZero = false;
  char aspa = '\0';
  for (const char c : secao) {
    if (aspa != '\0') {
      if (c == aspa) aspa = '\0';
      continue;
    }
    switch (c) {
      case '"':
      case '\'':
        aspa = c;
        break;
      case '0':
      case '#':
        if (!l.temPonto) {
          ++l.inteiros;
          if (c == '0') vistoZero = true;
          // Once a '0' has been seen, each later '#' of the integer part counts as obligatory too:
          // "0##" demands three digits.
          if (vistoZero) ++l.minInteiros;
        } else {
          ++l.decimais;
          // Takes the count so far, so a '#' lying before a '0' becomes obligatory: ".#0" demands
          // two decimals.
          if (c == '0') l.minDecimais = l.decimais;
        }
        break;
      case ',':
        if (!l.temPonto) l.agrupar = true;
        break;
      case '.':
        l.temPonto = true;
        break;
      default:
        break;
    }
  }
  return l;
}

// |valor| rounded half away from zero to `casas` decimals, from its exact
// decimal expansion (a double has at most 1074 fractional digits).
void Arredondar(double valor, int casas, std::string& inteiro, std::string& fracao) {
  static constexpr int Exato = 1075;
  // The largest double has 309 integer digits; 330 leaves room for them and the point besides the
  // fraction.
  std::vector<char> buf(330 + Exato);
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(valor),
                               std::chars_format::fixed, Exato);
  const std::string_view s(buf.data(), r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - buf.data()) : 0);
  const std::size_t ponto = s.find('.');
  inteiro.assign(s.substr(0, ponto));
  const std::string_view resto = ponto == std::string_view::npos ? std::string_view{} : s.substr(ponto + 1);
  fracao.assign(resto.substr(0, static_cast<std::size_t>(casas)));
  fracao.resize(static_cast<std::size_t>(casas), '0');
  // One digit is enough to decide: the expansion is exact, so a 5 or more there means at least
  // half.
  const bool sobe = static_cast<std::size_t>(casas) < resto.size() &&
                    resto[static_cast<std::size_t>(casas)] >= '5';
  if (!sobe) return;
  // The carry runs leftwards through the nines, first in the fraction and then in the integer
  // part. 9.5 to no places turns "9" into "0", and the final insert makes it "10".
  for (std::size_t i = fracao.size(); i-- > 0;) {
    if (fracao[i] != '9') {
      ++fracao[i];
      return;
    }
    fracao[i] = '0';
  }
  for (std::size_t i = inteiro.size(); i-- > 0;) {
    if (inteiro[i] != '9') {
      ++inteiro[i];
      return;
    }
    inteiro[i] = '0';
  }
  inteiro.insert(inteiro.begin(), '1');
}

// The digits of |valor| as the section shows them: rounded to its decimal
// places, the fraction's trailing zeros dropped down to the minimum, the
// integer's leading zeros dropped, then padded with zeros to the minimum.
struct Digitos {
  std::string inteiro;
  std::string fracao;
  bool zero = false;  // all digits shown are zeros: no sign
};

Digitos DigitosDoValor(const Layout& l, double valor) {
  Digitos d;
  Arredondar(valor, l.decimais, d.inteiro, d.fracao);
  while (static_cast<int>(d.fracao.size()) > l.minDecimais && d.fracao.back() == '0') d.fracao.pop_back();
  const std::size_t primeiro = d.inteiro.find_first_not_of('0');
  d.inteiro.erase(0, primeiro == std::string::npos ? d.inteiro.size() : primeiro);
  d.zero = d.inteiro.empty() && d.fracao.find_first_not_of('0') == std::string::npos;
  if (static_cast<int>(d.inteiro.size()) < l.minInteiros) {
    d.inteiro.insert(0, static_cast<std::size_t>(l.minInteiros) - d.inteiro.size(), '0');
  }
  return d;
}

// The integer digits of the places `de` down to `ate` (counted from the
// right, 0 = units), each followed by the thousands separator where a group
// of three ends; `milhar` null: no grouping.
void EscreverInteiros(std::string& saida, const std::string& inteiro, int de, int ate, const std::string* milhar) {
  const int n = static_cast<int>(inteiro.size());
  for (int q = de; q >= ate; --q) {
    saida.push_back(inteiro[static_cast<std::size_t>(n - 1 - q)]);
    if (milhar != nullptr && q > 0 && q % 3 == 0) saida.append(*milhar);
  }
}

// One section of a mask written over the digits of the value, a character
// at a time. The state of the walk stays in locals: members written beside
// the output's characters would be read again after every one of them.
std::string Escrever(std::string_view secao, const Layout& l, double valor, bool comSinal,
                     const ConfiguracaoFormato& cfg) {
  const Digitos d = DigitosDoValor(l, valor);
  const int n = static_cast<int>(d.inteiro.size());
  const std::string* milhar = l.agrupar && !cfg.SeparadorMilhar.empty() ? &cfg.SeparadorMilhar : nullptr;
  std::string saida;
  saida.reserve(secao.size() + d.inteiro.size() + d.inteiro.size() / 3 * cfg.SeparadorMilhar.size() +
                d.fracao.size() + cfg.SeparadorDecimal.size() + 4);
  bool sinalPosto = !comSinal || d.zero;
  const auto sinal = [&] {
    if (!sinalPosto) saida.push_back('-');
    sinalPosto = true;
  };
  int k = 0;    // integer placeholders seen
  int dec = 0;  // decimal placeholders seen
  bool depoisDoPonto = false;
  char aspa = '\0';
  for (const char c : secao) {
    if (aspa != '\0') {
      if (c == aspa) {
        aspa = '\0';
      } else {
        saida.push_back(c);
      }
    } else if (c == '"' || c == '\'') {
      aspa = c;
    } else if ((c == '0' || c == '#') && !depoisDoPonto) {
      sinal();
      const int p = l.inteiros - 1 - k;  // place of this placeholder
      if (k == 0) {
        EscreverInteiros(saida, d.inteiro, n - 1, p, milhar);  // the excess goes to the first one
      } else if (p < n) {
        EscreverInteiros(saida, d.inteiro, p, p, milhar);
      }
      ++k;
    } else if (c == '0' || c == '#') {
      if (dec < static_cast<int>(d.fracao.size())) saida.push_back(d.fracao[static_cast<std::size_t>(dec)]);
      ++dec;
    } else if (c == '.' && !depoisDoPonto) {
      depoisDoPonto = true;
      sinal();
      if (l.inteiros == 0) EscreverInteiros(saida, d.inteiro, n - 1, 0, milhar);
      if (!d.fracao.empty()) saida.append(cfg.SeparadorDecimal);
    } else if (c != '.' && c != ',') {
      // A second point is dropped; grouping is a property of the whole
      // integer part, not of where the commas stand.
      saida.push_back(c);
    }
  }
  return saida;
}

// ---- dates ----

int DiaDaSemana(int ano, int mes, int dia) {
  // 1970-01-01 was a Thursday.
  const std::int64_t w = (DiasDaData(ano, static_cast<unsigned>(mes), static_cast<unsigned>(dia)) + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);  // 0 = Sunday
}

// `largura` is a minimum padded with zeros; a longer number is written whole.
void Numero(std::string& s, long long v, int largura) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%0*lld", largura, v);
  if (n > 0) s.append(buf, static_cast<std::size_t>(n));
}

// Appends to `s` token by token. Numbers are written even when out of range, while names need a
// valid index and are left out otherwise. `profundidade` is 0 for the caller's pattern and 1
// inside a configured one, which stops a configuration that names itself from recursing without
// end.
void Data(std::string& s, std::string_view padrao, int ano, int mes, int dia,
          const ConfiguracaoFormato& cfg, int profundidade) {
  const bool mesValido = mes >= 1 && mes <= 12;
  const bool diaValido = mesValido && dia >= 1 && dia <= 31;
  const auto m = static_cast<std::size_t>(mesValido ? mes - 1 : 0);
  std::size_t i = 0;
  while (i < padrao.size()) {
    const char c = padrao[i];
    const char l = MinusculaASCII(c);
    std::size_t n = 1;
    while (i + n < padrao.size() && MinusculaASCII(padrao[i + n]) == l) ++n;
    if (l == 'd') {
      // A longer run is cut at six and the rest read as a new token: seven letters give the long
      // date followed by the day number.
      n = std::min<std::size_t>(n, 6);
      switch (n) {
        case 1: Numero(s, dia, 1); break;
        case 2: Numero(s, dia, 2); break;
        case 3:
        case 4:
          if (diaValido) {
            const auto w = static_cast<std::size_t>(DiaDaSemana(ano, mes, dia));
            s.append(n == 3 ? cfg.NomesDiasCurtos[w] : cfg.NomesDias[w]);
          }
          break;
        default:
          // Short and long date formats; they are not expanded inside themselves.
          if (profundidade == 0) {
            Data(s, n == 5 ? cfg.FormatoDataCurta : cfg.FormatoDataLonga, ano, mes, dia, cfg, 1);
          }
          break;
      }
      i += n;
    } else if (l == 'm') {
      n = std::min<std::size_t>(n, 4);
      if (n <= 2) {
        Numero(s, mes, static_cast<int>(n));
      } else if (mesValido) {
        s.append(n == 3 ? cfg.NomesMesesCurtos[m] : cfg.NomesMeses[m]);
      }
      i += n;
    } else if (l == 'y') {
      if (n <= 2) {
        Numero(s, std::llabs(static_cast<long long>(ano)) % 100, 2);
      } else {
        Numero(s, ano, 4);
      }
      i += n;
    } else if (c == '"' || c == '\'') {
      const std::size_t fim = padrao.find(c, i + 1);
      // A quote left open takes the rest of the pattern as literal text.
      const std::size_t ate = fim == std::string_view::npos ? padrao.size() : fim;
      s.append(padrao.substr(i + 1, ate - i - 1));
      i = ate == padrao.size() ? ate : ate + 1;
    } else if (c == '/') {
      if (cfg.SeparadorData != '\0') s.push_back(cfg.SeparadorData);
      ++i;
    } else {
      s.push_back(c);
      ++i;
    }
  }
}

}  // namespace

std::string FormatarNumero(std::string_view mascara, double valor, const ConfiguracaoFormato& cfg) {
  // Handled before the mask is looked at, because the digit code below needs a finite value.
  if (std::isnan(valor)) return "NAN";
  if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
  int quantas = 0;
  const auto secoes = Secoes(mascara, quantas);
  std::string_view secao = secoes[0];
  bool comSinal = valor < 0;
  // The section is chosen from the value before rounding. An empty negative or zero section falls
  // back to the first one, and a negative value then keeps its minus sign. Negative zero is not
  // below 0, so it counts as zero.
  if (valor < 0 && quantas >= 2 && !secoes[1].empty()) {
    secao = secoes[1];
    comSinal = false;  // the negative section writes its own sign
  } else if (valor == 0 && quantas >= 3 && !secoes[2].empty()) {
    secao = secoes[2];
  }
  return Escrever(secao, Analisar(secao), valor, comSinal, cfg);
}

std::string FormatarData(std::string_view padrao, int ano, int mes, int dia,
                         const ConfiguracaoFormato& cfg) {
  std::string s;
  Data(s, padrao, ano, mes, dia, cfg, 0);
  return s;
}

double ValorDoTexto(std::string_view texto, const ConfiguracaoFormato& cfg) {
  // Digits and decimal separators only; every other byte is dropped: the
  // thousands separator, signs, currency, the bytes of non-ASCII characters.
  const std::string_view decimal = cfg.SeparadorDecimal;
  std::array<char, 256> mantido{};
  std::size_t n = 0;
  int separadores = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    // A separator of several bytes counts only whole; its bytes alone drop.
    const bool separador =
        !decimal.empty() && c == decimal[0] && texto.substr(i, decimal.size()) == decimal;
    if (separador) {
      // Steps to the separator's last byte; the loop's own increment passes it.
      i += decimal.size() - 1;
    } else if (c < '0' || c > '9') {
      continue;
    }
    if (n == 255) return 0;  // more than 255 kept characters
    if (separador) {
      if (++separadores > 1) return 0;
      // The separator is stored as '.' whatever the settings say, since from_chars ignores the
      // locale: "R$ 1.234,56" is read from "1234.56" under Brazilian settings.
      mantido[n++] = '.';
    } else {
      mantido[n++] = c;
    }
  }
  if (n == 0 || (n == 1 && separadores == 1)) return 0;
  double valor = 0;
  const auto r = std::from_chars(mantido.data(), mantido.data() + n, valor, std::chars_format::fixed);
  if (r.ec != std::errc{} || r.ptr != mantido.data() + n) return 0;
  return valor;
}

namespace {

// Whether the dot at `i` groups thousands: exactly three digits follow it.
bool PontoDeMilhar(std::string_view texto, std::size_t i) {
  std::size_t digitos = 0;
  for (std::size_t j = i + 1; j < texto.size() && texto[j] >= '0' && texto[j] <= '9'; ++j) {
    if (++digitos > 3) return false;
  }
  return digitos == 3;
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

// The dot of a text written the English way, "1,234.56": one dot, after
// the decimal separator, each of whose places groups exactly three digits
// up to the next one or to the dot. npos for any other text.
std::size_t PontoDecimalIngles(std::string_view texto, std::string_view decimal) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t ponto = texto.find('.');
  if (decimal.empty() || decimal == "." || ponto == npos || texto.find('.', ponto + 1) != npos) return npos;
  std::size_t i = texto.find(decimal);
  if (i == npos || i > ponto || texto.find(decimal, ponto) != npos) return npos;
  for (;;) {
    std::size_t j = i + decimal.size();
    while (j < texto.size() && Digito(texto[j])) ++j;
    if (j - i - decimal.size() != 3) return npos;
    if (j == ponto) return ponto;
    if (texto.substr(j, decimal.size()) != decimal) return npos;
    i = j;
  }
}

// The digits of `texto` in their order without the zeros that say nothing
// of the amount: those before the first other digit and after the last.
std::string DigitosSignificativos(std::string_view texto) {
  std::string digitos;
  for (const char c : texto) {
    if (Digito(c) && (c != '0' || !digitos.empty())) digitos.push_back(c);
  }
  while (!digitos.empty() && digitos.back() == '0') digitos.pop_back();
  return digitos;
}

}  // namespace

bool LeituraFiel(std::string_view texto, std::int64_t centavos) {
  if (texto.find('-') != std::string_view::npos || centavos < 0) return false;
  return DigitosSignificativos(texto) == DigitosSignificativos(std::to_string(centavos));
}

std::optional<std::int64_t> CentavosDoTexto(std::string_view texto, const ConfiguracaoFormato& cfg) {
  const std::string_view decimal = cfg.SeparadorDecimal;
  // "1,234.56" pasted from an English text: the separator groups thousands
  // and the dot is the decimal point, not a thousandfold smaller amount.
  const std::size_t pontoIngles = PontoDecimalIngles(texto, decimal);
  // Where the decimal separator is absent, a dot that cannot group thousands
  // stands for it: the last such dot; every other dot is dropped.
  std::size_t pontoDecimal = pontoIngles;
  if (pontoIngles == std::string_view::npos && decimal != "." &&
      (decimal.empty() || texto.find(decimal) == std::string_view::npos)) {
    bool todosAgrupam = true;
    for (std::size_t i = 0; i < texto.size(); ++i) {
      if (texto[i] != '.') continue;
      pontoDecimal = i;
      if (!PontoDeMilhar(texto, i)) todosAgrupam = false;
    }
    if (todosAgrupam) pontoDecimal = std::string_view::npos;
  }

  // The kept text, as ValorDoTexto keeps it: digits and one separator.
  std::string inteiros;
  std::string decimais;
  std::size_t mantidos = 0;
  int separadores = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    bool separador = false;
    if (i == pontoDecimal) {
      separador = true;
    } else if (pontoIngles == std::string_view::npos && !decimal.empty() && c == decimal[0] &&
               texto.substr(i, decimal.size()) == decimal) {
      separador = true;
      i += decimal.size() - 1;
    } else if (c < '0' || c > '9') {
      continue;
    }
    if (++mantidos > 255) return 0;
    if (separador) {
      if (++separadores > 1) return 0;
    } else if (separadores == 0) {
      if (!inteiros.empty() || c != '0') inteiros.push_back(c);  // no leading zeros
    } else if (decimais.size() < 3) {
      decimais.push_back(c);  // the third decimal decides the rounding
    }
  }
  if (mantidos == 0 || (mantidos == 1 && separadores == 1)) return 0;

  constexpr std::uint64_t kLimite = static_cast<std::uint64_t>(INT64_MAX) / 100;
  if (inteiros.size() > 15) return std::nullopt;  // 10^15 reais and more
  std::uint64_t centavos = 0;
  for (const char c : inteiros) centavos = centavos * 10 + static_cast<std::uint64_t>(c - '0');
  decimais.resize(3, '0');
  centavos = centavos * 100 + static_cast<std::uint64_t>((decimais[0] - '0') * 10 + (decimais[1] - '0'));
  if (decimais[2] >= '5') ++centavos;
  if (centavos > kLimite) return std::nullopt;
  return static_cast<std::int64_t>(centavos);
}

std::string FormatarCentavos(std::int64_t centavos, const ConfiguracaoFormato& cfg) {
  const bool negativo = centavos < 0;
  const std::uint64_t magnitude =
      negativo ? 0 - static_cast<std::uint64_t>(centavos) : static_cast<std::uint64_t>(centavos);
  const std::string reais = std::to_string(magnitude / 100);
  std::string s;
  if (negativo) s.push_back('-');
  for (std::size_t i = 0; i < reais.size(); ++i) {
    // A separator goes in where a multiple of three digits remains: -1234567 has reais "12345",
    // split before the "345", giving "-12.345,67" under Brazilian settings. An empty separator
    // adds nothing.
    if (i > 0 && (reais.size() - i) % 3 == 0) s += cfg.SeparadorMilhar;
    s.push_back(reais[i]);
  }
  s += cfg.SeparadorDecimal;
  s.push_back(static_cast<char>('0' + magnitude % 100 / 10));
  s.push_back(static_cast<char>('0' + magnitude % 10));
  return s;
}

std::int64_t DiasDaData(std::int64_t a, unsigned m, unsigned d) {
  a -= m <= 2;
  const std::int64_t era = (a >= 0 ? a : a - 399) / 400;
  const auto ano = static_cast<unsigned>(a - era * 400);
  const unsigned diaDoAno = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned diaDaEra = ano * 365 + ano / 4 - ano / 100 + diaDoAno;
  return era * 146097 + static_cast<std::int64_t>(diaDaEra) - 719468;
}

void DataDosDias(std::int64_t z, std::int64_t& a, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto diaDaEra = static_cast<unsigned>(z - era * 146097);
  const unsigned anoDaEra = (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / 146096) / 365;
  const unsigned diaDoAno = diaDaEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
  const unsigned mp = (5 * diaDoAno + 2) / 153;
  d = diaDoAno - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  a = static_cast<std::int64_t>(anoDaEra) + era * 400 + (m <= 2);
}

}  // namespace brtext
