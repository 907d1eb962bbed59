#include "impressao/pagina.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QByteArray>
#include <QIODevice>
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

namespace {

// The PDF engine writes a token at a time (a glyph is several); they go to
// the destination in blocks, not one system call each.
class TSaidaEmBlocos final : public QIODevice {
 public:
  explicit TSaidaEmBlocos(QIODevice& destino) : destino_(destino) {
    bloco_.reserve(kBloco);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  ~TSaidaEmBlocos() override { Despejar(); }
  TSaidaEmBlocos(const TSaidaEmBlocos&) = delete;
  TSaidaEmBlocos& operator=(const TSaidaEmBlocos&) = delete;
  [[nodiscard]] bool isSequential() const override { return true; }
  // What is held goes to the destination; false when it took less.
  bool Despejar() {
    if (bloco_.isEmpty()) return true;
    const bool inteiro = destino_.write(bloco_) == bloco_.size();
    bloco_.clear();
    return inteiro;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* dados, qint64 tamanho) override {
    bloco_.append(dados, tamanho);
    if (bloco_.size() >= kBloco && !Despejar()) return -1;
    return tamanho;
  }

 private:
  static constexpr qsizetype kBloco = 1 << 18;
  QIODevice& destino_;
  QByteArray bloco_;
};

}  // namespace

void GravarPaginaPdf(QIODevice& destino, const QString& titulo, const QPageLayout& pagina,
                     const std::function<void(Canvas&, double alturaMm)>& desenhar) {
  TSaidaEmBlocos blocos(destino);
  QPdfWriter pdf(&blocos);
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
  if (!painter.end() || !blocos.Despejar()) throw std::runtime_error("PDF");
}

void GravarPdf(QIODevice& destino, const recibo::TRecibo& recibo, bool duasVias, const QPageLayout& pagina) {
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  GravarPaginaPdf(destino, QStringLiteral(RECIBO_NOME), pagina, [&](Canvas& canvas, double alturaMm) {
    ImprimirFolha(canvas, recibo, duasVias, alturaMm, timbre.get());
  });
}

}  // namespace impressao
