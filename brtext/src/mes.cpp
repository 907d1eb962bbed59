// Next month's receipt: the months and years of a text moved one month on.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "brtext/formato.h"
#include "brtext/texto.h"

namespace brtext {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }
// A byte of a letter: ASCII letters and every byte of a multi-byte UTF-8
// character (the accented letters).
bool Letra(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

// The three ways a name is written, and the name of the next month so.
enum class Caixa { Minusculas, Maiusculas, Capitular };

struct Nomes {
  std::array<std::array<std::string, 3>, 12> inteiros;  // by Caixa
  std::array<std::array<std::string, 3>, 12> curtos;
};

std::string Capitular(const std::string& minusculas) {
  // The first letter of a Portuguese month name is ASCII.
  std::string t = minusculas;
  if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
  return t;
}

const Nomes& NomesMeses() {
  static const Nomes nomes = [] {
    const ConfiguracaoFormato br = ConfiguracaoFormato::Brasileira();
    Nomes n;
    for (std::size_t m = 0; m < 12; ++m) {
      n.inteiros[m] = {br.NomesMeses[m], MaiusculasUTF8(br.NomesMeses[m]), Capitular(br.NomesMeses[m])};
      n.curtos[m] = {br.NomesMesesCurtos[m], MaiusculasUTF8(br.NomesMesesCurtos[m]),
                     Capitular(br.NomesMesesCurtos[m])};
    }
    return n;
  }();
  return nomes;
}

// The separator between month and year at `i`, its length; 0 for none.
std::size_t Separador(std::string_view t, std::size_t i) {
  for (std::string_view s : {" de ", " DE ", " De ", "/", "-", " "}) {
    if (t.substr(i, s.size()) == s) return s.size();
  }
  return 0;
}

// The digits of a year at `i`: 4, or 2 when `curtoPermitido`; 0 for none.
// No digit may follow.
std::size_t Ano(std::string_view t, std::size_t i, bool curtoPermitido) {
  std::size_t n = 0;
  while (i + n < t.size() && Digito(t[i + n])) ++n;
  if (n == 4 || (curtoPermitido && n == 2)) return n;
  return 0;
}

// The year `digitos` plus one, in as many digits ("26" -> "27", "99" -> "00").
std::string ProximoAno(std::string_view digitos) {
  int ano = 0;
  for (char c : digitos) ano = ano * 10 + (c - '0');
  ++ano;
  std::string t = std::to_string(ano);
  if (digitos.size() == 2) {
    t = std::to_string(ano % 100);
    if (t.size() < 2) t.insert(0, 1, '0');
  }
  return t;
}

}  // namespace

std::string AvancarMes(std::string_view t) {
  const Nomes& nomes = NomesMeses();
  std::string saida;
  saida.reserve(t.size() + 8);
  std::size_t i = 0;
  while (i < t.size()) {
    const bool inicio = i == 0 || (!Letra(t[i - 1]) && !Digito(t[i - 1]) && t[i - 1] != '/');
    if (inicio && Digito(t[i])) {
      // "12/2026", "3/2026".
      std::size_t n = 0;
      while (i + n < t.size() && Digito(t[i + n])) ++n;
      const std::size_t sep = n <= 2 ? Separador(t, i + n) : 0;
      const std::size_t ano = sep > 0 && (t[i + n] == '/' || t[i + n] == '-') ? Ano(t, i + n + sep, false) : 0;
      const int mes = n == 1 ? t[i] - '0' : n == 2 ? (t[i] - '0') * 10 + (t[i + 1] - '0') : 0;
      if (ano > 0 && mes >= 1 && mes <= 12) {
        const int proximo = mes % 12 + 1;
        std::string m = std::to_string(proximo);
        if (n == 2 && m.size() < 2) m.insert(0, 1, '0');
        const std::string_view digitosAno = t.substr(i + n + sep, ano);
        saida += m;
        saida += t.substr(i + n, sep);
        saida += mes == 12 ? ProximoAno(digitosAno) : std::string(digitosAno);
        i += n + sep + ano;
        continue;
      }
      saida += t.substr(i, n);
      i += n;
      continue;
    }
    if (inicio && Letra(t[i])) {
      bool feito = false;
      for (const auto* lista : {&nomes.inteiros, &nomes.curtos}) {
        for (std::size_t m = 0; m < 12 && !feito; ++m) {
          for (std::size_t caixa = 0; caixa < 3 && !feito; ++caixa) {
            const std::string& nome = (*lista)[m][caixa];
            if (nome.empty() || t.substr(i, nome.size()) != nome) continue;
            const std::size_t fim = i + nome.size();
            if (fim < t.size() && Letra(t[fim])) continue;  // a longer word
            const std::size_t sep = Separador(t, fim);
            const std::size_t ano = sep > 0 ? Ano(t, fim + sep, true) : 0;
            if (ano == 0) continue;
            const std::size_t proximo = (m + 1) % 12;
            const std::string_view digitosAno = t.substr(fim + sep, ano);
            saida += (*lista)[proximo][caixa];
            saida += t.substr(fim, sep);
            saida += m == 11 ? ProximoAno(digitosAno) : std::string(digitosAno);
            i = fim + sep + ano;
            feito = true;
          }
        }
        if (feito) break;
      }
      if (feito) continue;
      // Past the rest of the word.
      while (i < t.size() && Letra(t[i])) saida += t[i++];
      continue;
    }
    saida += t[i++];
  }
  return saida;
}

}  // namespace brtext
