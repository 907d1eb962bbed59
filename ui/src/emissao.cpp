#include "ui/emissao.h"

#include <QMessageBox>
#include <QPushButton>

#include "i18n/mensagens.h"
#include "impressao/comando.h"
#include "nucleo/arquivos.h"
#include "recibo_nome.h"
#include "ui/campos.h"
#include "ui/erros.h"

namespace ui {

namespace {

QString DeUtf8(std::string_view texto) { return QString::fromUtf8(texto.data(), qsizetype(texto.size())); }

// The program's printer as the print dialog left it, for the core to draw on.
nucleo::TImpressoraEscolhida ImpressoraEscolhida(bool duasVias) {
  return {impressao::DispositivoImpressora(), impressao::NomeImpressora(), impressao::SaidaDaImpressora(),
          impressao::ArquivoDaImpressora(), duasVias};
}

// Whether to go on without the book, as `pergunta` puts it.
bool SemLivro(QWidget* pai, const std::string& pergunta) {
  QMessageBox caixa(QMessageBox::Warning, QStringLiteral(RECIBO_NOME), DeUtf8(pergunta), QMessageBox::Cancel,
                    pai);
  QPushButton* semLivro =
      caixa.addButton(DeUtf8(i18n::mensagens::ssemregistrar.Texto()), QMessageBox::AcceptRole);
  semLivro->setObjectName(QStringLiteral("btnSemRegistro"));
  caixa.setDefaultButton(QMessageBox::Cancel);
  caixa.exec();
  return caixa.clickedButton() == semLivro;
}

}  // namespace

TEmissor::TEmissor(nucleo::TConfiguracao& configuracao) : nucleo::TEmissao(configuracao) {
  connect(this, &nucleo::TEmissao::Aviso, this,
          [](const QString& texto) { MostrarErro(ErroExecucao(texto.toStdString())); });
}

bool TEmissor::Emitir(QWidget* pai, const std::function<nucleo::TResultado(nucleo::TSemLivro)>& emitir) {
  nucleo::TResultado resultado = emitir(nucleo::TSemLivro::Perguntar);
  if (resultado.tipo == nucleo::TResultado::Tipo::Pergunta) {
    if (!SemLivro(pai, resultado.texto)) return false;
    resultado = emitir(nucleo::TSemLivro::Emitir);
  }
  // A refusal is shown as any failure of the issue is.
  if (resultado.tipo == nucleo::TResultado::Tipo::Recusado) throw ErroExecucao(resultado.texto);
  return resultado.tipo == nucleo::TResultado::Tipo::Feito;
}

bool TEmissor::Imprimir(QWidget* pai, const recibo::TRecibo& recibo) {
  bool duasVias = DuasVias();
  if (!impressao::EscolherImpressora(pai, duasVias)) return false;
  const nucleo::TImpressoraEscolhida impressora = ImpressoraEscolhida(duasVias);
  return Emitir(pai, [&](nucleo::TSemLivro semLivro) { return EmitirNaImpressora(recibo, impressora, semLivro); });
}

std::optional<nucleo::TLote> TEmissor::ImprimirLista(QWidget* pai, const std::vector<recibo::TRecibo>& recibos,
                                                     const nucleo::TProgressoLote& progresso) {
  bool duasVias = DuasVias();
  if (!impressao::EscolherImpressora(pai, duasVias)) return std::nullopt;
  return nucleo::ImprimirLista(*this, recibos, ImpressoraEscolhida(duasVias), progresso);
}

std::optional<nucleo::TPdfEscolhido> TEmissor::EscolherPdf(QWidget* pai, const std::string& pagador) {
  // The dialog comes first (a cancelled one takes no number), so it cannot
  // know the number: it suggests the name without one, and a name kept as
  // suggested gets the number when the receipt is booked.
  const QString nome = nucleo::NomeSugeridoPdf(QString::fromStdString(pagador));
  const QString pasta = PastaPdf(PastaDocumentos());
  // One copy unless asked here: the print dialog's choice is the printer's.
  bool duasVias = false;
  const QString escolhido = PerguntarArquivoParaSalvar(
      pai, QStringLiteral("dlgSalvarPdf"), DeUtf8(i18n::mensagens::ssalvarpdf.Texto()),
      DeUtf8(i18n::mensagens::sfiltropdf.Texto()), QStringLiteral("pdf"), pasta, nome, &duasVias);
  if (escolhido.isEmpty()) return std::nullopt;
  LembrarPastaPdf(pasta, escolhido);
  return nucleo::TPdfEscolhido{escolhido, nome, impressao::PaginaPdf(), duasVias};
}

bool TEmissor::SalvarPdf(QWidget* pai, const recibo::TRecibo& recibo) {
  const std::optional<nucleo::TPdfEscolhido> pdf = EscolherPdf(pai, recibo.pagador);
  if (!pdf) return false;
  return Emitir(pai, [&](nucleo::TSemLivro semLivro) { return EmitirPdf(recibo, *pdf, semLivro); });
}

bool TEmissor::ReimprimirPdf(QWidget* pai, std::int64_t numero) {
  const recibo::TRecibo recibo = ReciboParaReimprimir(numero);
  const std::optional<nucleo::TPdfEscolhido> pdf = EscolherPdf(pai, recibo.pagador);
  if (!pdf) return false;
  nucleo::TEmissao::ReimprimirPdf(recibo, *pdf);
  return true;
}

bool TEmissor::Reimprimir(QWidget* pai, std::int64_t numero) {
  const recibo::TRecibo recibo = ReciboParaReimprimir(numero);
  bool duasVias = DuasVias();
  if (!impressao::EscolherImpressora(pai, duasVias)) return false;
  nucleo::TEmissao::Reimprimir(recibo, ImpressoraEscolhida(duasVias));
  return true;
}

TEmissor::TEscolhaPrevia TEmissor::Visualizar(QWidget* pai, const recibo::TRecibo& recibo) {
  switch (impressao::Visualizar(pai, recibo, DuasVias())) {
    case impressao::EscolhaPrevia::Imprimir: return TEscolhaPrevia::Imprimir;
    case impressao::EscolhaPrevia::SalvarPdf: return TEscolhaPrevia::SalvarPdf;
    case impressao::EscolhaPrevia::Fechar: break;
  }
  return TEscolhaPrevia::Fechar;
}

}  // namespace ui
