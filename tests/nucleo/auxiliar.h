// Helpers of the core's tests (and of the window's, which include them):
// files read and written whole.
#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace teste {

// A file's bytes, or "<sem arquivo>".
inline std::string Conteudo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return "<sem arquivo>";
  return f.readAll().toStdString();
}

inline bool Escrever(const QString& caminho, std::string_view dados) {
  QFile f(caminho);
  return f.open(QIODevice::WriteOnly) &&
         f.write(dados.data(), static_cast<qint64>(dados.size())) == static_cast<qint64>(dados.size());
}

}  // namespace teste
