#include "impressao/comando.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QPageLayout>
#include <QPainter>
#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QPrinter>
#include <QVBoxLayout>
#include <string_view>

#include "impressao/textosimpressora.h"
#include "impressao/canvasqpainter.h"
#include "impressao/pagina.h"
#include "impressao/timbre.h"
#include "recibo_nome.h"

namespace impressao {

namespace {

QPrinter* impressora = nullptr;
bool papelEscolhido = false;  // a print dialog has chosen the printer's paper

QString Texto(const i18n::RecursoTexto& texto) {
  const std::string_view t = texto.Texto();
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// Runs while the application object is destroyed, before the print plugins go.
void DescartarImpressora() {
  delete impressora;
  impressora = nullptr;
}

// The dialog sets the page from the chosen queue, and Qt puts margins of its
// own around it: the receipt's origin must be the corner of what the printer
// can print, so the margins are the printer's least.
void AjustarPagina(QPrinter& alvo) {
  // Puts the painter's origin at the corner of the margins instead of the sheet's.
  alvo.setFullPage(false);
  const QPageLayout layout = alvo.pageLayout();
  // Passed in the layout's own units, so the values need no conversion.
  alvo.setPageMargins(layout.minimumMargins(), layout.units());
}

}  // namespace

QPrinter& Impressora() {
  if (impressora == nullptr) {
    impressora = new QPrinter(QPrinter::HighResolution);
    qAddPostRoutine(DescartarImpressora);
  }
  return *impressora;
}

bool EscolherImpressora(QWidget* pai, bool& duasVias) {
  QPrinter& impressora = Impressora();
  {
    QPrintDialog dialogo(&impressora, pai);
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("abaRecibo"));
    aba->setWindowTitle(Texto(textos::sabarecibo));
    auto* caixa = new QCheckBox(Texto(textos::sduasviasfolha), aba);
    caixa->setObjectName(QStringLiteral("chkDuasVias"));
    caixa->setChecked(duasVias);
    auto* arranjo = new QVBoxLayout(aba);
    arranjo->addWidget(caixa);
    arranjo->addStretch();
    dialogo.setOptionTabs({aba});  // the dialog takes the tab
    if (dialogo.exec() != QDialog::Accepted) return false;
    duasVias = caixa->isChecked();
  }  // the dialog is gone before the page starts
  papelEscolhido = true;
  AjustarPagina(impressora);
  return true;
}

QString SaidaDaImpressora() {
  const QPrinter& impressora = Impressora();
  return impressora.outputFileName().isEmpty() ? impressora.printerName()
                                               : impressora.outputFileName();
}

void ImprimirPagina(const std::function<void(Canvas&, double alturaMm)>& desenhar) {
  QPrinter& impressora = Impressora();
  impressora.setDocName(QStringLiteral(RECIBO_NOME));
  ImprimirPagina(impressora, impressora.printerName(), desenhar);
}

void ImprimirNaImpressora(const recibo::TRecibo& recibo, bool duasVias) {
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  ImprimirPagina([&](Canvas& canvas, double alturaMm) {
    ImprimirFolha(canvas, recibo, duasVias, alturaMm, timbre.get());
  });
}

EscolhaPrevia Visualizar(QWidget* pai, const recibo::TRecibo& recibo, bool duasVias) {
  QPrinter& impressora = Impressora();
  AjustarPagina(impressora);  // as a print would have it
  recibo::TRecibo previa = recibo;
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  previa.numero = kNumeroAEmitir;
  EscolhaPrevia escolha = EscolhaPrevia::Fechar;
  QPrintPreviewDialog dialogo(&impressora, pai);
  dialogo.setObjectName(QStringLiteral("dlgVisualizar"));
  dialogo.setWindowTitle(Texto(textos::svisualizarrecibo));
  auto escolher = [&dialogo, &escolha](EscolhaPrevia e) {
    escolha = e;
    dialogo.accept();
  };
  // The preview's own print would print the receipt without its number:
  // its print action takes the program's road instead.
  const QString imprimir = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QAction* acao : dialogo.findChildren<QAction*>()) {
    if (acao->text() != imprimir) continue;
    acao->disconnect(&dialogo);
    acao->setObjectName(QStringLiteral("acaoImprimir"));
    acao->setToolTip(Texto(textos::sdicaimprimirprevia));
    QObject::connect(acao, &QAction::triggered, &dialogo, [escolher] { escolher(EscolhaPrevia::Imprimir); });
  }
  if (auto* barra = dialogo.findChild<QToolBar*>()) {
    barra->addSeparator();
    QAction* pdf = barra->addAction(Texto(textos::ssalvarpdfprevia));
    pdf->setObjectName(QStringLiteral("acaoSalvarPdf"));
    pdf->setToolTip(Texto(textos::sdicasalvarpdfprevia));
    QObject::connect(pdf, &QAction::triggered, &dialogo, [escolher] { escolher(EscolhaPrevia::SalvarPdf); });
  }
  QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&](QPrinter* destino) {
    QPainter painter;
    if (!painter.begin(destino)) return;
    CanvasQPainter canvas(painter);
    ImprimirFolha(canvas, previa, duasVias, destino->pageLayout().paintRect(QPageLayout::Millimeter).height(),
                  timbre.get());
    painter.end();
  });
  dialogo.exec();
  return escolha;
}

QPageLayout PaginaPdf() {
  QPageLayout pagina = PaginaA4();
  if (papelEscolhido && impressora != nullptr) {
    const QPageLayout escolhida = impressora->pageLayout();
    pagina.setPageSize(escolhida.pageSize());
    pagina.setOrientation(escolhida.orientation());
  }
  return pagina;
}

void GravarPdf(QIODevice& destino, const recibo::TRecibo& recibo, bool duasVias) {
  GravarPdf(destino, recibo, duasVias, PaginaPdf());
}

}  // namespace impressao
