// Files of the tests, read and written whole, and the CSV the book exports
// read back as a spreadsheet reads it.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace suporte {

// A file's bytes, or "<sem arquivo>".
[[nodiscard]] std::string Conteudo(const QString& caminho);

// Writes the file whole; false when it cannot.
bool Escrever(const QString& caminho, std::string_view dados);

// One CSV line of an exported file read back into its fields (";"
// separated, double quotes).
[[nodiscard]] std::vector<QString> CamposCsv(const QString& linha);

}  // namespace suporte
