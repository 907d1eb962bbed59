#include "brtext/cpfcnpj.h"

#include <array>
#include <cstddef>

namespace brtext {

namespace {

// Character value in the weighted sums: its code minus that of '0', so the
// digits are 0..9 and the capitals of the alphanumeric CNPJ 17 ('A') to 42 ('Z').
constexpr int ValorCaractere(char c) { return static_cast<unsigned char>(c) - '0'; }

constexpr bool Digito(char c) { return c >= '0' && c <= '9'; }
constexpr bool Maiuscula(char c) { return c >= 'A' && c <= 'Z'; }

std::int64_t Soma(std::string_view digitos, std::uint8_t inicio, std::uint8_t fim,
                  std::uint8_t primeiro) {
  std::int64_t soma = 0;
  unsigned peso = primeiro;
  for (std::size_t i = digitos.size(); i-- > 0;) {
    soma += static_cast<std::int64_t>(ValorCaractere(digitos[i])) * peso;
    if (inicio < fim) {
      peso = peso < fim ? peso + 1 : inicio;
    } else {
      peso = peso > fim ? peso - 1 : inicio;
    }
  }
  return soma;
}

char Digito11(std::string_view digitos, std::uint8_t inicio, std::uint8_t fim,
              std::uint8_t primeiro) {
  std::int64_t r = Soma(digitos, inicio, fim, primeiro) % 11;
  if (r < 0) r += 11;  // only texts that are not digits reach this
  return r < 2 ? '0' : static_cast<char>('0' + (11 - r));
}

// The significant characters of a text, gathered in one pass without
// allocating: the first 14 digits (and their count), the first 14 digits or
// capitals (and their count), and whether any capital occurs.
struct Leitura {
  std::array<char, 14> digitos{};
  std::array<char, 14> alfanum{};
  std::size_t nDigitos = 0;
  std::size_t nAlfanum = 0;
  bool temMaiuscula = false;

  explicit Leitura(std::string_view texto) {
    for (const char c : texto) {
      if (Digito(c)) {
        if (nDigitos < digitos.size()) digitos[nDigitos] = c;
        ++nDigitos;
      } else if (Maiuscula(c)) {
        temMaiuscula = true;
      } else {
        continue;
      }
      if (nAlfanum < alfanum.size()) alfanum[nAlfanum] = c;
      ++nAlfanum;
    }
  }
};

bool TodosIguais(std::string_view s) {
  for (const char c : s) {
    if (c != s.front()) return false;
  }
  return true;
}

// Positions of the mask characters in the masked forms.
constexpr std::array<std::pair<std::size_t, char>, 3> MascaraCPF{{{3, '.'}, {7, '.'}, {11, '-'}}};
constexpr std::array<std::pair<std::size_t, char>, 4> MascaraCNPJ{
    {{2, '.'}, {6, '.'}, {10, '/'}, {15, '-'}}};

// True when `texto` is exactly `base` or exactly `base` under the mask.
template <std::size_t N>
bool FormaExata(std::string_view texto, std::string_view base,
                const std::array<std::pair<std::size_t, char>, N>& mascara) {
  if (texto == base) return true;
  if (texto.size() != base.size() + N) return false;
  std::size_t b = 0;
  std::size_t m = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (m < N && mascara[m].first == i) {
      if (texto[i] != mascara[m].second) return false;
      ++m;
    } else if (texto[i] != base[b++]) {
      return false;
    }
  }
  return true;
}

std::string Mascarar(std::string_view base, std::size_t grupo1, char sep1, std::size_t grupo2,
                     char sep2, std::size_t grupo3, char sep3, std::size_t grupo4, char sep4) {
  std::string s;
  s.reserve(base.size() + 4);
  std::size_t i = 0;
  auto grupo = [&](std::size_t n, char sep) {
    s.append(base.substr(i, n));
    i += n;
    if (sep != '\0') s.push_back(sep);
  };
  grupo(grupo1, sep1);
  grupo(grupo2, sep2);
  grupo(grupo3, sep3);
  grupo(grupo4, sep4);
  s.append(base.substr(i));
  return s;
}

std::string MascaraDeCPF(std::string_view d) { return Mascarar(d, 3, '.', 3, '.', 3, '-', 0, '\0'); }
std::string MascaraDeCNPJ(std::string_view d) { return Mascarar(d, 2, '.', 3, '.', 3, '/', 4, '-'); }

bool CPFDigitosCorretos(std::string_view d) {
  return Digito11(d.substr(0, 9), 2, 11, 2) == d[9] && Digito11(d.substr(0, 10), 2, 11, 2) == d[10];
}

bool CNPJDigitosCorretos(std::string_view d) {
  return Digito11(d.substr(0, 12), 2, 9, 2) == d[12] && Digito11(d.substr(0, 13), 2, 9, 2) == d[13];
}

bool FilialZero(std::string_view d) { return d.substr(8, 4) == "0000"; }

bool CPFValidoLido(std::string_view texto, const Leitura& l) {
  if (l.nDigitos != 11) return false;
  const std::string_view d(l.digitos.data(), 11);
  if (TodosIguais(d)) return false;
  if (!FormaExata(texto, d, MascaraCPF)) return false;
  return CPFDigitosCorretos(d);
}

// The 14 characters of an alphanumeric CNPJ: 12 digits or capitals, then two
// digits. Its text is only ever read when it holds a capital (see the header).
bool FormatoAlfanumerico(std::string_view a) {
  return a.size() == 14 && Digito(a[12]) && Digito(a[13]);
}

bool CNPJValidoLido(std::string_view texto, const Leitura& l) {
  if (l.nDigitos == 14) {
    const std::string_view d(l.digitos.data(), 14);
    if (TodosIguais(d) || FilialZero(d)) return false;
    if (!FormaExata(texto, d, MascaraCNPJ)) return false;
    return CNPJDigitosCorretos(d);
  }
  // Alphanumeric: the same rules over its 14 characters. A capital among them
  // makes "all the same" impossible, the branch is characters 9 to 12.
  if (!l.temMaiuscula || l.nAlfanum != 14) return false;
  const std::string_view a(l.alfanum.data(), 14);
  if (!FormatoAlfanumerico(a) || FilialZero(a)) return false;
  if (!FormaExata(texto, a, MascaraCNPJ)) return false;
  return CNPJDigitosCorretos(a);
}

// The bare or masked text of an alphanumeric CNPJ, as its 14 characters;
// empty for any other text.
std::string_view AlfanumericoExato(std::string_view texto, const Leitura& l) {
  if (!l.temMaiuscula || l.nAlfanum != 14) return {};
  const std::string_view a(l.alfanum.data(), 14);
  if (!FormatoAlfanumerico(a) || !FormaExata(texto, a, MascaraCNPJ)) return {};
  return a;
}

}  // namespace

