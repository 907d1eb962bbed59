#include "nucleo/arquivoini.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "brtext/texto.h"
#include "nucleo/numalinha.h"
#include "plataforma/plataforma.h"

namespace nucleo {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Blanks and control characters around names and values are not part of them.
bool EhBrancoOuControle(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Aparar(std::string_view s) { return brtext::Aparar(s, EhBrancoOuControle); }

bool EntreAspasIguais(std::string_view s) {
  return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

bool EhComentario(std::string_view aparada) {
  return !aparada.empty() && (aparada.front() == ';' || aparada.front() == '#');
}

// The section name of a line "[name]", or nothing.
bool NomeSecao(std::string_view linha, std::string_view& nome) {
  std::string_view s = Aparar(linha);
  if (s.size() < 2 || s.front() != '[' || s.back() != ']') return false;
  nome = Aparar(s.substr(1, s.size() - 2));
  return true;
}

// Key and raw value of a line "key=value", or nothing.
bool ChaveValor(std::string_view linha, std::string_view& chave, std::string_view& valor) {
  std::string_view s = Aparar(linha);
  if (s.empty() || EhComentario(s)) return false;
  auto igual = s.find('=');
  if (igual == std::string_view::npos) return false;
  chave = Aparar(s.substr(0, igual));
  valor = Aparar(s.substr(igual + 1));
  return true;
}

// A text that cannot break the file: each line break (CR LF, CR or LF) and
// each NUL becomes one blank.
std::string UmaLinha(std::string_view s) { return TextoNumaLinha<std::string>(s, true); }

// The value as it must stand in the file to be read back as it is.
std::string ValorNoArquivo(std::string_view valor) {
  std::string r = UmaLinha(valor);
  const bool pontas = !r.empty() && (EhBrancoOuControle(r.front()) || EhBrancoOuControle(r.back()));
  if (pontas || EntreAspasIguais(r)) r = '"' + r + '"';
  return r;
}

[[noreturn]] void ErroAbrir(const std::string& caminho, std::string causa) {
  throw TErroArquivo(i18n::mensagens::sfopenerror, caminho, std::move(causa));
}

[[noreturn]] void ErroCriar(const std::string& caminho, std::string causa) {
  throw TErroArquivo(i18n::mensagens::sfcreateerror, caminho, std::move(causa));
}

std::string CausaNaoComum(const plataforma::TInfoArquivo& info) {
  return info.tipo == plataforma::TipoArquivo::Pasta ? i18n::MensagemErroSistema(EISDIR)
                                                     : std::string(i18n::mensagens::snotregular.Texto());
}

std::string CausaGrande() {
  return i18n::Formatar(i18n::mensagens::stoolarge.Texto(), {"1 MB"});
}

// Reads at most `limite` + 1 bytes, so that a file past the limit shows.
bool LerTudo(const plataforma::TArquivo& arquivo, std::string& dados, std::size_t limite) {
  dados.clear();
  char bloco[16384];
  while (dados.size() <= limite) {
    const std::int64_t n = arquivo.LerEm(dados.size(), bloco, sizeof bloco);
    if (n < 0) return false;
    if (n == 0) break;
    dados.append(bloco, static_cast<std::size_t>(n));
  }
  return true;
}

// Rewrites an existing file in place, for a folder where no file can be
// created. The old bytes are put back when the new ones cannot all go in.
void GravarNoLugar(const std::string& caminho, const std::string& destino, std::string_view dados) {
  plataforma::TArquivo arquivo =
      plataforma::Abrir(destino, {.acesso = plataforma::Acesso::LeituraEscrita, .semBloquear = true});
  if (!arquivo.Aberto()) ErroCriar(caminho, i18n::MensagemErroSistema(errno));
  const auto info = arquivo.Info();
  if (!info) ErroCriar(caminho, i18n::MensagemErroSistema(errno));
  if (info->tipo != plataforma::TipoArquivo::Regular) ErroCriar(caminho, CausaNaoComum(*info));
  std::string antigo;
  if (!LerTudo(arquivo, antigo, TArquivoIni::kTamanhoMaximo))
    ErroCriar(caminho, i18n::MensagemErroSistema(errno));
  if (antigo.size() > TArquivoIni::kTamanhoMaximo) ErroCriar(caminho, CausaGrande());

  const bool ok = arquivo.EscreverEm(0, dados) && arquivo.Truncar(dados.size()) && arquivo.Sincronizar();
  if (ok) {
    if (!arquivo.Fechar()) ErroCriar(caminho, i18n::MensagemErroSistema(errno));
    return;
  }
  const int erro = errno;
  // The old bytes fit where they stood: their blocks are still the file's.
  if (arquivo.EscreverEm(0, antigo) && arquivo.Truncar(antigo.size())) (void)arquivo.Sincronizar();
  ErroCriar(caminho, i18n::MensagemErroSistema(erro));
}

// Why the settings may not be written where their name leads.
std::string CausaRecusa(const plataforma::TDestinoSaida& destino, int erro) {
  switch (destino.recusa) {
    case plataforma::RecusaSaida::LinkAlheio: return std::string(i18n::mensagens::scausalinkalheio.Texto());
    case plataforma::RecusaSaida::NaoRegular: return CausaNaoComum(*destino.atual);
    default: return i18n::MensagemErroSistema(erro);
  }
}

}  // namespace

TErroArquivo::TErroArquivo(const i18n::RecursoTexto& modelo, std::string caminho, std::string causa)
    : ErroExecucao(i18n::Formatar(modelo.Texto(), {caminho}) + "\n" + causa),
      caminho_(std::move(caminho)),
      causa_(std::move(causa)) {}

TArquivoIni::TArquivoIni(std::string caminho) : caminho_(std::move(caminho)) {
  // Without blocking: a FIFO or a device must not hold the program up.
  const plataforma::TArquivo arquivo = plataforma::Abrir(caminho_, {.semBloquear = true});
  if (!arquivo.Aberto()) {
    // No file, a path through a missing folder or a link to nothing: no settings yet.
    if (errno == ENOENT || errno == ENOTDIR) return;
    ErroAbrir(caminho_, i18n::MensagemErroSistema(errno));
  }
  existia_ = true;
  const auto info = arquivo.Info();
  if (!info) ErroAbrir(caminho_, i18n::MensagemErroSistema(errno));
  if (info->tipo != plataforma::TipoArquivo::Regular) ErroAbrir(caminho_, CausaNaoComum(*info));
  if (info->tamanho > kTamanhoMaximo) ErroAbrir(caminho_, CausaGrande());
  if (!LerTudo(arquivo, dados_, kTamanhoMaximo))
    ErroAbrir(caminho_, i18n::MensagemErroSistema(errno));
  if (dados_.size() > kTamanhoMaximo) ErroAbrir(caminho_, CausaGrande());  // it grew meanwhile

  std::string_view resto = dados_;
  if (resto.starts_with(kBom)) {
    bom_ = true;
    resto.remove_prefix(kBom.size());
  }
  linhas_.reserve(static_cast<std::size_t>(
      std::count_if(resto.begin(), resto.end(), [](char c) { return c == '\n' || c == '\r'; }) + 1));
  while (!resto.empty()) {
    const auto fim = resto.find_first_of("\r\n");
    linhas_.push_back(resto.substr(0, fim));
    if (fim == std::string_view::npos) break;
    const bool crlf = resto[fim] == '\r' && fim + 1 < resto.size() && resto[fim + 1] == '\n';
    resto.remove_prefix(fim + (crlf ? 2 : 1));
  }
}

std::string_view TArquivoIni::Guardar(std::string texto) {
  escritas_.push_back(std::move(texto));
  return escritas_.back();
}

int TArquivoIni::LinhaDaSecao(std::string_view secao) const {
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    std::string_view nome;
    if (linhas_[i].empty()) continue;  // most of a large file
    if (NomeSecao(linhas_[i], nome) && brtext::IguaisSemCaixaASCII(nome, secao))
      return static_cast<int>(i);
  }
  return -1;
}

int TArquivoIni::LinhaDaChave(int linhaSecao, std::string_view chave) const {
  for (std::size_t i = static_cast<std::size_t>(linhaSecao) + 1; i < linhas_.size(); ++i) {
    std::string_view nome, valor;
    if (linhas_[i].empty()) continue;
    if (NomeSecao(linhas_[i], nome)) break;
    if (ChaveValor(linhas_[i], nome, valor) && brtext::IguaisSemCaixaASCII(nome, chave))
      return static_cast<int>(i);
  }
  return -1;
}

std::string TArquivoIni::LerTexto(std::string_view secao, std::string_view chave,
                                  std::string_view padrao) const {
  const int s = LinhaDaSecao(secao);
  if (s < 0) return std::string(padrao);
  const int k = LinhaDaChave(s, chave);
  if (k < 0) return std::string(padrao);
  std::string_view nome, valor;
  ChaveValor(linhas_[static_cast<std::size_t>(k)], nome, valor);
  if (EntreAspasIguais(valor)) valor = valor.substr(1, valor.size() - 2);
  return brtext::GarantirUTF8(valor);
}

void TArquivoIni::EscreverTexto(std::string_view secao, std::string_view chave,
                                std::string_view valor) {
  const std::string nomeSecao = UmaLinha(secao);
  const std::string nomeChave = UmaLinha(chave);
  const std::string texto = ValorNoArquivo(valor);
  int s = LinhaDaSecao(nomeSecao);
  if (s < 0) {
    linhas_.push_back(Guardar("[" + nomeSecao + "]"));
    s = static_cast<int>(linhas_.size()) - 1;
  }
  if (const int k = LinhaDaChave(s, nomeChave); k >= 0) {
    // Keeps the key as the file spells it.
    std::string_view nome, antigo;
    ChaveValor(linhas_[static_cast<std::size_t>(k)], nome, antigo);
    linhas_[static_cast<std::size_t>(k)] = Guardar(std::string(nome) + "=" + texto);
    return;
  }
  // After the last non-blank line of the section.
  std::size_t depois = static_cast<std::size_t>(s) + 1;
  for (std::size_t i = depois; i < linhas_.size(); ++i) {
    std::string_view nome;
    if (NomeSecao(linhas_[i], nome)) break;
    if (!Aparar(linhas_[i]).empty()) depois = i + 1;
  }
  linhas_.insert(linhas_.begin() + static_cast<std::ptrdiff_t>(depois),
                 Guardar(nomeChave + "=" + texto));
}

void TArquivoIni::Gravar() const {
  std::string dados;
  std::size_t tamanho = bom_ ? kBom.size() : 0;
  for (const auto l : linhas_) tamanho += l.size() + 1;
  dados.reserve(tamanho);
  if (bom_) dados += kBom;
  for (const auto l : linhas_) {
    dados += l;
    dados += '\n';
  }

  // Through a link only when it and its target are the user's: a link
  // another user planted is read, never written through.
  plataforma::TSaida saida(caminho_, {}, 0666);
  const plataforma::TDestinoSaida& destino = saida.Destino();
  if (destino.recusa == plataforma::RecusaSaida::Sistema && (saida.Erro() == EACCES || saida.Erro() == EPERM) &&
      destino.atual) {
    // A file the user may write in a folder where they may not create one.
    GravarNoLugar(caminho_, destino.caminho, dados);
    return;
  }
  if (destino.recusa != plataforma::RecusaSaida::Nenhuma) ErroCriar(caminho_, CausaRecusa(destino, saida.Erro()));
  // The old file's mode goes on; TSaida kept its owner.
  if (destino.atual) (void)saida.Arquivo().DefinirPermissoes(destino.atual->permissoes);
  if (!saida.Arquivo().EscreverEm(0, dados) || !saida.Concluir()) {
    const int erro = saida.Erro() != 0 ? saida.Erro() : errno;
    ErroCriar(caminho_, CausaRecusa(saida.Destino(), erro));
  }
}

}  // namespace nucleo
