#include "nucleo/emissao.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <map>
#include <new>
#include <set>
#include <utility>

#include "brtext/extenso.h"
#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "impressao/pagina.h"
#include "impressao/textosimpressora.h"
#include "impressao/trabalhos.h"
#include "livro/livro.h"
#include "nucleo/arquivos.h"
#include "nucleo/configuracao.h"
#include "nucleo/saida.h"
#include "recibo_nome.h"

namespace nucleo {

namespace {

std::string Utf8(const QString& texto) { return texto.toStdString(); }
QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

// A PDF printed straight to its file ("Imprimir para arquivo" in the print
// dialog) is checked on disk as a saved one; a broken one is not left there.
// Nothing when it is whole (or the job went to a printer), else the message.
std::optional<std::string> ConferirArquivoImpresso(const QString& arquivo) {
  if (arquivo.isEmpty() || PdfCompleto(arquivo)) return std::nullopt;
  QFile::remove(arquivo);
  return i18n::Formatar(i18n::mensagens::sgravarpdf.Texto(), {Utf8(arquivo)}) + "\n" +
         std::string(i18n::mensagens::sarquivoincompleto.Texto());
}

// What the print server kept of the jobs sent to each queue, asked once a
// queue; a job answers for one receipt or reprint only.
class TTrabalhosDasFilas {
 public:
  // Whether a print booked at `i.em` to the queue `i.saida` left a job
  // there (printed, or still waiting) before the next booking to it: the
  // first of this user's jobs under the program's title created since.
  // The booking's clock and the print server's are taken to agree.
  bool Chegou(const livro::Interrompido& i) {
    auto [fila, nova] = filas_.try_emplace(i.saida);
    if (nova) fila->second = impressao::TrabalhosNaFila(i.saida, RECIBO_NOME);
    const std::optional<std::int64_t> desde = SegundosUtc(i.em);
    if (!desde) return false;
    const std::int64_t ate = SegundosUtc(i.proximo).value_or(INT64_MAX);
    for (const impressao::TTrabalho& t : fila->second) {
      if (t.criadoEm < *desde || t.criadoEm >= ate || !usados_.insert(t.id).second) continue;
      return t.estado != impressao::EstadoTrabalho::Falhou;
    }
    return false;
  }

