// The payment line left of the signature, the "CANCELADO" mark across a
// cancelled receipt and the number of a preview: on the recording canvas
// (exact pixels), on an image and in a real PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "canvasgravador.h"
#include "pdflido.h"
#include "suporte/recibos.h"
#include "suporte/formato.h"
#include "impressao/canvasqpainter.h"
#include "impressao/comando.h"
#include "impressao/folha.h"
#include "suporte/palavraspdf.h"

namespace impressao {
namespace {

using teste::CanvasGravador;
using teste::EstadoFonte;
using teste::Operacao;

constexpr const char* kE2E = "E0000000020261216120012345678901";

recibo::TRecibo ComPagamento(const char* forma, const char* referencia) {
  recibo::TRecibo r = suporte::DadosDaPagina();
  r.formaPagamento = forma;
  r.referenciaPagamento = referencia;
  return r;
}

// At 254 ppi: 10 pixels a millimetre.
std::vector<Operacao> Recibo(const recibo::TRecibo& r) {
  CanvasGravador canvas(254, 254);
  ImprimirRecibo(canvas, r);
  return canvas.operacoes;
}

class Pagamento : public suporte::FormatoBrasileiroTeste {};

TEST(IdPix, FormaDoIdentificadorFimAFim) {
  struct Caso {
    const char* id;
    bool valido;
  };
  const Caso casos[] = {
      {kE2E, true},
      {"E12345678202602282359abcDEF12345", true},   // letters of either case at the end
      {"E12345678202402291200AAAAAAAAAAA", true},   // 29 February of a leap year
      {"", false},
      {"E000000002026121612001234567890", false},   // 31 characters
      {"E00000000202612161200123456789012", false}, // 33
      {"e0000000020261216120012345678901", false},  // a lower-case "e"
      {"X0000000020261216120012345678901", false},
      {"E0000000A20261216120012345678901", false},  // a letter in the ISPB
      {"E00000000202613161200123456789AB", false},  // month 13
      {"E00000000202502291200123456789AB", false},  // 29 February of 2025
      {"E00000000202612162400123456789AB", false},  // hour 24
      {"E00000000202612161260123456789AB", false},  // minute 60
      {"E0000000020261216120012345-78901", false},  // a dash in the tail
      {"E0000000020261216120012345678 01", false},
      {"E000000002026121612001234567890\xC3\xA9", false},  // 32 bytes, 31 characters: é
  };
  for (const Caso& c : casos) EXPECT_EQ(recibo::IdPixValido(c.id), c.valido) << "[" << c.id << "]";
}

TEST(IdPix, TextoDoPagamentoNoPapel) {
  struct Caso {
    const char* forma;
    const char* referencia;
    std::string texto;
  };
  const Caso casos[] = {
      {"", "", ""},
      {"", "123", ""},  // no form, no line: a stray reference is not printed
      {"Dinheiro", "", "Pago em Dinheiro"},
      {"PIX", kE2E, std::string("Pago em PIX - E2E ") + kE2E},
      {"PIX", "", "Pago em PIX"},
      {"Cheque", "000123", "Pago em Cheque - Nº 000123"},
      {"Transferência", "DOC 55", "Pago em Transferência - DOC 55"},
  };
  for (const Caso& c : casos) EXPECT_EQ(TextoPagamento(ComPagamento(c.forma, c.referencia)), c.texto) << c.forma;
}

// With a form, exactly one more call: the line at 10 mm, in the band 116 to
// 120 mm, 8 pt, clipped at 105 mm; the canvas left as before. Without one,
// exactly the calls of a receipt that never had a form.
TEST_F(Pagamento, LinhaAEsquerdaDaAssinaturaUmaChamadaAMais) {
  const std::vector<Operacao> sem = Recibo(suporte::DadosDaPagina());
  EXPECT_EQ(Recibo(ComPagamento("", "")), sem);
  for (const auto& [forma, ref] : {std::pair{"PIX", kE2E}, std::pair{"Cheque", "000123"}, std::pair{"Dinheiro", ""}}) {
    SCOPED_TRACE(forma);
    const recibo::TRecibo r = ComPagamento(forma, ref);
    CanvasGravador canvas(254, 254);
    ImprimirRecibo(canvas, r);
    const std::vector<Operacao>& com = canvas.operacoes;
    ASSERT_EQ(com.size(), sem.size() + 1);
    EXPECT_TRUE(std::equal(sem.begin(), sem.end(), com.begin()));
    // 8 pt normal: 32 pixels high on the recording canvas, centred in 40.
    EXPECT_EQ(com.back(), Operacao::Txt(TextoPagamento(r), 100, 1164, {100, 1160, 1050, 1200}, EstadoFonte{"Arial", 8, false}));
    // Left of the signature line (x 110 mm on), inside the frame (8..193, 3..123).
    const auto assinatura = std::find_if(sem.begin(), sem.end(), [](const Operacao& o) { return o.tipo == Operacao::Tipo::Linha; });
    ASSERT_NE(assinatura, sem.end());
    EXPECT_LT(com.back().retangulo.direita, std::min(assinatura->x, assinatura->x2));
    EXPECT_EQ(canvas.fonte, (EstadoFonte{"Arial", 10, true}));
  }
}

TEST_F(Pagamento, CanceladoAtravessaCadaViaPorBaixoEONumeroDaPrevia) {
  recibo::TRecibo r = suporte::DadosDaPagina();
  r.numero = 7;
  r.reimpressao = true;
  CanvasGravador normal(254, 254);
  ImprimirFolha(normal, r, true, 287);
  r.situacao = recibo::Situacao::Cancelado;
  CanvasGravador cancelado(254, 254);
  ImprimirFolha(cancelado, r, true, 287);
  const std::vector<Operacao>& a = normal.operacoes;
  const std::vector<Operacao>& b = cancelado.operacoes;
  ASSERT_EQ(b.size(), a.size() + 2);
  // Before each copy, centred on its frame (100.5 mm, 63 mm), 30 degrees,
  // 60 pt bold, light grey; all else black and exactly as before.
  const Operacao marca = Operacao::Girado("CANCELADO", 1005, 630, 30, EstadoFonte{"Arial", 60, true}, 0xD0D0D0);
  EXPECT_EQ(b.front(), marca);
  const std::size_t n = Recibo(suporte::DadosDaPagina()).size();
  // The second copy begins after the first, its three marks (number, copy,
  // reprint) and the 37 dashes of the cut line.
  const std::size_t segunda = 1 + n + 3 + 37;
  ASSERT_LT(segunda, b.size());
  Operacao abaixo = marca;
  abaixo.y += 1435;
  EXPECT_EQ(b[segunda], abaixo);
  std::vector<Operacao> resto(b.begin() + 1, b.end());
  resto.erase(resto.begin() + static_cast<std::ptrdiff_t>(segunda - 1));
  EXPECT_EQ(resto, a);

  // A preview's sheet: "Nº (a emitir)" where the number goes.
  recibo::TRecibo previa = suporte::DadosDaPagina();
  previa.numero = kNumeroAEmitir;
  CanvasGravador canvas(254, 254);
  ImprimirFolha(canvas, previa, false, 287);
  EXPECT_EQ(TextoNumero(kNumeroAEmitir), "Nº (a emitir)");
  const int largura = teste::ContarCaracteres("Nº (a emitir)") * 25;
  EXPECT_EQ(canvas.operacoes.back(),
            Operacao::Txt("Nº (a emitir)", 100, 60, {100, 60, 100 + largura, 101}, EstadoFonte{"Arial", 10, true}));
}

// For real: the mark is light and under the texts (every black pixel of the
// receipt stays black), and it adds no colour but grey.
TEST_F(Pagamento, CanceladoClaroELegivelNaImagem) {
  auto desenhar = [](recibo::Situacao situacao) {
    QImage imagem(2000, 1300, QImage::Format_ARGB32);
    imagem.setDotsPerMeterX(10000);
    imagem.setDotsPerMeterY(10000);
    imagem.fill(0xFFFFFFFF);
    QPainter painter(&imagem);
    CanvasQPainter canvas(painter);
    recibo::TRecibo r = suporte::DadosDaPagina();
    r.situacao = situacao;
    ImprimirFolha(canvas, r, false, 287);
    painter.end();
    return imagem;
  };
  const QImage normal = desenhar(recibo::Situacao::Emitido);
  const QImage cancelado = desenhar(recibo::Situacao::Cancelado);
  int pretos = 0, cinzas = 0, coloridos = 0, pretosPerdidos = 0;
  for (int y = 0; y < normal.height(); ++y) {
    for (int x = 0; x < normal.width(); ++x) {
      const QRgb a = normal.pixel(x, y), b = cancelado.pixel(x, y);
      if (a == 0xFF000000) {
        ++pretos;
        if (b != a) ++pretosPerdidos;
      }
      if (b == 0xFFD0D0D0) ++cinzas;
      if (a != b && !(qRed(b) == qGreen(b) && qGreen(b) == qBlue(b))) ++coloridos;
    }
  }
  EXPECT_GT(pretos, 10000);
  EXPECT_EQ(pretosPerdidos, 0);
  EXPECT_GT(cinzas, 50000);  // large: tens of thousands of pixels of 0.01 mm²
  EXPECT_EQ(coloridos, 0);
  // Diagonal: grey at the centre's left below and right above, not at the
  // left above and right below.
  auto cinzaPerto = [&](int cx, int cy) {
    for (int y = cy - 40; y <= cy + 40; ++y) {
      for (int x = cx - 40; x <= cx + 40; ++x) {
        if (cancelado.pixel(x, y) == 0xFFD0D0D0) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(cinzaPerto(1005 - 450, 630 + 260));
  EXPECT_TRUE(cinzaPerto(1005 + 450, 630 - 260));
  EXPECT_FALSE(cinzaPerto(1005 - 450, 630 - 330));
  EXPECT_FALSE(cinzaPerto(1005 + 450, 630 + 330));
}

// In the PDF of "Salvar PDF", both copies: the line begins at 10 mm, within
// 116..120 mm of its copy, and ends before the signature line at 110 mm.
TEST_F(Pagamento, LinhaDoPixNoPdfNasDuasVias) {
  recibo::TRecibo r = ComPagamento("PIX", kE2E);
  r.numero = 5;
  const teste::PdfLido pdf = teste::PdfDasDuasVias(r);
  ASSERT_TRUE(pdf.gravado);
  ASSERT_EQ(pdf.erro, "");
  auto todas = [&](const std::string& texto) { return teste::PalavrasComTexto(pdf.palavras, texto); };
  const auto pago = todas("Pago");
  const auto id = todas(kE2E);
  const auto e2e = todas("E2E");
  const auto assinatura = todas("Assinatura");
  ASSERT_EQ(pago.size(), 2u);
  ASSERT_EQ(id.size(), 2u);
  ASSERT_EQ(e2e.size(), 2u);
  ASSERT_EQ(assinatura.size(), 2u);
  for (int via = 0; via < 2; ++via) {
    SCOPED_TRACE(via);
    const double dy = via * 148.5;
    EXPECT_NEAR(pago[via].xMin, 10.0, 0.5);
    EXPECT_GE(pago[via].yMin, 116.0 + dy);
    EXPECT_LE(pago[via].yMax, 120.0 + dy);
    EXPECT_GT(id[via].xMin, e2e[via].xMax);
    EXPECT_LE(id[via].xMax, 105.0);
    EXPECT_NEAR(id[via].yMin, pago[via].yMin, 0.2);
    // Level with "Assinatura" (10 pt there, 8 pt here: the same band).
    EXPECT_NEAR(pago[via].yMin, assinatura[via].yMin, 1.0);
  }
}

// The PDF of a cancelled receipt's reprint: "CANCELADO" once per copy,
// drawn before (under) that copy's texts; none on a receipt that stands.
TEST_F(Pagamento, ReimpressaoCanceladaNoPdfUmaMarcaPorVia) {
  QTemporaryDir dir;
  auto texto = [&](recibo::Situacao situacao) {
    const QString arquivo = dir.filePath(QStringLiteral("recibo%1.pdf").arg(static_cast<int>(situacao)));
    {
      QFile saida(arquivo);
      EXPECT_TRUE(saida.open(QIODevice::WriteOnly));
      recibo::TRecibo r = suporte::DadosDaPagina();
      r.numero = 1;
      r.reimpressao = true;
      r.situacao = situacao;
      GravarPdf(saida, r, true);
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral(RECIBO_PDFTOTEXT), {"-raw", "-enc", "UTF-8", arquivo, "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
  };
  const QString cancelado = texto(recibo::Situacao::Cancelado);
  const QString emitido = texto(recibo::Situacao::Emitido);
  EXPECT_EQ(cancelado.count(QStringLiteral("CANCELADO")), 2) << cancelado.toStdString();
  EXPECT_EQ(emitido.count(QStringLiteral("CANCELADO")), 0);
  // Each mark comes before its copy's "RECIBO", and the rest is unchanged.
  const qsizetype primeira = cancelado.indexOf(QStringLiteral("CANCELADO"));
  const qsizetype segunda = cancelado.indexOf(QStringLiteral("CANCELADO"), primeira + 1);
  EXPECT_LT(primeira, cancelado.indexOf(QStringLiteral("RECIBO")));
  EXPECT_LT(segunda, cancelado.indexOf(QStringLiteral("RECIBO"), cancelado.indexOf(QStringLiteral("RECIBO")) + 1));
  EXPECT_EQ(QString(cancelado).remove(QStringLiteral("CANCELADO ")), emitido);
}

}  // namespace
}  // namespace impressao
