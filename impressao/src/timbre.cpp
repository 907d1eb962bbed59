#include "impressao/timbre.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <utility>

#include "impressao/milimetros.h"
#include "impressao/textosimpressora.h"

namespace impressao {

namespace {

TTimbre::Leitura Falha(const i18n::RecursoTexto& motivo, const QString& nome) {
  return {nullptr, i18n::Formatar(motivo.Texto(), {nome.toStdString()})};
}

// PNG and JPEG by their content, whatever the file's name says.
bool Raster(const QByteArray& dados, QImage& imagem) {
  QBuffer buffer;
  buffer.setData(dados);
  QImageReader leitor(&buffer);
  const QByteArray formato = leitor.format();
  if (formato != "png" && formato != "jpeg") return false;
  return leitor.read(&imagem) && !imagem.isNull();
}

}  // namespace

TTimbre::TTimbre(QImage imagem, Desenho vetorial, QSizeF tamanho)
    : imagem_(std::move(imagem)), vetorial_(std::move(vetorial)), tamanho_(tamanho) {}

TTimbre::Leitura TTimbre::Carregar(const QString& arquivo) {
  const QString nome = QFileInfo(arquivo).fileName();
  QFile arquivoTimbre(arquivo);
  if (!arquivoTimbre.open(QIODevice::ReadOnly)) return Falha(textos::stimbreausente, arquivo);
  if (arquivoTimbre.size() > kMaximoBytes) return Falha(textos::stimbregrande, nome);
  return DeDados(arquivoTimbre.readAll(), nome);
}

TTimbre::Leitura TTimbre::DeDados(const QByteArray& dados, const QString& nome) {
  if (dados.isEmpty()) return Falha(textos::stimbrevazio, nome);
  if (dados.size() > kMaximoBytes) return Falha(textos::stimbregrande, nome);
  QImage imagem;
  if (Raster(dados, imagem)) {
    // The pixels' own size: their proportion, whatever dots per metre they claim.
    const QSizeF tamanho(imagem.width(), imagem.height());
    return {std::make_shared<const TTimbre>(std::move(imagem), nullptr, tamanho), {}};
  }
  QSizeF tamanho;
  Desenho desenho;
  std::string erro;
  if (LerSvg(dados, tamanho, desenho, erro)) {
    return {std::make_shared<const TTimbre>(QImage(), std::move(desenho), tamanho), {}};
  }
  if (!erro.empty()) return {nullptr, i18n::Formatar(erro, {nome.toStdString()})};
  return Falha(textos::stimbreinvalido, nome);
}

void TTimbre::Desenhar(QPainter& painter, const QRectF& destino) const {
  const std::scoped_lock trava(desenhando_);
  if (vetorial_) {
    vetorial_(painter, destino);
  } else {
    // The whole image into the rectangle: a PDF keeps every pixel of it.
    painter.drawImage(destino, imagem_);
  }
}

RetanguloPixels Encaixar(const RetanguloPixels& caixa, double largura, double altura) {
  const double w = caixa.direita - caixa.esquerda, h = caixa.base - caixa.topo;
  if (!(largura > 0) || !(altura > 0) || !std::isfinite(largura) || !std::isfinite(altura) || w <= 0 || h <= 0) {
    return caixa;
  }
  const double escala = std::min(w / largura, h / altura);
  const auto lw = static_cast<std::int32_t>(std::lround(std::clamp(largura * escala, 1.0, w)));
  const auto lh = static_cast<std::int32_t>(std::lround(std::clamp(altura * escala, 1.0, h)));
  const std::int32_t x = caixa.esquerda + static_cast<std::int32_t>((w - lw) / 2);
  const std::int32_t y = caixa.topo + static_cast<std::int32_t>((h - lh) / 2);
  return {x, y, x + lw, y + lh};
}

void DesenharTimbre(Canvas& canvas, const TTimbre* timbre, double x, double y, double largura, double altura) {
  if (timbre == nullptr) return;
  CanvasMilimetrado mm(canvas);
  const RetanguloPixels caixa{MmParaPixels(mm.PixelsPorMmX(), x), MmParaPixels(mm.PixelsPorMmY(), y),
                              MmParaPixels(mm.PixelsPorMmX(), x + largura),
                              MmParaPixels(mm.PixelsPorMmY(), y + altura)};
  canvas.Timbre(Encaixar(caixa, timbre->Tamanho().width(), timbre->Tamanho().height()), *timbre);
}

void DesenharTimbreInforme(Canvas& canvas, const TTimbre* timbre) {
  DesenharTimbre(canvas, timbre, kTimbreInformeX, kTimbreInformeY, kTimbreInformeLargura, kTimbreInformeAltura);
}

namespace {

std::mutex emUsoTrava;
std::shared_ptr<const TTimbre> emUso;

}  // namespace

void UsarTimbre(std::shared_ptr<const TTimbre> timbre) {
  const std::scoped_lock trava(emUsoTrava);
  emUso = std::move(timbre);
}

std::shared_ptr<const TTimbre> TimbreEmUso() {
  const std::scoped_lock trava(emUsoTrava);
  return emUso;
}

}  // namespace impressao
