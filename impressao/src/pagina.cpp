#include "impressao/pagina.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>
#include <string>

#include "impressao/textosimpressora.h"
#include "impressao/canvasqpainter.h"
#include "impressao/timbre.h"
#include "recibo_nome.h"

namespace impressao {

QPageLayout PaginaA4() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

void ImprimirPagina(QPagedPaintDevice& dispositivo, const QString& nome,
                    const std::function<void(Canvas&, double alturaMm)>& desenhar) {
  QPainter painter;
  if (!painter.begin(&dispositivo)) {
    throw std::runtime_error(i18n::Formatar(textos::siniciarimpressao.Texto(), {nome.toStdString()}));
  }
  try {
    CanvasQPainter canvas(painter);
    desenhar(canvas, dispositivo.pageLayout().paintRect(QPageLayout::Millimeter).height());
  } catch (...) {
    painter.end();  // the page drawn so far still goes to the printer
    throw;
  }
  if (!painter.end()) {
    throw std::runtime_error(i18n::Formatar(textos::sconcluirimpressao.Texto(), {nome.toStdString()}));
  }
}

void ImprimirFolhaEm(QPagedPaintDevice& dispositivo, const QString& nome, const recibo::TRecibo& recibo,
                     bool duasVias) {
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  ImprimirPagina(dispositivo, nome, [&](Canvas& canvas, double alturaMm) {
    ImprimirFolha(canvas, recibo, duasVias, alturaMm, timbre.get());
  });
}

void GravarPaginaPdf(QIODevice& destino, const QString& titulo, const QPageLayout& pagina,
                     const std::function<void(Canvas&, double alturaMm)>& desenhar) {
  QPdfWriter pdf(&destino);
  pdf.setTitle(titulo);
  pdf.setCreator(QStringLiteral(RECIBO_NOME));
  pdf.setPageLayout(pagina);
  QPainter painter;
  if (!painter.begin(&pdf)) throw std::runtime_error("PDF");
  CanvasQPainter canvas(painter);
  try {
    desenhar(canvas, pagina.paintRect(QPageLayout::Millimeter).height());
  } catch (...) {
    painter.end();
    throw;
  }
  if (!painter.end()) throw std::runtime_error("PDF");
}

void GravarPdf(QIODevice& destino, const recibo::TRecibo& recibo, bool duasVias, const QPageLayout& pagina) {
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  GravarPaginaPdf(destino, QStringLiteral(RECIBO_NOME), pagina, [&](Canvas& canvas, double alturaMm) {
    ImprimirFolha(canvas, recibo, duasVias, alturaMm, timbre.get());
  });
}

}  // namespace impressao
