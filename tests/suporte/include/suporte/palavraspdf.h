// The words of a PDF page with their boxes, as pdftotext -bbox gives them,
// and where the receipt's words should stand.
#pragma once

#include <QString>
#include <limits>
#include <string>
#include <vector>

namespace suporte {

constexpr double kMmPorPonto = 25.4 / 72.0;

// A word's box in millimetres from the page's top-left corner.
struct Palavra {
  std::string texto;
  double xMin, yMin, xMax, yMax;
};

// Runs pdftotext on the first page; an error message in `erro` when it fails.
[[nodiscard]] std::vector<Palavra> PalavrasDoPdf(const QString& arquivo, std::string& erro);

// The number of pages of a PDF as pdfinfo reads it; -1 when it cannot.
[[nodiscard]] int PaginasDoPdf(const QString& arquivo);

// Where a word stands: its left end, right end or middle at x; its top or its
// middle (a value centred in its box) at y; millimetres from the receipt's
// origin.
struct Ancora {
  std::string palavra;
  enum class H { Esquerda, Direita, Centro } h;
  double x;
  enum class V { Topo, Meio } v;
  double y;
};

// The layout's positions of the first word of each left-aligned text, the
// last of each right-aligned one and each centred word of the receipt of
// DadosDaPagina. Values in boxes are centred in the band 1 to 5 mm below the
// box's top.
[[nodiscard]] std::vector<Ancora> AncorasDaPagina();

// The distances (mm) of the nearest word of that text from where the anchor
// says; infinite when there is no such word.
struct Desvio {
  double dx = std::numeric_limits<double>::infinity();
  double dy = std::numeric_limits<double>::infinity();
};

[[nodiscard]] Desvio DesvioDaAncora(const std::vector<Palavra>& palavras, const Ancora& a,
                                   double origemX, double origemY);

}  // namespace suporte
