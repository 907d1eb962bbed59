#include "suporte/palavraspdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <cmath>

#include "recibo_nome.h"

namespace suporte {

std::vector<Palavra> PalavrasDoPdf(const QString& arquivo, std::string& erro) {
  std::vector<Palavra> palavras;
  QTemporaryDir dir;
  const QString saida = dir.path() + "/palavras.html";
  QProcess pdftotext;
  pdftotext.start(QStringLiteral(RECIBO_PDFTOTEXT),
                  {"-bbox", "-f", "1", "-l", "1", "-enc", "UTF-8", arquivo, saida});
  if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
    erro = "pdftotext (" RECIBO_PDFTOTEXT ") falhou: " +
           pdftotext.readAllStandardError().toStdString() + pdftotext.errorString().toStdString();
    return palavras;
  }
  QFile html(saida);
  if (!html.open(QIODevice::ReadOnly)) {
    erro = "sem saída do pdftotext";
    return palavras;
  }
  static const QRegularExpression padrao(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  const QString conteudo = QString::fromUtf8(html.readAll());
  for (auto it = padrao.globalMatch(conteudo); it.hasNext();) {
    const auto m = it.next();
    palavras.push_back({QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText().toStdString(),
                        m.captured(1).toDouble() * kMmPorPonto, m.captured(2).toDouble() * kMmPorPonto,
                        m.captured(3).toDouble() * kMmPorPonto, m.captured(4).toDouble() * kMmPorPonto});
  }
  return palavras;
}

int PaginasDoPdf(const QString& arquivo) {
  QProcess pdfinfo;
  pdfinfo.start(QStringLiteral(RECIBO_PDFINFO), {arquivo});
  if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0) return -1;
  static const QRegularExpression paginas(R"(^Pages:\s+(\d+)$)", QRegularExpression::MultilineOption);
  const auto m = paginas.match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::vector<Ancora> AncorasDaPagina() {
  using H = Ancora::H;
  using V = Ancora::V;
  return {
      {"RECIBO", H::Centro, 100.5, V::Topo, 5},
      {"1.234,50", H::Direita, 189, V::Meio, 8},
      {"Valor", H::Esquerda, 155, V::Topo, 6},
      {"JOÃO", H::Esquerda, 11, V::Meio, 22},
      {"Recebi(emos)", H::Esquerda, 10, V::Topo, 15},
      {"RUA", H::Esquerda, 11, V::Meio, 37},
      {"Endereço", H::Esquerda, 10, V::Topo, 30},
      {"MIL", H::Esquerda, 11, V::Meio, 52},
      {"A", H::Esquerda, 10, V::Topo, 45},
      {"ALUGUEL", H::Esquerda, 11, V::Meio, 67},
      {"Referente", H::Esquerda, 10, V::Topo, 60},
      {"MARIA", H::Esquerda, 11, V::Meio, 82},
      {"Emitente", H::Esquerda, 10, V::Topo, 75},
      {"123.456.789-09", H::Esquerda, 141, V::Meio, 82},
      {"CPF/CNPJ", H::Esquerda, 140, V::Topo, 75},
      {"AV.", H::Esquerda, 11, V::Meio, 97},
      {"Endereço", H::Esquerda, 11, V::Topo, 90},
      {"2024", H::Direita, 190, V::Topo, 101},
      {"Assinatura", H::Centro, 150, V::Topo, 116},
      {RECIBO_HOST, H::Direita, 193, V::Topo, 123},
  };
}

Desvio DesvioDaAncora(const std::vector<Palavra>& palavras, const Ancora& a,
                             double origemX, double origemY) {
  Desvio melhor;
  for (const Palavra& p : palavras) {
    if (p.texto != a.palavra) continue;
    const double x = a.h == Ancora::H::Esquerda  ? p.xMin
                     : a.h == Ancora::H::Direita ? p.xMax
                                                 : (p.xMin + p.xMax) / 2;
    const double y = a.v == Ancora::V::Topo ? p.yMin : (p.yMin + p.yMax) / 2;
    const Desvio d{x - (origemX + a.x), y - (origemY + a.y)};
    if (std::hypot(d.dx, d.dy) < std::hypot(melhor.dx, melhor.dy)) melhor = d;
  }
  return melhor;
}

}  // namespace suporte