 private:
  static std::optional<std::int64_t> SegundosUtc(const std::string& iso) {
    const QDateTime t = QDateTime::fromString(DeUtf8(iso), Qt::ISODate);
    return t.isValid() ? std::optional<std::int64_t>(t.toSecsSinceEpoch()) : std::nullopt;
  }
  std::map<std::string, std::vector<impressao::TTrabalho>> filas_;
  std::set<int> usados_;
};

}  // namespace

bool ValorTemExtenso(std::int64_t centavos) { return centavos <= brtext::kLimiteExtensoDezMilesimos / 100; }

std::string MensagemValorSemExtenso() {
  return i18n::Formatar(i18n::mensagens::svalorsemextenso.Texto(),
                        {brtext::FormatarCentavos(brtext::kLimiteExtensoDezMilesimos / 100)});
}

void TEmissao::ConcluirSemFalhar(const std::function<void()>& concluir, const std::string& oQueSeSabe) {
  // The receipt went out (or failed) all the same: the user hears what is
  // known of it, why the book could not record it, and the issue goes on.
  std::string causa;
  try {
    concluir();
    return;
  } catch (const std::bad_alloc&) {
    causa = i18n::mensagens::soutofmemory.Texto();
  } catch (const std::exception& erro) {
    causa = erro.what();
  } catch (...) {
    causa = "?";
  }
  emit Aviso(QString::fromStdString(oQueSeSabe + '\n' + causa));
}

TEmissao::TEmissao(TConfiguracao& configuracao) : configuracao_(configuracao) {}

TEmissao::~TEmissao() = default;

QString TEmissao::ArquivoLivro() const { return configuracao_.ArquivoLivro(); }

QString TEmissao::ConexaoLivro() const { return configuracao_.ConexaoLivro(); }

QStringList TEmissao::ArquivosDoPrograma() const { return configuracao_.ArquivosDoPrograma(); }

std::optional<TResultado> TEmissao::SaidaRecusada(const QString& caminho, const i18n::RecursoTexto& mensagem) const {
  if (caminho.isEmpty()) return std::nullopt;
  const std::optional<std::string> motivo = MotivoSaidaRecusada(caminho, ArquivosDoPrograma());
  if (!motivo) return std::nullopt;
  return TResultado::Recusado(i18n::Formatar(mensagem.Texto(), {Utf8(caminho)}) + "\n" + *motivo);
}

livro::TLivro* TEmissao::Livro(bool criar) {
  if (livro_) return livro_.get();
  const QString conexao = ConexaoLivro();
  const bool servidor = livro::LivroNoServidor(conexao);
  if (!criar && !servidor && !QFileInfo::exists(ArquivoLivro())) return nullptr;
  try {
    livro_ = livro::AbrirLivro(conexao, ArquivoLivro());
  } catch (const livro::ErroLivro&) {
    if (criar) throw;
    return nullptr;
  }
  return livro_.get();
}

template <typename T>
std::vector<T> TEmissao::Completar(std::vector<T> (livro::TLivro::*lista)(const QString&, int) const,
                                   const QString& prefixo) {
  // A server out of reach offers nothing now and is tried again a while
  // later, not at every key (a connection may take seconds to fail).
  const bool servidor = livro::LivroNoServidor(ConexaoLivro());
  if (servidor && semServidorAte_.isValid() && QDateTime::currentDateTimeUtc() < semServidorAte_) return {};
  try {
    // Never waits: a book held by another program offers nothing for this
    // keystroke, and typing goes on.
    if (livro_) return (livro_.get()->*lista)(prefixo, 12);
    if (servidor) {
      // The server's book is kept open; a desk with no local book asks it too.
      livro::TLivro* livro = Livro(false);
      if (livro == nullptr) {
        semServidorAte_ = QDateTime::currentDateTimeUtc().addSecs(30);
        return {};
      }
      return (livro->*lista)(prefixo, 12);
    }
    if (!QFileInfo::exists(ArquivoLivro())) return {};
    const livro::TLivroRecibos local(ArquivoLivro(), 0);
    return (local.*lista)(prefixo, 12);
  } catch (const livro::ErroLivro&) {
    if (servidor) semServidorAte_ = QDateTime::currentDateTimeUtc().addSecs(30);
    return {};  // no completions while the book cannot be read
  }
}

std::vector<livro::Pagador> TEmissao::Pagadores(const QString& prefixo) {
  return Completar(&livro::TLivro::Pagadores, prefixo);
}

std::vector<livro::Emitente> TEmissao::Emitentes(const QString& prefixo) {
  return Completar(&livro::TLivro::Emitentes, prefixo);
}

void TEmissao::TrocarLivro() {
  livro_.reset();
  semServidorAte_ = {};
  ultimo_.reset();  // its number is the other book's
  emit LivroTrocado();
}

bool TEmissao::PodeCopiarLivro() {
  if (!livro::LivroNoServidor(ConexaoLivro()) || !QFileInfo::exists(ArquivoLivro())) return false;
  try {
    if (livro::TLivroRecibos(ArquivoLivro(), 0).Quantidade() == 0) return false;
    // A server that has given no number yet holds nothing to be lost.
    livro::TLivro* servidor = Livro(false);
    return servidor != nullptr && servidor->ProximoNumero() == 1;
  } catch (const livro::ErroLivro&) {
    return false;  // said where the book is used
  }
}

void TEmissao::Cancelar(std::int64_t numero, const std::string& motivo) {
  Livro(true)->Cancelar(numero, motivo);
  emit LivroAlterado();
}

void TEmissao::RecuperarInterrompidos() {
  // A PDF is whole on disk or not; a print is asked of the print server.
  TTrabalhosDasFilas trabalhos;
  const std::function<bool(const livro::Interrompido&)> completa = [&trabalhos](const livro::Interrompido& i) {
    const QString caminho = DeUtf8(i.saida);
    if (caminho.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return PdfCompleto(caminho);
    return trabalhos.Chegou(i);
  };
  try {
    // The book the settings name: they must have been read (TConfiguracao::Ler).
    if (livro::LivroNoServidor(ConexaoLivro())) {
      // Only this machine's receipts can be told ended; the server's book
      // stays open for the window.
      if (livro::TLivro* livro = Livro(false)) livro->RecuperarInterrompidos(completa);
      return;
    }
    if (!QFileInfo::exists(ArquivoLivro())) return;
    // No wait: a book held by another copy is settled at another start.
    livro::TLivroRecibos(ArquivoLivro(), 0).RecuperarInterrompidos(completa);
  } catch (const livro::ErroLivro&) {
    // Said when the book is used.
  }
}

std::string TEmissao::CopiarLivroParaServidor() {
  // The server's book this copy may hold open reads the copied rows at once.
  std::string mensagem = livro::CopiarLivroParaServidor(ArquivoLivro(), ConexaoLivro());
  emit LivroAlterado();
  return mensagem;
}

bool TEmissao::DuasVias() const { return configuracao_.DuasVias(); }

QString TEmissao::PastaPdf(const QString& padrao) const {
  const QString pasta = configuracao_.PastaPdf();
  return pasta.isEmpty() || !QFileInfo(pasta).isDir() ? padrao : pasta;
}

void TEmissao::LembrarPastaPdf(const QString& pasta, const QString& escolhido) {
  const QString novaPasta = QFileInfo(escolhido).absolutePath();
  if (novaPasta == pasta) return;
  // Kept in the settings and written at once where it can be; otherwise on
  // closing, which reports a failure.
  configuracao_.DefinirPastaPdf(novaPasta);
  configuracao_.GravarSePossivel();
}

void TEmissao::LembrarDuasVias(bool duasVias) {
  if (duasVias == DuasVias()) return;
  configuracao_.DefinirDuasVias(duasVias);
  configuracao_.GravarSePossivel();
}

std::variant<std::int64_t, TResultado> TEmissao::Registrar(
    const recibo::TRecibo& recibo, TSemLivro semLivro, const i18n::RecursoTexto& pergunta,
    const std::function<std::string(std::int64_t)>& saidaDoNumero) {
  // Its words would be "VALOR MUITO EXTENSO": refused before any number,
  // booked or not.
  if (!ValorTemExtenso(recibo.valorCentavos)) return TResultado::Recusado(MensagemValorSemExtenso());
  // A text longer than the book keeps (a settings file written by hand can
  // fill a field past its limit) is refused as the book would refuse it.
  if (auto longo = livro::TextoLongoDemais(recibo)) return TResultado::Recusado(*longo);
  // As the user answered; a correction is never issued unbooked.
  if (semLivro == TSemLivro::Emitir && recibo.substitui == 0) return std::int64_t{0};
  try {
    return Livro(true)->Registrar(recibo, saidaDoNumero);
  } catch (const livro::ErroLivro& erro) {
    // A correction that the book refuses is not issued at all: unbooked, it
    // would stand beside the receipt it was to replace.
    if (recibo.substitui != 0 || semLivro == TSemLivro::Recusar) return TResultado::Recusado(erro.what());
    return TResultado::Pergunta(i18n::Formatar(pergunta.Texto(), {erro.what()}));
  }
}

std::string TEmissao::OQueSeSabe(std::int64_t numero, const std::string& saida, bool ok) {
  // The number was taken and the job went out (or not); the row stays
  // "emitindo", which the next start settles.
  const i18n::RecursoTexto& modelo =
      ok ? i18n::mensagens::ssituacaonaoregistrada : i18n::mensagens::sfalhanaoregistrada;
  return i18n::Formatar(modelo.Texto(), {recibo::NumeroSeisDigitos(numero), saida});
}

void TEmissao::Concluir(const recibo::TRecibo& recibo, bool ok) {
  if (recibo.numero <= 0 || !livro_) return;
  ConcluirSemFalhar(
      [&] { livro_->Concluir(recibo.numero, ok ? recibo::Situacao::Emitido : recibo::Situacao::Falhou); },
      OQueSeSabe(recibo.numero, recibo.saida, ok));
  emit LivroAlterado();
}

void TEmissao::LembrarEmitido(const recibo::TRecibo& recibo) {
  if (recibo.numero <= 0) return;  // not booked: no number to show or reprint
  ultimo_ = recibo;
  emit ReciboEmitido(recibo.numero);
}

std::int64_t TEmissao::RepeteOUltimo(const recibo::TRecibo& recibo) const {
  // A correction is meant to take a new number in place of another.
  if (!ultimo_ || recibo.substitui != 0) return 0;
  const recibo::TRecibo& u = *ultimo_;
  const bool mesmo = u.valorCentavos == recibo.valorCentavos && u.local == recibo.local &&
                     u.data == recibo.data && u.pagador == recibo.pagador &&
                     u.enderecoPagador == recibo.enderecoPagador && u.valorExtenso == recibo.valorExtenso &&
                     u.referente == recibo.referente && u.emitente == recibo.emitente &&
                     u.cpfCnpj == recibo.cpfCnpj && u.enderecoEmitente == recibo.enderecoEmitente &&
                     u.itens == recibo.itens && u.formaPagamento == recibo.formaPagamento &&
                     u.referenciaPagamento == recibo.referenciaPagamento;
  return mesmo ? u.numero : 0;
}

TResultado TEmissao::EmitirNaImpressora(recibo::TRecibo recibo, const TImpressoraEscolhida& impressora,
                                        TSemLivro semLivro) {
  // A file printed to that may not be written is refused before a number is taken.
  if (auto recusa = SaidaRecusada(impressora.arquivo, i18n::mensagens::sgravarpdf)) return *recusa;
  recibo.saida = Utf8(impressora.saida);
  const auto registrado = Registrar(recibo, semLivro, i18n::mensagens::simprimirsemlivro);
  if (const auto* resultado = std::get_if<TResultado>(&registrado)) return *resultado;
  recibo.numero = std::get<std::int64_t>(registrado);
  try {
    impressao::ImprimirFolhaEm(impressora.dispositivo, impressora.nome, recibo, impressora.duasVias);
  } catch (...) {
    Concluir(recibo, false);
    throw;
  }
  const std::optional<std::string> erro = ConferirArquivoImpresso(impressora.arquivo);
  Concluir(recibo, !erro);
  LembrarDuasVias(impressora.duasVias);
  if (erro) throw ErroExecucao(*erro);
  LembrarEmitido(recibo);
  return TResultado::Feito(recibo.numero);
}

std::vector<TResultado> TEmissao::EmitirNaImpressora(const std::vector<recibo::TRecibo>& recibos,
                                                     const TImpressoraEscolhida& impressora,
                                                     const std::function<bool(int)>& continuar) {
  std::vector<TResultado> resultados;
  if (auto recusa = SaidaRecusada(impressora.arquivo, i18n::mensagens::sgravarpdf)) {
    return std::vector<TResultado>(recibos.size(), *recusa);
  }
  std::vector<recibo::TRecibo> registrados;  // booked, in the job's order
  std::vector<std::size_t> posicao;           // their place among the results
  for (recibo::TRecibo recibo : recibos) {
    if (continuar && !continuar(static_cast<int>(resultados.size()))) break;
    recibo.saida = Utf8(impressora.saida);
    const auto registrado = Registrar(recibo, TSemLivro::Recusar, i18n::mensagens::simprimirsemlivro);
    if (const auto* resultado = std::get_if<TResultado>(&registrado)) {
      resultados.push_back(*resultado);
      continue;
    }
    recibo.numero = std::get<std::int64_t>(registrado);
    posicao.push_back(resultados.size());
    resultados.push_back(TResultado::Feito(recibo.numero));
    registrados.push_back(std::move(recibo));
  }
  if (registrados.empty()) return resultados;
  std::optional<std::string> erro;
  try {
    impressao::ImprimirPagina(impressora.dispositivo, impressora.nome, [&](impressao::Canvas& canvas, double alturaMm) {
      for (std::size_t i = 0; i < registrados.size(); ++i) {
        if (i > 0 && !canvas.NovaPagina()) {
          throw ErroExecucao(i18n::Formatar(impressao::textos::sconcluirimpressao.Texto(), {Utf8(impressora.nome)}));
        }
        impressao::ImprimirFolha(canvas, registrados[i], impressora.duasVias, alturaMm);
      }
    });
    erro = ConferirArquivoImpresso(impressora.arquivo);
  } catch (const std::exception& falha) {
    erro = falha.what();
  }
  for (std::size_t i = 0; i < registrados.size(); ++i) {
    Concluir(registrados[i], !erro);
    if (erro) {
      resultados[posicao[i]] = TResultado::Recusado(*erro);
    } else {
      LembrarEmitido(registrados[i]);
    }
  }
  LembrarDuasVias(impressora.duasVias);
  return resultados;
}

TResultado TEmissao::EmitirPdf(recibo::TRecibo recibo, const TPdfEscolhido& pdf, TSemLivro semLivro) {
  if (auto recusa = SaidaRecusada(pdf.caminho, i18n::mensagens::sgravarpdf)) return *recusa;
  // A name the disk cannot hold is said before a number is taken for it.
  if (!NomeCabeNoDisco(pdf.caminho, pdf.sugerido)) {
    return TResultado::Recusado(i18n::Formatar(i18n::mensagens::sgravarpdf.Texto(), {Utf8(pdf.caminho)}) + "\n" +
                                i18n::MensagemErroSistema(ENAMETOOLONG));
  }
  QString caminho = pdf.caminho;
  recibo.saida = Utf8(pdf.caminho);
  const auto registrado =
      Registrar(recibo, semLivro, i18n::mensagens::spdfsemlivro, [&](std::int64_t numero) {
        caminho = CaminhoComNumero(pdf.caminho, pdf.sugerido, numero);
        return Utf8(caminho);
      });
  if (const auto* resultado = std::get_if<TResultado>(&registrado)) return *resultado;
  recibo.numero = std::get<std::int64_t>(registrado);
  if (recibo.numero == 0) caminho = pdf.caminho;  // not booked: no number in the name
  recibo.saida = Utf8(caminho);
  const std::optional<std::string> erro =
      GravarPdfConferido(caminho, ArquivosDoPrograma(), recibo, pdf.duasVias, pdf.pagina);
  Concluir(recibo, !erro);
  if (erro) throw ErroExecucao(*erro);
  LembrarEmitido(recibo);
  return TResultado::Feito(recibo.numero);
}

void TEmissao::ReimprimirPdf(const recibo::TRecibo& recibo, const TPdfEscolhido& pdf) {
  livro::TLivro* livro = Livro(true);
  const QString caminho = CaminhoComNumero(pdf.caminho, pdf.sugerido, recibo.numero);
  const std::int64_t id = livro->RegistrarReimpressao(recibo.numero, Utf8(caminho));
  const std::optional<std::string> erro =
      GravarPdfConferido(caminho, ArquivosDoPrograma(), recibo, pdf.duasVias, pdf.pagina);
  ConcluirSemFalhar(
      [&] { livro->ConcluirReimpressao(id, erro ? recibo::Situacao::Falhou : recibo::Situacao::Emitido); },
      OQueSeSabe(recibo.numero, Utf8(caminho), !erro));
  emit LivroAlterado();
  if (erro) throw ErroExecucao(*erro);
}

recibo::TRecibo TEmissao::ReciboParaReimprimir(std::int64_t numero) {
  std::optional<recibo::TRecibo> recibo = Livro(true)->Ler(numero);
  if (!recibo) {
    throw livro::ErroLivro(i18n::Formatar(i18n::mensagens::slivrosemrecibo.Texto(),
                                          {recibo::NumeroSeisDigitos(numero)}));
  }
  recibo->reimpressao = true;
  return *recibo;
}

void TEmissao::Reimprimir(recibo::TRecibo recibo, const TImpressoraEscolhida& impressora) {
  livro::TLivro* livro = Livro(true);
  const std::int64_t id = livro->RegistrarReimpressao(recibo.numero, Utf8(impressora.saida));
  auto concluir = [&](bool ok) {
    ConcluirSemFalhar(
        [&] { livro->ConcluirReimpressao(id, ok ? recibo::Situacao::Emitido : recibo::Situacao::Falhou); },
        OQueSeSabe(recibo.numero, Utf8(impressora.saida), ok));
    emit LivroAlterado();
  };
  try {
    impressao::ImprimirFolhaEm(impressora.dispositivo, impressora.nome, recibo, impressora.duasVias);
  } catch (...) {
    concluir(false);
    throw;
  }
  const std::optional<std::string> erro = ConferirArquivoImpresso(impressora.arquivo);
  concluir(!erro);
  LembrarDuasVias(impressora.duasVias);
  if (erro) throw ErroExecucao(*erro);
}

}  // namespace nucleo
