#include "i18n/po.h"

#include <cstdint>
#include <cstring>
#include <functional>

#include "brtext/texto.h"

namespace i18n {
namespace {

// More plural forms than any language has; a larger index is a typo or junk,
// and must not make us allocate its size.
constexpr std::size_t kMaxFormas = 64;

// Space, \t, \n, \v, \f and \r, as bits of their codes.
constexpr std::uint64_t kEspacos = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') |
                                   (1ull << '\v') | (1ull << '\f') | (1ull << '\r');

bool Espaco(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= ' ' && ((kEspacos >> u) & 1u) != 0;
}

bool LetraDePalavra(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool EntradaPO::TemMarca(std::string_view marca) const {
  for (auto m : marcas) {
    if (m == marca) return true;
  }
  return false;
}

void DesescaparPO(std::string_view b, std::string& s) {
  for (std::size_t i = 0; i < b.size(); ++i) {
    // The stretch up to the next backslash goes in one piece.
    const auto* barra = static_cast<const char*>(std::memchr(b.data() + i, '\\', b.size() - i));
    const std::size_t ate = barra != nullptr ? static_cast<std::size_t>(barra - b.data()) : b.size();
    s.append(b.data() + i, ate - i);
    i = ate;
    if (i >= b.size()) break;
    if (i + 1 >= b.size()) {
      s += '\\';
      break;
    }
    const char d = b[++i];
    switch (d) {
      case 'n': s += '\n'; break;
      case 't': s += '\t'; break;
      case 'r': s += '\r'; break;
      case 'a': s += '\a'; break;
      case 'b': s += '\b'; break;
      case 'f': s += '\f'; break;
      case 'v': s += '\v'; break;
      case '\\': case '"': case '\'': case '?': s += d; break;
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        unsigned v = static_cast<unsigned>(d - '0');
        for (int k = 1; k < 3 && i + 1 < b.size() && b[i + 1] >= '0' && b[i + 1] <= '7'; ++k) {
          v = v * 8 + static_cast<unsigned>(b[++i] - '0');
        }
        s += static_cast<char>(v & 0xFF);
        break;
      }
      case 'x':
        if (i + 1 < b.size() && ValorHex(b[i + 1]) >= 0) {
          unsigned v = 0;
          while (i + 1 < b.size() && ValorHex(b[i + 1]) >= 0) {
            v = ((v << 4) | static_cast<unsigned>(ValorHex(b[++i]))) & 0xFF;
          }
          s += static_cast<char>(v);
        } else {
          s += "\\x";
        }
        break;
      default:
        // Not an escape we know: keep both bytes rather than lose one.
        s += '\\';
        s += d;
    }
  }
}

bool SeguePorOutro(std::string_view texto) {
  return texto.ends_with('\n') && !texto.ends_with("\\\n");
}

LeitorPO::LeitorPO(std::span<const std::string_view> textos) {
  if (textos.empty()) return;
  texto_ = textos.front();
  seguintes_ = textos.subspan(1);
}

bool LeitorPO::DaEntrada(std::string_view v) const {
  for (std::size_t i = 0; i < rascunhosUsados_; ++i) {
    const std::string& r = rascunhos_[i];
    if (std::greater_equal<const char*>()(v.data(), r.data()) &&
        std::less_equal<const char*>()(v.data(), r.data() + r.size())) {
      return false;
    }
  }
  return true;
}

// Blanks are the only place where one text gives way to the next.
void LeitorPO::PularEspacos() {
  for (;;) {
    while (pos_ < texto_.size() && Espaco(texto_[pos_])) {
      if (texto_[pos_] == '\n') ++linha_;
      ++pos_;
    }
    if (pos_ < texto_.size() || seguintes_.empty()) return;
    texto_ = seguintes_.front();
    seguintes_ = seguintes_.subspan(1);
    pos_ = 0;
  }
}

std::string_view LeitorPO::LerLinha() {
  std::size_t fim = texto_.find('\n', pos_);
  std::size_t proxima = fim;
  if (fim == std::string_view::npos) {
    fim = proxima = texto_.size();
  } else {
    ++proxima;
    ++linha_;
  }
  auto linha = texto_.substr(pos_, fim - pos_);
  if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
  pos_ = proxima;
  return linha;
}

std::string& LeitorPO::Rascunho() {
  if (rascunhosUsados_ == rascunhos_.size()) rascunhos_.emplace_back();
  auto& r = rascunhos_[rascunhosUsados_++];
  r.clear();
  return r;
}

// One quoted piece, the reader at its opening quote: its inside as it
// stands, `escapes` when a backslash is in it. The closing quote is the
// first one that no backslash escapes, and it must come before the line's
// end; without one the piece is the rest of the line.
std::string_view LeitorPO::LerAspas(bool& escapes) {
  const std::size_t n = texto_.size();
  const std::size_t inicio = ++pos_;
  escapes = false;
  const char* const dados = texto_.data();
  for (;;) {
    const auto* aspa = static_cast<const char*>(std::memchr(dados + pos_, '"', n - pos_));
    const std::size_t limite = aspa != nullptr ? static_cast<std::size_t>(aspa - dados) : n;
    if (const void* quebra = std::memchr(dados + pos_, '\n', limite - pos_)) {
      pos_ = static_cast<std::size_t>(static_cast<const char*>(quebra) - dados);
      break;
    }
    const void* barra = std::memchr(dados + pos_, '\\', limite - pos_);
    if (barra == nullptr) {
      pos_ = limite;
      break;
    }
    escapes = true;
    pos_ = static_cast<std::size_t>(static_cast<const char*>(barra) - dados) + 2;
    if (pos_ >= n) {
      pos_ = n;
      break;
    }
  }
  std::size_t fim = pos_;
  if (pos_ < n && texto_[pos_] == '"') {
    ++pos_;
  } else {
    ++erros_;  // unterminated: take the rest of the line
    if (fim > inicio && texto_[fim - 1] == '\r') --fim;
  }
  return texto_.substr(inicio, fim - inicio);
}

// One or more quoted pieces, joined. A single piece without escapes (the
// common case) comes back as a view of the input.
std::string_view LeitorPO::LerTextos(bool& achou) {
  achou = false;
  std::string_view unica;
  bool temUnica = false;
  std::string* rascunho = nullptr;
  for (;;) {
    PularEspacos();  // it may go on to the next text
    if (pos_ >= texto_.size() || texto_[pos_] != '"') break;
    achou = true;
    bool escapes = false;
    const auto bruto = LerAspas(escapes);
    if (!escapes && rascunho == nullptr) {
      if (!temUnica || unica.empty()) {
        unica = bruto;
        temUnica = true;
        continue;
      }
      if (bruto.empty()) continue;
    }
    if (rascunho == nullptr) {
      rascunho = &Rascunho();
      rascunho->assign(unica);
    }
    if (escapes) {
      DesescaparPO(bruto, *rascunho);
    } else {
      rascunho->append(bruto);
    }
  }
  if (rascunho != nullptr) return *rascunho;
  return unica;
}

void LeitorPO::Limpar(EntradaPO& e) {
  e.referencias.clear();
  e.marcas.clear();
  e.temContexto = false;
  e.contexto = {};
  e.id = {};
  e.temPlural = false;
  e.idPlural = {};
  e.traducoes.clear();
  e.linha = 0;
}

// The entry's first line is where it begins.
void LeitorPO::Comecar(EntradaPO& e, Progresso& p, std::size_t linha) {
  if (p.comecou) return;
  e.linha = linha;
  p.comecou = true;
}

// References are separated by blanks; usually there is one.
void LeitorPO::LerReferencias(std::string_view resto, EntradaPO& e) {
  for (;;) {
    resto = brtext::ApararInicio(resto, Espaco);
    if (resto.empty()) return;
    const auto* espaco = static_cast<const char*>(std::memchr(resto.data(), ' ', resto.size()));
    const auto* tab = static_cast<const char*>(std::memchr(resto.data(), '\t', resto.size()));
    const char* fim = resto.data() + resto.size();
    if (espaco != nullptr) fim = espaco;
    if (tab != nullptr && tab < fim) fim = tab;
    const auto tamanho = static_cast<std::size_t>(fim - resto.data());
    e.referencias.push_back(resto.substr(0, tamanho));
    resto.remove_prefix(tamanho);
  }
}

// Flags are separated by commas, and trimmed; empty ones are dropped.
void LeitorPO::LerMarcas(std::string_view resto, EntradaPO& e) {
  while (!resto.empty()) {
    const std::size_t virgula = resto.find(',');
    const auto marca = brtext::Aparar(resto.substr(0, virgula), Espaco);
    if (!marca.empty()) e.marcas.push_back(marca);
    if (virgula == std::string_view::npos) return;
    resto.remove_prefix(virgula + 1);
  }
}

// A comment line. Those before an entry's keywords are its own; those of an
// obsolete entry ("#~") and those inside an entry are skipped.
void LeitorPO::LerComentario(EntradaPO& e, Progresso& p) {
  const std::size_t linha = linha_;
  const auto l = LerLinha();
  const char tipo = l.size() >= 2 ? l[1] : ' ';
  const bool dentro = p.temId || e.temContexto;
  if (tipo == '~') {
    // An obsolete entry: the comments before it are its own.
    if (!dentro) {
      Limpar(e);
      p.comecou = false;
    }
    return;
  }
  if (dentro) return;
  Comecar(e, p, linha);
  if (tipo == ':') {
    LerReferencias(l.substr(2), e);
  } else if (tipo == ',') {
    LerMarcas(l.substr(2), e);
  }
}

// msgctxt or msgid. False when it begins the next entry (the current one is
// then complete, and the keyword is left to be read again).
bool LeitorPO::LerInicio(bool contexto, std::size_t inicioPalavra, std::size_t linhaPalavra,
                         EntradaPO& e, Progresso& p) {
  if (p.temTraducao) {
    pos_ = inicioPalavra;
    return false;
  }
  if (p.temId || (contexto && e.temContexto)) {
    ++erros_;  // the entry so far had no msgstr: drop it
    Limpar(e);
    p.temId = false;
    p.comecou = false;
  }
  Comecar(e, p, linhaPalavra);
  bool achou = false;
  const auto t = LerTextos(achou);
  if (!achou) {
    ++erros_;  // a keyword without its string counts as absent
  } else if (contexto) {
    e.temContexto = true;
    e.contexto = t;
  } else {
    e.id = t;
    p.temId = true;
  }
  return true;
}

void LeitorPO::LerIdPlural(EntradaPO& e, const Progresso& p) {
  bool achou = false;
  const auto t = LerTextos(achou);
  if (!achou || !p.temId || p.temTraducao) {
    ++erros_;
    return;
  }
  e.temPlural = true;
  e.idPlural = t;
}

// The "[n]" after msgstr, if any: false when it is malformed or too large.
bool LeitorPO::LerIndice(std::size_t& indice) {
  const std::size_t n = texto_.size();
  indice = 0;
  while (pos_ < n && (texto_[pos_] == ' ' || texto_[pos_] == '\t')) ++pos_;
  if (pos_ >= n || texto_[pos_] != '[') return true;
  ++pos_;
  std::size_t digitos = 0;
  while (pos_ < n && texto_[pos_] >= '0' && texto_[pos_] <= '9') {
    if (indice <= kMaxFormas) indice = indice * 10 + static_cast<std::size_t>(texto_[pos_] - '0');
    ++pos_;
    ++digitos;
  }
  const bool fechado = pos_ < n && texto_[pos_] == ']';
  if (fechado) ++pos_;
  return fechado && digitos > 0 && indice < kMaxFormas;
}

void LeitorPO::LerTraducao(EntradaPO& e, Progresso& p) {
  std::size_t indice = 0;
  const bool indiceValido = LerIndice(indice);
  bool achou = false;
  const auto t = LerTextos(achou);
  if (!achou || !p.temId || !indiceValido) {
    ++erros_;
    return;
  }
  if (e.traducoes.size() <= indice) e.traducoes.resize(indice + 1);
  e.traducoes[indice] = t;
  p.temTraducao = true;
}

// A keyword and what follows it. False when it begins the next entry.
bool LeitorPO::LerPalavraChave(EntradaPO& e, Progresso& p) {
  const std::size_t inicio = pos_;
  const std::size_t linha = linha_;
  while (pos_ < texto_.size() && LetraDePalavra(texto_[pos_])) ++pos_;
  const auto palavra = texto_.substr(inicio, pos_ - inicio);

  if (palavra == "msgctxt" || palavra == "msgid") {
    return LerInicio(palavra == "msgctxt", inicio, linha, e, p);
  }
  if (palavra == "msgid_plural") {
    LerIdPlural(e, p);
  } else if (palavra == "msgstr") {
    LerTraducao(e, p);
  } else {
    // An unknown word or a stray byte: skip the line.
    ++erros_;
    if (pos_ == inicio) ++pos_;
    LerLinha();
  }
  return true;
}

bool LeitorPO::Proxima(EntradaPO& e) {
  Limpar(e);
  rascunhosUsados_ = 0;
  Progresso p;
  for (;;) {
    PularEspacos();  // it may go on to the next text
    if (pos_ >= texto_.size()) {
      if (p.temTraducao) return true;
      if (p.temId || e.temContexto) ++erros_;  // an entry without msgstr
      return false;
    }
    const char c = texto_[pos_];
    if (c == '#') {
      if (p.temTraducao) return true;  // the next entry's comments
      LerComentario(e, p);
    } else if (c == '"') {
      ++erros_;  // a string that follows no keyword
      bool achou = false;
      LerTextos(achou);
    } else if (!LerPalavraChave(e, p)) {
      return true;
    }
  }
}

}  // namespace i18n
