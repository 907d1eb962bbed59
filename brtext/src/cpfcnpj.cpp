#include "brtext/cpfcnpj.h"

#include "brtext/texto.h"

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

// The masks: '#' where a character of the number goes, every other
// character written as it stands.
constexpr std::string_view kMascaraCPF = "###.###.###-##";
constexpr std::string_view kMascaraCNPJ = "##.###.###/####-##";

// True when `texto` has the mask's shape: its own characters where the mask
// has them, and at each '#' a character that `caractere` takes (it is given
// them in order, and stops the walk by returning false).
template <class Caractere>
bool SegueMascara(std::string_view texto, std::string_view mascara, Caractere caractere) {
  if (texto.size() != mascara.size()) return false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (mascara[i] != '#') {
      if (texto[i] != mascara[i]) return false;
    } else if (!caractere(texto[i])) {
      return false;
    }
  }
  return true;
}

// True when `texto` is exactly `base` or exactly `base` under the mask.
bool FormaExata(std::string_view texto, std::string_view base, std::string_view mascara) {
  if (texto == base) return true;
  std::size_t b = 0;
  return SegueMascara(texto, mascara, [&](char c) { return b < base.size() && c == base[b++]; });
}

// `base` (as many characters as the mask has '#') under the mask.
std::string Mascarar(std::string_view base, std::string_view mascara) {
  std::string s(mascara);
  std::size_t b = 0;
  for (char& c : s) {
    if (c == '#' && b < base.size()) c = base[b++];
  }
  return s;
}

std::string MascaraDeCPF(std::string_view d) { return Mascarar(d, kMascaraCPF); }
std::string MascaraDeCNPJ(std::string_view d) { return Mascarar(d, kMascaraCNPJ); }

// Check digits with the weights written out (the cycles of SomaPonderada
// unrolled): the validators run on every print and must not be slow.
template <std::size_t N>
char DvFixo(const char* c, const std::array<int, N>& pesos) {
  int soma = 0;
  for (std::size_t i = 0; i < N; ++i) soma += ValorCaractere(c[i]) * pesos[i];
  const int r = soma % 11;
  return r < 2 ? '0' : static_cast<char>('0' + (11 - r));
}

constexpr std::array<int, 9> PesosCPF1{10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 10> PesosCPF2{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 12> PesosCNPJ1{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 13> PesosCNPJ2{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

bool FilialZero(const char* c) { return c[8] == '0' && c[9] == '0' && c[10] == '0' && c[11] == '0'; }

// A valid CPF is exactly its 11 digits or exactly their mask, so nothing but
// those two shapes needs reading; `d` receives the digits.
bool FormaCPF(std::string_view t, std::array<char, 11>& d) {
  if (t.size() == 11) {
    for (std::size_t i = 0; i < 11; ++i) {
      if (!Digito(t[i])) return false;
      d[i] = t[i];
    }
    return true;
  }
  std::size_t k = 0;
  return SegueMascara(t, kMascaraCPF, [&](char ch) {
    if (!Digito(ch)) return false;
    d[k++] = ch;
    return true;
  });
}

// The same for a CNPJ, numeric or alphanumeric: 12 digits or capitals, then
// two digits, bare or masked.
bool FormaCNPJ(std::string_view t, std::array<char, 14>& c) {
  std::size_t k = 0;
  auto aceitar = [&](char ch) {
    if (!(Digito(ch) || (k < 12 && Maiuscula(ch)))) return false;
    c[k++] = ch;
    return true;
  };
  if (t.size() == 14) {
    for (const char ch : t) {
      if (!aceitar(ch)) return false;
    }
    return true;
  }
  return SegueMascara(t, kMascaraCNPJ, aceitar);
}

bool CPFValidoRapido(std::string_view texto) {
  std::array<char, 11> d;
  if (!FormaCPF(texto, d) || TodosBytesIguais({d.data(), d.size()})) return false;
  return DvFixo(d.data(), PesosCPF1) == d[9] && DvFixo(d.data(), PesosCPF2) == d[10];
}

// A capital among the 14 characters makes "all the same" impossible; the
// branch of an alphanumeric CNPJ is characters 9 to 12 as well.
bool CNPJValidoRapido(std::string_view texto) {
  std::array<char, 14> c;
  if (!FormaCNPJ(texto, c) || TodosBytesIguais({c.data(), c.size()}) || FilialZero(c.data())) return false;
  return DvFixo(c.data(), PesosCNPJ1) == c[12] && DvFixo(c.data(), PesosCNPJ2) == c[13];
}

// The 14 characters of an alphanumeric CNPJ: 12 digits or capitals, then two
// digits.
bool FormatoAlfanumerico(std::string_view a) {
  return a.size() == 14 && Digito(a[12]) && Digito(a[13]);
}

// The bare or masked text of a valid alphanumeric CNPJ, as its 14
// characters; empty for any other text. Only a valid one: a text of that
// shape is otherwise as likely a prefix and a number ("CPF24681357928"),
// whose digits the masks by count are for.
std::string_view AlfanumericoExato(std::string_view texto, const Leitura& l) {
  if (!l.temMaiuscula || l.nAlfanum != 14) return {};
  const std::string_view a(l.alfanum.data(), 14);
  if (!FormatoAlfanumerico(a) || !FormaExata(texto, a, kMascaraCNPJ) || !CNPJValidoRapido(a)) {
    return {};
  }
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

bool CPFValido(std::string_view texto) { return CPFValidoRapido(texto); }

bool CNPJValido(std::string_view texto) { return CNPJValidoRapido(texto); }

bool CPFOuCNPJValido(std::string_view texto) {
  return CPFValidoRapido(texto) || CNPJValidoRapido(texto);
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
