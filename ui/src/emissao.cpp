#include "ui/emissao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <utility>

#include "i18n/mensagens.h"
#include "impressao/comando.h"
#include "livro/arquivos.h"
#include "livro/livro.h"
#include "recibo_nome.h"
#include "ui/campos.h"
#include "ui/configuracao.h"
#include "ui/erros.h"
#include "ui/saida.h"

namespace ui {

namespace {

constexpr char kChaveDuasVias[] = "DuasVias";
constexpr char kChavePastaPdf[] = "PastaPDF";
// A PostgreSQL connection (URI or "service=..."); empty: the SQLite file.
constexpr char kChaveLivro[] = "Livro";

std::string Utf8(const QString& texto) { return texto.toStdString(); }
QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

// A PDF printed straight to its file ("Imprimir para arquivo" in the print
// dialog) is checked on disk as a saved one; a broken one is not left there.
// Nothing when it is whole (or the job went to a printer), else the message.
std::optional<std::string> ConferirArquivoImpresso(const QString& arquivo) {
  if (arquivo.isEmpty() || livro::PdfCompleto(arquivo)) return std::nullopt;
  QFile::remove(arquivo);
  return i18n::Formatar(i18n::mensagens::sgravarpdf.Texto(), {Utf8(arquivo)}) + "\n" +
         std::string(i18n::mensagens::sarquivoincompleto.Texto());
}

}  // namespace

TEmissor::TEmissor(TConfiguracao& configuracao) : configuracao_(configuracao) {}

TEmissor::~TEmissor() = default;

QString TEmissor::ArquivoLivro() const {
  return QDir(QFileInfo(configuracao_.Arquivo()).absolutePath())
      .filePath(QString::fromLatin1(livro::TLivroRecibos::kNomeArquivo));
}

QString TEmissor::ConexaoLivro() const { return DeUtf8(configuracao_.Texto(kChaveLivro)).trimmed(); }

livro::TLivro* TEmissor::Livro(bool criar) {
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

std::vector<livro::Pagador> TEmissor::Pagadores(const QString& prefixo) {
  // A server out of reach offers nothing now and is tried again a while
  // later, not at every key (a connection may take seconds to fail).
  const bool servidor = livro::LivroNoServidor(ConexaoLivro());
  if (servidor && semServidorAte_.isValid() && QDateTime::currentDateTimeUtc() < semServidorAte_) return {};
  try {
    // Never waits: a book held by another program offers nothing for this
    // keystroke, and typing goes on.
    if (livro_) return livro_->Pagadores(prefixo);
    if (servidor) {
      // The server's book is kept open.
      livro::TLivro* livro = Livro(false);
      if (livro == nullptr) {
        semServidorAte_ = QDateTime::currentDateTimeUtc().addSecs(30);
        return {};
      }
      return livro->Pagadores(prefixo);
    }
    if (!QFileInfo::exists(ArquivoLivro())) return {};
    return livro::TLivroRecibos(ArquivoLivro(), 0).Pagadores(prefixo);
  } catch (const livro::ErroLivro&) {
    if (servidor) semServidorAte_ = QDateTime::currentDateTimeUtc().addSecs(30);
    return {};  // no completions while the book cannot be read
  }
}

std::vector<livro::Emitente> TEmissor::Emitentes(const QString& prefixo) {
  try {
    if (livro_) return livro_->Emitentes(prefixo);
    if (!QFileInfo::exists(ArquivoLivro())) return {};
    return livro::TLivroRecibos(ArquivoLivro(), 0).Emitentes(prefixo);
  } catch (const livro::ErroLivro&) {
    return {};  // no completions while the book cannot be read
  }
}

void TEmissor::Cancelar(std::int64_t numero, const std::string& motivo) {
  Livro(true)->Cancelar(numero, motivo);
  emit LivroAlterado();
}

TEmissor::TEscolhaPrevia TEmissor::Visualizar(QWidget* pai, const recibo::TRecibo& recibo) {
  switch (impressao::Visualizar(pai, recibo, DuasVias())) {
    case impressao::EscolhaPrevia::Imprimir: return TEscolhaPrevia::Imprimir;
    case impressao::EscolhaPrevia::SalvarPdf: return TEscolhaPrevia::SalvarPdf;
    case impressao::EscolhaPrevia::Fechar: break;
  }
  return TEscolhaPrevia::Fechar;
}

void TEmissor::RecuperarInterrompidos() {
  const auto completa = [](const std::string& saida) {
    const QString caminho = DeUtf8(saida);
    return caminho.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) && livro::PdfCompleto(caminho);
  };
  try {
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

std::string TEmissor::CopiarLivroParaServidor() {
  // The server's book this copy may hold open reads the copied rows at once.
  std::string mensagem = livro::CopiarLivroParaServidor(ArquivoLivro(), ConexaoLivro());
  emit LivroAlterado();
  return mensagem;
}

bool TEmissor::DuasVias() const { return configuracao_.Texto(kChaveDuasVias, "0") == "1"; }

void TEmissor::GravarOpcao(const char* chave, const QString& valor) {
  configuracao_.Definir(chave, Utf8(valor));
  configuracao_.GravarSePossivel();
}

void TEmissor::LembrarDuasVias(bool antes, bool duasVias) {
  if (duasVias != antes) {
    GravarOpcao(kChaveDuasVias, duasVias ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

std::optional<std::int64_t> TEmissor::Registrar(
    QWidget* pai, const recibo::TRecibo& recibo, const i18n::RecursoTexto& pergunta,
    const std::function<std::string(std::int64_t)>& saidaDoNumero) {
  try {
    return Livro(true)->Registrar(recibo, saidaDoNumero);
  } catch (const livro::ErroLivro& erro) {
    // A correction that the book refuses is not issued at all: unbooked, it
    // would stand beside the receipt it was to replace.
    if (recibo.substitui != 0) throw;
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral(RECIBO_NOME),
                      DeUtf8(i18n::Formatar(pergunta.Texto(), {erro.what()})), QMessageBox::Cancel,
                      pai);
    QPushButton* semLivro = caixa.addButton(DeUtf8(std::string(i18n::mensagens::ssemregistrar.Texto())),
                                            QMessageBox::AcceptRole);
    semLivro->setObjectName(QStringLiteral("btnSemRegistro"));
    caixa.setDefaultButton(QMessageBox::Cancel);
    caixa.exec();
    if (caixa.clickedButton() == semLivro) return 0;
    return std::nullopt;
  }
}

void TEmissor::Concluir(std::int64_t numero, bool ok) {
  if (numero <= 0 || !livro_) return;
  Protegido([&] {
    livro_->Concluir(numero, ok ? recibo::Situacao::Emitido : recibo::Situacao::Falhou);
  });
  emit LivroAlterado();
}

void TEmissor::LembrarEmitido(const recibo::TRecibo& recibo) {
  if (recibo.numero <= 0) return;  // not booked: no number to show or reprint
  ultimo_ = recibo;
  emit ReciboEmitido(recibo.numero);
}

std::int64_t TEmissor::RepeteOUltimo(const recibo::TRecibo& recibo) const {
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

bool TEmissor::Imprimir(QWidget* pai, recibo::TRecibo recibo) {
  const bool antes = DuasVias();
  bool duasVias = antes;
  if (!impressao::EscolherImpressora(pai, duasVias)) return false;
  recibo.saida = Utf8(impressao::SaidaDaImpressora());
  const auto registrado = Registrar(pai, recibo, i18n::mensagens::simprimirsemlivro);
  if (!registrado) return false;
  recibo.numero = *registrado;
  const QString arquivo = impressao::Impressora().outputFileName();
  try {
    impressao::ImprimirNaImpressora(recibo, duasVias);
  } catch (...) {
    Concluir(recibo.numero, false);
    throw;
  }
  const std::optional<std::string> erro = ConferirArquivoImpresso(arquivo);
  Concluir(recibo.numero, !erro);
  LembrarDuasVias(antes, duasVias);
  if (erro) throw ErroExecucao(*erro);
  LembrarEmitido(recibo);
  return true;
}

bool TEmissor::SalvarPdf(QWidget* pai, recibo::TRecibo recibo) {
  // The dialog comes first (a cancelled one takes no number), so it cannot
  // know the number: it suggests the name without one, and a name kept as
  // suggested gets the number when the receipt is booked.
  const QString nome = livro::NomeSugeridoPdf(DeUtf8(recibo.pagador));
  QString pasta = DeUtf8(configuracao_.Texto(kChavePastaPdf));
  if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) pasta = PastaDocumentos();

  const QString escolhido = PerguntarArquivoParaSalvar(
      pai, QStringLiteral("dlgSalvarPdf"), QStringLiteral("Salvar PDF"),
      QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("pdf"), pasta, nome);
  if (escolhido.isEmpty()) return false;
  const QString novaPasta = QFileInfo(escolhido).absolutePath();
  if (novaPasta != pasta) GravarOpcao(kChavePastaPdf, novaPasta);

  QString caminho = escolhido;
  recibo.saida = Utf8(escolhido);
  const auto registrado = Registrar(pai, recibo, i18n::mensagens::spdfsemlivro, [&](std::int64_t numero) {
    caminho = livro::CaminhoComNumero(escolhido, nome, numero);
    return Utf8(caminho);
  });
  if (!registrado) return false;
  if (*registrado == 0) caminho = escolhido;  // not booked: no number in the name
  recibo.numero = *registrado;
  recibo.saida = Utf8(caminho);
  const std::optional<std::string> erro = GravarPdfConferido(caminho, recibo, DuasVias());
  Concluir(recibo.numero, !erro);
  if (erro) throw ErroExecucao(*erro);
  LembrarEmitido(recibo);
  return true;
}

bool TEmissor::Reimprimir(QWidget* pai, std::int64_t numero) {
  livro::TLivro* livro = Livro(true);
  std::optional<recibo::TRecibo> recibo = livro->Ler(numero);
  if (!recibo) {
    throw livro::ErroLivro(i18n::Formatar(i18n::mensagens::slivrosemrecibo.Texto(),
                                          {recibo::NumeroSeisDigitos(numero)}));
  }
  const bool antes = DuasVias();
  bool duasVias = antes;
  if (!impressao::EscolherImpressora(pai, duasVias)) return false;
  const std::int64_t id = livro->RegistrarReimpressao(numero, Utf8(impressao::SaidaDaImpressora()));
  const QString arquivo = impressao::Impressora().outputFileName();
  recibo->reimpressao = true;
  auto concluir = [&](bool ok) {
    Protegido([&] {
      livro->ConcluirReimpressao(id, ok ? recibo::Situacao::Emitido : recibo::Situacao::Falhou);
    });
    emit LivroAlterado();
  };
  try {
    impressao::ImprimirNaImpressora(*recibo, duasVias);
  } catch (...) {
    concluir(false);
    throw;
  }
  const std::optional<std::string> erro = ConferirArquivoImpresso(arquivo);
  concluir(!erro);
  LembrarDuasVias(antes, duasVias);
  if (erro) throw ErroExecucao(*erro);
  return true;
}

}  // namespace ui
