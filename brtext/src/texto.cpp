#include "brtext/texto.h"

#include "utf8.h"

#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <memory>

namespace brtext {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five holes of the code page map to the C1
// controls of the same value, as Windows itself converts them.
constexpr char16_t Cp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AcrescentarCodigo(std::string& saida, char32_t c) {
  if (c < 0x80) {
    saida.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    saida.push_back(static_cast<char>(0xC0 | (c >> 6)));
    saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    saida.push_back(static_cast<char>(0xE0 | (c >> 12)));
    saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

struct FecharCaseMap {
  void operator()(UCaseMap* m) const { ucasemap_close(m); }
};

// One root-locale case map for the whole program: ucasemap_utf8ToUpper takes
// it as const, so sharing it between threads is safe.
const UCaseMap* CaseMapRaiz() {
  static const std::unique_ptr<UCaseMap, FecharCaseMap> mapa = [] {
    UErrorCode erro = U_ZERO_ERROR;
    UCaseMap* m = ucasemap_open("", 0, &erro);
    if (U_FAILURE(erro)) {
      ucasemap_close(m);
      m = nullptr;
    }
    return std::unique_ptr<UCaseMap, FecharCaseMap>(m);
  }();
  return mapa.get();
}

// Upper-cases a run of valid UTF-8 onto `saida`; false when ICU fails.
bool MaiusculasTrecho(const UCaseMap* mapa, std::string_view trecho, std::string& saida) {
  if (trecho.empty()) return true;
  const std::size_t inicio = saida.size();
  // Upper case rarely grows a text by more than a little (ß -> SS, ŉ -> ʼN).
  std::size_t capacidade = trecho.size() + trecho.size() / 2 + 16;
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    if (capacidade > static_cast<std::size_t>(INT32_MAX)) return false;
    saida.resize(inicio + capacidade);
    UErrorCode erro = U_ZERO_ERROR;
    const int32_t n = ucasemap_utf8ToUpper(mapa, saida.data() + inicio,
                                           static_cast<int32_t>(capacidade), trecho.data(),
                                           static_cast<int32_t>(trecho.size()), &erro);
    if (erro == U_BUFFER_OVERFLOW_ERROR && n > 0) {
      capacidade = static_cast<std::size_t>(n);
      continue;
    }
    if (U_FAILURE(erro) || n < 0) break;
    saida.resize(inicio + static_cast<std::size_t>(n));
    return true;
  }
  saida.resize(inicio);
  return false;
}

}  // namespace

const ConjuntoBytes ConjuntoDigitos = {0, 0, 0, 0, 0, 0, 0xFF, 0x03};

bool CaractereNoConjunto(unsigned char byte, const ConjuntoBytes& conjunto) {
  return (conjunto[byte >> 3] >> (byte & 7)) & 1U;
}

std::string GarantirUTF8(std::string_view texto) {
  if (interno::UTF8Valido(texto)) return std::string(texto);
  std::string saida;
  saida.reserve(texto.size() * 2);
  for (const char ch : texto) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b <= 0x9F) {
      AcrescentarCodigo(saida, Cp1252Alto[b - 0x80]);
    } else {
      AcrescentarCodigo(saida, b);
    }
  }
  return saida;
}

int Tamanho(std::string_view texto) {
  std::size_t i = 0;
  std::int64_t n = 0;
  while (i < texto.size()) {
    i += interno::TamanhoCaractere(texto, i);
    ++n;
  }
  return static_cast<int>(std::min<std::int64_t>(n, INT32_MAX));
}

std::string Copiar(std::string_view texto, int inicio, int quantidade) {
  return std::string(interno::Trecho(texto, inicio, quantidade));
}

int Posicao(std::string_view procurado, std::string_view texto, int inicio) {
  if (procurado.empty() || inicio < 1) return 0;
  // Skip inicio - 1 characters.
  std::size_t desde = 0;
  for (int i = 1; i < inicio; ++i) {
    if (desde >= texto.size()) return 0;
    desde += interno::TamanhoCaractere(texto, desde);
  }
  const std::size_t achado = texto.find(procurado, desde);
  if (achado == std::string_view::npos) return 0;
  // Characters between the skipped part and the occurrence; an occurrence
  // inside a character counts the cut prefix by the same rule.
  const std::int64_t entre = interno::ContarCaracteres(texto.substr(desde, achado - desde));
  return static_cast<int>(std::min<std::int64_t>(inicio + entre, INT32_MAX));
}

std::string SomenteNumeros(std::string_view texto) {
  std::string saida;
  for (const char ch : texto) {
    if (CaractereNoConjunto(static_cast<unsigned char>(ch), ConjuntoDigitos)) saida.push_back(ch);
  }
  return saida;
}

bool TextosIguais(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return MaiusculasUTF8(a) == MaiusculasUTF8(b);
}

bool TodosCaracteresIguais(std::string_view texto) {
  if (texto.empty()) return true;
  // An ASCII first character is one byte that no byte of another character
  // equals: the bytes alone decide.
  if (static_cast<unsigned char>(texto[0]) < 0x80) return TodosBytesIguais(texto);
  const std::size_t n0 = interno::TamanhoCaractere(texto, 0);
  const std::string_view primeiro = texto.substr(0, n0);
  std::size_t i = n0;
  while (i < texto.size()) {
    const std::size_t n = interno::TamanhoCaractere(texto, i);
    if (texto.substr(i, n) != primeiro) return false;
    i += n;
  }
  return true;
}

std::string TextoAntesDe(std::string_view texto, std::string_view delimitador) {
  const int p = Posicao(delimitador, texto, 1);
  if (p == 0) return std::string(texto);
  return Copiar(texto, 1, p - 1);
}

std::string Esquerda(std::string_view texto, int n) { return Copiar(texto, 1, n); }

std::string MaiusculasUTF8(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  const UCaseMap* mapa = CaseMapRaiz();
  // ICU is handed only runs of valid UTF-8; every byte outside them passes
  // through as it is, so nothing the user typed is lost or replaced.
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fim = i;
    while (fim < texto.size()) {
      const std::size_t n = interno::TamanhoValido(texto, fim);
      if (n == 0) break;
      fim += n;
    }
    const std::string_view trecho = texto.substr(i, fim - i);
    if (mapa == nullptr || !MaiusculasTrecho(mapa, trecho, saida)) {
      saida += MaiusculasASCII(trecho);
    }
    if (fim < texto.size()) saida.push_back(texto[fim++]);
    i = fim;
  }
  return saida;
}

std::string MaiusculasASCII(std::string_view texto) {
  std::string saida(texto);
  for (char& ch : saida) ch = MaiusculaASCII(ch);
  return saida;
}

}  // namespace brtext
