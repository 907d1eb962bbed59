#include "suporte/arquivos.h"

#include <QFile>

namespace suporte {

std::string Conteudo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return "<sem arquivo>";
  return f.readAll().toStdString();
}

bool Escrever(const QString& caminho, std::string_view dados) {
  QFile f(caminho);
  return f.open(QIODevice::WriteOnly) &&
         f.write(dados.data(), static_cast<qint64>(dados.size())) == static_cast<qint64>(dados.size());
}

std::vector<QString> CamposCsv(const QString& linha) {
  std::vector<QString> campos;
  QString atual;
  bool aspas = false;
  for (qsizetype i = 0; i < linha.size(); ++i) {
    const QChar c = linha[i];
    if (aspas) {
      if (c == QLatin1Char('"') && i + 1 < linha.size() && linha[i + 1] == QLatin1Char('"')) {
        atual += QLatin1Char('"');
        ++i;
      } else if (c == QLatin1Char('"')) {
        aspas = false;
      } else {
        atual += c;
      }
    } else if (c == QLatin1Char('"')) {
      aspas = true;
    } else if (c == QLatin1Char(';')) {
      campos.push_back(atual);
      atual.clear();
    } else {
      atual += c;
    }
  }
  campos.push_back(atual);
  return campos;
}

}  // namespace suporte
