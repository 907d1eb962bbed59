#include "impressao/comando.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>
#include <string>

#include "impressao/canvasqpainter.h"

namespace impressao {

namespace {

QPrinter* impressora = nullptr;

// Runs while the application object is destroyed, before the print plugins go.
void DescartarImpressora() {
  delete impressora;
  impressora = nullptr;
}

// The dialog sets the page from the chosen queue, and Qt puts margins of its
// own around it: the receipt's origin must be the corner of what the printer
// can print, so the margins are the printer's least.
void AjustarPagina(QPrinter& alvo) {
  alvo.setFullPage(false);
  const QPageLayout layout = alvo.pageLayout();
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

bool ExecutarImpressao(QWidget* pai, const std::function<DadosRecibo()>& lerDados) {
  QPrinter& impressora = Impressora();
  {
    QPrintDialog dialogo(&impressora, pai);
    if (dialogo.exec() != QDialog::Accepted) return false;
  }  // the dialog is gone before the page starts

  AjustarPagina(impressora);
  impressora.setDocName(QString::fromUtf8(TituloTrabalho));

  QPainter painter;
  if (!painter.begin(&impressora)) {
    throw std::runtime_error("Não foi possível iniciar a impressão em \"" +
                             impressora.printerName().toStdString() + "\"");
  }
  try {
    CanvasQPainter canvas(painter);
    ImprimirRecibo(canvas, lerDados());
  } catch (...) {
    painter.end();  // the page drawn so far still goes to the printer
    throw;
  }
  if (!painter.end()) {
    throw std::runtime_error("Não foi possível concluir a impressão em \"" +
                             impressora.printerName().toStdString() + "\"");
  }
  return true;
}

}  // namespace impressao
