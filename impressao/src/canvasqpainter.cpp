#include "impressao/canvasqpainter.h"

#include "impressao/timbre.h"

#include <QColor>
#include <QPagedPaintDevice>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace impressao {

void GuardarGlifosGrandes() {
  // Read once by Qt, at the first text drawn.
  if (qEnvironmentVariableIsEmpty("QT_MAX_CACHED_GLYPH_SIZE")) qputenv("QT_MAX_CACHED_GLYPH_SIZE", "128");
}


namespace {

QString ParaQString(std::string_view texto) {
  // The length goes along because a string_view need not end in a zero byte.
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// Sums and differences of pixel positions, kept inside int whatever the input.
int Limitar(qint64 valor) {
  return static_cast<int>(std::clamp<qint64>(valor, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

// A text laid out alone on one line, as the painter would shape it.
struct TDisposicao {
  QList<QGlyphRun> corridas;
  qreal avanco = 0;
};

TDisposicao Dispor(const QString& texto, const QFont& fonte, QPaintDevice* dispositivo) {
  QTextLayout layout(texto, fonte, dispositivo);
  QTextOption opcao;
  opcao.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(opcao);
  layout.beginLayout();
  QTextLine linha = layout.createLine();
  linha.setLineWidth(1e6);
  layout.endLayout();
  return {layout.glyphRuns(), linha.horizontalAdvance()};
}

}  // namespace

CanvasQPainter::CanvasQPainter(QPainter& painter)
    : painter_(painter),
      fonte_(painter.font()),
      esticamentoInicial_(fonte_.stretch()),
      caneta_(painter.pen()) {
  // Square corners on wide outlines; a one-pixel line is not smoothed, so it
  // lies on whole pixels.
  caneta_.setJoinStyle(Qt::MiterJoin);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBackgroundMode(Qt::TransparentMode);
  // The PDF writes each glyph at its own position whichever way it came:
  // glyphs placed here come out as the painter's own shaping puts them.
  composto_ = painter_.paintEngine() != nullptr && painter_.paintEngine()->type() == QPaintEngine::Pdf;
}

int CanvasQPainter::PixelsPorPolegadaX() const { return painter_.device()->logicalDpiX(); }

int CanvasQPainter::PixelsPorPolegadaY() const { return painter_.device()->logicalDpiY(); }

void CanvasQPainter::DefinirNomeFonte(std::string_view nome) {
  nomeFonte_ = nome;
  fonte_.setFamily(ParaQString(nome));
  AplicarFonte();
}

void CanvasQPainter::DefinirTamanhoFonte(int pontos) {
  if (pontos > 0) fonte_.setPointSize(pontos);  // Qt refuses sizes of zero or less
  AplicarFonte();
}

void CanvasQPainter::DefinirNegrito(bool negrito) {
  fonte_.setBold(negrito);
  AplicarFonte();
}

// Other values are held to 1..4000, the range QFont takes, so 0 or a negative value becomes 1.
void CanvasQPainter::DefinirEsticamentoFonte(int percentual) {
  // 100 gives the font back as it was asked for, without a stretch of its own.
  fonte_.setStretch(percentual == 100 ? esticamentoInicial_ : std::clamp(percentual, 1, 4000));
  AplicarFonte();
}

void CanvasQPainter::DefinirCanetaSolida() {
  caneta_.setStyle(Qt::SolidLine);
  AplicarCaneta();
}

void CanvasQPainter::DefinirPincelTransparente() { painter_.setBrush(Qt::NoBrush); }

void CanvasQPainter::DefinirLarguraCaneta(std::uint8_t pixels) {
  caneta_.setWidth(pixels);
  AplicarCaneta();
}

void CanvasQPainter::DefinirCor(std::uint32_t rgb) {
  // The low 24 bits are red, green and blue; the top byte is replaced by full opacity.
  caneta_.setColor(QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFFu) | 0xFF000000u));
  AplicarCaneta();
}

void CanvasQPainter::Retangulo(const RetanguloPixels& r) {
  // Widened to double before subtracting, so edges far apart cannot overflow int.
  painter_.drawRect(QRectF(r.esquerda, r.topo, static_cast<double>(r.direita) - r.esquerda,
                           static_cast<double>(r.base) - r.topo));
}

TamanhoTexto CanvasQPainter::MedirTexto(std::string_view texto) {
  if (medidas_ == nullptr) AplicarFonte();
  const auto achado = medidas_->textos.find(texto);
  if (achado != medidas_->textos.end()) return achado->second;
  const QString textoQt = ParaQString(texto);
  ++medidas_->medidos;
  TamanhoTexto tamanho{0, medidas_->altura};
  qreal avanco = 0;
  int fonte = -1;
  if (Compor(textoQt, nullptr, nullptr, avanco, fonte)) {
    tamanho.largura = static_cast<int>(std::floor(avanco + 0.5));  // as QFontMetrics rounds the sum of advances
  } else {
    tamanho.largura = QFontMetrics(painter_.font(), painter_.device()).horizontalAdvance(textoQt);
  }
  if (medidas_->textos.size() >= kTextosMedidos) medidas_->textos.clear();
  medidas_->textos.emplace(texto, tamanho);
  return tamanho;
}

void CanvasQPainter::Texto(const RetanguloPixels& recorte, int x, int y, std::string_view texto) {
  if (medidas_ == nullptr) AplicarFonte();
  const QPoint base(x, Limitar(qint64{y} + medidas_->ascendente));
  const TamanhoTexto t = MedirTexto(texto);
  const QString textoQt = ParaQString(texto);
  if (x >= recorte.esquerda && qint64{x} + t.largura <= recorte.direita && y >= recorte.topo &&
      qint64{y} + t.altura <= recorte.base) {
    if (!TextoComposto(base, textoQt)) painter_.drawText(base, textoQt);
    return;
  }
  painter_.save();
  painter_.setClipRect(QRect(recorte.esquerda, recorte.topo,
                             Limitar(qint64{recorte.direita} - recorte.esquerda),
                             Limitar(qint64{recorte.base} - recorte.topo)));
  // Drawn at a point, not in a rectangle with flags: no "&" mnemonics, no wrap.
  if (!TextoComposto(base, textoQt)) painter_.drawText(base, textoQt);
  painter_.restore();
}

const CanvasQPainter::TGlifo& CanvasQPainter::Glifo(char16_t c) {
  TGlifo& glifo = c < 256 ? medidas_->glifosLatinos[c] : medidas_->glifos[c];
  if (glifo.fonte != -2) return glifo;
  glifo.fonte = -1;
  const TDisposicao d = Dispor(QString(QChar(c)), painter_.font(), painter_.device());
  if (d.corridas.size() != 1 || d.corridas[0].glyphIndexes().size() != 1 || d.corridas[0].positions()[0].x() != 0) {
    return glifo;  // a mark, a character of two glyphs, none
  }
  const QRawFont fonte = d.corridas[0].rawFont();
  auto achada = std::find(fontesGlifos_.begin(), fontesGlifos_.end(), fonte);
  if (achada == fontesGlifos_.end()) achada = fontesGlifos_.insert(fontesGlifos_.end(), fonte);
  glifo = {d.corridas[0].glyphIndexes()[0], d.avanco, static_cast<int>(achada - fontesGlifos_.begin())};
  return glifo;
}

const CanvasQPainter::TPar& CanvasQPainter::Par(char16_t a, char16_t b) {
  const bool latino = a < 256 && b < 256;
  if (latino && medidas_->paresLatinos.empty() && medidas_->pares.size() >= kParesAteATabela) {
    medidas_->paresLatinos.resize(256 * 256);
    for (auto i = medidas_->pares.begin(); i != medidas_->pares.end();) {
      const std::uint32_t chave = i->first;
      if ((chave >> 16) >= 256 || (chave & 0xFFFF) >= 256) {
        ++i;
        continue;
      }
      medidas_->paresLatinos[((chave >> 16) << 8) | (chave & 0xFF)] = i->second;
      i = medidas_->pares.erase(i);
    }
  }
  TPar* const par = latino && !medidas_->paresLatinos.empty()
                        ? &medidas_->paresLatinos[(std::size_t{a} << 8) | b]
                        : &medidas_->pares[(std::uint32_t{a} << 16) | b];
  if (par->estado != 0) return *par;
  par->estado = 2;
  const TGlifo& primeiro = Glifo(a);
  const TGlifo& segundo = Glifo(b);
  const QChar letras[] = {QChar(a), QChar(b)};
  const TDisposicao d = Dispor(QString(letras, 2), painter_.font(), painter_.device());
  if (d.corridas.size() != 1 || primeiro.fonte < 0 || primeiro.fonte != segundo.fonte) return *par;
  const QGlyphRun& corrida = d.corridas[0];
  const QList<QPointF> posicoes = corrida.positions();
  // The same two glyphs, on one baseline, the second keeping its advance.
  if (corrida.rawFont() == fontesGlifos_[static_cast<std::size_t>(primeiro.fonte)] &&
      corrida.glyphIndexes() == QList<quint32>{primeiro.indice, segundo.indice} && posicoes[0].x() == 0 &&
      posicoes[0].y() == posicoes[1].y() && d.avanco == posicoes[1].x() + segundo.avanco) {
    par->ajuste = static_cast<float>(posicoes[1].x() - primeiro.avanco);
    if (par->ajuste == posicoes[1].x() - primeiro.avanco) par->estado = 1;
  }
  return *par;
}

// The glyphs of `texto` as its characters shape alone, side by side at
// their advances and as the shaper moves each pair, when that is how it lays
// the text out (on a PDF; Latin and common characters with a glyph in the
// font, no pair joined, no control character): false otherwise.
bool CanvasQPainter::Compor(const QString& texto, QList<quint32>* indices, QList<QPointF>* posicoes, qreal& avanco,
                            int& fonte) {
  if (!composto_ || texto.isEmpty() || medidas_->medidos < kMedidosAteCompor) return false;
  avanco = 0;
  fonte = -1;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    if (QChar::isSurrogate(c) || c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    // Another script is another item for the shaper, laid out apart.
    const QChar::Script escrita = QChar::script(c);
    if (escrita != QChar::Script_Latin && escrita != QChar::Script_Common) return false;
    const TGlifo& g = Glifo(c);
    if (g.fonte < 0 || g.indice == 0 || (fonte >= 0 && g.fonte != fonte)) return false;
    if (i > 0) {
      const TPar& par = Par(texto[i - 1].unicode(), c);
      if (par.estado != 1) return false;
      avanco += static_cast<qreal>(par.ajuste);
    }
    fonte = g.fonte;
    if (indices != nullptr) indices->push_back(g.indice);
    if (posicoes != nullptr) posicoes->push_back(QPointF(avanco, 0));
    avanco += g.avanco;
  }
  return true;
}

// The text drawn from its glyphs where Compor can place them; false, and
// nothing drawn, otherwise.
bool CanvasQPainter::TextoComposto(QPoint base, const QString& texto) {
  QList<quint32> indices;
  QList<QPointF> posicoes;
  indices.reserve(texto.size());
  posicoes.reserve(texto.size());
  qreal avanco = 0;
  int fonte = -1;
  if (!Compor(texto, &indices, &posicoes, avanco, fonte)) return false;
  QGlyphRun corrida;
  corrida.setRawFont(fontesGlifos_[static_cast<std::size_t>(fonte)]);
  corrida.setGlyphIndexes(indices);
  corrida.setPositions(posicoes);
  painter_.drawGlyphRun(base, corrida);
  return true;
}

void CanvasQPainter::TextoGirado(int x, int y, int graus, std::string_view texto) {
  const QString t = ParaQString(texto);
  const QFontMetrics medidas(painter_.font(), painter_.device());
  painter_.save();
  painter_.translate(x, y);
  painter_.rotate(-graus);  // Qt turns clockwise on a y-down device
  // Centres the text on (x, y): with ascent 80 and descent 20 the baseline falls 30 below the
  // centre, leaving 50 above and 50 below.
  painter_.drawText(QPoint(-medidas.horizontalAdvance(t) / 2, (medidas.ascent() - medidas.descent()) / 2), t);
  painter_.restore();
}

void CanvasQPainter::MoverPara(int x, int y) { posicao_ = QPoint(x, y); }

void CanvasQPainter::LinhaPara(int x, int y) {
  const QPoint fim(x, y);
  painter_.drawLine(posicao_, fim);
  // The next LinhaPara goes on from here, so a chain of lines needs one MoverPara.
  posicao_ = fim;
}

void CanvasQPainter::AplicarFonte() {
  // The font's own parts name it: QFont::key() costs a text of every field.
  const std::array<int, 3> partes{fonte_.pointSize(), int(fonte_.bold()), fonte_.stretch()};
  if (medidas_ != nullptr && partes == partesFonte_ && nomeFonte_ == nomeAplicado_) return;  // the painter has it
  partesFonte_ = partes;
  nomeAplicado_ = nomeFonte_;
  std::string chave = nomeFonte_;
  for (const int parte : partes) {
    chave += '|';
    chave += std::to_string(parte);
  }
  painter_.setFont(fonte_);
  // The font as the painter resolved it, on this device.
  const auto [lugar, nova] = medidasPorFonte_.try_emplace(std::move(chave));
  medidas_ = &lugar->second;
  if (nova) {
    const QFontMetrics medidas(painter_.font(), painter_.device());
    medidas_->ascendente = medidas.ascent();
    medidas_->altura = medidas.height();
  }
}

void CanvasQPainter::AplicarCaneta() { painter_.setPen(caneta_); }

bool CanvasQPainter::NovaPagina() {
  // Only a paged device can start another page; on any other the answer is false and nothing
  // changes.
  auto* paginas = dynamic_cast<QPagedPaintDevice*>(painter_.device());
  return paginas != nullptr && paginas->newPage();
}

void CanvasQPainter::Timbre(const RetanguloPixels& r, const TTimbre& timbre) {
  painter_.save();
  // Smoothed, unlike the outlines: a picture scaled without it shows stairs.
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.setRenderHint(QPainter::Antialiasing, true);
  timbre.Desenhar(painter_, QRectF(r.esquerda, r.topo, static_cast<double>(r.direita) - r.esquerda,
                                   static_cast<double>(r.base) - r.topo));
  painter_.restore();
}

}  // namespace impressao