std::int32_t SomaPonderada(std::string_view digitos, std::uint8_t inicio, std::uint8_t fim,
                           std::uint8_t primeiro) {
  return static_cast<std::int32_t>(Soma(digitos, inicio, fim, primeiro));
}

char DigitoModulo11(std::string_view digitos, std::uint8_t inicio, std::uint8_t fim,
                    std::optional<std::uint8_t> primeiro) {
  return Digito11(digitos, inicio, fim, primeiro.value_or(inicio));
}

bool CPFValido(std::string_view texto) { return CPFValidoLido(texto, Leitura(texto)); }

bool CNPJValido(std::string_view texto) { return CNPJValidoLido(texto, Leitura(texto)); }

bool CPFOuCNPJValido(std::string_view texto) {
  const Leitura l(texto);
  return CPFValidoLido(texto, l) || CNPJValidoLido(texto, l);
}

std::string FormatarCPF(std::string_view texto) {
  const Leitura l(texto);
  if (l.nDigitos != 11) return std::string(texto);
  return MascaraDeCPF(std::string_view(l.digitos.data(), 11));
}

std::string FormatarCNPJ(std::string_view texto) {
  const Leitura l(texto);
  if (l.nDigitos == 14) return MascaraDeCNPJ(std::string_view(l.digitos.data(), 14));
  const std::string_view a = AlfanumericoExato(texto, l);
  if (!a.empty()) return MascaraDeCNPJ(a);
  return std::string(texto);
}

std::string FormatarCPFOuCNPJ(std::string_view texto) {
  const Leitura l(texto);
  // An alphanumeric CNPJ with exactly 11 digits among its characters must not
  // be taken for a CPF: its letters would be lost.
  const std::string_view a = AlfanumericoExato(texto, l);
  if (!a.empty()) return MascaraDeCNPJ(a);
  if (l.nDigitos == 11) return MascaraDeCPF(std::string_view(l.digitos.data(), 11));
  if (l.nDigitos == 14) return MascaraDeCNPJ(std::string_view(l.digitos.data(), 14));
  return std::string(texto);
}

}  // namespace brtext
