#include "nucleo/saida.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <utility>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "i18n/mensagens.h"
#include "brtext/texto.h"
#include "impressao/pagina.h"
#include "impressao/informe.h"
#include "nucleo/arquivos.h"
#include "nucleo/informe.h"
#include "nucleo/nucleo.h"
#include "plataforma/plataforma.h"

namespace nucleo {

namespace {

namespace msg = i18n::mensagens;

// The platform unit and SQLite take names in UTF-8 on every system (on
// Windows, QFile::encodeName would give the ANSI code page).
std::string Nativo(const QString& caminho) { return caminho.toStdString(); }

std::vector<std::string> Nativos(const QStringList& caminhos) {
  std::vector<std::string> nativos;
  nativos.reserve(static_cast<std::size_t>(caminhos.size()));
  for (const QString& c : caminhos) nativos.push_back(Nativo(c));
  return nativos;
}

// Why an output may not go where it was asked, in the user's words.
std::string CausaRecusa(const plataforma::TDestinoSaida& destino, int erro, const QStringList& protegidos) {
  switch (destino.recusa) {
    case plataforma::RecusaSaida::Protegido:
      return i18n::Formatar(msg::scausaarquivoprograma.Texto(),
                            {protegidos.value(static_cast<qsizetype>(destino.protegido)).toStdString()});
    case plataforma::RecusaSaida::LinkAlheio:
      return std::string(msg::scausalinkalheio.Texto());
    case plataforma::RecusaSaida::NaoRegular:
      if (destino.atual && destino.atual->tipo == plataforma::TipoArquivo::Pasta) return i18n::MensagemErroSistema(EISDIR);
      return std::string(msg::snotregular.Texto());
    case plataforma::RecusaSaida::Sistema:
    case plataforma::RecusaSaida::Nenhuma:
      break;
  }
  return erro != 0 ? i18n::MensagemErroSistema(erro) : std::string(msg::sarquivoincompleto.Texto());
}

// Why a write failed: the system's reason when there is one.
std::string Causa(int erro) {
  return erro != 0 ? i18n::MensagemErroSistema(erro) : std::string(msg::sarquivoincompleto.Texto());
}

// An output file as Qt's writers take it: written beside its destination
// and renamed over it once whole (plataforma::TSaida), the reason of the
// first write that failed kept (later calls change errno).
class TArquivoSaida final : public QIODevice {
 public:
  TArquivoSaida(const QString& caminho, const QStringList& protegidos, std::uint32_t permissoes)
      : protegidos_(protegidos), saida_(Nativo(caminho), Nativos(protegidos), permissoes) {
    if (Recusada()) return;
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  [[nodiscard]] bool Recusada() const { return saida_.Destino().recusa != plataforma::RecusaSaida::Nenhuma; }
  // Why it could not be written: refused, or the write or the rename failed.
  [[nodiscard]] std::string Causa() const {
    return erro_ != 0 ? nucleo::Causa(erro_) : CausaRecusa(saida_.Destino(), saida_.Erro(), protegidos_);
  }
  [[nodiscard]] int ErroDeEscrita() const { return erro_; }
  [[nodiscard]] std::uint64_t Tamanho() const { return tamanho_; }
  // A file replaced keeps its mode (as the user left it).
  void ComoOAntigo() {
    if (const auto& atual = saida_.Destino().atual) (void)saida_.Arquivo().DefinirPermissoes(atual->permissoes);
  }
  // Whole under its name; false when a write failed or the rename did.
  [[nodiscard]] bool Concluir() {
    if (Recusada() || erro_ != 0) return false;
    return saida_.Concluir();
  }
  [[nodiscard]] bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* dados, qint64 tamanho) override {
    if (erro_ != 0) return -1;
    errno = 0;
    if (!saida_.Arquivo().EscreverEm(tamanho_, std::string_view(dados, static_cast<std::size_t>(tamanho)))) {
      erro_ = errno != 0 ? errno : EIO;
      return -1;
    }
    tamanho_ += static_cast<std::uint64_t>(tamanho);
    return tamanho;
  }

