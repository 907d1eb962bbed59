// One CSV line of an exported file read back into its fields (";"
// separated, double quotes), as a spreadsheet reads it.
#pragma once

#include <QString>
#include <vector>

inline std::vector<QString> CamposCsv(const QString& linha) {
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
