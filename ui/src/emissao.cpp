#include "ui/emissao.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <utility>

#include "i18n/mensagens.h"
#include "impressao/comando.h"
#include "livro/livro.h"
#include "recibo_nome.h"
#include "ui/campos.h"
#include "ui/configuracao.h"
#include "ui/erros.h"

namespace ui {

namespace {

constexpr char kChaveDuasVias[] = "DuasVias";
constexpr char kChavePastaPdf[] = "PastaPDF";

std::string Utf8(const QString& texto) { return texto.toStdString(); }
QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

// A payer's name as part of a file name: no folder separators, no control
// characters.
QString ParaNomeDeArquivo(QString texto) {
  for (QChar& c : texto) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) {
      c = QLatin1Char('-');
    }
  }
  return texto.trimmed();
}

}  // namespace

TEmissor::TEmissor(TConfiguracao& configuracao) : configuracao_(configuracao) {}

TEmissor::~TEmissor() = default;

QString TEmissor::ArquivoLivro() const {
  return QDir(QFileInfo(configuracao_.Arquivo()).absolutePath())
      .filePath(QString::fromLatin1(livro::TLivroRecibos::kNomeArquivo));
}

livro::TLivroRecibos* TEmissor::Livro(bool criar) {
  if (livro_) return livro_.get();
  if (!criar && !QFileInfo::exists(ArquivoLivro())) return nullptr;
  try {
    livro_ = std::make_unique<livro::TLivroRecibos>(ArquivoLivro());
  } catch (const livro::ErroLivro&) {
    if (criar) throw;
    return nullptr;
  }
  return livro_.get();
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

std::optional<std::int64_t> TEmissor::Registrar(QWidget* pai, const recibo::TRecibo& recibo,
                                                const i18n::RecursoTexto& pergunta) {
  try {
    return Livro(true)->Registrar(recibo);
  } catch (const livro::ErroLivro& erro) {
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral(RECIBO_NOME),
                      DeUtf8(i18n::Formatar(pergunta.Texto(), {erro.what()})), QMessageBox::Cancel,
                      pai);
    QPushButton* semLivro =
        caixa.addButton(QStringLiteral("Continuar sem registrar"), QMessageBox::AcceptRole);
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
}

bool TEmissor::Imprimir(QWidget* pai, recibo::TRecibo recibo) {
  const bool antes = DuasVias();
  bool duasVias = antes;
  if (!impressao::EscolherImpressora(pai, duasVias)) return false;
  recibo.saida = Utf8(impressao::SaidaDaImpressora());
  const auto registrado = Registrar(pai, recibo, i18n::mensagens::simprimirsemlivro);
  if (!registrado) return false;
  recibo.numero = *registrado;
  try {
    impressao::ImprimirNaImpressora(recibo, duasVias);
  } catch (...) {
    Concluir(recibo.numero, false);
    throw;
  }
  Concluir(recibo.numero, true);
  LembrarDuasVias(antes, duasVias);
  return true;
}

bool TEmissor::SalvarPdf(QWidget* pai, recibo::TRecibo recibo) {
  QString numero;
  try {
    numero = DeUtf8(recibo::NumeroSeisDigitos(Livro(true)->ProximoNumero()));
  } catch (const livro::ErroLivro&) {
    // Asked again when it is booked.
  }
  const QString pagador = ParaNomeDeArquivo(DeUtf8(recibo.pagador));
  QString nome = QStringLiteral("Recibo");
  if (!numero.isEmpty()) nome += QLatin1Char(' ') + numero;
  if (!pagador.isEmpty()) nome += QStringLiteral(" - ") + pagador;
  nome += QStringLiteral(".pdf");

  QString pasta = DeUtf8(configuracao_.Texto(kChavePastaPdf));
  if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) pasta = PastaDocumentos();

  const QString caminho = PerguntarArquivoParaSalvar(
      pai, QStringLiteral("dlgSalvarPdf"), QStringLiteral("Salvar PDF"),
      QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("pdf"), pasta, nome);
  if (caminho.isEmpty()) return false;
  const QString novaPasta = QFileInfo(caminho).absolutePath();
  if (novaPasta != pasta) GravarOpcao(kChavePastaPdf, novaPasta);

  recibo.saida = Utf8(caminho);
  const auto registrado = Registrar(pai, recibo, i18n::mensagens::spdfsemlivro);
  if (!registrado) return false;
  recibo.numero = *registrado;
  bool ok = false;
  try {
    QSaveFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly)) {
      impressao::GravarPdf(arquivo, recibo, DuasVias());
      ok = arquivo.commit();
    }
  } catch (const std::exception&) {
    ok = false;
  }
  Concluir(recibo.numero, ok);
  if (!ok) throw ErroExecucao(i18n::Formatar(i18n::mensagens::sgravarpdf.Texto(), {Utf8(caminho)}));
  return true;
}

bool TEmissor::Reimprimir(QWidget* pai, std::int64_t numero) {
  livro::TLivroRecibos* livro = Livro(true);
  std::optional<recibo::TRecibo> recibo = livro->Ler(numero);
  if (!recibo) {
    throw livro::ErroLivro(i18n::Formatar(i18n::mensagens::slivrosemrecibo.Texto(),
                                          {recibo::NumeroSeisDigitos(numero)}));
  }
  const bool antes = DuasVias();
  bool duasVias = antes;
  if (!impressao::EscolherImpressora(pai, duasVias)) return false;
  const std::int64_t id = livro->RegistrarReimpressao(numero, Utf8(impressao::SaidaDaImpressora()));
  recibo->reimpressao = true;
  try {
    impressao::ImprimirNaImpressora(*recibo, duasVias);
  } catch (...) {
    Protegido([&] { livro->ConcluirReimpressao(id, recibo::Situacao::Falhou); });
    throw;
  }
  Protegido([&] { livro->ConcluirReimpressao(id, recibo::Situacao::Emitido); });
  LembrarDuasVias(antes, duasVias);
  return true;
}

}  // namespace ui