 private:
  QStringList protegidos_;
  plataforma::TSaida saida_;
  std::uint64_t tamanho_ = 0;
  int erro_ = 0;
};

// Writes a PDF drawn by `desenhar` to `caminho` through a temporary file that
// is synced and renamed, then checks it whole on disk. Returns nothing when
// it is there whole, else why not; a file taken by the file system yet not
// whole on disk is not left there.
std::optional<std::string> GravarPdfInteiro(const QString& caminho, const QStringList& protegidos,
                                            const std::function<void(QIODevice&)>& desenhar) {
  bool ok = false;
  std::string causa;
  {
    TArquivoSaida arquivo(caminho, protegidos, 0666);
    if (!arquivo.Recusada()) {
      arquivo.ComoOAntigo();
      try {
        desenhar(arquivo);
        ok = true;
      } catch (const std::exception&) {
        // Not whole: nothing takes the name.
      }
      ok = ok && arquivo.Concluir();
    }
    if (!ok) causa = arquivo.Causa();
  }
  if (ok && PdfCompleto(caminho)) return std::nullopt;
  if (ok) {
    QFile::remove(caminho);
    causa = Causa(0);
  }
  return causa;
}

}  // namespace

std::optional<std::string> MotivoSaidaRecusada(const QString& caminho, const QStringList& protegidos) {
  const plataforma::TDestinoSaida destino = plataforma::DestinoSaida(Nativo(caminho), Nativos(protegidos));
  if (destino.recusa == plataforma::RecusaSaida::Nenhuma) return std::nullopt;
  return CausaRecusa(destino, errno, protegidos);
}

std::optional<std::string> GravarPdfConferido(const QString& caminho, const QStringList& protegidos,
                                              const recibo::TRecibo& recibo, bool duasVias,
                                              const QPageLayout& pagina) {
  const std::optional<std::string> causa = GravarPdfInteiro(
      caminho, protegidos, [&](QIODevice& saida) { impressao::GravarPdf(saida, recibo, duasVias, pagina); });
  if (!causa) return std::nullopt;
  return i18n::Formatar(msg::sgravarpdf.Texto(), {caminho.toStdString()}) + "\n" + *causa;
}

std::int64_t ExportarCsvConferido(const livro::TLivro& livro, const QString& caminho, const QStringList& protegidos,
                                  const livro::FiltroHistorico& filtro,
                                  const std::function<bool(std::int64_t)>& continuar) {
  const std::string mensagem = i18n::Formatar(msg::sgravarcsv.Texto(), {caminho.toStdString()});
  // The owner's alone: it holds every CPF of the book.
  TArquivoSaida arquivo(caminho, protegidos, 0600);
  if (arquivo.Recusada()) throw ErroExecucao(mensagem + "\n" + arquivo.Causa());
  std::int64_t linhas = 0;
  try {
    linhas = livro.ExportarCsv(arquivo, filtro, continuar);
  } catch (const livro::ErroLivro& e) {
    if (arquivo.ErroDeEscrita() != 0) throw ErroExecucao(mensagem + "\n" + arquivo.Causa());
    throw ErroExecucao(e.what());
  }
  if (linhas < 0) return -1;
  if (!arquivo.Concluir()) throw ErroExecucao(mensagem + "\n" + arquivo.Causa());
  if (!CsvCompleto(caminho, static_cast<std::int64_t>(arquivo.Tamanho()))) {
    QFile::remove(caminho);
    throw ErroExecucao(mensagem + "\n" + Causa(0));
  }
  return linhas;
}

std::optional<std::string> GravarArquivoConferido(const QString& caminho, const QStringList& protegidos,
                                                  const QByteArray& conteudo, std::uint32_t permissoes) {
  TArquivoSaida arquivo(caminho, protegidos, permissoes);
  if (arquivo.Recusada()) return arquivo.Causa();
  const bool escrito = arquivo.write(conteudo) == conteudo.size() && arquivo.Concluir();
  if (!escrito) return arquivo.Causa();
  if (QFileInfo(caminho).size() != conteudo.size()) {
    QFile::remove(caminho);
    return Causa(0);
  }
  return std::nullopt;
}

bool ReciboCancelado(const recibo::TRecibo& recibo) {
  return recibo.situacao == recibo::Situacao::Cancelado;
}

namespace {

// The payers of the rows the history's search finds for `texto`, each once,
// from at most kLinhasProcuradas rows (a name of one letter finds most of
// the book).
constexpr int kLinhasProcuradas = 20000;

void PagadoresDaBusca(const livro::TLivro& livro, const QString& texto, std::vector<std::string>& nomes) {
  livro::FiltroHistorico filtro;
  filtro.texto = texto;
  std::optional<livro::LinhaHistorico> ultima;
  for (int lidas = 0; lidas < kLinhasProcuradas;) {
    const std::vector<livro::LinhaHistorico> pagina =
        livro.PaginaHistorico(filtro, ultima ? &*ultima : nullptr, 1000);
    for (const livro::LinhaHistorico& l : pagina) {
      if (std::find(nomes.begin(), nomes.end(), l.pagador) == nomes.end()) nomes.push_back(l.pagador);
    }
    if (pagina.size() < 1000) break;
    ultima = pagina.back();
    lidas += 1000;
  }
}

// The book's names of the payer `pagador` names, as the history's search
// finds it (several when the book holds it written two ways, "JOÃO" and
// "JOAO"); throws naming the nearest payers when there is none: among those
// the search finds for each of its first words, and those beginning with
// its first letter.
std::vector<std::string> PagadoresDoNome(const livro::TLivro& livro, const std::string& pagador) {
  const QString nome = QString::fromStdString(pagador).simplified();
  std::vector<std::string> vistos;
  if (!nome.isEmpty()) PagadoresDaBusca(livro, nome, vistos);
  std::vector<std::string> achados;
  std::copy_if(vistos.begin(), vistos.end(), std::back_inserter(achados),
               [&pagador](const std::string& p) { return MesmoPagador(pagador, p); });
  if (!achados.empty()) return achados;
  if (!nome.isEmpty()) {
    const QStringList palavras = nome.split(QLatin1Char(' '));
    for (const QString& palavra : palavras.mid(0, 4)) PagadoresDaBusca(livro, palavra, vistos);
    const QString letra = QString::fromStdString(brtext::MaiusculasUTF8(nome.left(1).toStdString()));
    for (livro::Pagador& p : livro.Pagadores(letra, 1000)) {
      if (std::find(vistos.begin(), vistos.end(), p.nome) == vistos.end()) vistos.push_back(std::move(p.nome));
    }
  }
  std::string mensagem = i18n::Formatar(msg::spagadordesconhecido.Texto(), {pagador});
  const std::vector<std::string> proximos = PagadoresProximos(pagador, vistos);
  if (!proximos.empty()) {
    std::string nomes;
    for (const std::string& p : proximos) nomes += (nomes.empty() ? "" : ", ") + p;
    mensagem += i18n::Formatar(msg::spagadoresproximos.Texto(), {nomes});
  }
  throw ErroExecucao(mensagem);
}

}  // namespace

bool GravarInformeConferido(const livro::TLivro& livro, int ano, const std::optional<std::string>& pagador,
                            const QString& caminho, const QStringList& protegidos,
                            const std::function<bool(std::size_t, std::size_t)>& continuar) {
  std::vector<recibo::TRecibo> recibos;
  try {
    if (pagador) {
      for (const std::string& nome : PagadoresDoNome(livro, *pagador)) {
        std::vector<recibo::TRecibo> doNome = livro.RecibosDoAno(ano, nome);
        recibos.insert(recibos.end(), std::make_move_iterator(doNome.begin()), std::make_move_iterator(doNome.end()));
      }
    } else {
      recibos = livro.RecibosDoAno(ano, std::nullopt);
    }
  } catch (const livro::ErroLivro& e) {
    throw ErroExecucao(e.what());
  }
  const std::vector<impressao::TResumoPagador> resumo =
      impressao::ResumirAno(std::move(recibos), ReciboCancelado, EspecieDoItem);
  bool parado = false;
  impressao::TOpcoesInforme opcoes;
  opcoes.paginaGeral = !pagador;
  if (continuar) {
    opcoes.continuar = [&](std::size_t feitos) {
      parado = !continuar(feitos, resumo.size());
      return !parado;
    };
  }
  const std::optional<std::string> causa = GravarPdfInteiro(
      caminho, protegidos, [&](QIODevice& saida) { impressao::GravarInformePdf(saida, ano, resumo, opcoes); });
  if (parado) return false;
  if (causa) throw ErroExecucao(i18n::Formatar(msg::sgravarinforme.Texto(), {caminho.toStdString(), *causa}));
  return true;
}

}  // namespace nucleo
