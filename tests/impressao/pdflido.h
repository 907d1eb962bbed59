// The PDF of "Salvar PDF" with both copies of a receipt, written to a
// scratch file and read back as the user's viewer shows it.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "impressao/comando.h"
#include "recibo/recibo.h"
#include "suporte/palavraspdf.h"

namespace impressao::teste {

struct PdfLido {
  bool gravado = false;  // the file could be opened for writing
  int paginas = -1;      // as pdfinfo reads them
  std::string erro;      // pdftotext's failure; "" when it read the page
  std::vector<suporte::Palavra> palavras;
};

[[nodiscard]] inline PdfLido PdfDasDuasVias(const recibo::TRecibo& recibo) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibo.pdf");
  PdfLido lido;
  {
    QFile saida(arquivo);
    lido.gravado = saida.open(QIODevice::WriteOnly);
    if (!lido.gravado) return lido;
    GravarPdf(saida, recibo, true);
  }
  lido.paginas = suporte::PaginasDoPdf(arquivo);
  lido.palavras = suporte::PalavrasDoPdf(arquivo, lido.erro);
  return lido;
}

// The words that read `texto`, in the page's order.
[[nodiscard]] inline std::vector<suporte::Palavra> PalavrasComTexto(const std::vector<suporte::Palavra>& palavras,
                                                                   const std::string& texto) {
  std::vector<suporte::Palavra> achadas;
  for (const suporte::Palavra& p : palavras) {
    if (p.texto == texto) achadas.push_back(p);
  }
  return achadas;
}

}  // namespace impressao::teste
